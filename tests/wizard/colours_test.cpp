// What the paint shop shows of the game's own colours: swatches in the colour
// and shade lists from the colour file's palette, and chips of the colours the
// game gives the picked vehicle now.
#include "wizard_test.h"

#include "paint_shop_window.h"
#include "welcome_window.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace test;

namespace {

using Swatches = std::vector<wizard::Swatch>;
using Chips = std::vector<wizard::ColourChip>;

// Every index of the palettes below has a colour of its own, told by its number.
wizard::Colour colourOf(int index) {
    // Expected colours and palette files both come from this formula, so they agree by
    // construction. Index 64 gives 64,192,191; green wraps past 85, as 86 * 3 % 256 is 2. Red is
    // the index itself, so two indexes below 256 cannot share a colour.
    return {static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(index * 3 % 256),
            static_cast<std::uint8_t>(255 - index)};
}

// Both ends count: strip(10, 20) holds eleven colours and strip(4, 4) a single one.
wizard::Swatch strip(int first, int last) {
    wizard::Swatch swatch;
    for (int index = first; index <= last; ++index) {
        swatch.push_back(colourOf(index));
    }
    return swatch;
}

// A colour file laid out as the games' own: a col section with a line for each
// index below `colours`, the line of index `unreadable` (if any) spoilt, then
// the car section.
std::string colourFile(int colours, const std::string& cars, int unreadable = -1) {
    std::string file = "# carcols.dat\r\ncol\r\n";
    for (int i = 0; i < colours; ++i) {
        const wizard::Colour c = colourOf(i);
        // A spoilt line still stands in the file, so the colours after it keep their indexes. The
        // default of -1 matches no i, as the loop starts at 0.
        file += i == unreadable ? std::string("oops")
                                : std::to_string(c.red) + "," + std::to_string(c.green) + "," +
                                      std::to_string(c.blue);
        file += "\t\t# " + std::to_string(i) + "\r\n";
    }
    return file + "end\r\ncar\r\n" + cars + "end\r\n";
}

// Tabs, spaces and bare commas are mixed, so the pairs must be read whatever stands between the
// numbers. Against a palette of 81 colours landstal's 123 points past the end, while the other two
// vehicles stay within it. banshee has no line here, and the tests below use it as the vehicle
// without colours.
const std::string kCars = "landstal,\t4,1,\t123,1\r\ninfernus,\t64,1,\t75,1\r\ncheetah, 1,1\r\n";

// The swatches of the catalogue's 17 entries: a colour each for the basic
// colours, a strip of its shades for each group.
Swatches catalogueSwatches() {
    Swatches swatches;
    for (int index = 0; index <= 9; ++index) {
        swatches.push_back(strip(index, index));
    }
    // Inclusive ranges that run on from the basic colours without a gap. The first has eleven
    // shades and the others ten, so 10 + 11 + 60 covers indexes 0 to 80: a file of 81 colours is
    // the shortest that leaves no swatch wanting.
    const std::pair<int, int> groups[] = {{10, 20}, {21, 30}, {31, 40}, {41, 50},
                                          {51, 60}, {61, 70}, {71, 80}};
    for (const auto& [first, last] : groups) {
        swatches.push_back(strip(first, last));
    }
    return swatches;
}

wizard::ColourChip chip(int main, int second, bool known = true) {
    return {known ? std::optional(colourOf(main)) : std::nullopt,
            known ? std::optional(colourOf(second)) : std::nullopt,
            "Цвет 1: " + std::to_string(main) + ", цвет 2: " + std::to_string(second)};
}

class Colours : public WizardTest {
  protected:
    // The file has to be written before the window opens, since the shop reads it then and a later
    // change goes unseen by picks. Callers assert that the pointer is not null before they use it.
    wizard::Window* open(const std::string& file) {
        writeBytes(game.colourFile(), file);
        return openPaintShop(true, game.gameFolder());
    }
    const wizard::ControlState& stateOf(std::string_view name) const {
        return desktop.window("форма_покраски")->state(name);
    }

    GameFolder game;
};

}  // namespace

namespace wizard {
// GoogleTest finds these printers by argument-dependent lookup, so they must stand in the
// namespace of the types they print. A std::uint8_t would stream as a character, 65 as A, hence
// the casts to int.
void PrintTo(const Colour& c, std::ostream* os) {
    *os << int(c.red) << ',' << int(c.green) << ',' << int(c.blue);
}
void PrintTo(const ColourChip& c, std::ostream* os) {
    *os << '[' << c.tooltip << (c.main ? "" : " main unknown")
        << (c.second ? "" : " second unknown") << ']';
}
}  // namespace wizard

TEST_F(Colours, EachColourListItemShowsItsColourOrItsGroupsStrip) {
    wizard::Window* shop = open(colourFile(81, kCars));
    ASSERT_NE(shop, nullptr);
    for (const char* list : {"комбо_цвет1", "комбо_цвет2"}) {
        SCOPED_TRACE(list);
        EXPECT_EQ(shop->state(list).swatches, catalogueSwatches());
        EXPECT_EQ(shop->state(list).items.size(), 17u);
    }
    shop->closeByUser();
}

struct ShadeCase {
    const char* name;
    int slot;
    // Steps in order, told apart by their first character: one that starts with a digit is picked
    // in the shade list, the others in the colour list.
    std::vector<std::string> picks;
    int first;  // the shades the list shows afterwards, or none when first > last
    int last;
    friend void PrintTo(const ShadeCase& c, std::ostream* os) { *os << c.name; }
};

class ColoursOfShades : public Colours, public ::testing::WithParamInterface<ShadeCase> {};

TEST_P(ColoursOfShades, EachShadeShowsItsOwnColour) {
    const ShadeCase& c = GetParam();
    wizard::Window* shop = open(colourFile(81, kCars));
    ASSERT_NE(shop, nullptr);
    pick(*shop, "Combo1", "infernus");
    const std::string n = std::to_string(c.slot);
    for (const std::string& step : c.picks) {
        // With n at 1, "55" goes to комбо_оттенки1 and "Оттенки синего" to комбо_цвет1. The cast
        // is needed because the bytes of Cyrillic text may be negative as char, and std::isdigit
        // is undefined for such values.
        pick(*shop,
             (std::isdigit(static_cast<unsigned char>(step[0])) ? "комбо_оттенки" : "комбо_цвет") +
                 n,
             step);
    }
    Swatches expected;
    // Each item of a shade list shows a swatch of one colour, not the group's strip. For 71 to 80
    // that is ten swatches; for 1 to 0 the loop does not run and the list must be empty.
    for (int index = c.first; index <= c.last; ++index) {
        expected.push_back(strip(index, index));
    }
    const wizard::ControlState& shades = shop->state("комбо_оттенки" + n);
    EXPECT_EQ(shades.swatches, expected);
    EXPECT_EQ(shades.items.size(), expected.size());
    // The other slot's shade list is not touched.
    EXPECT_TRUE(shop->state("комбо_оттенки" + std::to_string(3 - c.slot)).swatches.empty());
    shop->closeByUser();
}

// AnotherGroupAfterOne ends with 41 to 50 alone, so a second group replaces the first one's shades
// rather than adding to them. AShadePicked expects all ten of 51 to 60: picking 55 leaves the list
// as it was.
INSTANTIATE_TEST_SUITE_P(
    Picks, ColoursOfShades,
    ::testing::Values(
        ShadeCase{"Reds", 1, {"Оттенки красного"}, 10, 20},
        ShadeCase{"GreysInSlot2", 2, {"Оттенки серого"}, 71, 80},
        ShadeCase{"AShadePicked", 1, {"Оттенки синего", "55"}, 51, 60},
        ShadeCase{"AnotherGroupAfterOne", 2, {"Оттенки жёлтого", "Оттенки зелёного"}, 41, 50},
        // A basic colour empties the shade list, swatches and all.
        ShadeCase{"ABasicColourAfterAGroup", 1, {"Оттенки красного", "Белый цвет"}, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Colours, AnIndexThePaletteCannotTellHasNoSwatch) {
    // 30 colours, the line of 12 spoilt: the reds lack 12, the greens lack all.
    wizard::Window* shop = open(colourFile(30, kCars, 12));
    ASSERT_NE(shop, nullptr);
    const Swatches& swatches = shop->state("комбо_цвет1").swatches;
    ASSERT_EQ(swatches.size(), 17u);
    // Index 12 leaves no hole in the strip: 10, 11 and 13 to 20 stand side by side, ten colours
    // for a group of eleven.
    wizard::Swatch reds = strip(10, 11);
    for (const wizard::Colour& c : strip(13, 20)) {
        reds.push_back(c);
    }
    EXPECT_EQ(swatches[10], reds);
    // The palette ends at index 29, so the group of 21 to 30 loses its last shade and shows nine.
    EXPECT_EQ(swatches[11], strip(21, 29));
    EXPECT_TRUE(swatches[13].empty());
    pick(*shop, "Combo1", "infernus");
    pick(*shop, "комбо_цвет1", "Оттенки красного");
    const Swatches& shades = shop->state("комбо_оттенки1").swatches;
    // The count stays eleven with 12 unreadable. Item k is shade 10 + k, so an item left out would
    // shift the ones after it; shades[3] checks that 13 still stands in its own place.
    ASSERT_EQ(shades.size(), 11u);
    EXPECT_TRUE(shades[2].empty());  // "12"
    EXPECT_EQ(shades[3], strip(13, 13));
    shop->closeByUser();
}

struct NoPaletteCase {
    const char* name;
    void (*lay)(const GameFolder& game);
    friend void PrintTo(const NoPaletteCase& c, std::ostream* os) { *os << c.name; }
};

class WithoutAPalette : public Colours, public ::testing::WithParamInterface<NoPaletteCase> {};

// No swatch, no chip, no box: the paint shop works as it did before.
TEST_P(WithoutAPalette, ThePaintShopShowsNoColoursAndSaysNothing) {
    GetParam().lay(game);
    // Not open() here, since that would write a colour file over what the case has laid.
    wizard::Window* shop = openPaintShop(true, game.gameFolder());
    ASSERT_NE(shop, nullptr);
    pick(*shop, "Combo1", "infernus");
    pick(*shop, "комбо_цвет1", "Оттенки красного");
    for (const char* list : {"комбо_цвет1", "комбо_цвет2", "комбо_оттенки1"}) {
        EXPECT_TRUE(shop->state(list).swatches.empty()) << list;
    }
    // Some cases do give infernus a line with pairs, so chips need a palette as well as the
    // vehicle's line: without one the list is empty rather than full of chips without colours.
    EXPECT_TRUE(shop->state("цвета_сейчас").chips.empty());
    EXPECT_EQ(shop->state("комбо_цвет1").items.size(), 17u);
    EXPECT_EQ(shop->state("комбо_оттенки1").items.size(), 11u);
    EXPECT_TRUE(desktop.shown().empty());
    shop->closeByUser();
}

INSTANTIATE_TEST_SUITE_P(
    Files, WithoutAPalette,
    ::testing::Values(NoPaletteCase{"NoColourFile", [](const GameFolder&) {}},
                      NoPaletteCase{"AFolderInPlaceOfTheColourFile",
                                    [](const GameFolder& game) {
                                        std::filesystem::create_directories(game.colourFile());
                                    }},
                      NoPaletteCase{"NoColSection",
                                    [](const GameFolder& game) {
                                        writeBytes(game.colourFile(),
                                                   "car\r\n" + kCars + "end\r\n");
                                    }},
                      NoPaletteCase{"AnEmptyColSection",
                                    [](const GameFolder& game) {
                                        writeBytes(game.colourFile(),
                                                   "col\r\nend\r\ncar\r\n" + kCars + "end\r\n");
                                    }},
                      NoPaletteCase{"NoGameFolder",
                                    [](const GameFolder& game) {
                                        std::filesystem::remove_all(game.dataFolder());
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

struct ChipsCase {
    const char* name;
    std::string cars;
    std::string vehicle;
    Chips chips;
    friend void PrintTo(const ChipsCase& c, std::ostream* os) { *os << c.name; }
};

class CurrentColours : public Colours, public ::testing::WithParamInterface<ChipsCase> {};

TEST_P(CurrentColours, ShowThePairsTheGameGivesTheVehicleNow) {
    wizard::Window* shop = open(colourFile(81, GetParam().cars));
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->state("цвета_сейчас").chips.empty());
    pick(*shop, "Combo1", GetParam().vehicle);
    EXPECT_EQ(shop->state("цвета_сейчас").chips, GetParam().chips);
    EXPECT_TRUE(desktop.shown().empty());
    shop->closeByUser();
}

// Of two infernus lines the later counts whole, giving 3,4 and 5,6 and nothing of 1,1; of nine
// pairs 9,9 is dropped. landstal's second pair is 123,1 against 81 colours, so its main colour is
// missing while the second colour and the number in the tooltip remain.
INSTANTIATE_TEST_SUITE_P(
    Lines, CurrentColours,
    ::testing::Values(ChipsCase{"OneChipAPair", kCars, "infernus", {chip(64, 1), chip(75, 1)}},
                      // The game reads every line, and each one sets the vehicle's colours anew.
                      ChipsCase{"TheLastOfTheVehiclesLinesWins",
                                "infernus,1,1\r\ncheetah,2,2\r\ninfernus, 3,4, 5,6\r\n",
                                "infernus",
                                {chip(3, 4), chip(5, 6)}},
                      ChipsCase{"NoMoreThanTheEightTheGameUses",
                                "infernus,1,1,2,2,3,3,4,4,5,5,6,6,7,7,8,8,9,9\r\n",
                                "infernus",
                                {chip(1, 1), chip(2, 2), chip(3, 3), chip(4, 4), chip(5, 5),
                                 chip(6, 6), chip(7, 7), chip(8, 8)}},
                      ChipsCase{
                          "AnIndexPastThePaletteHasNoColour",
                          kCars,
                          "landstal",
                          {chip(4, 1), {std::nullopt, colourOf(1), "Цвет 1: 123, цвет 2: 1"}}},
                      ChipsCase{"NoLineNoChips", kCars, "banshee", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Colours, PickingAnotherVehicleShowsItsColoursInstead) {
    wizard::Window* shop = open(colourFile(81, kCars));
    ASSERT_NE(shop, nullptr);
    pick(*shop, "Combo1", "infernus");
    pick(*shop, "Combo1", "cheetah");
    EXPECT_EQ(shop->state("цвета_сейчас").chips, Chips{chip(1, 1)});
    pick(*shop, "Combo1", "banshee");
    // A vehicle without a line must clear the chips, or cheetah's would stay under the wrong name.
    EXPECT_TRUE(shop->state("цвета_сейчас").chips.empty());
    shop->closeByUser();
}

// The file is read as the shop opens and after a repaint that leaves it open,
// never for a pick: a key held down in the vehicle list waits on no disk.
TEST_F(Colours, ThePicksShowTheFileAsTheShopReadItUntilARepaint) {
    wizard::Window* shop = open(colourFile(81, kCars));
    ASSERT_NE(shop, nullptr);
    const int spells = desktop.busySpells();
    // Changes the file behind the open shop: infernus gets another pair and cheetah loses its
    // line.
    writeBytes(game.colourFile(), colourFile(81, "infernus,9,10\r\n"));
    pick(*shop, "Combo1", "infernus");
    pick(*shop, "комбо_цвет1", "Белый цвет");
    EXPECT_EQ(shop->state("цвета_сейчас").chips, (Chips{chip(64, 1), chip(75, 1)}));
    EXPECT_EQ(desktop.busySpells(), spells) << "a pick waited on long work";

    // cheetah has no line now: the repaint changes nothing, and the shop stays.
    pick(*shop, "Combo1", "cheetah");
    pick(*shop, "комбо_цвет2", "Чёрный цвет");
    desktop.expectBox(
        {"В этом carcols.dat нет строчки для \"cheetah\", так что перекрашивать "
         "нечего - я ничего не менял. Может, ты указал папку другой игры?",
         "Нет такого транспорта!", wizard::BoxIcon::Warning, wizard::BoxButtons::Ok});
    shop->click("кнопка_применить");
    ASSERT_TRUE(shop->isOpen());
    pick(*shop, "Combo1", "infernus");
    // 9,10 was on disk since before the first pick; the chips show it now because the refused
    // repaint read the file again.
    EXPECT_EQ(shop->state("цвета_сейчас").chips, Chips{chip(9, 10)});
    shop->closeByUser();
}

struct NewControlCase {
    const char* name;
    const wizard::WindowTable* window;
    const char* control;
    friend void PrintTo(const NewControlCase& c, std::ostream* os) { *os << c.name; }
};

class NewControls : public ::testing::TestWithParam<NewControlCase> {};

// A control added later takes free space only: its box meets no box of a
// control the user sees, a line's pixel included.
TEST_P(NewControls, StandInFreeSpace) {
    const wizard::WindowTable& window = *GetParam().window;
    const wizard::ControlRow* added = nullptr;
    for (const wizard::ControlRow& row : window.controls) {
        if (std::string_view(row.name) == GetParam().control) {
            added = &row;
        }
    }
    ASSERT_NE(added, nullptr);
    // Boxes are half-open: one at left 10 with width 20 and one at left 30 touch but do not
    // overlap, as 30 < 30 is false. All four comparisons must hold, so a gap along either axis is
    // enough to keep two boxes apart.
    const auto overlap = [](const wizard::Box& a, const wizard::Box& b) {
        // Heights below 15 count as 15, so a control whose box is a thin line or has no height
        // still takes up room in the check.
        const int aHeight = std::max(a.height, 15);
        const int bHeight = std::max(b.height, 15);
        return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + bHeight &&
               b.top < a.top + aHeight;
    };
    EXPECT_LE(added->box.left + added->box.width, window.width);
    EXPECT_LE(added->box.top + added->box.height, window.height);
    for (const wizard::ControlRow& row : window.controls) {
        // The working store is never shown; nor is anything in it.
        if (&row == added || !row.visible || row.frame != nullptr) {
            continue;
        }
        EXPECT_FALSE(overlap(added->box, row.box)) << row.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, NewControls,
    ::testing::Values(
        NewControlCase{"TheChipsRightOfTheVehicleList", &wizard::kPaintShopWindow, "цвета_сейчас"},
        NewControlCase{"ThePictureRightOfEverything", &wizard::kPaintShopWindow,
                       "картинка_транспорта"},
        NewControlCase{"TheWayBackBesideExit", &wizard::kWelcomeWindow, "кнопка_вернуть_как_было"}),
    [](const auto& info) { return std::string(info.param.name); });
