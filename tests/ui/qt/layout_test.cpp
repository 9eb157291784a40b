/*
 * Checks that the welcome window and the paint shop look and behave as laid down: place, class,
 * text, tooltip, font, visibility, focus and tab order of their controls. Expectations come from
 * two sources, the tables written out here in twips and the program's own wizard::WindowTable, so
 * a slip in the program's table can still be caught by the rows kept here. Small helpers turn a
 * table row into the Qt class, rectangle or name list it should give, and the tests compare that
 * with the live widgets. Tests that run for both windows take their case from kWindows. Picking a
 * vehicle or a colour changes which controls can be reached, so the order of the picks matters.
 */
#include "tab_order.h"
#include "ui_test.h"

#include "layout.h"
#include "paint_shop_window.h"
#include "san_andreas_folder.h"
#include "welcome_window.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

using namespace test;

namespace {

// One expected control, with its box in twips. This is not the program's wizard::ControlRow, which
// expectedRect() takes. A null text means that checkRows() compares no text, which also suits long
// labels whose beginning or end a test checks by itself; an empty string, by contrast, demands
// that the control shows nothing.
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
    {u"кнопка_вернуть_как_было", "QPushButton", u"Вернуть родные цвета",
     u"Вернёт carcols.dat таким, каким он был до первой покраски", 120, 4920, 2415, 375},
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
    {u"цвета_сейчас", "QWidget", nullptr, u"Так игра красит этот транспорт сейчас", 5400, 1080,
     1545, 315},
    {u"картинка_транспорта", "QWidget", nullptr,
     u"Так этот транспорт будет выглядеть в игре. Тащи его мышкой или жми стрелки влево и вправо - "
     u"он повернётся",
     7440, 120, 4560, 4635},
    {u"кнопка_свой_цвет1", "QPushButton", u"Свой цвет…",
     u"Выбрать первый цвет самому - любой, какой захочешь, а не только из списка", 2145, 1500, 1140,
     315},
    {u"кнопка_свой_цвет2", "QPushButton", u"Свой цвет…",
     u"Выбрать второй цвет самому - любой, какой захочешь, а не только из списка", 3510, 1500, 1140,
     315},
    {u"кнопка_родные_цвета", "QPushButton", u"Родные цвета",
     u"Взять варианты раскраски этого транспорта из оригинала carcols.dat, какими они были до "
     u"первой покраски",
     5655, 4020, 1440, 255},
    {u"рамка_невидимка", "QFrame", nullptr, u"", 6960, 1080, 7215, 255},
    {u"txt_rezultat", "QLineEdit", u"", u"", 120, 120, 6975, 285},
    {u"txt_car", "QLineEdit", u"", u"", 120, 480, 855, 375},
    {u"тхт_цвет1", "QLineEdit", u"", u"", 1080, 480, 375, 375},
    {u"тхт_цвет2", "QLineEdit", u"", u"", 1560, 480, 375, 375},
    {u"txt_path_to_file", "QLineEdit", nullptr, u"", 120, 960, 6975, 375},
    {u"txt_path_to_GTA", "QLineEdit", nullptr, u"", 120, 1440, 6975, 375},
};

// Reads the visible text through whichever class the widget turns out to be; the cast to
// QAbstractButton covers push buttons through their base class. A list with nothing picked gives
// an empty string, and so does a widget of no listed class, such as a drawn picture.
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

// Compares the rows from begin up to, but not including, end with the window's widgets. The ASSERT
// on a missing widget leaves only this function, so later rows go unchecked while the calling test
// carries on, already marked as failed.
void checkRows(const QWidget* window, const ControlRow* begin, const ControlRow* end) {
    for (const ControlRow* row = begin; row != end; ++row) {
        const QString name = QString::fromUtf16(row->name);
        SCOPED_TRACE(name.toStdString());
        const QWidget* widget = control<QWidget>(window, name);
        ASSERT_NE(widget, nullptr);
        // inherits() also accepts subclasses, so a row that says QWidget matches any widget. The
        // check by className() in EveryRowOfTheTableIsItsControl is stricter.
        EXPECT_TRUE(widget->inherits(row->kind)) << widget->metaObject()->className();
        // geometry() is relative to the parent widget, so the row of a control inside a frame
        // gives its place within that frame, not within the window.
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
    // Qt's focus chain is a ring without an end, so the walk stops when it comes back to where it
    // began. The do-while form lets the starting widget be tested once before that comparison. A
    // starting widget that fails the filter is left out of the result, but the walk still goes
    // round.
    QStringList names;
    QWidget* widget = first;
    do {
        // The ring also holds widgets that Tab skips. isVisibleTo() asks whether the widget would
        // show if its window did, so a control inside a hidden frame is dropped even when it is
        // not hidden itself.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(first->window()) &&
            widget->isEnabled()) {
            names.append(widget->objectName());
        }
        widget = widget->nextInFocusChain();
    } while (widget != first);
    return names;
}

// Twips at 96 DPI, worked out here rather than with the renderer's own sum.
int pixels(int twips) {
    // One pixel is 15 twips at 96 DPI, so the quit button's left edge of 4080 twips gives 272.
    // Values between pixels go to the nearest one: 7 twips give 0 and 8 give 1. Dividing by 15.0
    // keeps the fraction that the rounding needs.
    return static_cast<int>(std::lround(twips / 15.0));
}

// Where a row of a table must stand: its box in pixels, a line one pixel high
// from its start to its end.
QRect expectedRect(const wizard::ControlRow& row) {
    // A line has both of its ends rounded and its length taken from them, which can differ from
    // rounding the length. With left 5 and width 20 the ends fall on 0 and 2, so the line is 2
    // pixels long, while 20 twips alone would round to 1.
    if (row.kind == wizard::Kind::Line) {
        return {pixels(row.box.left), pixels(row.box.top),
                pixels(row.box.left + row.box.width) - pixels(row.box.left), 1};
    }
    return {pixels(row.box.left), pixels(row.box.top), pixels(row.box.width),
            pixels(row.box.height)};
}

// The Qt class that draws each kind of control.
const char* qtClass(wizard::Kind kind) {
    // The result is compared with className() exactly. A subclass that lacks Q_OBJECT reports the
    // name of its nearest base that has it, so custom-drawn kinds can still answer QWidget. The
    // empty string after the switch matches no Qt class, so an unlisted kind fails the comparison.
    switch (kind) {
        case wizard::Kind::Picture:
        case wizard::Kind::Label:
            return "QLabel";
        case wizard::Kind::TextBox:
            return "QLineEdit";
        case wizard::Kind::Button:
        case wizard::Kind::Option:
            return "QPushButton";
        case wizard::Kind::List:
            return "QComboBox";
        case wizard::Kind::Summary:
            return "QPlainTextEdit";
        case wizard::Kind::Line:
        case wizard::Kind::ColourChips:
        case wizard::Kind::VehiclePicture:
            return "QWidget";
        case wizard::Kind::Frame:
            return "QFrame";
    }
    return "";
}

// Names as Qt holds them, to set beside its objects' names.
QStringList qtNames(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& name : names) {
        list.append(QString::fromStdString(name));
    }
    return list;
}

// Carries the tests that are written for one particular window; those that hold for both windows
// use LayoutOfEachWindow.
class Layout : public UiTest {};

// One window to run the shared tests on: its table, and the title and size it must have. The title
// and size are written out here, so they are checked independently of the table.
struct WindowCase {
    const char* name;
    const wizard::WindowTable* table;
    const char* title;
    QSize pixelSize;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }
};

// Runs each shared test on the window named by its parameter. open() chooses by the address of the
// table, so a case has to point at the program's own table object, not at a copy. Anything but the
// welcome table opens the paint shop, and the tests check the result for null before using it.
class LayoutOfEachWindow : public UiTest, public ::testing::WithParamInterface<WindowCase> {
  protected:
    ui::QtWindow* open() {
        if (GetParam().table == &wizard::kWelcomeWindow) {
            return startProgram();
        }
        return openPaintShop(false, "/games/gta3");
    }
};

// The paint shop's width can be checked against its rows: the vehicle's picture starts at 7440
// twips and is 4560 wide, so it covers pixels 496 to 800 of the 808.
const WindowCase kWindows[] = {
    {"Welcome", &wizard::kWelcomeWindow, "Добро пожаловать в мастер покраски транспорта",
     QSize(485, 358)},
    // The seed's 482 pixels, grown to the right by the vehicle's picture.
    {"PaintShop", &wizard::kPaintShopWindow, "Цех покраски", QSize(808, 325)},
};

}  // namespace

TEST_F(Layout, WelcomeWindowStandsAsItsTableSays) {
    QWidget* w = startProgram();
    checkRows(w, std::begin(kWelcomeRows), std::end(kWelcomeRows));
    // These three labels have a null text in kWelcomeRows, so only the beginning or end of their
    // long paragraphs is pinned down here.
    const auto* label1 = control<QLabel>(w, "Label1");
    EXPECT_TRUE(label1->text().startsWith(u"С помощью этого мастера"));
    EXPECT_TRUE(control<QLabel>(w, "Label3")->text().endsWith(u"жми \"Выйти\"."));
    EXPECT_TRUE(control<QLabel>(w, "Label4")->text().endsWith(u"Только глюки могут полезть. :("));
    const QFont greeting = control<QLabel>(w, "Label2")->font();
    EXPECT_EQ(greeting.family(), u"Courier New");
    EXPECT_EQ(greeting.pointSize(), 12);
    EXPECT_TRUE(greeting.bold());
    EXPECT_FALSE(control<QLabel>(w, u"картинка_лого"_s)->pixmap().isNull());
    // The two lines lie on neighbouring pixel rows, 320 and 321. Both are 488 pixels long in a
    // window 485 wide, so they run past its right edge.
    EXPECT_EQ(control<QWidget>(w, "Line1")->geometry(), QRect(0, 320, 488, 1));
    EXPECT_EQ(control<QWidget>(w, "Line2")->geometry(), QRect(0, 321, 488, 1));
    // The walk starts at the continue button and wraps round, so the list shows the whole ring
    // from that point, not the order of the rows in the table.
    EXPECT_EQ(tabChain(control<QWidget>(w, u"кнопка_продолжить"_s)),
              QStringList({u"кнопка_продолжить"_s, u"кнопка_выход"_s, u"txt_path_to_file_privet"_s,
                           u"кнопка_выбери_путь_к_карколсу"_s, u"оптион_вайс_сити"_s,
                           u"оптион_гта_3"_s, u"кнопка_вернуть_как_было"_s}));
    w->close();
}

TEST_F(Layout, WelcomeWindowIsAFixedWindowWithTheProgramsIcon) {
    QWidget* w = startProgram();
    EXPECT_EQ(w->windowTitle(), u"Добро пожаловать в мастер покраски транспорта");
    EXPECT_EQ(w->size(), QSize(485, 358));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(w->windowIcon().isNull());
    w->close();
}

TEST_F(Layout, PaintShopStandsAsItsTableSays) {
    QWidget* shop = openPaintShop(true, "/games/vc");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->windowTitle(), u"Цех покраски");
    EXPECT_EQ(shop->size(), QSize(808, 325));
    EXPECT_EQ(shop->minimumSize(), shop->maximumSize());
    EXPECT_FALSE(shop->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    checkRows(shop, std::begin(kPaintShopRows), std::end(kPaintShopRows));
    // The frame's rows are checked for place and text like the others, yet the frame must never
    // show to the user.
    EXPECT_FALSE(control<QWidget>(shop, u"рамка_невидимка"_s)->isVisible());
    EXPECT_EQ(control<QWidget>(shop, "Line1")->geometry(), QRect(0, 288, 480, 1));
    EXPECT_EQ(control<QWidget>(shop, "Line2")->geometry(), QRect(0, 289, 488, 1));
    EXPECT_TRUE(control<QPlainTextEdit>(shop, u"метка_что_выходит"_s)->isReadOnly());
    // Disabled lists are skipped until a vehicle is picked.
    EXPECT_EQ(tabChain(control<QWidget>(shop, u"кнопка_отменить"_s)),
              QStringList({u"кнопка_отменить"_s, u"кнопка_применить"_s, "Combo1",
                           u"кнопка_след_раскраска"_s, u"метка_что_выходит"_s,
                           u"картинка_транспорта"_s}));
    // The picks have to come in this order. The vehicle enables the colour lists, and choosing a
    // group of shades enables the shade list beside it, so the complete tab order exists only
    // after all three.
    pick(control<QComboBox>(shop, "Combo1"), "infernus");
    pick(control<QComboBox>(shop, u"комбо_цвет1"_s), u"Оттенки красного"_s);
    pick(control<QComboBox>(shop, u"комбо_цвет2"_s), u"Оттенки серого"_s);
    EXPECT_EQ(tabChain(control<QWidget>(shop, u"кнопка_отменить"_s)),
              QStringList({u"кнопка_отменить"_s, u"кнопка_применить"_s, "Combo1",
                           u"кнопка_след_раскраска"_s, u"комбо_цвет1"_s, u"комбо_цвет2"_s,
                           u"комбо_оттенки1"_s, u"комбо_оттенки2"_s, u"метка_что_выходит"_s,
                           u"кнопка_свой_цвет1"_s, u"кнопка_свой_цвет2"_s, u"кнопка_родные_цвета"_s,
                           u"картинка_транспорта"_s}));
    shop->close();
}

TEST_F(Layout, EveryCaptionFitsItsBox) {
    QWidget* shop = openPaintShop(false, "/games/gta3");
    ASSERT_NE(shop, nullptr);
    for (const QLabel* label : shop->findChildren<QLabel*>()) {
        // Labels without text, such as the banner, have nothing to measure.
        if (!label->text().isEmpty()) {
            const QFontMetrics metrics(label->font());
            EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width())
                << label->objectName().toStdString();
        }
    }
    for (const QPushButton* button : shop->findChildren<QPushButton*>()) {
        // Buttons are held to a strict limit, where a label may fill its width exactly, so that at
        // least one pixel remains beside the caption.
        EXPECT_LT(QFontMetrics(button->font()).horizontalAdvance(button->text()), button->width())
            << button->objectName().toStdString();
    }
    shop->close();
}

// Walks the program's own table and checks that each row became the control it describes, in the
// state the window has before the user does anything.
TEST_P(LayoutOfEachWindow, EveryRowOfTheTableIsItsControl) {
    const wizard::WindowTable& table = *GetParam().table;
    ui::QtWindow* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QString::fromUtf8(table.name));
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(GetParam().title));
    EXPECT_EQ(w->size(), GetParam().pixelSize);
    for (const wizard::ControlRow& row : table.controls) {
        const QString name = QString::fromUtf8(row.name);
        SCOPED_TRACE(name.toStdString());
        const QWidget* widget = control<QWidget>(w, name);
        ASSERT_NE(widget, nullptr);
        EXPECT_STREQ(widget->metaObject()->className(), qtClass(row.kind));
        EXPECT_EQ(widget->geometry(), expectedRect(row));
        // A row that names a frame must be a child of that frame; any other row belongs directly
        // to the window. The cast gives both branches of the conditional the same pointer type.
        const QWidget* holder = row.frame == nullptr
                                    ? static_cast<const QWidget*>(w)
                                    : control<QWidget>(w, QString::fromUtf8(row.frame));
        EXPECT_EQ(widget->parentWidget(), holder);
        EXPECT_EQ(widget->toolTip(), QString::fromUtf8(row.tooltip));
        // A row can be marked visible while its frame is hidden. isVisibleTo() is then false, so
        // the expected value needs both flags: a visible row in a hidden frame must come out as
        // not visible.
        const bool holderShown = row.frame == nullptr || w->window().control(row.frame).visible;
        EXPECT_EQ(widget->isVisibleTo(w), row.visible && holderShown);
        EXPECT_EQ(widget->isEnabled(), row.enabled);
        // Only these kinds are compared with their caption. The text of boxes and lists is
        // content, and kWelcomeRows and kPaintShopRows cover it.
        if (row.kind == wizard::Kind::Label || row.kind == wizard::Kind::Button ||
            row.kind == wizard::Kind::Option) {
            EXPECT_EQ(shownText(widget), QString::fromUtf8(row.caption));
        }
        // The working store and the drawings take no focus; every control that
        // has a place in the tab order does.
        EXPECT_EQ(widget->focusPolicy() != Qt::NoFocus, row.tabIndex >= 0);
    }
    w->close();
}

TEST_P(LayoutOfEachWindow, TheFocusStartsWhereTheTablePutsIt) {
    ui::QtWindow* w = open();
    ASSERT_NE(w, nullptr);
    // focusWidget() on a window gives the child that holds the focus or would get it on
    // activation, so the check does not depend on the test window being active.
    ASSERT_NE(w->focusWidget(), nullptr);
    EXPECT_EQ(w->focusWidget()->objectName(), QString::fromUtf8(GetParam().table->focus));
    w->close();
}

TEST_P(LayoutOfEachWindow, IsAFixedWindowWithTheProgramsIconAndFont) {
    ui::QtWindow* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(w->windowIcon().isNull());
    // The window deletes itself after it is closed, so neither it nor its controls may be used
    // once close() has been called. That is why close() stands at the end of the tests.
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(w->font().pointSize(), 8);
    for (const wizard::ControlRow& row : GetParam().table->controls) {
        SCOPED_TRACE(row.name);
        const QWidget* widget = control<QWidget>(w, QString::fromUtf8(row.name));
        ASSERT_NE(widget, nullptr);
        // Only a row with the greeting role may use the larger bold font. Every other control must
        // keep the window's font family and stay between 6 and 8 points; pointSizeF() is read so
        // that fractional steps count too.
        if (row.font == wizard::FontRole::Greeting) {
            EXPECT_EQ(widget->font().family(), u"Courier New");
            EXPECT_EQ(widget->font().pointSize(), 12);
            EXPECT_TRUE(widget->font().bold());
        } else {
            // The interface font, stepped down at most to fit a caption.
            EXPECT_EQ(widget->font().family(), w->font().family());
            EXPECT_LE(widget->font().pointSizeF(), 8.0);
            EXPECT_GE(widget->font().pointSizeF(), 6.0);
            EXPECT_FALSE(widget->font().bold());
        }
    }
    w->close();
}

TEST_P(LayoutOfEachWindow, TheBannerAndTheLinesAreDrawnAsTheTableSays) {
    ui::QtWindow* w = open();
    ASSERT_NE(w, nullptr);
    // The checks below run only for rows of the right kind, so a table without such rows would
    // pass unnoticed. The counters, compared after the loop, rule that out.
    int pictures = 0;
    int lines = 0;
    for (const wizard::ControlRow& row : GetParam().table->controls) {
        SCOPED_TRACE(row.name);
        const QString name = QString::fromUtf8(row.name);
        if (row.kind == wizard::Kind::Picture) {
            ++pictures;
            const auto* banner = control<QLabel>(w, name);
            ASSERT_NE(banner, nullptr);
            EXPECT_FALSE(banner->pixmap().isNull());
            // With scaled contents the label stretches its pixmap to the whole box, whatever the
            // image's own size.
            EXPECT_TRUE(banner->hasScaledContents());
            EXPECT_EQ(banner->text(), "");
        }
        if (row.kind == wizard::Kind::Line) {
            ++lines;
            const QWidget* line = control<QWidget>(w, name);
            ASSERT_NE(line, nullptr);
            // A line is a plain widget whose background is the visible stroke, so it must fill
            // itself. Its Window colour has to equal the window's Dark colour for an inactive
            // title bar line, and its Base colour for any other.
            EXPECT_TRUE(line->autoFillBackground());
            const QPalette::ColorRole role = row.lineColour == wizard::LineColour::InactiveTitleBar
                                                 ? QPalette::Dark
                                                 : QPalette::Base;
            EXPECT_EQ(line->palette().color(QPalette::Window), w->palette().color(role));
        }
    }
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(lines, 2);
    w->close();
}

TEST_P(LayoutOfEachWindow, EveryCaptionFitsItsBox) {
    ui::QtWindow* w = open();
    ASSERT_NE(w, nullptr);
    for (const QLabel* label : w->findChildren<QLabel*>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        if (label->text().isEmpty()) {
            continue;
        }
        const QFontMetrics metrics(label->font());
        if (label->wordWrap()) {
            // A paragraph shows whole in its box, wrapped.
            const QRect needed = metrics.boundingRect(QRect(0, 0, label->width(), 1 << 20),
                                                      Qt::TextWordWrap, label->text());
            EXPECT_LE(needed.height(), label->height());
            EXPECT_LE(needed.width(), label->width());
        } else {
            // Without wrapping the caption is one line, so its advance and the font's height are
            // enough to show that it fits.
            EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width());
            EXPECT_LE(metrics.height(), label->height());
        }
    }
    for (const QPushButton* button : w->findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_LT(QFontMetrics(button->font()).horizontalAdvance(button->text()), button->width());
        EXPECT_LT(QFontMetrics(button->font()).height(), button->height());
    }
    w->close();
}

TEST_P(LayoutOfEachWindow, TabFollowsTheTablesOrder) {
    ui::QtWindow* w = open();
    ASSERT_NE(w, nullptr);
    // The focus chain is a ring, so the same order read from another control would give a rotated
    // list. Starting from the row with tab index 0 lines it up with the order of the table.
    const wizard::ControlRow* first = nullptr;
    for (const wizard::ControlRow& row : GetParam().table->controls) {
        if (row.tabIndex == 0) {
            first = &row;
        }
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tabChain(control<QWidget>(w, QString::fromUtf8(first->name))),
              qtNames(tableTabChain(w->window())));
    w->close();
}

// Every test of the fixture runs once for each entry of kWindows, and the entry's name ends the
// test's name.
INSTANTIATE_TEST_SUITE_P(Windows, LayoutOfEachWindow, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

// Compares Qt's chain with the table's after every pick, since each pick enables or disables
// controls. The extra contains() checks name the control that should have come or gone, so two
// lists that agree but never change would still fail.
TEST_F(Layout, TabReachesTheListsOfThePaintShopOnceTheyAreEnabled) {
    ui::QtWindow* shop = openPaintShop(true, "/games/vc");
    ASSERT_NE(shop, nullptr);
    QWidget* first = control<QWidget>(shop, u"кнопка_отменить"_s);
    EXPECT_EQ(tabChain(first), qtNames(tableTabChain(shop->window())));
    pick(control<QComboBox>(shop, "Combo1"), "infernus");
    EXPECT_EQ(tabChain(first), qtNames(tableTabChain(shop->window())));
    EXPECT_TRUE(tabChain(first).contains(u"комбо_цвет2"_s));
    EXPECT_FALSE(tabChain(first).contains(u"комбо_оттенки1"_s));
    pick(control<QComboBox>(shop, u"комбо_цвет1"_s), u"Оттенки красного"_s);
    EXPECT_EQ(tabChain(first), qtNames(tableTabChain(shop->window())));
    EXPECT_TRUE(tabChain(first).contains(u"комбо_оттенки1"_s));
    // A basic colour takes its shade list out of the way again.
    pick(control<QComboBox>(shop, u"комбо_цвет1"_s), u"Белый цвет"_s);
    EXPECT_EQ(tabChain(first), qtNames(tableTabChain(shop->window())));
    EXPECT_FALSE(tabChain(first).contains(u"комбо_оттенки1"_s));
    shop->close();
}

// San Andreas' option stands in the free place of the welcome window's lower
// row, its caption whole, released as the seed's options are; its paint shop's
// colours 3 and 4 show, and take Tab, only for a vehicle of car4.
class SanAndreasLayout : public UiTest, public SanAndreasFolder {
  protected:
    // The flag is set in the constructor, so it holds before a test body calls startProgram().
    SanAndreasLayout() { offerSanAndreas = true; }
};

TEST_F(SanAndreasLayout,
       TheOptionStandsBesideTheCommandsAndTheColoursThreeAndFourBelowTheVariants) {
    ui::QtWindow* w = startProgram();
    auto* option = control<QPushButton>(w, u"оптион_сан_андреас"_s);
    ASSERT_NE(option, nullptr);
    EXPECT_TRUE(option->isVisible());
    // The option fills the gap between its neighbours. The restore button ends at 120 + 2415 =
    // 2535 twips and the quit button starts at 4080, so a box from 2580 to 4035 leaves 45 twips,
    // or 3 pixels, on either side.
    EXPECT_EQ(option->geometry(), QRect(ui::px(2580), ui::px(4920), ui::px(1455), ui::px(375)));
    EXPECT_EQ(option->text(), u"GTA: San Andreas"_s);
    EXPECT_LT(QFontMetrics(option->font()).horizontalAdvance(option->text()), option->width());
    // This is the same size as without the option, so adding it must not make the window grow.
    EXPECT_EQ(w->size(), QSize(485, 358));
    EXPECT_EQ(tabChain(control<QWidget>(w, u"кнопка_продолжить"_s)),
              qtNames(tableTabChain(w->window())));
    click(option);
    EXPECT_TRUE(option->isChecked());
    EXPECT_FALSE(control<QPushButton>(w, u"оптион_вайс_сити"_s)->isChecked());
    // The path is typed after the option is chosen, because choosing an option can itself fill
    // this field, as keys_test.cpp shows for GTA 3.
    type(control<QLineEdit>(w, u"txt_path_to_file_privet"_s),
         QString::fromStdString(game.gameFolder()));
    click(control<QPushButton>(w, u"кнопка_продолжить"_s));
    settle();
    ui::QtWindow* shop = qtWindow(u"форма_покраски"_s);
    ASSERT_NE(shop, nullptr);
    // These controls come and go together: hidden at first, shown for bullet, and hidden again for
    // landstal.
    const QStringList four = {u"метка_цвет3"_s, u"комбо_цвет3"_s,       u"метка_цвет4"_s,
                              u"комбо_цвет4"_s, u"кнопка_свой_цвет3"_s, u"кнопка_свой_цвет4"_s};
    for (const QString& name : four) {
        EXPECT_FALSE(control<QWidget>(shop, name)->isVisible()) << name.toStdString();
    }
    pick(control<QComboBox>(shop, "Combo1"), "bullet");
    for (const QString& name : four) {
        EXPECT_TRUE(control<QWidget>(shop, name)->isVisible()) << name.toStdString();
        // The expected box is taken from the open window's own control state, and is turned into
        // pixels by the sum kept in this file.
        EXPECT_EQ(control<QWidget>(shop, name)->geometry(),
                  expectedRect(shop->window().control(name.toStdString())));
    }
    const auto* third = control<QComboBox>(shop, u"комбо_цвет3"_s);
    EXPECT_EQ(third->count(), SanAndreasFolder::kColours);
    // The entry at index 2 carries the number 2, so the position in the list and the number in the
    // caption agree.
    EXPECT_EQ(third->itemText(2), u"Цвет № 2"_s);
    QWidget* first = control<QWidget>(shop, u"кнопка_отменить"_s);
    EXPECT_EQ(tabChain(first), qtNames(tableTabChain(shop->window())));
    EXPECT_TRUE(tabChain(first).contains(u"комбо_цвет4"_s));
    // Moving back to a vehicle without the extra colours checks that they are hidden again and
    // leave the tab order, not merely that they start out hidden.
    pick(control<QComboBox>(shop, "Combo1"), "landstal");
    for (const QString& name : four) {
        EXPECT_FALSE(control<QWidget>(shop, name)->isVisible()) << name.toStdString();
    }
    EXPECT_EQ(tabChain(first), qtNames(tableTabChain(shop->window())));
    shop->close();
}
