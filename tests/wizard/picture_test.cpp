// The picture of the picked vehicle in the paint shop: which colours it shows
// when, its turning by the mouse and the arrow keys, the text in its place
// when there is no picture, and its place in the window.
#include "wizard_test.h"

#include "fake_vehicles.h"
#include "model_files.h"
#include "paint_shop_window.h"
#include "tab_order.h"

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

using namespace test;

namespace {

constexpr char kPicture[] = "картинка_транспорта";
constexpr int kWidth = 304;  // the picture's pixels at 96 DPI
constexpr int kHeight = 309;

// Every index has a colour of its own, told by its number.
render::Rgb colourOf(int index) {
    return {static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(index * 3 % 256),
            static_cast<std::uint8_t>(255 - index)};
}

std::string colourFile(const std::string& cars, int colours = 81) {
    std::string file = "col\r\n";
    for (int i = 0; i < colours; ++i) {
        const render::Rgb c = colourOf(i);
        file +=
            std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "\r\n";
    }
    return file + "end\r\ncar\r\n" + cars + "end\r\n";
}

const std::string kCars = "landstal,\t4,1,\t123,1\r\ninfernus,\t64,1,\t75,2,\t12,13\r\n";

class Picture : public WizardTest {
  protected:
    Picture() { vehicles = fake; }
    void TearDown() override {
        if (shop != nullptr && shop->isOpen()) {
            shop->closeByUser();
        }
        WizardTest::TearDown();
    }

    // The paint shop on screen, its picture told its size as a front end does.
    wizard::Window& open(const std::string& file = colourFile(kCars)) {
        writeBytes(game.colourFile(), file);
        shop = openPaintShop(true, game.gameFolder());
        EXPECT_NE(shop, nullptr);
        shop->sizePicture(kPicture, kWidth, kHeight);
        return *shop;
    }
    const wizard::ControlState& picture() const { return shop->state(kPicture); }
    // The pair the picture shows, as the fake drew it: main on top, second below.
    void expectShows(render::Rgb main, render::Rgb second) const {
        const render::Image& image = picture().picture;
        ASSERT_EQ(image.width, kWidth);
        ASSERT_EQ(image.height, kHeight);
        EXPECT_EQ(pixelAt(image, kWidth / 2, 0), opaque(main));
        EXPECT_EQ(pixelAt(image, kWidth / 2, kHeight - 1), opaque(second));
        EXPECT_EQ(picture().text, "");
    }
    float turn() const { return fake->lastView ? fake->lastView->turn : -1.0F; }

    std::shared_ptr<FakeVehicles> fake = std::make_shared<FakeVehicles>();
    GameFolder game;
    wizard::Window* shop = nullptr;
};

// A step of the user's: a pick in a list, or a press on a chip.
struct Step {
    const char* list;  // null for a chip
    const char* item;
    std::size_t chip = 0;
};

struct ShownCase {
    const char* name;
    std::vector<Step> steps;
    int main;  // the palette's indices the picture shows afterwards
    int second;
    friend void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }
};

class PictureShows : public Picture, public ::testing::WithParamInterface<ShownCase> {};

}  // namespace

TEST_F(Picture, SaysWhatItIsForUntilAVehicleIsPicked) {
    open();
    EXPECT_EQ(picture().text, "Выбери транспортное средство, и я покажу его тут");
    EXPECT_EQ(picture().picture.width, 0);
    EXPECT_TRUE(fake->loads.empty());
}

TEST_P(PictureShows, ThePairOfTheMoment) {
    wizard::Window& w = open();
    pick(w, "Combo1", "infernus");
    for (const Step& step : GetParam().steps) {
        if (step.list != nullptr) {
            pick(w, step.list, step.item);
        } else {
            w.pressChip("цвета_сейчас", step.chip);
        }
    }
    expectShows(colourOf(GetParam().main), colourOf(GetParam().second));
}

// infernus is 64,1 then 75,2 then 12,13 in the file; "Вишнёвый" is 3, "Белый" 1,
// the shades of red 10 to 20.
INSTANTIATE_TEST_SUITE_P(
    Steps, PictureShows,
    ::testing::Values(
        ShownCase{"TheFirstPairTheGameShowsOnceAVehicleIsPicked", {}, 64, 1},
        ShownCase{"AChipPressedShowsItsPair", {{nullptr, nullptr, 2}}, 12, 13},
        ShownCase{"OneColourChosenIsNotYetAPair", {{"комбо_цвет1", "Вишнёвый цвет"}}, 64, 1},
        ShownCase{"TwoBasicColoursShowAtOnce",
                  {{"комбо_цвет1", "Вишнёвый цвет"}, {"комбо_цвет2", "Белый цвет"}},
                  3,
                  1},
        ShownCase{"AGroupWithoutItsShadeIsNotYetKnown",
                  {{nullptr, nullptr, 1},
                   {"комбо_цвет1", "Оттенки красного"},
                   {"комбо_цвет2", "Белый цвет"}},
                  75,
                  2},
        ShownCase{"TheShadePickedInItsGroup",
                  {{"комбо_цвет1", "Оттенки красного"},
                   {"комбо_цвет2", "Белый цвет"},
                   {"комбо_оттенки1", "17"}},
                  17,
                  1},
        ShownCase{"AChipPressedAfterTheChoiceShowsTheChip",
                  {{"комбо_цвет1", "Вишнёвый цвет"},
                   {"комбо_цвет2", "Белый цвет"},
                   {nullptr, nullptr, 1}},
                  75,
                  2},
        ShownCase{"APickAfterAChipShowsTheChoiceAgain",
                  {{"комбо_цвет1", "Вишнёвый цвет"},
                   {"комбо_цвет2", "Белый цвет"},
                   {nullptr, nullptr, 1},
                   {"комбо_цвет2", "Чёрный цвет"}},
                  3,
                  0},
        ShownCase{"ABasicColourAfterAGroupShowsAtOnce",
                  {{"комбо_цвет1", "Оттенки красного"},
                   {"комбо_цвет2", "Белый цвет"},
                   {"комбо_цвет1", "Вишнёвый цвет"}},
                  3,
                  1},
        ShownCase{"AnotherVehicleKeepsTheChoice",
                  {{"комбо_цвет1", "Вишнёвый цвет"},
                   {"комбо_цвет2", "Белый цвет"},
                   {"Combo1", "landstal"}},
                  3,
                  1},
        ShownCase{"AnotherVehicleShowsItsOwnFirstPair",
                  {{nullptr, nullptr, 2}, {"Combo1", "landstal"}},
                  4,
                  1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Picture, ColoursThePaletteLacksAreGreys) {
    // Only indices 0 to 9: infernus's 64,1 has no main colour there.
    wizard::Window& w = open(colourFile(kCars, 10));
    pick(w, "Combo1", "infernus");
    expectShows({200, 200, 200}, colourOf(1));
    pick(w, "комбо_цвет1", "Вишнёвый цвет");
    pick(w, "комбо_цвет2", "Оттенки красного");
    pick(w, "комбо_оттенки2", "15");
    expectShows(colourOf(3), {140, 140, 140});
}

TEST_F(Picture, AVehicleWithoutColoursShowsTheChoiceOnceMade) {
    wizard::Window& w = open(colourFile("cheetah, 1,1\r\n"));
    pick(w, "Combo1", "infernus");
    expectShows({200, 200, 200}, {140, 140, 140});
    w.pressChip("цвета_сейчас", 0);  // there is no chip to press
    pick(w, "комбо_цвет1", "Вишнёвый цвет");
    pick(w, "комбо_цвет2", "Белый цвет");
    expectShows(colourOf(3), colourOf(1));
}

TEST_F(Picture, LoadsOnlyThePickedVehicleFromTheGameFolder) {
    wizard::Window& w = open();
    pick(w, "Combo1", "infernus");
    pick(w, "комбо_цвет1", "Вишнёвый цвет");
    pick(w, "Combo1", "landstal");
    EXPECT_EQ(fake->loads, (std::vector<std::string>{game.gameFolder() + "|infernus",
                                                     game.gameFolder() + "|landstal"}));
    EXPECT_EQ(fake->lastDrawn, "landstal");
}

// The game's files are read, and the car drawn, off the window's thread: the
// pane says so meanwhile, the controls answer, and only the frame asked for
// last is drawn and shown.
TEST_F(Picture, IsReadAndDrawnInTheBackgroundTheLastAskedForWinning) {
    wizard::Window& w = open();
    desktop.holdBackground = true;
    pick(w, "Combo1", "infernus");
    EXPECT_EQ(picture().text, "Достаю этот транспорт из файлов игры...");
    EXPECT_EQ(picture().picture.width, 0);
    // The shop goes on meanwhile: the chips are there, and another vehicle and
    // its colours can be picked before the first has come.
    EXPECT_EQ(w.state("цвета_сейчас").chips.size(), 3u);
    pick(w, "Combo1", "landstal");
    pick(w, "комбо_цвет1", "Вишнёвый цвет");
    pick(w, "комбо_цвет2", "Белый цвет");
    EXPECT_TRUE(fake->loads.empty());
    desktop.runBackground();
    EXPECT_EQ(fake->loads, (std::vector<std::string>{game.gameFolder() + "|landstal"}));
    EXPECT_EQ(fake->lastDrawn, "landstal");
    expectShows(colourOf(3), colourOf(1));
    // A turn of the same car keeps its picture until the next frame comes.
    w.arrowKey(kPicture, wizard::Arrow::Left);
    EXPECT_EQ(picture().picture.width, kWidth);
    desktop.runBackground();
    EXPECT_EQ(turn(), 15.0F);
    // A frame that comes once the window has gone is dropped.
    w.arrowKey(kPicture, wizard::Arrow::Left);
    w.closeByUser();
    shop = nullptr;
    desktop.runBackground();
}

TEST_F(Picture, WithoutAPictureSaysWhyAndTheShopWorksAsBefore) {
    fake->whyNot = "В папке игры нет файла models\\gta3.img";
    wizard::Window& w = open();
    pick(w, "Combo1", "infernus");
    pick(w, "Combo1", "admiral");
    EXPECT_EQ(picture().text, "В папке игры нет файла models\\gta3.img");
    EXPECT_EQ(picture().picture.width, 0);
    EXPECT_TRUE(picture().picture.pixels.empty());
    // No box, and everything else as ever: the lists, the chips, a variant.
    EXPECT_TRUE(w.state("комбо_цвет1").enabled);
    pick(w, "комбо_цвет1", "Вишнёвый цвет");
    pick(w, "комбо_цвет2", "Белый цвет");
    click(w, "кнопка_след_раскраска");
    EXPECT_EQ(w.text("txt_rezultat"), "admiral,3,1,");
    EXPECT_EQ(picture().text, "В папке игры нет файла models\\gta3.img");
    w.arrowKey(kPicture, wizard::Arrow::Left);
    EXPECT_EQ(picture().picture.width, 0);
}

TEST_F(Picture, TheArrowKeysTurnTheCarBothWays) {
    wizard::Window& w = open();
    pick(w, "Combo1", "infernus");
    EXPECT_EQ(turn(), 0.0F);
    // Left turns the car as a drag to the left does: clockwise seen
    // from above.
    w.arrowKey(kPicture, wizard::Arrow::Left);
    w.arrowKey(kPicture, wizard::Arrow::Left);
    EXPECT_EQ(turn(), 30.0F);
    for (int i = 0; i < 3; ++i) {
        w.arrowKey(kPicture, wizard::Arrow::Right);
    }
    EXPECT_EQ(turn(), 345.0F);
    // Another vehicle comes in the view from the front again.
    pick(w, "Combo1", "landstal");
    EXPECT_EQ(turn(), 0.0F);
}

TEST_F(Picture, ADragTurnsTheCarOnceRoundAcrossThePicture) {
    wizard::Window& w = open();
    pick(w, "Combo1", "infernus");
    // To the right: anticlockwise seen from above.
    w.pressPicture(kPicture, 100, 50);
    w.dragPicture(kPicture, 100 + kWidth / 4, 80);
    EXPECT_FLOAT_EQ(turn(), 270.0F);
    w.dragPicture(kPicture, 100 - kWidth / 2, 80);
    EXPECT_FLOAT_EQ(turn(), 180.0F);
    w.releasePicture(kPicture);
    // Moved without the button, the mouse turns nothing.
    w.dragPicture(kPicture, 300, 80);
    EXPECT_FLOAT_EQ(turn(), 180.0F);
    // A second drag starts from where the first left the car.
    w.pressPicture(kPicture, 10, 10);
    w.dragPicture(kPicture, 10 + kWidth / 4, 10);
    EXPECT_FLOAT_EQ(turn(), 90.0F);
    w.releasePicture(kPicture);
    // The colours stay as they were all the while.
    expectShows(colourOf(64), colourOf(1));
}

TEST_F(Picture, IsDrawnAtTheSizeTheFrontEndTells) {
    wizard::Window& w = open();
    pick(w, "Combo1", "infernus");
    EXPECT_EQ(picture().picture.width, kWidth);
    // The window moved to a screen of 144 DPI.
    w.sizePicture(kPicture, 504, 464);
    EXPECT_EQ(picture().picture.width, 504);
    EXPECT_EQ(picture().picture.height, 464);
    EXPECT_EQ(picture().picture.pixels.size(), 504u * 464u);
}

TEST_F(Picture, StandsRightOfTheSeedsControlsAndTabReachesItLast) {
    wizard::Window& w = open();
    const wizard::WindowTable& table = w.table();
    const wizard::Box box = w.control(kPicture).box;
    // The seed's window was 7230 twips wide, its lower line ran to 7320; the
    // window grew to the right by the picture alone.
    EXPECT_GE(box.left, 7320);
    EXPECT_EQ(box.left + box.width + 120, table.width);
    EXPECT_EQ(table.height, 4875);
    EXPECT_LE(box.top + box.height, table.height);
    EXPECT_EQ(w.control(kPicture).kind, wizard::Kind::VehiclePicture);
    EXPECT_EQ(tableTabChain(w).back(), kPicture);
    pick(w, "Combo1", "infernus");
    EXPECT_EQ(tableTabChain(w).back(), kPicture);
}

namespace {

// The program as it is, on a small game of the tests' own: its archive,
// item definitions, model and textures, read and drawn as the player's would be.
class PictureOfTheGamesFiles : public WizardTest {
  protected:
    PictureOfTheGamesFiles() {
        for (const model_files::GameFile& file : model_files::sampleGame()) {
            writeBytes(game.root() / "game" / file.path, file.bytes);
        }
        writeBytes(programFile("Carlist_VC.cfg"), "testcar\r\n");
        // Green, cyan and magenta: none of them a colour of the car's own.
        writeBytes(game.colourFile(),
                   "col\r\n0,200,0\r\n0,200,200\r\n220,0,220\r\nend\r\n"
                   "car\r\ntestcar, 0,2\r\nend\r\n");
    }

    struct Rgb {
        int r, g, b;
    };
    static Rgb rgbOf(std::uint32_t pixel) {
        return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                static_cast<int>(pixel & 0xFF)};
    }
    static bool magenta(Rgb c) { return c.r > 40 && std::abs(c.r - c.b) < 30 && c.r > 3 * c.g; }

    GameFolder game;
};

}  // namespace

TEST_F(PictureOfTheGamesFiles, ShowsTheCarInTheColoursOfTheMoment) {
    wizard::Window* shop = openPaintShop(true, game.gameFolder());
    ASSERT_NE(shop, nullptr);
    shop->sizePicture(kPicture, kWidth, kHeight);
    pick(*shop, "Combo1", "testcar");
    const wizard::ControlState& picture = shop->state(kPicture);
    ASSERT_EQ(picture.text, "");
    ASSERT_EQ(picture.picture.width, kWidth);
    // Its current pair first, green and magenta; then cyan for magenta's partner.
    const render::Image before = picture.picture;
    pick(*shop, "комбо_цвет1", "Белый цвет");
    pick(*shop, "комбо_цвет2", "Голубой цвет");
    const render::Image after = picture.picture;
    ASSERT_EQ(after.pixels.size(), before.pixels.size());
    // What changed is colour 1's faces, green before and cyan after (but for
    // the few pixels of their edges, smoothed into their neighbours); colour
    // 2's faces stay magenta.
    int changed = 0;
    int greenToCyan = 0;
    int magentaBoth = 0;
    for (std::size_t i = 0; i < before.pixels.size(); ++i) {
        const Rgb was = rgbOf(before.pixels[i]);
        const Rgb is = rgbOf(after.pixels[i]);
        magentaBoth += magenta(was) && magenta(is);
        if (before.pixels[i] == after.pixels[i]) {
            continue;
        }
        ++changed;
        greenToCyan +=
            was.g > 3 * was.r && was.g > 3 * was.b && is.g > 3 * is.r && std::abs(is.g - is.b) < 30;
    }
    EXPECT_GT(changed, 1000);
    EXPECT_GT(greenToCyan, changed * 95 / 100);
    EXPECT_GT(magentaBoth, 1000);
    shop->closeByUser();
}

TEST_F(PictureOfTheGamesFiles, SaysWhyWhenTheArchiveIsMissing) {
    fs::remove(game.root() / "game" / "models" / "gta3.img");
    wizard::Window* shop = openPaintShop(true, game.gameFolder());
    ASSERT_NE(shop, nullptr);
    shop->sizePicture(kPicture, kWidth, kHeight);
    pick(*shop, "Combo1", "testcar");
    EXPECT_NE(shop->state(kPicture).text, "");
    EXPECT_EQ(shop->state(kPicture).picture.width, 0);
    EXPECT_TRUE(desktop.shown().empty());
    shop->closeByUser();
}
