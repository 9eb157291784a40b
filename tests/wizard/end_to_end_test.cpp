/*
 * Drives the whole program once, as a player would: the welcome window takes the game folder and
 * hands over to the paint window, whose repaint ends on the done box. Picks and boxes are queued
 * on the desktop before the click that raises them. The checks then cover the windows, the colour
 * file and the ini files.
 */
#include "expected_boxes.h"
#include "sample_colour_file.h"
#include "wizard_test.h"

#include <string>
#include <vector>

using namespace test;

namespace {}  // namespace

class EndToEnd : public WizardTest {};

TEST_F(EndToEnd, RepaintsOneVehicleOfViceCityFromStartToEnd) {
    GameFolder game;
    writeBytes(game.colourFile(), sampleColourFileWith("infernus,\t64,1,\t75,1"));

    wizard::Window& welcome = startProgram();
    click(welcome, "оптион_вайс_сити");
    desktop.expectPick(game.gameFolder());
    click(welcome, "кнопка_выбери_путь_к_карколсу");
    EXPECT_EQ(welcome.text("txt_path_to_file_privet"), game.gameFolder());
    click(welcome, "кнопка_продолжить");
    EXPECT_EQ(desktop.openWindows(), std::vector<std::string>{"форма_покраски"});
    EXPECT_FALSE(welcome.isOpen());

    wizard::Window* shop = desktop.window("форма_покраски");
    ASSERT_NE(shop, nullptr);
    pick(*shop, "Combo1", "infernus");
    pick(*shop, "комбо_цвет1", "Чёрный цвет");
    pick(*shop, "комбо_цвет2", "Оттенки красного");
    pick(*shop, "комбо_оттенки2", "12");
    // The checks inside belong to the moment the box stands: the file is already rewritten, the
    // window still open. Black without a shade gives 0 and the red shade 12, so both old pairs
    // become "0,12,".
    desktop.expectBox(kDoneBox, wizard::BoxAnswer::Ok, [&] {
        EXPECT_EQ(readBytes(game.colourFile()), sampleColourFileWith("infernus,0,12,"));
        EXPECT_TRUE(shop->isOpen());
    });
    click(*shop, "кнопка_применить");

    EXPECT_TRUE(desktop.allAnswered());
    EXPECT_EQ(readBytes(game.colourFile()), sampleColourFileWith("infernus,0,12,"));
    EXPECT_FALSE(test::exists(game.tempFile()));
    EXPECT_FALSE(shop->isOpen());
    EXPECT_TRUE(desktop.openWindows().empty());
    EXPECT_EQ(desktop.boxOwners(), std::vector<std::string>{"форма_покраски"});
    EXPECT_EQ(readBytes(programFile("Path_to_VC.ini")), game.gameFolder() + "\r\n");
    EXPECT_EQ(readBytes(programFile("Version_of_GTA.ini")), "True\r\nFalse\r\n");
    EXPECT_FALSE(test::exists(programFile("Path_to_GTA_3.ini")));
}
