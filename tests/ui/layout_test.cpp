/*
 * Holds the Qt windows to fixed tables: each control's class, place, text and tooltip, then the
 * Tab order, the keys and the room for captions. A test opens a window through the UiTest fixture,
 * checkRows looks up each control by object name and compares it with its row, and tabChain walks
 * Qt's focus ring. Tables give places in the units that ui::px turns into pixels, while sizes and
 * lines written out in the tests are pixels already.
 */
#include "ui_test.h"

#include "layout.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace test;

namespace {

// One control as it should stand. `name` is the Qt object name it is found by, and `kind` a class
// name that a subclass also satisfies. A null `text` leaves the text unchecked, while an empty one
// demands that nothing is shown. The tooltip is compared in each row, so an empty one demands
// none.
struct ControlRow {
    const char16_t* name;
    const char* kind;
    const char16_t* text;  // caption or text as shown; null where the control has none
    const char16_t* tooltip;
    int left, top, width, height;
};

// The welcome window's control table.
const ControlRow kWelcomeRows[] = {
    {u"картинка_лого", "QLabel", nullptr, u"", 0, 0, 7260, 1005},
    {u"Label2", "QLabel", u"Привет!", u"", 3000, 1080, 1050, 270},
    {u"Label1", "QLabel", nullptr, u"", 0, 1320, 7275, 435},
    {u"Label3", "QLabel", nullptr, u"", 0, 1800, 7215, 855},
    {u"Label4", "QLabel", nullptr, u"", 0, 2760, 7215, 975},
    {u"txt_path_to_file_privet", "QLineEdit", u"ПУТЬ К КАТАЛОГУ ИГРЫ НЕ ВЫБРАН",
     u"Тут можно разглядеть путь к папке с игрушкой", 120, 3840, 6495, 375},
    {u"кнопка_выбери_путь_к_карколсу", "QPushButton", u"...",
     u"Нажав эту кнопку, сможешь выбрать путь к игре", 6720, 3840, 375, 375},
    {u"оптион_вайс_сити", "QPushButton", u"Красим трансопрот в GTA: Vice City",
     u"Если выберешь этот переключатель, будем красить транспорт в GTA: Vice City", 120, 4320, 3495,
     375},
    {u"оптион_гта_3", "QPushButton", u"Красим транспорт в GTA 3",
     u"Если выберешь этот переключатель, будем красить транспорт в GTA 3", 3600, 4320, 3495, 375},
    {u"кнопка_выход", "QPushButton", u"Выйти", u"Пока!", 4080, 4920, 1455, 375},
    {u"кнопка_продолжить", "QPushButton", u"Продолжить >", u"Дальше", 5520, 4920, 1455, 375},
};

// The paint shop's control table, the working store included.
const ControlRow kPaintShopRows[] = {
    {u"картинка_лого_покраска", "QLabel", nullptr, u"", 0, 0, 7260, 1005},
    {u"Combo1", "QComboBox", u"", u"Тут показывается транспортное средство, выбранное для покраски",
     3840, 1080, 1455, 315},
    {u"Label1", "QLabel", u"Выбери транспортное средство для покраски", u"", 120, 1200, 3510, 195},
    {u"Label2", "QLabel", u"Цвет 1 (главный)", u"", 810, 1560, 1290, 195},
    {u"Label3", "QLabel", u"Цвет 2 (второстепенный)", u"", 4695, 1560, 1920, 195},
    {u"комбо_цвет1", "QComboBox", u"", u"Первый цвет раскраски видно тут", 120, 1920, 3015, 315},
    {u"комбо_цвет2", "QComboBox", u"", u"Второй цвет раскраски видно тут", 4080, 1920, 3015, 315},
    {u"комбо_оттенки1", "QComboBox", u"", u"Оттенки первого цвета отображаются здесь", 120, 2400,
     3015, 315},
    {u"комбо_оттенки2", "QComboBox", u"", u"Оттенки второго цвета отображаются здесь", 4080, 2400,
     3015, 315},
    {u"Label4", "QLabel", u"Варианты раскрасок выбранного транспортного средства", u"", 120, 2880,
     6975, 255},
    {u"метка_что_выходит", "QPlainTextEdit", u"Ни один вариант раскраски ещё не создан",
     u"Если хочешь узнать, какие варианты раскрасок ты смастерил, - смотри сюда", 120, 3360, 6975,
     615},
    {u"кнопка_отменить", "QPushButton", u"Выйти", u"Выйти, не применяя раскраски", 480, 4440, 1215,
     375},
    {u"кнопка_применить", "QPushButton", u"Применить раскраски",
     u"Перекрасить выбранное транспортное средство", 1680, 4440, 1935, 375},
    {u"кнопка_след_раскраска", "QPushButton", u"Создать следующий вариант раскраски >",
     u"Создать следующую расраску", 3600, 4440, 3495, 375},
    {u"рамка_невидимка", "QFrame", nullptr, u"", 6960, 1080, 7215, 255},
    {u"txt_rezultat", "QLineEdit", u"", u"", 120, 120, 6975, 285},
    {u"txt_car", "QLineEdit", u"", u"", 120, 480, 855, 375},
    {u"тхт_цвет1", "QLineEdit", u"", u"", 1080, 480, 375, 375},
    {u"тхт_цвет2", "QLineEdit", u"", u"", 1560, 480, 375, 375},
    {u"txt_path_to_file", "QLineEdit", nullptr, u"", 120, 960, 6975, 375},
    {u"txt_path_to_GTA", "QLineEdit", nullptr, u"", 120, 1440, 6975, 375},
};

// Asks for the text in the way each class offers it; a list gives its current entry only. A widget
// of no class named here gives an empty string, so its row should leave `text` null.
QString shownText(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) {
        return line->text();
    }
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget)) {
        return edit->toPlainText();
    }
    if (const auto* list = qobject_cast<const QComboBox*>(widget)) {
        return list->currentText();
    }
    return {};
}

void checkRows(const QWidget* window, const ControlRow* begin, const ControlRow* end) {
    for (const ControlRow* row = begin; row != end; ++row) {
        const QString name = QString::fromUtf16(row->name);
        // Adds the control's name to failures in this round, since they all come from the same few
        // lines.
        SCOPED_TRACE(name.toStdString());
        const QWidget* widget = control<QWidget>(window, name);
        // Leaves only this function: the rows after a missing control go unchecked, but the
        // calling test goes on.
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->inherits(row->kind)) << widget->metaObject()->className();
        EXPECT_EQ(widget->geometry(), QRect(ui::px(row->left), ui::px(row->top), ui::px(row->width),
                                            ui::px(row->height)));
        if (row->text != nullptr) {
            EXPECT_EQ(shownText(widget), QString::fromUtf16(row->text));
        }
        EXPECT_EQ(widget->toolTip(), QString::fromUtf16(row->tooltip));
    }
}

// The controls the Tab key reaches, in order, starting from `first`.
QStringList tabChain(QWidget* first) {
    QStringList names;
    QWidget* widget = first;
    // The focus chain is a ring, so the walk ends when it comes back to `first`. The test stands
    // at the end so that `first` itself is looked at before the comparison.
    do {
        // The ring also holds labels, hidden widgets and disabled ones, which Tab passes over.
        // TabFocus is one bit of the wider policies, hence the mask. isVisibleTo asks whether the
        // widget would show with its window, so the window need not be on screen.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(first->window()) &&
            widget->isEnabled()) {
            names.append(widget->objectName());
        }
        widget = widget->nextInFocusChain();
    } while (widget != first);
    return names;
}

class Layout : public UiTest {};

}  // namespace

TEST_F(Layout, WelcomeWindowStandsAsItsTableSays) {
    QWidget* w = startProgram();
    checkRows(w, std::begin(kWelcomeRows), std::end(kWelcomeRows));
    const auto* label1 = control<QLabel>(w, "Label1");
    // The long labels have a null text in the table, so only their beginnings or ends are checked
    // here.
    EXPECT_TRUE(label1->text().startsWith(u"С помощью этого мастера"));
    EXPECT_TRUE(control<QLabel>(w, "Label3")->text().endsWith(u"жми \"Выйти\"."));
    EXPECT_TRUE(control<QLabel>(w, "Label4")->text().endsWith(u"Только глюки могут полезть. :("));
    const QFont greeting = control<QLabel>(w, "Label2")->font();
    EXPECT_EQ(greeting.family(), u"Courier New");
    EXPECT_EQ(greeting.pointSize(), 12);
    EXPECT_TRUE(greeting.bold());
    EXPECT_FALSE(control<QLabel>(w, u"картинка_лого"_s)->pixmap().isNull());
    EXPECT_EQ(control<QWidget>(w, "Line1")->geometry(), QRect(0, 320, 488, 1));
    EXPECT_EQ(control<QWidget>(w, "Line2")->geometry(), QRect(0, 321, 488, 1));
    EXPECT_EQ(tabChain(control<QWidget>(w, u"кнопка_продолжить"_s)),
              QStringList({u"кнопка_продолжить"_s, u"кнопка_выход"_s, u"txt_path_to_file_privet"_s,
                           u"кнопка_выбери_путь_к_карколсу"_s, u"оптион_вайс_сити"_s,
                           u"оптион_гта_3"_s}));
    w->close();
}

TEST_F(Layout, PaintShopStandsAsItsTableSays) {
    QWidget* shop = openPaintShop(true, "/games/vc");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->windowTitle(), u"Цех покраски");
    EXPECT_EQ(shop->size(), QSize(482, 325));
    // Equal limits mean that the user can't resize the window.
    EXPECT_EQ(shop->minimumSize(), shop->maximumSize());
    checkRows(shop, std::begin(kPaintShopRows), std::end(kPaintShopRows));
    // The table checks places and texts of hidden controls too, so it would not notice this frame
    // showing.
    EXPECT_FALSE(control<QWidget>(shop, u"рамка_невидимка"_s)->isVisible());
    EXPECT_EQ(control<QWidget>(shop, "Line1")->geometry(), QRect(0, 288, 480, 1));
    EXPECT_EQ(control<QWidget>(shop, "Line2")->geometry(), QRect(0, 289, 488, 1));
    EXPECT_TRUE(control<QPlainTextEdit>(shop, u"метка_что_выходит"_s)->isReadOnly());
    // Disabled lists are skipped until a vehicle is picked.
    EXPECT_EQ(tabChain(control<QWidget>(shop, u"кнопка_отменить"_s)),
              QStringList({u"кнопка_отменить"_s, u"кнопка_применить"_s, "Combo1",
                           u"кнопка_след_раскраска"_s, u"метка_что_выходит"_s}));
    // The vehicle comes first, since the colour lists are out of the Tab order until one is
    // picked. With both colours chosen, the two shade lists are in it as well: the chain grows
    // from five names to nine, and the four new ones stand between the next-variant button and the
    // text box.
    pick(control<QComboBox>(shop, "Combo1"), "infernus");
    pick(control<QComboBox>(shop, u"комбо_цвет1"_s), u"Оттенки красного"_s);
    pick(control<QComboBox>(shop, u"комбо_цвет2"_s), u"Оттенки серого"_s);
    EXPECT_EQ(tabChain(control<QWidget>(shop, u"кнопка_отменить"_s)),
              QStringList({u"кнопка_отменить"_s, u"кнопка_применить"_s, "Combo1",
                           u"кнопка_след_раскраска"_s, u"комбо_цвет1"_s, u"комбо_цвет2"_s,
                           u"комбо_оттенки1"_s, u"комбо_оттенки2"_s, u"метка_что_выходит"_s}));
    shop->close();
}

TEST_F(Layout, EnterPressesOnlyAFocusedButtonAndEscapeClosesNothing) {
    QWidget* w = startProgram();
    // Enter in the text field must not set off a button elsewhere in the window; a box shown by
    // one would be in desktop.shown().
    QTest::keyClick(control<QLineEdit>(w, "txt_path_to_file_privet"), Qt::Key_Return);
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(desktop.shown().isEmpty());
    // Queued before the key press, because the box is answered while the press is being handled.
    desktop.expectBox(
        {u"Точно выходим?"_s, u"Закрываемся?"_s, ui::BoxIcon::Question, ui::BoxButtons::YesNo},
        ui::BoxAnswer::No);
    QTest::keyClick(control<QPushButton>(w, u"кнопка_выход"_s), Qt::Key_Return);
    // The exit question has come, so Enter did press the button.
    EXPECT_TRUE(desktop.allAnswered());
    w->close();
}

TEST_F(Layout, EveryCaptionFitsItsBox) {
    QWidget* shop = openPaintShop(false, "/games/gta3");
    ASSERT_NE(shop, nullptr);
    for (const QLabel* label : shop->findChildren<QLabel*>()) {
        // A label that holds a picture or nothing has no caption to measure.
        if (!label->text().isEmpty()) {
            const QFontMetrics metrics(label->font());
            // Measured as one line in the label's own font. A caption exactly as wide as its label
            // still fits.
            EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width())
                << label->objectName().toStdString();
        }
    }
    for (const QPushButton* button : shop->findChildren<QPushButton*>()) {
        // Strictly less, unlike the labels: a button's frame needs some of the width too.
        EXPECT_LT(QFontMetrics(button->font()).horizontalAdvance(button->text()), button->width())
            << button->objectName().toStdString();
    }
    shop->close();
}
