/*
 * Opens the paint shop window on a prepared game folder, plays the user's picks and presses, and
 * compares the controls, the boxes shown and the bytes of the colour file with what is expected.
 * The fixture writes a known colour file before each test; the test then opens the shop, picks a
 * vehicle, which unlocks the colour lists, and fills two slots with a colour or a group and its
 * shade. Next and Apply turn the two slots into a variant, and Apply also rewrites the vehicle's
 * line. A box is queued with expectBox before the press that raises it, because the press runs
 * through the box to its end.
 */
#include "expected_boxes.h"
#include "wizard_test.h"

#include "colour_file_replacement.h"
#include "platform.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace test;

namespace {

using Texts = std::vector<std::string>;

// The summary's text before any variant is recorded. A refused choice has to leave the summary at
// exactly this.
const std::string kNoVariant = "Ни один вариант раскраски ещё не создан";
// Compared whole, so the order counts. The first ten entries are basic colours whose position is
// their number: "Чёрный цвет" gives 0, "Серый цвет" 8, "Светло-серый цвет" 9. The seven groups
// after them have no number of their own and need a shade.
const Texts kCatalogue{"Чёрный цвет",         "Белый цвет",       "Голубой цвет",
                       "Вишнёвый цвет",       "Синий цвет",       "Фиолетовый цвет",
                       "Жёлтый цвет",         "Ярко-синий цвет",  "Серый цвет",
                       "Светло-серый цвет",   "Оттенки красного", "Оттенки оранжевого",
                       "Оттенки жёлтого",     "Оттенки зелёного", "Оттенки синего",
                       "Оттенки фиолетового", "Оттенки серого"};

constexpr char kNext[] = "кнопка_след_раскраска";
constexpr char kApply[] = "кнопка_применить";
constexpr char kExit[] = "кнопка_отменить";

// The working store of the window, which the user never sees.
constexpr const char* kStore[] = {"txt_rezultat", "txt_car",          "тхт_цвет1",
                                  "тхт_цвет2",    "txt_path_to_file", "txt_path_to_GTA"};

// Serves for two comparisons: the windows open now, and the owners of the boxes shown so far. As a
// list of owners it also says that exactly one box appeared.
const std::vector<std::string> kShopOnly{"форма_покраски"};

// The one variant most tests build: "Чёрный цвет" and shade 12 of the reds.
const std::string kOneVariant = "infernus,0,12,";
// Shade 12 appears under its group's name, without the number. The closing ", " stays, so the text
// of a further variant can simply be appended.
const std::string kOneVariantSummary = "infernus, Чёрный цвет, Оттенки красного, ";

// A cut-down colour file of the game, with the vehicle's line given.
std::string colourFileWith(const std::string& infernusLine) {
    // The neighbours' differing tabs and spaces and the comment in the palette make a byte
    // comparison catch any reformatting of lines that a repaint should leave alone. The palette
    // has a single colour, yet the tests expect numbers such as 12 to be written all the same.
    return "# carcols.dat\r\ncol\r\n0,0,0\t\t# 0 black\r\nend\r\ncar\r\n"
           "landstal,\t4,1,\t123,1\r\n" +
           infernusLine + "\r\ncheetah, 1,1, 2,2\r\nend\r\n";
}
// The vehicle starts with two pairs, so a repaint with one variant also shows that the old pairs
// are replaced and not added to.
const std::string kOriginal = colourFileWith("infernus,\t64,1,\t75,1");

// Both ends are included: shades(10, 20) gives eleven texts, shades(51, 60) ten.
Texts shades(int first, int last) {
    Texts texts;
    for (int index = first; index <= last; ++index) {
        texts.push_back(std::to_string(index));
    }
    return texts;
}

// The lines of a CR LF text that hold anything.
Texts nonEmptyLines(const std::string& bytes) {
    // For "a\r\n\r\nb" the loop takes "a" at 0, finds an empty line at 3 and skips it, then takes
    // "b" at 5.
    Texts lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Without a final CR LF, find returns npos, which the minimum turns into the end of the
        // text, so the last line is not lost.
        const std::size_t end = std::min(bytes.find("\r\n", at), bytes.size());
        if (end > at) {
            lines.push_back(bytes.substr(at, end - at));
        }
        // This may step past the end after an unterminated last line, which is why the loop tests
        // with "less than".
        at = end + 2;
    }
    return lines;
}

// Each step picks a colour, or a shade when it is a number.
bool isShade(const std::string& step) {
    // The first character is enough, because no entry of the catalogue starts with a digit. The
    // test for empty comes first, since front() of an empty string is undefined.
    return !step.empty() && step.front() >= '0' && step.front() <= '9';
}

// Shown to the user: visible itself and in the frame that holds it.
bool shown(const wizard::Window& window, std::string_view name) {
    // A control keeps its own visible flag when its frame is hidden, so both flags are asked. A
    // null frame means that the control's own flag decides.
    const char* frame = window.control(name).frame;
    return window.state(name).visible && (frame == nullptr || window.state(frame).visible);
}

// The result becomes part of the test's name, so case names must be unique within their suite and
// made of letters, digits or underscores.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// The helpers dereference `shop` without a check, so a test has to open the window before using
// them.
class PaintShop : public WizardTest {
  protected:
    // Runs before any window is open. A test that wants another colour file, or none, changes this
    // one afterwards.
    PaintShop() { writeBytes(game.colourFile(), kOriginal); }

    // Returns whether a window came up, so that a test can stop with ASSERT_TRUE before a null
    // pointer is used. The shop opens for Vice City here; the load test passes the game itself.
    bool open(const std::string& folder) {
        shop = openPaintShop(true, folder);
        return shop != nullptr;
    }
    bool open() { return open(game.gameFolder()); }

    const wizard::ControlState& list(std::string_view name) const { return shop->state(name); }
    const wizard::ControlState& colourList(int slot) const {
        return list("комбо_цвет" + std::to_string(slot));
    }
    const wizard::ControlState& shadeList(int slot) const {
        return list("комбо_оттенки" + std::to_string(slot));
    }
    const std::string& store(std::string_view name) const { return shop->text(name); }
    // The number of the slot's colour with a comma, such as "12,". It is empty while nothing is
    // chosen or while a group still waits for its shade.
    const std::string& token(int slot) const { return store("тхт_цвет" + std::to_string(slot)); }
    const std::string& summary() const { return shop->text("метка_что_выходит"); }
    void press(const char* button) { click(*shop, button); }
    void pickVehicle(const std::string& name) { pick(*shop, "Combo1", name); }

    // The steps run in order, and a shade goes to the list its group has just filled, so the group
    // must come first: {"Оттенки красного", "12"} picks in the colour list, then in the shade list
    // of the same slot. No steps leave the slot as it is.
    void choose(int slot, const Texts& steps) {
        const std::string n = std::to_string(slot);
        for (const std::string& step : steps) {
            pick(*shop, (isShade(step) ? "комбо_оттенки" : "комбо_цвет") + n, step);
        }
    }
    // Makes the choice but records nothing yet. Apply records the current choice as well, so two
    // presses of Next and then Apply give three variants.
    void chooseOneVariant() {
        pickVehicle("infernus");
        choose(1, {"Чёрный цвет"});
        choose(2, {"Оттенки красного", "12"});
    }
    // A leftover temporary file counts as a change too, even when the colour file's bytes are the
    // same.
    void expectColourFileUntouched() {
        EXPECT_EQ(readBytes(game.colourFile()), kOriginal);
        EXPECT_FALSE(test::exists(game.tempFile()));
    }

    GameFolder game;
    // Null until open() succeeds. Tests go on asking it isOpen() after the shop has closed.
    wizard::Window* shop = nullptr;
};

}  // namespace

struct LoadCase {
    const char* name;
    bool viceCity;
    const char* listFile;
    std::size_t vehicles;
    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class PaintShopLoad : public PaintShop, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(PaintShopLoad, OpensWithTheGamesVehiclesAndNothingChosen) {
    shop = openPaintShop(GetParam().viceCity, game.gameFolder());
    ASSERT_NE(shop, nullptr);
    EXPECT_STREQ(shop->table().title, "Цех покраски");
    // 808 x 325 pixels at 96 DPI: the seed's 482, grown to the right by the
    // vehicle's picture.
    EXPECT_EQ(shop->table().width, 12120);
    // The table's units are fifteen to a pixel at 96 DPI: 325 x 15 = 4875, and likewise 808 x 15 =
    // 12120 for the width.
    EXPECT_EQ(shop->table().height, 4875);
    EXPECT_EQ(desktop.openWindows(), kShopOnly);

    const Texts names = nonEmptyLines(readBytes(programFile(GetParam().listFile)));
    // The count is fixed apart from the list file, so a list cut short cannot pass just because
    // the window shows the same short list.
    EXPECT_EQ(names.size(), GetParam().vehicles);
    EXPECT_EQ(list("Combo1").items, names);
    EXPECT_EQ(list("Combo1").selected, -1);
    EXPECT_EQ(list("Combo1").text, "");
    EXPECT_TRUE(list("Combo1").enabled);
    for (int slot : {1, 2}) {
        EXPECT_EQ(colourList(slot).items, kCatalogue);
        EXPECT_EQ(colourList(slot).selected, -1);
        EXPECT_EQ(colourList(slot).text, "");
        EXPECT_FALSE(colourList(slot).enabled);
        EXPECT_TRUE(shadeList(slot).items.empty());
        EXPECT_FALSE(shadeList(slot).enabled);
        EXPECT_EQ(token(slot), "");
    }
    EXPECT_EQ(summary(), kNoVariant);
    EXPECT_EQ(store("txt_rezultat"), "");
    EXPECT_EQ(store("txt_car"), "");
    EXPECT_FALSE(list("рамка_невидимка").visible);
    // The texts can be read through the window all the same, which is how the other tests look
    // into the store.
    for (const char* name : kStore) {
        EXPECT_FALSE(shown(*shop, name)) << name;
    }
    shop->closeByUser();
}

INSTANTIATE_TEST_SUITE_P(Games, PaintShopLoad,
                         ::testing::Values(LoadCase{"ViceCity", true, "Carlist_VC.cfg", 103},
                                           LoadCase{"Gta3", false, "Carlist_GTA_three.cfg", 53}),
                         caseName<LoadCase>);

TEST_F(PaintShop, PickingAVehicleUnlocksTheColourListsAndLeavesTheSlotsAlone) {
    ASSERT_TRUE(open());
    pickVehicle("infernus");
    EXPECT_TRUE(colourList(1).enabled);
    EXPECT_TRUE(colourList(2).enabled);
    EXPECT_FALSE(shadeList(1).enabled);
    EXPECT_FALSE(shadeList(2).enabled);
    // The name is stored with its comma, ready to be the start of the vehicle's line.
    EXPECT_EQ(store("txt_car"), "infernus,");

    // No variant has been recorded yet, so the second vehicle replaces the first, while the slot
    // keeps its colour and token.
    choose(1, {"Белый цвет"});
    pickVehicle("admiral");
    EXPECT_EQ(store("txt_car"), "admiral,");
    EXPECT_EQ(colourList(1).text, "Белый цвет");
    EXPECT_EQ(token(1), "1,");
    shop->closeByUser();
}

// An empty name neither unlocks nor locks. Picked first, it leaves the lists disabled; picked
// after "banshee", it leaves them enabled.
TEST_F(PaintShop, AnEmptyVehicleNameLeavesTheColourListsAsTheyWere) {
    writeBytes(programFile("Carlist_VC.cfg"), "admiral\r\n\r\nbanshee\r\n");
    ASSERT_TRUE(open());
    // The blank line of the file stays an item of its own, so the positions in the list match the
    // lines.
    EXPECT_EQ(list("Combo1").items, Texts({"admiral", "", "banshee"}));
    pickVehicle("");
    EXPECT_FALSE(colourList(1).enabled);
    EXPECT_FALSE(colourList(2).enabled);
    EXPECT_EQ(store("txt_car"), ",");

    pickVehicle("banshee");
    pickVehicle("");
    EXPECT_TRUE(colourList(1).enabled);
    EXPECT_TRUE(colourList(2).enabled);
    EXPECT_EQ(store("txt_car"), ",");
    shop->closeByUser();
}

TEST_F(PaintShop, TheSummaryKeepsANameExactlyAsTheListGaveIt) {
    // A no-break space: a text box read back would turn it into a plain one.
    const std::string name = "stretch\u00a0limo";
    // The name is UTF-8 here, while the list file needs the encoding that encodeText gives. Its
    // result is dereferenced unchecked, so the name must be one that can be encoded.
    writeBytes(programFile("Carlist_VC.cfg"), *platform::encodeText(name) + "\r\n");
    ASSERT_TRUE(open());
    pickVehicle(name);
    choose(1, {"Белый цвет"});
    choose(2, {"Белый цвет"});
    // Pressing twice without a new pick records the same pair twice. The vehicle's name still
    // stands once, at the front.
    press(kNext);
    press(kNext);
    EXPECT_EQ(summary(), name + ", Белый цвет, Белый цвет, Белый цвет, Белый цвет, ");
    EXPECT_EQ(store("txt_rezultat"), name + ",1,1,1,1,");
    shop->closeByUser();
}

// One slot's picks and the state they must end in. An empty `token` with filled `shades` means a
// group is picked but its shade is not.
struct SelectionCase {
    const char* name;
    int slot;
    Texts steps;
    Texts shades;        // the slot's shade list afterwards; enabled unless empty
    std::string picked;  // its picked shade
    std::string token;
    friend void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }
};

class PaintShopSelection : public PaintShop, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(PaintShopSelection, KeepsTheShadeListAndTokenInStepWithThePicks) {
    const SelectionCase& c = GetParam();
    // Turns 1 into 2 and 2 into 1.
    const int other = 3 - c.slot;
    ASSERT_TRUE(open());
    pickVehicle("infernus");
    // The other slot is filled first, so that a pick that spilled over into it would change
    // something visible.
    choose(other, {"Оттенки синего", "55"});
    choose(c.slot, c.steps);

    EXPECT_EQ(shadeList(c.slot).items, c.shades);
    EXPECT_EQ(shadeList(c.slot).enabled, !c.shades.empty());
    EXPECT_EQ(shadeList(c.slot).text, c.picked);
    EXPECT_EQ(token(c.slot), c.token);
    // The other slot is not touched.
    EXPECT_EQ(colourList(other).text, "Оттенки синего");
    EXPECT_EQ(shadeList(other).items, shades(51, 60));
    EXPECT_TRUE(shadeList(other).enabled);
    EXPECT_EQ(shadeList(other).text, "55");
    EXPECT_EQ(token(other), "55,");
    EXPECT_EQ(store("txt_car"), "infernus,");
    EXPECT_FALSE(list("рамка_невидимка").visible);
    EXPECT_TRUE(desktop.shown().empty());
    shop->closeByUser();
}

// In "SameGroupTwice" the group fills 10 to 20, "12" sets the token to "12,", and picking the
// group again clears both the shade and the token although the list looks the same. A basic colour
// after a shade empties and disables the shade list and puts its own number in the token.
INSTANTIATE_TEST_SUITE_P(
    Picks, PaintShopSelection,
    ::testing::Values(
        SelectionCase{"BasicColour", 1, {"Чёрный цвет"}, {}, "", "0,"},
        SelectionCase{"RedGroup", 1, {"Оттенки красного"}, shades(10, 20), "", ""},
        SelectionCase{
            "OrangeThenRed", 1, {"Оттенки оранжевого", "Оттенки красного"}, shades(10, 20), "", ""},
        SelectionCase{"SameGroupTwice",
                      1,
                      {"Оттенки красного", "12", "Оттенки красного"},
                      shades(10, 20),
                      "",
                      ""},
        SelectionCase{"BasicAfterShade", 1, {"Оттенки красного", "12", "Серый цвет"}, {}, "", "8,"},
        SelectionCase{"ShadeInSlot2", 2, {"Оттенки красного", "12"}, shades(10, 20), "12", "12,"},
        SelectionCase{"SecondShadeReplacesFirst",
                      2,
                      {"Оттенки зелёного", "44", "47"},
                      shades(41, 50),
                      "47",
                      "47,"},
        SelectionCase{"LastGreyShade", 2, {"Оттенки серого", "80"}, shades(71, 80), "80", "80,"},
        SelectionCase{"LightGreyIsNotGrey", 2, {"Светло-серый цвет"}, {}, "", "9,"}),
    caseName<SelectionCase>);

struct ValidationCase {
    const char* name;
    Texts slot1;
    Texts slot2;
    wizard::Message box;
    friend void PrintTo(const ValidationCase& c, std::ostream* os) { *os << c.name; }
};

struct Command {
    const char* name;
    const char* button;
    friend void PrintTo(const Command& c, std::ostream* os) { *os << c.name; }
};

// Each faulty choice is tried with both buttons, as Next and Apply must refuse it alike: two
// commands by seven choices make fourteen tests.
class PaintShopValidation
    : public PaintShop,
      public ::testing::WithParamInterface<std::tuple<Command, ValidationCase>> {};

TEST_P(PaintShopValidation, AnIncompleteChoiceShowsOneWarningAndChangesNothing) {
    const auto& [command, c] = GetParam();
    ASSERT_TRUE(open());
    pickVehicle("infernus");
    choose(1, c.slot1);
    choose(2, c.slot2);
    desktop.expectBox(c.box);
    press(command.button);

    EXPECT_EQ(desktop.shown().size(), 1u);
    EXPECT_EQ(desktop.boxOwners(), kShopOnly);
    EXPECT_TRUE(shop->isOpen());
    EXPECT_EQ(desktop.openWindows(), kShopOnly);
    EXPECT_EQ(summary(), kNoVariant);
    EXPECT_EQ(store("txt_rezultat"), "");
    expectColourFileUntouched();
    shop->closeByUser();
}

// A missing colour outranks a missing shade: with a bare group in slot 1 and nothing in slot 2
// both are lacking, and the box is about the colour. One box is shown even when both slots lack a
// shade.
INSTANTIATE_TEST_SUITE_P(
    Choices, PaintShopValidation,
    ::testing::Combine(
        ::testing::Values(Command{"Next", kNext}, Command{"Apply", kApply}),
        ::testing::Values(
            ValidationCase{"NothingChosen", {}, {}, kNoColourBox},
            ValidationCase{"GroupInSlot1NothingInSlot2", {"Оттенки красного"}, {}, kNoColourBox},
            ValidationCase{"NothingInSlot1", {}, {"Белый цвет"}, kNoColourBox},
            ValidationCase{"NoShadeInSlot2", {"Чёрный цвет"}, {"Оттенки красного"}, kNoShadeBox},
            ValidationCase{"NoShadeInSlot1", {"Оттенки синего"}, {"Белый цвет"}, kNoShadeBox},
            ValidationCase{
                "NoShadeInEither", {"Оттенки красного"}, {"Оттенки серого"}, kNoShadeBox},
            ValidationCase{"ShadeDroppedByRepick",
                           {"Оттенки красного", "12", "Оттенки красного"},
                           {"Белый цвет"},
                           kNoShadeBox})),
    [](const auto& info) {
        // Joins both parts, as in "Next_NothingChosen", because either name alone would repeat.
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

struct ApplyCase {
    const char* name;
    // Variants recorded before Apply, which adds one more: 0 gives one variant in the file, 2
    // gives three.
    int nextPresses;
    // Picked after the variants, before Apply: another vehicle, then slot 1's colour.
    std::string thenVehicle;
    // Empty keeps slot 1 as it was; slot 2 keeps its shade 12 in each case.
    Texts thenSlot1;
    std::string line;  // infernus's line afterwards; every other line stays as it was
    std::string summary;
    friend void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }
};

class PaintShopApply : public PaintShop, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(PaintShopApply, RewritesTheColourFileBeforeTheBoxAndClosesAfterIt) {
    const ApplyCase& c = GetParam();
    ASSERT_TRUE(open());
    chooseOneVariant();
    for (int i = 0; i < c.nextPresses; ++i) {
        press(kNext);
    }
    if (!c.thenVehicle.empty()) {
        pickVehicle(c.thenVehicle);
    }
    choose(1, c.thenSlot1);
    // The lambda runs while the box is up, which is what proves the order: the file is already
    // rewritten and the temporary one gone, but the window is still open. Checks after the press
    // could not tell this.
    desktop.expectBox(kDoneBox, wizard::BoxAnswer::Ok, [&] {
        EXPECT_EQ(readBytes(game.colourFile()), colourFileWith(c.line));
        EXPECT_FALSE(test::exists(game.tempFile()));
        EXPECT_TRUE(shop->isOpen());
        EXPECT_EQ(summary(), c.summary);
    });
    press(kApply);
    EXPECT_FALSE(shop->isOpen());
    EXPECT_TRUE(desktop.openWindows().empty());
    EXPECT_EQ(desktop.boxOwners(), kShopOnly);
}

// In the last case Next records 0,12 for infernus. Then landstal and white are picked, slot 2
// still holds 12, and Apply adds 1,12, so the line is "infernus,0,12,1,12," and landstal's own
// line stays.
INSTANTIATE_TEST_SUITE_P(
    Variants, PaintShopApply,
    ::testing::Values(ApplyCase{"OneVariant", 0, "", {}, kOneVariant, kOneVariantSummary},
                      ApplyCase{"ThreeEqualVariants",
                                2,
                                "",
                                {},
                                "infernus,0,12,0,12,0,12,",
                                kOneVariantSummary + "Чёрный цвет, Оттенки красного, "
                                                     "Чёрный цвет, Оттенки красного, "},
                      // The paint job stays the first variant's vehicle's: cheetah's own line
                      // in the file is left as it was.
                      ApplyCase{"AnotherVehicleAfterAVariant",
                                1,
                                "cheetah",
                                {},
                                "infernus,0,12,0,12,",
                                kOneVariantSummary + "Чёрный цвет, Оттенки красного, "},
                      ApplyCase{"AnotherVehicleAndColourAfterAVariant",
                                1,
                                "landstal",
                                {"Белый цвет"},
                                "infernus,0,12,1,12,",
                                kOneVariantSummary + "Белый цвет, Оттенки красного, "}),
    caseName<ApplyCase>);

// This failure closes the shop, unlike the ones tested below, which keep it open. The data folder
// does not exist, and the attempt must not create it.
TEST_F(PaintShop, AWrongGameFolderIsReportedAndClosesTheShop) {
    GameFolder noData(false);
    ASSERT_TRUE(open(noData.gameFolder()));
    chooseOneVariant();
    desktop.expectBox(kWrongPathBox, wizard::BoxAnswer::Ok, [&] { EXPECT_TRUE(shop->isOpen()); });
    press(kApply);
    EXPECT_FALSE(shop->isOpen());
    EXPECT_TRUE(desktop.openWindows().empty());
    EXPECT_FALSE(test::exists(noData.dataFolder()));
    EXPECT_FALSE(test::exists(noData.tempFile()));
}

// Another carpaint holds the folder: the player is told and may try again.
TEST_F(PaintShop, ARepaintUnderWayKeepsTheShopOpenForARetry) {
    ASSERT_TRUE(open());
    chooseOneVariant();
    {
        // Starts as Failed, so the assertion below passes only if the lock was really taken.
        platform::FolderLock::Result locked = platform::FolderLock::Result::Failed;
        // Must stay alive through the press, as the lock is held for as long as this object lives;
        // hence the block around both. The wait of zero makes the test's own attempt give up at
        // once.
        const platform::FolderLock other = platform::FolderLock::take(
            test::utf8(game.dataFolder() / "carcols.lock"), std::chrono::milliseconds(0), locked);
        ASSERT_EQ(locked, platform::FolderLock::Result::Locked);
        desktop.expectBox(kAnotherRepaintBox);
        press(kApply);
    }
    EXPECT_TRUE(shop->isOpen());
    EXPECT_EQ(readBytes(game.colourFile()), kOriginal);
    EXPECT_FALSE(test::exists(game.tempFile()));
    shop->closeByUser();
}

// What stands at the lock's or the temporary file's name and is no file: named
// in a box of its own, left where it is, and the shop stays for a retry.
struct NameTakenCase {
    const char* name;
    // A name inside the data folder.
    const char* at;
    enum class Thing { Folder, Link, NamedPipe } thing;
    // The Russian word by which the box names the thing, and after it the pronoun that agrees with
    // that word's gender.
    const char* what;
    const char* it;
};

class NameTaken : public PaintShop, public ::testing::WithParamInterface<NameTakenCase> {};

TEST_P(NameTaken, IsNamedAndNothingChanges) {
    const NameTakenCase& c = GetParam();
    const std::filesystem::path at = game.dataFolder() / c.at;
    switch (c.thing) {
        case NameTakenCase::Thing::Folder:
            std::filesystem::create_directory(at);
            break;
        case NameTakenCase::Thing::Link:
#ifdef _WIN32
            GTEST_SKIP() << "Windows lets only administrators make links";
#else
            // The link leads to the real colour file, so code that followed it would find an
            // ordinary file and write through it.
            std::filesystem::create_symlink(game.colourFile(), at);
#endif
            break;
        case NameTakenCase::Thing::NamedPipe:
#ifdef _WIN32
            GTEST_SKIP() << "no named pipe stands in a folder of Windows";
#else
            // Opening a pipe for reading normally waits for a writer, and none comes here, so code
            // that opened it plainly would hang.
            ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
#endif
            break;
    }
    // Taken once the obstacle is in place, so the comparison at the end covers the obstacle itself
    // as well as the colour file.
    const auto before = snapshot(game.root());
    ASSERT_TRUE(open());
    chooseOneVariant();
    // The box is worded differently for the lock and for the temporary file, so the expected text
    // needs to know which it is.
    const bool lock = std::string_view(c.at) == "carcols.lock";
    desktop.expectBox(nameTakenBox(game.gameFolder() + "\\data\\" + c.at, c.what, c.it, lock));
    press(kApply);
    EXPECT_TRUE(desktop.allAnswered());
    EXPECT_TRUE(shop->isOpen());
    EXPECT_EQ(snapshot(game.root()), before);
    shop->closeByUser();
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameTaken,
    ::testing::Values(NameTakenCase{"FolderAtTheLock", "carcols.lock", NameTakenCase::Thing::Folder,
                                    "папка", "её"},
                      NameTakenCase{"LinkAtTheLock", "carcols.lock", NameTakenCase::Thing::Link,
                                    "ссылка", "её"},
                      NameTakenCase{"PipeAtTheLock", "carcols.lock",
                                    NameTakenCase::Thing::NamedPipe, "канал или устройство", "его"},
                      NameTakenCase{"FolderAtTheTemporaryFile", "carcols_mod.dat",
                                    NameTakenCase::Thing::Folder, "папка", "её"}),
    caseName<NameTakenCase>);

// A colour file far beyond any game's is no colour file of the game.
TEST_F(PaintShop, AColourFileBeyondTheCapIsToldAndLeftAsItIs) {
    ASSERT_TRUE(open());
    chooseOneVariant();
    // One byte over the limit, the smallest size that must be refused. The file grows after the
    // shop has opened, so it is Apply that has to notice.
    std::filesystem::resize_file(game.colourFile(), core::kColourFileSizeCap + 1);
    desktop.expectBox(kColourFileTooLargeBox);
    press(kApply);
    EXPECT_TRUE(shop->isOpen());
    EXPECT_EQ(std::filesystem::file_size(game.colourFile()), core::kColourFileSizeCap + 1);
    EXPECT_FALSE(test::exists(game.tempFile()));
    shop->closeByUser();
}

#ifdef __linux__
// A device at the colour file's name (here one that never blocks, so that the
// test cannot hang whatever the code does): refused before a byte is read, and
// left where it is.
TEST_F(PaintShop, ADeviceInPlaceOfTheColourFileIsToldAndLeftAsItIs) {
    ASSERT_TRUE(std::filesystem::remove(game.colourFile()));
    std::filesystem::create_symlink("/dev/null", game.colourFile());
    ASSERT_TRUE(open());
    chooseOneVariant();
    desktop.expectBox(kColourFileNotAFileBox);
    press(kApply);
    EXPECT_TRUE(shop->isOpen());
    // Reads the link itself, not what it leads to: a rewrite that put a new file at this name
    // would fail here.
    EXPECT_EQ(std::filesystem::read_symlink(game.colourFile()), "/dev/null");
    EXPECT_FALSE(test::exists(game.tempFile()));
    shop->closeByUser();
}
#endif

TEST_F(PaintShop, AMissingColourFileKeepsTheShopOpenForARetry) {
    ASSERT_TRUE(std::filesystem::remove(game.colourFile()));
    ASSERT_TRUE(open());
    chooseOneVariant();
    desktop.expectBox(kSomethingWrongBox);
    press(kApply);
    EXPECT_TRUE(shop->isOpen());
    EXPECT_EQ(desktop.openWindows(), kShopOnly);
    // The failed Apply has already recorded the choice, and it is not taken back.
    EXPECT_EQ(summary(), kOneVariantSummary);
    EXPECT_FALSE(test::exists(game.colourFile()));
    EXPECT_FALSE(test::exists(game.tempFile()));

    // Put back, the same choices apply again: the paint job now holds them twice.
    writeBytes(game.colourFile(), kOriginal);
    // The retry records the same slots again on top of the variant kept from the first press,
    // hence 0,12 twice.
    desktop.expectBox(kDoneBox, wizard::BoxAnswer::Ok, [&] {
        EXPECT_EQ(readBytes(game.colourFile()), colourFileWith("infernus,0,12,0,12,"));
    });
    press(kApply);
    EXPECT_FALSE(shop->isOpen());
    EXPECT_TRUE(desktop.openWindows().empty());
}

TEST_F(PaintShop, ExitAsksAndLeavesOnlyOnYesWritingNothing) {
    ASSERT_TRUE(open());
    chooseOneVariant();
    press(kNext);
    desktop.expectBox(kCloseShopBox, wizard::BoxAnswer::No);
    press(kExit);
    EXPECT_TRUE(shop->isOpen());
    EXPECT_EQ(desktop.openWindows(), kShopOnly);
    // The variant recorded by Next, the summary and the slots all have to survive the answer No.
    EXPECT_EQ(store("txt_rezultat"), kOneVariant);
    EXPECT_EQ(summary(), kOneVariantSummary);
    EXPECT_EQ(token(2), "12,");

    desktop.expectBox(kCloseShopBox, wizard::BoxAnswer::Yes);
    press(kExit);
    EXPECT_FALSE(shop->isOpen());
    EXPECT_TRUE(desktop.openWindows().empty());
    // The desktop lists owners over the whole test, so the two questions give two entries.
    EXPECT_EQ(desktop.boxOwners(), std::vector<std::string>(2, "форма_покраски"));
    expectColourFileUntouched();
}

// Unlike the exit button, this asks nothing, even with a variant recorded and not yet applied.
TEST_F(PaintShop, TheTitleBarCloseClosesAtOnceWritingNothing) {
    ASSERT_TRUE(open());
    chooseOneVariant();
    press(kNext);
    shop->closeByUser();
    EXPECT_FALSE(shop->isOpen());
    EXPECT_TRUE(desktop.openWindows().empty());
    EXPECT_TRUE(desktop.shown().empty());
    expectColourFileUntouched();
}
