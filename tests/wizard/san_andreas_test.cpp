// San Andreas in the windows: its option beside the seed's two with files of
// its own, and its paint shop: the vehicles of its definitions, the colours of
// its palette by number, and colours 3 and 4 for a vehicle of car4.
#include "wizard_test.h"

#include "expected_boxes.h"
#include "fake_vehicles.h"
#include "paint_shop_window.h"
#include "san_andreas_folder.h"
#include "welcome_window.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using namespace test;

namespace {

class SanAndreasWindows : public WizardTest, public SanAndreasFolder {
  protected:
    SanAndreasWindows() { offerSanAndreas = true; }

    static wizard::Colour colourOf(int index) { return {red(index), green(index), kBlue}; }

    // The paint shop of the San Andreas folder, reached as a player reaches it.
    wizard::Window* openShop() {
        wizard::Window& welcome = startProgram();
        click(welcome, "оптион_сан_андреас");
        type(welcome, "txt_path_to_file_privet", game.gameFolder());
        click(welcome, "кнопка_продолжить");
        return desktop.window("форма_покраски");
    }

    static void pickColours(wizard::Window& shop, const std::vector<int>& colours) {
        const char* lists[] = {"комбо_цвет1", "комбо_цвет2", "комбо_цвет3", "комбо_цвет4"};
        for (std::size_t i = 0; i < colours.size(); ++i) {
            pick(shop, lists[i], "Цвет № " + std::to_string(colours[i]));
        }
    }
};

const wizard::Message kRepainted{
    "Транспортное средство успешно перекрашено! Запускай игру и смотри, что получилось! :)",
    "Покраска завершена!", wizard::BoxIcon::Information, wizard::BoxButtons::Ok};

const std::vector<std::string> kSanAndreasColourLists = {"метка_цвет3", "комбо_цвет3",
                                                         "метка_цвет4", "комбо_цвет4"};

}  // namespace

TEST_F(SanAndreasWindows, IsNotOfferedUnlessTheWizardOffersIt) {
    offerSanAndreas = false;
    writeBytes(programFile("Version_of_SA.ini"), "True\r\n");
    wizard::Window& welcome = startProgram();
    EXPECT_FALSE(welcome.state("оптион_сан_андреас").visible);
    EXPECT_FALSE(welcome.state("оптион_сан_андреас").checked);
    welcome.closeByUser();
    EXPECT_EQ(readBytes(programFile("Version_of_SA.ini")), "True\r\n");
}

// Its folder and its being chosen live in files of its own; the seed's file
// says what it says of both options off.
TEST_F(SanAndreasWindows, ItsChoiceAndFolderAreKeptInItsOwnFiles) {
    wizard::Window* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(readBytes(programFile("Path_to_SA.ini")), game.gameFolder() + "\r\n");
    EXPECT_EQ(readBytes(programFile("Version_of_SA.ini")), "True\r\n");
    EXPECT_EQ(readBytes(programFile("Version_of_GTA.ini")), "False\r\nFalse\r\n");
    EXPECT_FALSE(test::exists(programFile("Path_to_VC.ini")));
    shop->closeByUser();

    writeBytes(programFile("Path_to_VC.ini"), "C:\\vc\r\n");
    wizard::Window& again = startProgram();
    EXPECT_TRUE(again.state("оптион_сан_андреас").checked);
    EXPECT_FALSE(again.state("оптион_вайс_сити").checked);
    EXPECT_EQ(again.text("txt_path_to_file_privet"), game.gameFolder());
    // Pressing a seed's option releases it and reads that game's folder.
    click(again, "оптион_вайс_сити");
    EXPECT_FALSE(again.state("оптион_сан_андреас").checked);
    EXPECT_EQ(again.text("txt_path_to_file_privet"), "C:\\vc");
    again.closeByUser();
    EXPECT_EQ(readBytes(programFile("Version_of_GTA.ini")), "True\r\nFalse\r\n");
    EXPECT_EQ(readBytes(programFile("Version_of_SA.ini")), "False\r\n");
}

TEST_F(SanAndreasWindows, TheFinderOffersItsInstall) {
    TempFolder drive;
    const fs::path install = drive.path() / "Rockstar Games" / "GTA San Andreas";
    writeBytes(install / "gta_sa.exe", "");
    writeBytes(install / "data" / "carcols.dat", "");
    places.programFiles = {drive.text()};
    wizard::Window& welcome = startProgram();
    click(welcome, "оптион_сан_андреас");
    desktop.expectPick(std::nullopt);
    click(welcome, "кнопка_выбери_путь_к_карколсу");
    ASSERT_EQ(desktop.pickerStartFolders().size(), 1u);
    EXPECT_EQ(desktop.pickerStartFolders()[0], utf8(install));
    welcome.closeByUser();
}

// Its list is the game's own, in the order of the model IDs; its colour lists
// every colour of the palette by number, each with its swatch, and no shades.
TEST_F(SanAndreasWindows, ThePaintShopListsTheGamesVehiclesAndItsPalette) {
    writeBytes(programFile("Carlist_SA.cfg"), "not read\r\n");
    wizard::Window* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->state("Combo1").items,
              (std::vector<std::string>{"landstal", "infernus", "bullet"}));
    for (const char* list : {"комбо_цвет1", "комбо_цвет2", "комбо_цвет3", "комбо_цвет4"}) {
        SCOPED_TRACE(list);
        const wizard::ControlState& state = shop->state(list);
        ASSERT_EQ(state.items.size(), 6u);
        EXPECT_EQ(state.items.front(), "Цвет № 0");
        EXPECT_EQ(state.items.back(), "Цвет № 5");
        ASSERT_EQ(state.swatches.size(), 6u);
        EXPECT_EQ(state.swatches[3], wizard::Swatch{colourOf(3)});
    }
    pick(*shop, "Combo1", "landstal");
    pickColours(*shop, {3, 5});
    EXPECT_EQ(shop->text("тхт_цвет1"), "3,");
    EXPECT_EQ(shop->text("тхт_цвет2"), "5,");
    EXPECT_FALSE(shop->state("комбо_оттенки1").enabled);
    EXPECT_TRUE(shop->state("комбо_оттенки1").items.empty());
    shop->closeByUser();
}

TEST_F(SanAndreasWindows, WithoutItsDefinitionsItsListBesideTheProgramServes) {
    std::filesystem::remove(game.dataFolder() / "vehicles.ide");
    writeBytes(programFile("Carlist_SA.cfg"), "admiral\r\nbullet\r\n");
    wizard::Window* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->state("Combo1").items, (std::vector<std::string>{"admiral", "bullet"}));
    shop->closeByUser();
}

// Without either the wizard cannot go on: said while the shop loads, and
// nothing is saved, as for a missing list of the seed's games.
TEST_F(SanAndreasWindows, WithNeitherTheProgramEndsWithNothingSaved) {
    std::filesystem::remove(game.dataFolder() / "vehicles.ide");
    desktop.expectBox(wizard::kNoSanAndreasVehicles);
    wizard::Window& welcome = startProgram();
    click(welcome, "оптион_сан_андреас");
    type(welcome, "txt_path_to_file_privet", game.gameFolder());
    click(welcome, "кнопка_продолжить");
    EXPECT_TRUE(desktop.programEnded());
    EXPECT_EQ(desktop.window("форма_покраски"), nullptr);
    EXPECT_FALSE(test::exists(programFile("Path_to_SA.ini")));
    EXPECT_FALSE(test::exists(programFile("Version_of_SA.ini")));
}

// A vehicle of car is painted as in the other games: two colours a variant,
// its line in car.
TEST_F(SanAndreasWindows, ACarVehicleTakesTwoColoursAVariant) {
    wizard::Window* shop = openShop();
    ASSERT_NE(shop, nullptr);
    pick(*shop, "Combo1", "landstal");
    for (const std::string& control : kSanAndreasColourLists) {
        EXPECT_FALSE(shop->state(control).visible) << control;
    }
    EXPECT_EQ(
        shop->state("цвета_сейчас").chips,
        (std::vector<wizard::ColourChip>{{colourOf(4), colourOf(1), "Цвет 1: 4, цвет 2: 1"},
                                         {colourOf(5), colourOf(1), "Цвет 1: 5, цвет 2: 1"}}));
    pickColours(*shop, {3, 5});
    click(*shop, "кнопка_след_раскраска");
    EXPECT_EQ(shop->text("txt_rezultat"), "landstal,3,5,");
    EXPECT_EQ(shop->text("метка_что_выходит"), "landstal, Цвет № 3, Цвет № 5, ");
    desktop.expectBox(
        {"Транспортное средство успешно перекрашено! Запускай игру и смотри, что "
         "получилось! :)",
         "Покраска завершена!", wizard::BoxIcon::Information, wizard::BoxButtons::Ok});
    pickColours(*shop, {0, 2});
    click(*shop, "кнопка_применить");
    EXPECT_EQ(readBytes(game.colourFile()), colourFileWith(kLandstal, "landstal,3,5,0,2,"));
}

// A vehicle of car4: colours 3 and 4 show, every variant is four numbers, the
// chips show its four colours and the line goes back into car4.
TEST_F(SanAndreasWindows, ACar4VehicleTakesFourColoursAVariant) {
    wizard::Window* shop = openShop();
    ASSERT_NE(shop, nullptr);
    pick(*shop, "Combo1", "bullet");
    for (const std::string& control : kSanAndreasColourLists) {
        EXPECT_TRUE(shop->state(control).visible) << control;
    }
    wizard::ColourChip first{colourOf(1), colourOf(2),
                             "Цвет 1: 1, цвет 2: 2, цвет 3: 3, цвет 4: 4"};
    first.more = {colourOf(3), colourOf(4)};
    wizard::ColourChip second{colourOf(5), colourOf(4),
                              "Цвет 1: 5, цвет 2: 4, цвет 3: 3, цвет 4: 2"};
    second.more = {colourOf(3), colourOf(2)};
    EXPECT_EQ(shop->state("цвета_сейчас").chips, (std::vector<wizard::ColourChip>{first, second}));

    // Colours 3 and 4 are colours as much as 1 and 2.
    pickColours(*shop, {1, 2, 3});
    desktop.expectBox({"Не выбран один из цветов!", "А цвет кто будет выбирать?",
                       wizard::BoxIcon::Warning, wizard::BoxButtons::Ok});
    click(*shop, "кнопка_след_раскраска");
    EXPECT_EQ(shop->text("txt_rezultat"), "");

    pickColours(*shop, {1, 2, 3, 0});
    click(*shop, "кнопка_след_раскраска");
    EXPECT_EQ(shop->text("txt_rezultat"), "bullet,1,2,3,0,");
    EXPECT_EQ(shop->text("метка_что_выходит"), "bullet, Цвет № 1, Цвет № 2, Цвет № 3, Цвет № 0, ");
    // Another vehicle picked now leaves the paint job of four colours.
    pick(*shop, "Combo1", "landstal");
    EXPECT_TRUE(shop->state("комбо_цвет3").visible);

    desktop.expectBox(
        {"Транспортное средство успешно перекрашено! Запускай игру и смотри, что "
         "получилось! :)",
         "Покраска завершена!", wizard::BoxIcon::Information, wizard::BoxButtons::Ok});
    pickColours(*shop, {5, 4, 0, 1});
    click(*shop, "кнопка_применить");
    EXPECT_EQ(readBytes(game.colourFile()), colourFileWith(kBullet, "bullet,1,2,3,0,5,4,0,1,"));
}

// The first two games' shop never shows colours 3 and 4.
TEST_F(SanAndreasWindows, TheSeedsGamesShowNoColoursThreeAndFour) {
    wizard::Window* shop = openPaintShop(true, game.gameFolder());
    ASSERT_NE(shop, nullptr);
    pick(*shop, "Combo1", "infernus");
    for (const std::string& control : kSanAndreasColourLists) {
        EXPECT_FALSE(shop->state(control).visible) << control;
    }
    EXPECT_EQ(shop->state("комбо_цвет1").items.size(), 17u);
    shop->closeByUser();
}

// The picture of a San Andreas vehicle is read by that game's rules and
// painted in four colours: a car4 vehicle's colours 3 and 4 as chosen (or its
// chip's), a car vehicle's as the game gives them, its colour 0.
TEST_F(SanAndreasWindows, ThePictureIsPaintedInFourColours) {
    auto fake =
        std::make_shared<FakeVehicles>(std::set<std::string, std::less<>>{"bullet", "landstal"});
    vehicles = fake;
    wizard::Window* shop = openShop();
    ASSERT_NE(shop, nullptr);
    shop->sizePicture("картинка_транспорта", 40, 30);
    const auto rgb = [](int index) { return render::Rgb{red(index), green(index), kBlue}; };
    const auto expectPaint = [&](std::vector<int> colours) {
        ASSERT_TRUE(fake->lastPaint.has_value());
        EXPECT_EQ(fake->lastPaint->primary, rgb(colours[0]));
        EXPECT_EQ(fake->lastPaint->secondary, rgb(colours[1]));
        EXPECT_EQ(fake->lastPaint->tertiary, rgb(colours[2]));
        EXPECT_EQ(fake->lastPaint->quaternary, rgb(colours[3]));
    };
    pick(*shop, "Combo1", "bullet");
    EXPECT_EQ(fake->lastGame, files::Game::SanAndreas);
    expectPaint({1, 2, 3, 4});
    pickColours(*shop, {5, 4, 0, 1});
    expectPaint({5, 4, 0, 1});
    shop->pressChip("цвета_сейчас", 1);
    expectPaint({5, 4, 3, 2});
    // The colours chosen stay chosen for the next vehicle, one of car.
    pick(*shop, "Combo1", "landstal");
    expectPaint({5, 4, 0, 0});
    // A car4 paint job begun does not give a car vehicle picked after it
    // colours 3 and 4 the game would not.
    pick(*shop, "Combo1", "bullet");
    pickColours(*shop, {5, 4, 0, 1});
    click(*shop, "кнопка_след_раскраска");
    pick(*shop, "Combo1", "landstal");
    expectPaint({5, 4, 0, 0});
    shop->closeByUser();
}

// "Родные цвета" of a car4 vehicle gives back its original's four colours a
// variant, and Apply writes them into car4 as they were.
TEST_F(SanAndreasWindows, TheOriginalsColoursComeBackFourAVariant) {
    wizard::Window* shop = openShop();
    ASSERT_NE(shop, nullptr);
    pick(*shop, "Combo1", "bullet");
    pickColours(*shop, {0, 0, 0, 0});
    desktop.expectBox(kRepainted);
    click(*shop, "кнопка_применить");
    ASSERT_EQ(readBytes(game.colourFile()), colourFileWith(kBullet, "bullet,0,0,0,0,"));

    wizard::Window* again = openShop();
    ASSERT_NE(again, nullptr);
    pick(*again, "Combo1", "bullet");
    click(*again, "кнопка_родные_цвета");
    EXPECT_EQ(again->text("txt_rezultat"), "bullet,1,2,3,4,5,4,3,2,");
    EXPECT_EQ(again->text("метка_что_выходит"),
              "bullet, Цвет № 1, Цвет № 2, Цвет № 3, Цвет № 4, Цвет № 5, Цвет № 4, Цвет № 3, "
              "Цвет № 2, ");
    desktop.expectBox(kRepainted);
    click(*again, "кнопка_применить");
    EXPECT_EQ(readBytes(game.colourFile()), colourFileWith(kBullet, "bullet,1,2,3,4,5,4,3,2,"));
}

// A paint job stays on the vehicle of its first variant whatever is picked
// after it, and colours 3 and 4 show exactly while its variants are of four:
// its own pairs or fours taken back show the lists they need at once.
TEST_F(SanAndreasWindows, ColoursThreeAndFourFollowTheVehicleOfThePaintJob) {
    wizard::Window* shop = openShop();
    ASSERT_NE(shop, nullptr);
    pick(*shop, "Combo1", "bullet");
    pickColours(*shop, {0, 0, 0, 0});
    desktop.expectBox(kRepainted);
    click(*shop, "кнопка_применить");

    wizard::Window* again = openShop();
    ASSERT_NE(again, nullptr);
    pick(*again, "Combo1", "landstal");
    pickColours(*again, {3, 5});
    click(*again, "кнопка_след_раскраска");
    pick(*again, "Combo1", "bullet");
    EXPECT_FALSE(again->state("комбо_цвет3").visible);
    click(*again, "кнопка_след_раскраска");
    EXPECT_EQ(again->text("txt_rezultat"), "landstal,3,5,3,5,");
    // Its original's fours: the job is bullet's now, four colours a variant.
    click(*again, "кнопка_родные_цвета");
    for (const std::string& control : kSanAndreasColourLists) {
        EXPECT_TRUE(again->state(control).visible) << control;
    }
    pickColours(*again, {5, 4, 3, 2});
    pick(*again, "Combo1", "landstal");
    EXPECT_TRUE(again->state("комбо_цвет3").visible);
    click(*again, "кнопка_след_раскраска");
    EXPECT_EQ(again->text("txt_rezultat"), "bullet,1,2,3,4,5,4,3,2,5,4,3,2,");
    again->closeByUser();
}

// "Свой цвет…" of colours 3 and 4 shows with their lists and works as that of
// 1 and 2: the chooser opens on the vehicle's own colour there, a new colour
// takes the number after the palette, and Apply writes it with the line.
TEST_F(SanAndreasWindows, ColoursThreeAndFourTakeColoursOfThePlayersOwn) {
    wizard::Window* shop = openShop();
    ASSERT_NE(shop, nullptr);
    pick(*shop, "Combo1", "landstal");
    EXPECT_FALSE(shop->state("кнопка_свой_цвет3").visible);
    EXPECT_FALSE(shop->state("кнопка_свой_цвет4").visible);
    pick(*shop, "Combo1", "bullet");
    EXPECT_TRUE(shop->state("кнопка_свой_цвет3").visible);
    EXPECT_TRUE(shop->state("кнопка_свой_цвет4").visible);
    const core::Rgb own{12, 12, 14};
    pickColours(*shop, {1, 2});
    desktop.expectColour(own);
    click(*shop, "кнопка_свой_цвет3");
    desktop.expectColour(core::Rgb{red(5), green(5), kBlue});
    click(*shop, "кнопка_свой_цвет4");
    EXPECT_EQ(shop->text("комбо_цвет3"), "Цвет № 6");
    EXPECT_EQ(shop->text("тхт_цвет3"), "6,");
    EXPECT_EQ(shop->text("комбо_цвет4"), "Цвет № 5");
    ASSERT_EQ(desktop.coloursAsked().size(), 2u);
    EXPECT_EQ(desktop.coloursAsked()[0].initial, (core::Rgb{red(3), green(3), kBlue}));
    EXPECT_EQ(desktop.coloursAsked()[1].initial, (core::Rgb{red(4), green(4), kBlue}));
    // At hand: the four colours of each of its variants, then the one chosen.
    const auto palette = [](int index) { return core::Rgb{red(index), green(index), kBlue}; };
    std::vector<core::Rgb> atHand = {palette(1), palette(2), palette(3), palette(4), palette(5)};
    EXPECT_EQ(desktop.coloursAsked()[0].atHand, atHand);
    atHand.push_back(own);
    EXPECT_EQ(desktop.coloursAsked()[1].atHand, atHand);
    desktop.expectBox(kRepainted);
    click(*shop, "кнопка_применить");
    std::string file = colourFileWith(kBullet, "bullet,1,2,6,5,");
    file.insert(file.find("end\r\ncar"), "12,12,14\r\n");
    EXPECT_EQ(readBytes(game.colourFile()), file);
}

// Where a colour of the player's own cannot go in San Andreas' file, its box
// says so at "Свой цвет…", as the rewrite would refuse it at Apply.
namespace {

struct NoRoomCase {
    const char* name;
    std::string file;
    std::optional<wizard::Message> box;  // nothing: the colour is numbered after the palette
    friend void PrintTo(const NoRoomCase& c, std::ostream* os) { *os << c.name; }
};

class SanAndreasNoRoom : public SanAndreasWindows,
                         public ::testing::WithParamInterface<NoRoomCase> {};

std::string sanAndreasPalette(int colours) {
    std::string lines;
    for (int i = 0; i < colours; ++i) {
        lines += std::to_string(i) + ",1,2\r\n";
    }
    return lines;
}

const wizard::Message kFullAt128{
    "В палитре этого carcols.dat уже 128 цветов. Больше 128 игра не прочтёт, так что новому цвету "
    "места нет: выбери цвет, который в палитре уже есть. Повторов в ней нет: все её цвета разные.",
    "Палитра заполнена!", wizard::BoxIcon::Warning, wizard::BoxButtons::Ok};

}  // namespace

TEST_P(SanAndreasNoRoom, IsToldAtTheChooser) {
    const NoRoomCase& c = GetParam();
    writeBytes(game.colourFile(), c.file);
    wizard::Window* shop = openShop();
    ASSERT_NE(shop, nullptr);
    pick(*shop, "Combo1", "bullet");
    if (c.box) {
        desktop.expectBox(*c.box);
    }
    desktop.expectColour(core::Rgb{12, 12, 14});
    click(*shop, "кнопка_свой_цвет1");
    EXPECT_EQ(shop->text("тхт_цвет1").empty(), c.box.has_value());
    shop->closeByUser();
}

INSTANTIATE_TEST_SUITE_P(
    Files, SanAndreasNoRoom,
    ::testing::Values(
        NoRoomCase{"ColAfterCar4", "car4\r\nbullet, 1,2,3,4\r\nend\r\ncol\r\n1,2,3\r\nend\r\n",
                   kNoSectionBox},
        NoRoomCase{
            "TwoColSections",
            "col\r\n1,2,3\r\nend\r\ncol\r\n4,5,6\r\nend\r\ncar4\r\nbullet, 0,0,0,0\r\nend\r\n",
            kNoSectionBox},
        NoRoomCase{"At128",
                   "col\r\n" + sanAndreasPalette(128) + "end\r\ncar4\r\nbullet, 0,0,0,0\r\nend\r\n",
                   kFullAt128},
        NoRoomCase{"Room",
                   "col\r\n" + sanAndreasPalette(127) + "end\r\ncar4\r\nbullet, 0,0,0,0\r\nend\r\n",
                   std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });
