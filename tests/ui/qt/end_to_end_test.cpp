#include "expected_boxes.h"
#include "sample_colour_file.h"
#include "ui_test.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

using namespace test;

namespace {

QStringList openWindows() {
    QStringList names;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName().startsWith(u"форма_"_s)) {
            names.append(widget->objectName());
        }
    }
    return names;
}

}  // namespace

class EndToEnd : public UiTest {};

TEST_F(EndToEnd, RepaintsOneVehicleOfViceCityFromStartToEnd) {
    GameFolder game;
    writeBytes(game.colourFile(), sampleColourFileWith("infernus,\t64,1,\t75,1"));

    QWidget* welcome = startProgram();
    click(control<QPushButton>(welcome, u"оптион_вайс_сити"_s));
    desktop.expectPick(game.gameFolder());
    click(control<QPushButton>(welcome, u"кнопка_выбери_путь_к_карколсу"_s));
    click(control<QPushButton>(welcome, u"кнопка_продолжить"_s));
    settle();
    EXPECT_EQ(openWindows(), QStringList{u"форма_покраски"_s});

    QWidget* shop = topLevel(u"форма_покраски"_s);
    ASSERT_NE(shop, nullptr);
    pick(control<QComboBox>(shop, "Combo1"), "infernus");
    pick(control<QComboBox>(shop, u"комбо_цвет1"_s), u"Чёрный цвет"_s);
    pick(control<QComboBox>(shop, u"комбо_цвет2"_s), u"Оттенки красного"_s);
    pick(control<QComboBox>(shop, u"комбо_оттенки2"_s), "12");
    desktop.expectBox(kDoneBox, wizard::BoxAnswer::Ok, [&] {
        EXPECT_EQ(printable(readBytes(game.colourFile())),
                  printable(sampleColourFileWith("infernus,0,12,")));
        EXPECT_TRUE(shop->isVisible());
    });
    click(control<QPushButton>(shop, u"кнопка_применить"_s));
    settle();

    EXPECT_TRUE(desktop.allAnswered());
    EXPECT_EQ(printable(readBytes(game.colourFile())),
              printable(sampleColourFileWith("infernus,0,12,")));
    EXPECT_EQ(readBytes(game.colourFile()), sampleColourFileWith("infernus,0,12,"));
    EXPECT_FALSE(test::exists(game.tempFile()));
    EXPECT_EQ(openWindows(), QStringList());
    EXPECT_EQ(readBytes(programFile("Path_to_VC.ini")), game.gameFolder() + "\r\n");
    EXPECT_EQ(readBytes(programFile("Version_of_GTA.ini")), "True\r\nFalse\r\n");
    EXPECT_FALSE(test::exists(programFile("Path_to_GTA_3.ini")));
}
