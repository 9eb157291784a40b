// What only the Qt renderer can get wrong of the game's colours: the swatches
// drawn on the list items with their texts unchanged, and the chips drawn in
// their colours with their numbers as tooltips.
#include "ui_test.h"

#include "colour_views.h"
#include "san_andreas_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <string>

using namespace Qt::StringLiterals;

using namespace test;

namespace {

// Index i of the palette below is this colour.
QColor colourOf(int index) {
    return {index, index * 3 % 256, 255 - index};
}

// Vice City's layout in small: a col section of 100 colours, then the cars.
std::string colourFile() {
    std::string file = "# carcols.dat\r\ncol\r\n";
    for (int i = 0; i < 100; ++i) {
        const QColor c = colourOf(i);
        file += std::to_string(c.red()) + "," + std::to_string(c.green()) + "," +
                std::to_string(c.blue()) + "\t\t# " + std::to_string(i) + "\r\n";
    }
    return file +
           "end\r\ncar\r\nlandstal,\t4,1,\t123,1\r\ninfernus,\t64,1,\t75,1,\t12,80\r\nend\r\n";
}

QImage iconImage(const QComboBox* list, int item) {
    return list->itemIcon(item).pixmap(ui::kSwatchSize).toImage();
}

// The middle of the `part`-th of `parts` equal parts of a swatch.
QPoint middleOfPart(int part, int parts) {
    const int width = ui::kSwatchSize.width();
    return {(part * width / parts + (part + 1) * width / parts) / 2, ui::kSwatchSize.height() / 2};
}

class Colours : public UiTest {
  protected:
    ui::QtWindow* open() {
        writeBytes(game.colourFile(), colourFile());
        return openPaintShop(true, game.gameFolder());
    }
    GameFolder game;
};

}  // namespace

TEST_F(Colours, TheColourListsItemsShowTheirColoursBesideTheirOwnTexts) {
    ui::QtWindow* shop = open();
    ASSERT_NE(shop, nullptr);
    for (const QString& name : {u"комбо_цвет1"_s, u"комбо_цвет2"_s}) {
        SCOPED_TRACE(name.toStdString());
        const auto* list = control<QComboBox>(shop, name);
        ASSERT_NE(list, nullptr);
        // The texts as the wizard has them, whatever the icons.
        EXPECT_EQ(items(list), qtTexts(shop->window().state(name.toStdString()).items));
        EXPECT_EQ(list->itemText(10), u"Оттенки красного"_s);
        EXPECT_EQ(list->iconSize(), ui::kSwatchSize);
        for (int basic = 0; basic <= 9; ++basic) {
            EXPECT_EQ(iconImage(list, basic).pixelColor(middleOfPart(0, 1)), colourOf(basic))
                << "item " << basic;
        }
        // The reds' strip: eleven shades, 10 to 20, from left to right.
        const QImage reds = iconImage(list, 10);
        for (int shade = 0; shade < 11; ++shade) {
            EXPECT_EQ(reds.pixelColor(middleOfPart(shade, 11)), colourOf(10 + shade))
                << "shade " << 10 + shade;
        }
        const QImage greys = iconImage(list, 16);
        EXPECT_EQ(greys.pixelColor(middleOfPart(0, 10)), colourOf(71));
        EXPECT_EQ(greys.pixelColor(middleOfPart(9, 10)), colourOf(80));
    }
    shop->close();
}

TEST_F(Colours, EachShadeOfAShadeListShowsItsColour) {
    ui::QtWindow* shop = open();
    ASSERT_NE(shop, nullptr);
    pick(control<QComboBox>(shop, "Combo1"), "infernus");
    pick(control<QComboBox>(shop, u"комбо_цвет2"_s), u"Оттенки синего"_s);
    const auto* shades = control<QComboBox>(shop, u"комбо_оттенки2"_s);
    ASSERT_EQ(shades->count(), 10);
    for (int i = 0; i < shades->count(); ++i) {
        EXPECT_EQ(shades->itemText(i), QString::number(51 + i));
        EXPECT_EQ(iconImage(shades, i).pixelColor(middleOfPart(0, 1)), colourOf(51 + i));
    }
    // A basic colour empties the list, and a group fills it anew with its own.
    pick(control<QComboBox>(shop, u"комбо_цвет2"_s), u"Белый цвет"_s);
    EXPECT_EQ(shades->count(), 0);
    pick(control<QComboBox>(shop, u"комбо_цвет2"_s), u"Оттенки красного"_s);
    EXPECT_EQ(iconImage(shades, 0).pixelColor(middleOfPart(0, 1)), colourOf(10));
    shop->close();
}

TEST_F(Colours, WithoutAPaletteNoItemHasAnIcon) {
    writeBytes(game.colourFile(), "car\r\ninfernus,1,1\r\nend\r\n");
    ui::QtWindow* shop = openPaintShop(true, game.gameFolder());
    ASSERT_NE(shop, nullptr);
    const auto* list = control<QComboBox>(shop, u"комбо_цвет1"_s);
    EXPECT_EQ(list->count(), 17);
    for (int i = 0; i < list->count(); ++i) {
        EXPECT_TRUE(list->itemIcon(i).isNull()) << "item " << i;
    }
    pick(control<QComboBox>(shop, "Combo1"), "infernus");
    EXPECT_TRUE(control<ui::ColourChips>(shop, u"цвета_сейчас"_s)->chips().empty());
    shop->close();
}

TEST_F(Colours, TheChipsShowMainOverSecondWithTheirNumbersAsTooltips) {
    ui::QtWindow* shop = open();
    ASSERT_NE(shop, nullptr);
    auto* chips = control<ui::ColourChips>(shop, u"цвета_сейчас"_s);
    ASSERT_NE(chips, nullptr);
    EXPECT_TRUE(chips->chips().empty());
    pick(control<QComboBox>(shop, "Combo1"), "infernus");
    ASSERT_EQ(chips->chips().size(), 3u);

    const QImage drawn = chips->grab().toImage();
    const int pairs[][2] = {{64, 1}, {75, 1}, {12, 80}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QRect chip = chips->chipRect(i);
        EXPECT_EQ(chip, QRect(13 * static_cast<int>(i), 0, 12, chips->height()));
        const QPoint top(chip.center().x(), chip.top() + chip.height() / 4);
        const QPoint bottom(chip.center().x(), chip.bottom() - chip.height() / 4);
        EXPECT_EQ(drawn.pixelColor(top), colourOf(pairs[i][0]));
        EXPECT_EQ(drawn.pixelColor(bottom), colourOf(pairs[i][1]));
        EXPECT_EQ(chips->toolTipAt(chip.center()),
                  u"Цвет 1: %1, цвет 2: %2"_s.arg(pairs[i][0]).arg(pairs[i][1]));
    }
    // Between the chips and past the last one: the control's own tooltip.
    EXPECT_EQ(chips->toolTipAt(QPoint(12, 5)), u"Так игра красит этот транспорт сейчас"_s);
    EXPECT_EQ(chips->toolTipAt(QPoint(60, 5)), u"Так игра красит этот транспорт сейчас"_s);

    // As the mouse asks for it.
    QHelpEvent help(QEvent::ToolTip, chips->chipRect(1).center(),
                    chips->mapToGlobal(chips->chipRect(1).center()));
    QApplication::sendEvent(chips, &help);
    EXPECT_EQ(QToolTip::text(), u"Цвет 1: 75, цвет 2: 1"_s);
    QToolTip::hideText();

    // Another vehicle, other chips: one the palette cannot tell is hatched.
    pick(control<QComboBox>(shop, "Combo1"), "landstal");
    ASSERT_EQ(chips->chips().size(), 2u);
    const QImage other = chips->grab().toImage();
    EXPECT_EQ(other.pixelColor(chips->chipRect(0).center().x(), 5), colourOf(4));
    // Hatched in the window's colours; the palette's own colours may be of
    // another colour model, so their values are compared.
    const QRgb unknown = other.pixel(chips->chipRect(1).center().x(), 5);
    EXPECT_TRUE(unknown == chips->palette().color(QPalette::Window).rgb() ||
                unknown == chips->palette().color(QPalette::Dark).rgb());
    EXPECT_EQ(other.pixelColor(chips->chipRect(1).center().x(), 15), colourOf(1));
    EXPECT_EQ(chips->toolTipAt(chips->chipRect(1).center()), u"Цвет 1: 123, цвет 2: 1"_s);
    shop->close();
}

TEST_F(Colours, TheWayBackIsAButtonOfTheWelcomeWindowBesideExit) {
    ui::QtWindow* welcome = startProgram();
    ASSERT_NE(welcome, nullptr);
    const auto* wayBack = control<QPushButton>(welcome, u"кнопка_вернуть_как_было"_s);
    const auto* exit = control<QPushButton>(welcome, u"кнопка_выход"_s);
    ASSERT_NE(wayBack, nullptr);
    EXPECT_TRUE(wayBack->isVisible());
    EXPECT_EQ(wayBack->geometry().top(), exit->geometry().top());
    EXPECT_LT(wayBack->geometry().right(), exit->geometry().left());
    for (const QWidget* other : welcome->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != wayBack && other->isVisible() && other->height() > 1) {
            EXPECT_FALSE(wayBack->geometry().intersects(other->geometry()))
                << other->objectName().toStdString();
        }
    }
    welcome->close();
}

// "Свой цвет…" of each slot: a button once a vehicle is picked, by the mouse
// or the keyboard; the colour chosen stands in its list with its swatch.
TEST_F(Colours, EachSlotsOwnColourButtonPutsTheColourChosenInItsList) {
    ui::QtWindow* shop = open();
    ASSERT_NE(shop, nullptr);
    auto* own1 = control<QPushButton>(shop, u"кнопка_свой_цвет1"_s);
    auto* own2 = control<QPushButton>(shop, u"кнопка_свой_цвет2"_s);
    ASSERT_NE(own1, nullptr);
    ASSERT_NE(own2, nullptr);
    EXPECT_FALSE(own1->isEnabled());
    EXPECT_FALSE(control<QPushButton>(shop, u"кнопка_родные_цвета"_s)->isEnabled());
    pick(control<QComboBox>(shop, "Combo1"), "infernus");
    EXPECT_TRUE(own1->isEnabled());
    desktop.expectColour(core::Rgb{1, 2, 3});
    click(own1);
    // Index 5's colour.
    desktop.expectColour(core::Rgb{5, 15, 250});
    own2->setFocus();
    QTest::keyClick(own2, Qt::Key_Space);
    settle();
    EXPECT_TRUE(desktop.allAnswered());
    const auto* list1 = control<QComboBox>(shop, u"комбо_цвет1"_s);
    EXPECT_EQ(list1->currentText(), u"Цвет № 100"_s);
    EXPECT_EQ(iconImage(list1, list1->currentIndex()).pixelColor(middleOfPart(0, 1)),
              QColor(1, 2, 3));
    EXPECT_FALSE(control<QComboBox>(shop, u"комбо_оттенки1"_s)->isEnabled());
    // A colour of the palette takes its own place in the catalogue.
    EXPECT_EQ(control<QComboBox>(shop, u"комбо_цвет2"_s)->currentText(), u"Фиолетовый цвет"_s);
    shop->close();
}

// A San Andreas vehicle of car4: each chip four bands, colours 1 to 4 from the
// top, and the palette's colours in the lists by their numbers.
class SanAndreasColours : public UiTest, public SanAndreasFolder {
  protected:
    SanAndreasColours() { offerSanAndreas = true; }
    static QColor colourOf(int index) { return {red(index), green(index), kBlue}; }
};

TEST_F(SanAndreasColours, ACar4ChipShowsItsFourColoursTopToBottom) {
    ui::QtWindow* welcome = startProgram();
    click(control<QPushButton>(welcome, u"оптион_сан_андреас"_s));
    type(control<QLineEdit>(welcome, u"txt_path_to_file_privet"_s),
         QString::fromStdString(game.gameFolder()));
    click(control<QPushButton>(welcome, u"кнопка_продолжить"_s));
    settle();
    ui::QtWindow* shop = qtWindow(u"форма_покраски"_s);
    ASSERT_NE(shop, nullptr);
    const auto* list = control<QComboBox>(shop, u"комбо_цвет1"_s);
    ASSERT_EQ(list->count(), kColours);
    EXPECT_EQ(iconImage(list, 4).pixelColor(middleOfPart(0, 1)), colourOf(4));
    pick(control<QComboBox>(shop, "Combo1"), "bullet");
    auto* chips = control<ui::ColourChips>(shop, u"цвета_сейчас"_s);
    ASSERT_EQ(chips->chips().size(), 2u);
    const QImage drawn = chips->grab().toImage();
    const int variants[][4] = {{1, 2, 3, 4}, {5, 4, 3, 2}};
    for (std::size_t i = 0; i < 2; ++i) {
        const QRect chip = chips->chipRect(i);
        for (int band = 0; band < 4; ++band) {
            const QPoint middle(chip.center().x(), chip.top() + (2 * band + 1) * chip.height() / 8);
            EXPECT_EQ(drawn.pixelColor(middle), colourOf(variants[i][band]))
                << "chip " << i << ", band " << band;
        }
    }
    shop->close();
}
