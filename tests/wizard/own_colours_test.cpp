// The player's own colours in the paint shop ("Свой цвет…" beside each colour
// list) and the vehicle's own pairs back from the kept original ("Родные
// цвета"): what the lists, the summary and the picture show, the boxes, and
// what Apply writes.
#include "wizard_test.h"

#include "expected_boxes.h"
#include "fake_vehicles.h"
#include "paint_shop_window.h"

#include <ostream>
#include <string>
#include <vector>

using namespace test;

namespace {

constexpr char kPicture[] = "картинка_транспорта";

// Every index has a colour of its own, told by its number; index 256 and up
// (never in a palette) too.
core::Rgb colourOf(int index) {
    return {static_cast<std::uint8_t>(index % 256), static_cast<std::uint8_t>(index * 3 % 256),
            static_cast<std::uint8_t>(255 - index % 256)};
}

std::string colourLine(const core::Rgb& c) {
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) +
           "\r\n";
}

// A col section of `colours` lines, index `same` (if any) holding the colour
// of index `as`, then the car section.
std::string colourFile(int colours, const std::string& cars, int same = -1, int as = -1) {
    std::string file = "# carcols.dat\r\ncol\r\n";
    for (int i = 0; i < colours; ++i) {
        file += colourLine(colourOf(i == same ? as : i));
    }
    return file + "end\r\ncar\r\n" + cars + "end\r\n";
}

const std::string kCars = "landstal,\t4,1,\t123,1\r\ninfernus,\t64,1,\t75,2\r\n";
// A colour that no palette below holds.
const core::Rgb kMatteBlack{12, 12, 14};
const core::Rgb kOwnBlue{20, 40, 200};

const wizard::Message kPaletteFullBox{
    "В палитре этого carcols.dat уже 256 цветов. Больше 256 игра не прочтёт, так что новому "
    "цвету места нет: выбери цвет, который в палитре уже есть. Одни и те же цвета в ней стоят под "
    "номерами № 7 и № 200 (#0715F8): строчку лишнего повтора можно поменять на свой цвет "
    "вручную, если этот номер не нужен другому транспорту.",
    "Палитра заполнена!", wizard::BoxIcon::Warning, wizard::BoxButtons::Ok};
const wizard::Message kNotRepaintedBox{
    "Этот carcols.dat я ещё ни разу не перекрашивал, так что и оригинала не сохранял: у "
    "\"infernus\" в нём и так родные цвета.",
    "Файл ещё не перекрашен", wizard::BoxIcon::Information, wizard::BoxButtons::Ok};

class OwnColours : public WizardTest {
  protected:
    OwnColours() { vehicles = fake; }
    void TearDown() override {
        if (shop != nullptr && shop->isOpen()) {
            shop->closeByUser();
        }
        WizardTest::TearDown();
    }

    wizard::Window& open(const std::string& file) {
        writeBytes(game.colourFile(), file);
        shop = openPaintShop(true, game.gameFolder());
        EXPECT_NE(shop, nullptr);
        shop->sizePicture(kPicture, 304, 309);
        pick(*shop, "Combo1", "infernus");
        return *shop;
    }
    // "Свой цвет…" of a slot, the chooser answering `colour`.
    void choose(int slot, const std::optional<core::Rgb>& colour) {
        desktop.expectColour(colour);
        click(*shop, slot == 1 ? "кнопка_свой_цвет1" : "кнопка_свой_цвет2");
    }
    const wizard::ControlState& stateOf(std::string_view name) const { return shop->state(name); }

    std::shared_ptr<FakeVehicles> fake = std::make_shared<FakeVehicles>();
    GameFolder game;
    wizard::Window* shop = nullptr;
};

struct MatchCase {
    const char* name;
    int index;              // the palette's colour chosen
    const char* listText;   // what the colour list shows then
    const char* shadeText;  // and the shade list, enabled, or null: disabled and empty
    friend void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }
};

class ExactMatch : public OwnColours, public ::testing::WithParamInterface<MatchCase> {};

}  // namespace

TEST_P(ExactMatch, TakesThePalettesNumberAndAddsNothing) {
    const MatchCase& c = GetParam();
    open(colourFile(90, kCars));
    choose(2, colourOf(c.index));
    EXPECT_EQ(stateOf("комбо_цвет2").text, c.listText);
    EXPECT_EQ(stateOf("тхт_цвет2").text, std::to_string(c.index) + ",");
    EXPECT_EQ(stateOf("комбо_оттенки2").enabled, c.shadeText != nullptr);
    EXPECT_EQ(stateOf("комбо_оттенки2").text, c.shadeText != nullptr ? c.shadeText : "");
    // Nothing new: the catalogue keeps its 17 entries, unless the colour lies beyond them.
    EXPECT_EQ(stateOf("комбо_цвет2").items.size(), c.index <= 80 ? 17u : 18u);
    pick(*shop, "комбо_цвет1", "Белый цвет");
    desktop.expectBox(kDoneBox);
    click(*shop, "кнопка_применить");
    EXPECT_EQ(readBytes(game.colourFile()), colourFile(90, "landstal,\t4,1,\t123,1\r\ninfernus,1," +
                                                               std::to_string(c.index) + ",\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Colours, ExactMatch,
    ::testing::Values(MatchCase{"ABasicColour", 3, "Вишнёвый цвет", nullptr},
                      MatchCase{"AShadeInItsGroup", 17, "Оттенки красного", "17"},
                      MatchCase{"AColourOfTheFileBeyondTheCatalogue", 85, "Цвет № 85", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OwnColours, ANewColourIsNumberedAfterThePaletteAndShownAtOnce) {
    open(colourFile(90, kCars));
    choose(1, kMatteBlack);
    // Its own entry, with its swatch; no shade needed, as for a basic colour.
    EXPECT_EQ(stateOf("комбо_цвет1").text, "Цвет № 90");
    EXPECT_EQ(stateOf("комбо_цвет1").swatches.back(),
              (wizard::Swatch{{kMatteBlack.red, kMatteBlack.green, kMatteBlack.blue}}));
    EXPECT_EQ(stateOf("тхт_цвет1").text, "90,");
    EXPECT_FALSE(stateOf("комбо_оттенки1").enabled);
    // The second new one takes the next number; the first chosen again, its own.
    choose(2, kOwnBlue);
    EXPECT_EQ(stateOf("комбо_цвет2").text, "Цвет № 91");
    // The picture shows both, which the held palette does not have yet.
    EXPECT_EQ(pixelAt(stateOf(kPicture).picture, 152, 0),
              opaque({kMatteBlack.red, kMatteBlack.green, kMatteBlack.blue}));
    EXPECT_EQ(pixelAt(stateOf(kPicture).picture, 152, 308),
              opaque({kOwnBlue.red, kOwnBlue.green, kOwnBlue.blue}));
    click(*shop, "кнопка_след_раскраска");
    choose(2, kMatteBlack);
    EXPECT_EQ(stateOf("комбо_цвет2").text, "Цвет № 90");
    EXPECT_EQ(stateOf("тхт_цвет2").text, "90,");
    EXPECT_EQ(stateOf("метка_что_выходит").text, "infernus, Цвет № 90, Цвет № 91, ");
    // The chooser opened on the slot's colour, else the vehicle's own there,
    // with the vehicle's colours and the new ones at hand.
    ASSERT_EQ(desktop.coloursAsked().size(), 3u);
    EXPECT_EQ(desktop.coloursAsked()[0].initial, colourOf(64));
    EXPECT_EQ(desktop.coloursAsked()[1].initial, colourOf(1));
    EXPECT_EQ(desktop.coloursAsked()[2].initial, kOwnBlue);
    const std::vector<core::Rgb> atHand = {colourOf(64), colourOf(1),  colourOf(75), colourOf(2),
                                           kMatteBlack,  kOwnBlue,     colourOf(81), colourOf(82),
                                           colourOf(83), colourOf(84), colourOf(85), colourOf(86),
                                           colourOf(87), colourOf(88), colourOf(89)};
    EXPECT_EQ(desktop.coloursAsked()[2].atHand, atHand);
    // Apply: both new colours in the palette and the line naming them, one rewrite.
    desktop.expectBox(kDoneBox);
    click(*shop, "кнопка_применить");
    std::string file = colourFile(90, "landstal,\t4,1,\t123,1\r\ninfernus,90,91,90,90,\r\n");
    file.insert(file.find("end\r\ncar"), colourLine(kMatteBlack) + colourLine(kOwnBlue));
    EXPECT_EQ(readBytes(game.colourFile()), file);
}

TEST_F(OwnColours, ACancelledChooserChangesNothing) {
    open(colourFile(90, kCars));
    pick(*shop, "комбо_цвет1", "Белый цвет");
    choose(1, std::nullopt);
    EXPECT_EQ(stateOf("комбо_цвет1").text, "Белый цвет");
    EXPECT_EQ(stateOf("тхт_цвет1").text, "1,");
    EXPECT_EQ(stateOf("комбо_цвет1").items.size(), 17u);
}

TEST_F(OwnColours, AFullPaletteSaysSoAndNamesItsRepeats) {
    // Index 200 holds index 7's colour.
    open(colourFile(256, kCars, 200, 7));
    desktop.expectBox(kPaletteFullBox);
    choose(1, kMatteBlack);
    EXPECT_EQ(stateOf("комбо_цвет1").text, "");
    EXPECT_EQ(stateOf("тхт_цвет1").text, "");
    // A colour it holds is taken all the same.
    choose(1, colourOf(255));
    EXPECT_EQ(stateOf("комбо_цвет1").text, "Цвет № 255");
}

TEST_F(OwnColours, TheColoursChosenCountTowardsTheGamesLimit) {
    open(colourFile(255, kCars));
    choose(1, kMatteBlack);
    EXPECT_EQ(stateOf("комбо_цвет1").text, "Цвет № 255");
    desktop.expectBox(
        {"В палитре этого carcols.dat уже 255 цветов, и ещё 1 новых ты уже выбрал. "
         "Больше 256 игра не прочтёт, так что новому цвету места нет: выбери цвет, "
         "который в палитре уже есть. Повторов в ней нет: все её цвета разные.",
         "Палитра заполнена!", wizard::BoxIcon::Warning, wizard::BoxButtons::Ok});
    choose(2, kOwnBlue);
    EXPECT_EQ(stateOf("комбо_цвет2").text, "");
}

struct NoRoomCase {
    const char* name;
    std::string file;
    bool chooserOpens;  // the palette has colours to match
    friend void PrintTo(const NoRoomCase& c, std::ostream* os) { *os << c.name; }
};

class NoRoom : public OwnColours, public ::testing::WithParamInterface<NoRoomCase> {};

TEST_P(NoRoom, ABoxSaysWhyAndNothingChanges) {
    const NoRoomCase& c = GetParam();
    open(c.file);
    desktop.expectBox(kNoSectionBox);
    if (c.chooserOpens) {
        choose(1, kMatteBlack);
    } else {
        click(*shop, "кнопка_свой_цвет1");
    }
    EXPECT_EQ(stateOf("комбо_цвет1").text, "");
    EXPECT_EQ(stateOf("комбо_цвет1").items.size(), 17u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, NoRoom,
    ::testing::Values(NoRoomCase{"NoColSection", "car\r\ninfernus, 1,1\r\nend\r\n", false},
                      NoRoomCase{"ColAfterCar",
                                 "car\r\ninfernus, 1,1\r\nend\r\ncol\r\n1,2,3\r\nend\r\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OwnColours, AnUnreadableFileSaysSoBeforeAnyChooser) {
    GameFolder none(false);
    shop = openPaintShop(true, none.gameFolder());
    ASSERT_NE(shop, nullptr);
    pick(*shop, "Combo1", "infernus");
    desktop.expectBox(
        {"Когда я открывал цех, carcols.dat не прочитался, так что я не знаю, какие "
         "цвета в нём уже есть и какой номер получит новый. Свой цвет пока выбрать "
         "не выйдет - выбирай из списка.",
         "Палитра не прочиталась!", wizard::BoxIcon::Warning, wizard::BoxButtons::Ok});
    click(*shop, "кнопка_свой_цвет2");
}

TEST_F(OwnColours, APaletteChangedMeanwhileIsReadAgainAndTheNewColoursGo) {
    open(colourFile(90, kCars));
    choose(1, kMatteBlack);
    pick(*shop, "комбо_цвет2", "Белый цвет");
    // Another program adds a colour of its own: 90 is now its number.
    writeBytes(game.colourFile(), colourFile(91, kCars));
    desktop.expectBox(
        {"Пока ты выбирал цвета, палитру в carcols.dat кто-то поменял, и номер "
         "нового цвета вышел бы неправильным. Я ничего не менял: выбери свой цвет "
         "ещё раз и снова нажми \"Применить раскраски\".",
         "Палитра изменилась!", wizard::BoxIcon::Warning, wizard::BoxButtons::Ok});
    click(*shop, "кнопка_применить");
    EXPECT_EQ(readBytes(game.colourFile()), colourFile(91, kCars));
    EXPECT_EQ(stateOf("комбо_цвет1").items.size(), 17u);
    EXPECT_EQ(stateOf("комбо_цвет1").text, "");
    EXPECT_EQ(stateOf("тхт_цвет1").text, "");
    EXPECT_EQ(stateOf("комбо_цвет2").text, "Белый цвет");
    EXPECT_EQ(stateOf("метка_что_выходит").text, core::kNoVariantYet);
    // Chosen again, it takes the number after the palette as it is now.
    choose(1, kMatteBlack);
    EXPECT_EQ(stateOf("комбо_цвет1").text, "Цвет № 91");
}

TEST_F(OwnColours, NativeColoursWithoutAnOriginalSayTheFileIsNotRepaintedYet) {
    open(colourFile(90, kCars));
    desktop.expectBox(kNotRepaintedBox);
    click(*shop, "кнопка_родные_цвета");
    EXPECT_EQ(stateOf("метка_что_выходит").text, core::kNoVariantYet);
}

TEST_F(OwnColours, NativeColoursFillTheVariantsAndApplyWritesThatLineBack) {
    // Two vehicles repainted, the original kept before the first.
    open(colourFile(90, kCars));
    desktop.expectBox(kDoneBox);
    repaintBlackAndRed(*shop, "landstal");
    for (int repaint = 0; repaint < 2; ++repaint) {
        shop = openPaintShop(true, game.gameFolder());
        ASSERT_NE(shop, nullptr);
        pick(*shop, "Combo1", "infernus");
        if (repaint == 0) {
            pick(*shop, "комбо_цвет1", "Чёрный цвет");
            pick(*shop, "комбо_цвет2", "Белый цвет");
        } else {
            // Then infernus alone back: its pairs as variants, as the summary shows them.
            click(*shop, "кнопка_родные_цвета");
            EXPECT_EQ(stateOf("метка_что_выходит").text,
                      "infernus, Оттенки фиолетового, Белый цвет, Оттенки серого, Голубой цвет, ");
            EXPECT_EQ(stateOf("txt_rezultat").text, "infernus,64,1,75,2,");
        }
        desktop.expectBox(kDoneBox);
        click(*shop, "кнопка_применить");
    }
    EXPECT_EQ(readBytes(game.colourFile()),
              colourFile(90, "landstal,0,12,\r\ninfernus,64,1,75,2,\r\n"));
}

namespace {

struct NoNativeCase {
    const char* name;
    const char* cars;                           // of the file as it is first repainted
    void (*spoil)(const fs::path& dataFolder);  // what happens to the original then
    wizard::Message box;
    friend void PrintTo(const NoNativeCase& c, std::ostream* os) { *os << c.name; }
};

class NoNativeColours : public OwnColours, public ::testing::WithParamInterface<NoNativeCase> {};

}  // namespace

TEST_P(NoNativeColours, ABoxSaysWhyAndTheVariantsStay) {
    const NoNativeCase& c = GetParam();
    open(colourFile(90, c.cars));
    desktop.expectBox(kDoneBox);
    repaintBlackAndRed(*shop, "landstal");
    c.spoil(game.dataFolder());
    shop = openPaintShop(true, game.gameFolder());
    ASSERT_NE(shop, nullptr);
    pick(*shop, "Combo1", "infernus");
    pick(*shop, "комбо_цвет1", "Белый цвет");
    pick(*shop, "комбо_цвет2", "Белый цвет");
    click(*shop, "кнопка_след_раскраска");
    desktop.expectBox(c.box);
    click(*shop, "кнопка_родные_цвета");
    EXPECT_EQ(stateOf("txt_rezultat").text, "infernus,1,1,");
    EXPECT_EQ(stateOf("метка_что_выходит").text, "infernus, Белый цвет, Белый цвет, ");
}

INSTANTIATE_TEST_SUITE_P(
    Originals, NoNativeColours,
    ::testing::Values(
        NoNativeCase{"ChangedSinceItWasKept",
                     kCars.c_str(),
                     [](const fs::path& data) {
                         writeBytes(data / "carcols_original.dat",
                                    readBytes(data / "carcols_original.dat") + "#");
                     },
                     {"Оригинал carcols.dat, который я сохранил перед первой покраской, с тех пор "
                      "изменили или подменили, так что брать из него цвета \"infernus\" я не "
                      "буду. Я ничего не менял.",
                      "Оригиналу нет веры!", wizard::BoxIcon::Warning, wizard::BoxButtons::Ok}},
        NoNativeCase{"Gone",
                     kCars.c_str(),
                     [](const fs::path& data) { fs::remove(data / "carcols_original.dat"); },
                     {"Оригинал carcols.dat, который я сохранил перед первой покраской, с тех пор "
                      "удалили, так что родные цвета \"infernus\" взять неоткуда. Я ничего не "
                      "менял.",
                      "Оригинала больше нет!", wizard::BoxIcon::Warning, wizard::BoxButtons::Ok}},
        NoNativeCase{"NoLineOfTheVehicle",
                     "landstal,\t4,1\r\n",
                     [](const fs::path&) {},
                     {"В оригинале carcols.dat нет ни одного цвета для \"infernus\", так что "
                      "родных цветов у него не было. Я ничего не менял.",
                      "Родных цветов нет!", wizard::BoxIcon::Warning, wizard::BoxButtons::Ok}}),
    [](const auto& info) { return std::string(info.param.name); });
