/*
 * Drives the paint shop window through its own lists and buttons, and checks what it shows, what
 * it keeps in its text fields and what it writes to the game's colour file. The fixture writes a
 * known colour file before each test, and every test then opens the shop itself, usually picks a
 * vehicle, then colours and shades, and presses a button. That order matters, since the colour
 * lists stay locked until a vehicle is picked and a shade list is filled by its colour list. A
 * message box has to be announced to the scripted desktop before the press that raises it.
 * Parameterised suites cover loading, picking, refused choices and applying.
 */
#include "ui_test.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include <ostream>
#include <tuple>

using namespace Qt::StringLiterals;

using namespace test;

namespace {

// The summary before any variant exists. Tests also use it to show that a refused press added
// nothing.
const QString kNoVariant = u"Ни один вариант раскраски ещё не создан"_s;
// The order is part of the check, because a plain colour's position is its token: "Чёрный цвет" is
// first and gives "0,", "Серый цвет" is ninth and gives "8,", "Светло-серый цвет" gives "9,". The
// seven "Оттенки" entries at the end are groups, which give no token until one of their shades is
// picked.
const QStringList kCatalogue{
    u"Чёрный цвет"_s,     u"Белый цвет"_s,        u"Голубой цвет"_s,     u"Вишнёвый цвет"_s,
    u"Синий цвет"_s,      u"Фиолетовый цвет"_s,   u"Жёлтый цвет"_s,      u"Ярко-синий цвет"_s,
    u"Серый цвет"_s,      u"Светло-серый цвет"_s, u"Оттенки красного"_s, u"Оттенки оранжевого"_s,
    u"Оттенки жёлтого"_s, u"Оттенки зелёного"_s,  u"Оттенки синего"_s,   u"Оттенки фиолетового"_s,
    u"Оттенки серого"_s};

// Wins over the shade warning: one slot without a colour is enough, even when the other slot has a
// group still waiting for its shade.
const ui::Message kNoColourBox{u"Не выбран один из цветов!"_s, u"А цвет кто будет выбирать?"_s,
                               ui::BoxIcon::Warning, ui::BoxButtons::Ok};
// Comes only once both slots have a colour and at least one of them is a group with no shade
// picked.
const ui::Message kNoShadeBox{u"Не выбран один из оттенков!"_s, u"А оттенок кто будет выбирать?"_s,
                              ui::BoxIcon::Warning, ui::BoxButtons::Ok};
const ui::Message kDoneBox{
    u"Транспортное средство успешно перекрашено! Запускай игру и смотри, что получилось! :)"_s,
    u"Покраска завершена!"_s, ui::BoxIcon::Information, ui::BoxButtons::Ok};
// After this box the shop closes, whereas after kSomethingWrongBox it stays open with its choices
// for another try.
const ui::Message kWrongPathBox{
    u"Путь к GTA был указан неправильно! Перезапусти мастер и введи правильный путь!"_s,
    u"ПУТЬ НЕКОРРЕКТЕН!"_s, ui::BoxIcon::Error, ui::BoxButtons::Ok};
const ui::Message kSomethingWrongBox{
    u"Приключилась какая-то ошибка! Перезапусти мастер и повтори попытку!"_s,
    u"ЧТО-ТО ПРИКЛЮЧИЛОСЬ!"_s, ui::BoxIcon::Error, ui::BoxButtons::Ok};
const ui::Message kCloseShopBox{u"Закрываем цех?"_s, u"Выходим?"_s, ui::BoxIcon::Question,
                                ui::BoxButtons::YesNo};

// The names by which press() finds the three buttons. As static arrays they can also be held as
// plain pointers in Command.
const char16_t kNext[] = u"кнопка_след_раскраска";
const char16_t kApply[] = u"кнопка_применить";
const char16_t kExit[] = u"кнопка_отменить";

// The one variant most tests build: "Чёрный цвет" and shade 12 of the reds.
const QByteArray kOneVariant = "infernus,0,12,";
// The summary names the group but not the shade: the 12 of kOneVariant appears nowhere in it. Each
// entry ends in ", ", the last one too, so further variants can simply be appended.
const QString kOneVariantSummary = u"infernus, Чёрный цвет, Оттенки красного, "_s;

// A cut-down colour file of the game, with the vehicle's line given.
QByteArray colourFileWith(const QByteArray& infernusLine) {
    // Tabs, spaces, a comment and CRLF line ends are mixed on purpose. The tests compare the whole
    // file byte for byte, so a rewrite that tidied the neighbouring landstal or cheetah lines
    // would fail as surely as one that got the infernus line wrong.
    return "# carcols.dat\r\ncol\r\n0,0,0\t\t# 0 black\r\nend\r\ncar\r\n"
           "landstal,\t4,1,\t123,1\r\n" +
           infernusLine + "\r\ncheetah, 1,1, 2,2\r\nend\r\n";
}
// Its infernus colours differ from those the tests apply, so an untouched file cannot be mistaken
// for a repainted one.
const QByteArray kOriginal = colourFileWith("infernus,\t64,1,\t75,1");

// Both ends are included: shades(10, 20) gives the eleven texts "10" to "20", and shades(51, 60)
// gives ten.
QStringList shades(int first, int last) {
    QStringList texts;
    for (int index = first; index <= last; ++index) {
        texts.append(QString::number(index));
    }
    return texts;
}

// GoogleTest builds the test's name from this, so each case name must be unique in its suite and
// hold only letters, digits and underscores.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

// `shop` is a plain pointer that stays null until open() is called. Tests in which the shop closes
// itself look it up again by name afterwards instead of using the pointer, which may no longer
// lead to a live window.
class PaintShop : public UiTest {
  protected:
    // Members are built before this body runs, so `game` already has its folder when the colour
    // file is written into it.
    PaintShop() { writeBytes(game.colourFile(), kOriginal); }

    // Opens the Vice City shop, whose vehicles come from Carlist_VC.cfg. A test that wants another
    // list must write that file first.
    void open(const QString& folder) { shop = openPaintShop(true, folder); }
    void open() { open(game.gameFolder()); }

    QComboBox* list(const QString& name) const { return control<QComboBox>(shop, name); }
    // Slots are numbered 1 and 2, as in the widgets' names: slot 2 gives "комбо_цвет2".
    QComboBox* colourList(int slot) const { return list(u"комбо_цвет%1"_s.arg(slot)); }
    QComboBox* shadeList(int slot) const { return list(u"комбо_оттенки%1"_s.arg(slot)); }
    // The shop keeps its state as text in line edits, and these are read directly. Tokens carry
    // their trailing comma, so shade 12 reads "12,".
    QString store(const QString& name) const { return control<QLineEdit>(shop, name)->text(); }
    QString token(int slot) const { return store(u"тхт_цвет%1"_s.arg(slot)); }
    QString summary() const {
        return control<QPlainTextEdit>(shop, u"метка_что_выходит"_s)->toPlainText();
    }
    void press(const char16_t* button) {
        click(control<QPushButton>(shop, QString::fromUtf16(button)));
    }

    // Each step picks a colour, or a shade when it is a number.
    void choose(int slot, const QStringList& steps) {
        // Steps run in order, so a group must come before its shade: {"Оттенки красного", "12"}
        // first fills the shade list, then picks from it. The first character alone decides which
        // list is meant, so a step must not be empty.
        for (const QString& step : steps) {
            pick(step.front().isDigit() ? shadeList(slot) : colourList(slot), step);
        }
    }
    // The vehicle goes first because it unlocks the colour lists. The picks leave "infernus,",
    // "0," and "12," in the fields, which together make kOneVariant, but no variant exists until a
    // button is pressed.
    void chooseOneVariant() {
        pick(list("Combo1"), "infernus");
        choose(1, {u"Чёрный цвет"_s});
        choose(2, {u"Оттенки красного"_s, "12"});
    }
    // Looks for the temporary file as well, so a write that was begun and then abandoned is
    // noticed too.
    void expectColourFileUntouched() {
        EXPECT_EQ(readBytes(game.colourFile()), kOriginal);
        EXPECT_FALSE(exists(game.tempFile()));
    }

    GameFolder game;
    QWidget* shop = nullptr;
};

}  // namespace

// `vehicles` is the number of non-empty lines expected in `listFile`.
struct LoadCase {
    const char* name;
    bool viceCity;
    const char* listFile;
    int vehicles;
    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class PaintShopLoad : public PaintShop, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(PaintShopLoad, OpensWithTheGamesVehiclesAndNothingChosen) {
    // Calls openPaintShop directly, since open() would load the Vice City list for both games.
    shop = openPaintShop(GetParam().viceCity, game.gameFolder());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->windowTitle(), u"Цех покраски");
    EXPECT_EQ(shop->size(), QSize(482, 325));
    // Equal minimum and maximum sizes mean that the player cannot resize the window.
    EXPECT_EQ(shop->minimumSize(), shop->maximumSize());
    EXPECT_FALSE(shop->windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    // Splitting on CRLF leaves an empty piece after the last line end, which must be skipped or it
    // would count as a vehicle.
    const QStringList names = QString::fromUtf8(readBytes(programFile(GetParam().listFile)))
                                  .split(u"\r\n"_s, Qt::SkipEmptyParts);
    // The fixed count guards the next check: if the list file came out empty, an empty combo box
    // would match it and the test would prove nothing.
    EXPECT_EQ(names.size(), GetParam().vehicles);
    EXPECT_EQ(items(list("Combo1")), names);
    EXPECT_EQ(list("Combo1")->currentIndex(), -1);
    EXPECT_TRUE(list("Combo1")->isEnabled());
    for (int slot : {1, 2}) {
        EXPECT_EQ(items(colourList(slot)), kCatalogue);
        EXPECT_EQ(colourList(slot)->currentIndex(), -1);
        EXPECT_FALSE(colourList(slot)->isEnabled());
        EXPECT_EQ(shadeList(slot)->count(), 0);
        EXPECT_FALSE(shadeList(slot)->isEnabled());
        EXPECT_EQ(token(slot), "");
    }
    EXPECT_EQ(summary(), kNoVariant);
    EXPECT_EQ(store("txt_rezultat"), "");
    EXPECT_EQ(store("txt_car"), "");
    auto* hidden = control<QFrame>(shop, u"рамка_невидимка"_s);
    // isVisibleTo() asks whether the frame would show whenever the shop does, so this holds only
    // if the frame itself is hidden.
    EXPECT_FALSE(hidden->isVisibleTo(shop));
    EXPECT_FALSE(control<QLineEdit>(shop, "txt_path_to_file")->isVisible());
    shop->close();
}

INSTANTIATE_TEST_SUITE_P(Games, PaintShopLoad,
                         ::testing::Values(LoadCase{"ViceCity", true, "Carlist_VC.cfg", 103},
                                           LoadCase{"Gta3", false, "Carlist_GTA_three.cfg", 53}),
                         caseName<LoadCase>);

TEST_F(PaintShop, PickingAVehicleUnlocksTheColourListsAndLeavesTheSlotsAlone) {
    open();
    pick(list("Combo1"), "infernus");
    EXPECT_TRUE(colourList(1)->isEnabled());
    EXPECT_TRUE(colourList(2)->isEnabled());
    EXPECT_FALSE(shadeList(1)->isEnabled());
    EXPECT_EQ(store("txt_car"), "infernus,");

    choose(1, {u"Белый цвет"_s});
    // Changing the vehicle replaces only the vehicle field. The colour picked for the previous one
    // stays, both in the list and as its token.
    pick(list("Combo1"), "admiral");
    EXPECT_EQ(store("txt_car"), "admiral,");
    EXPECT_EQ(colourList(1)->currentText(), u"Белый цвет");
    EXPECT_EQ(token(1), "1,");
    shop->close();
}

TEST_F(PaintShop, AnEmptyVehicleNameLeavesTheColourListsAsTheyWere) {
    // The blank line in the middle becomes an entry of its own, while the line end after "banshee"
    // adds none. The file must be written before open(), which loads it.
    writeBytes(programFile("Carlist_VC.cfg"), "admiral\r\n\r\nbanshee\r\n");
    open();
    EXPECT_EQ(items(list("Combo1")), QStringList({"admiral", "", "banshee"}));
    pick(list("Combo1"), "");
    EXPECT_FALSE(colourList(1)->isEnabled());
    EXPECT_FALSE(colourList(2)->isEnabled());
    EXPECT_EQ(store("txt_car"), ",");

    // The reverse direction: once a real name has unlocked the lists, an empty one does not lock
    // them again. The vehicle field follows the pick in both cases and holds just the comma.
    pick(list("Combo1"), "banshee");
    pick(list("Combo1"), "");
    EXPECT_TRUE(colourList(1)->isEnabled());
    EXPECT_TRUE(colourList(2)->isEnabled());
    EXPECT_EQ(store("txt_car"), ",");
    shop->close();
}

TEST_F(PaintShop, TheSummaryKeepsANameExactlyAsTheListGaveIt) {
    // A no-break space: a text box read back would turn it into a plain one.
    const QString name = u"stretch\u00a0limo"_s;
    writeBytes(programFile("Carlist_VC.cfg"), name.toUtf8() + "\r\n");
    open();
    pick(list("Combo1"), name);
    choose(1, {u"Белый цвет"_s});
    choose(2, {u"Белый цвет"_s});
    // The picks survive the press, so pressing twice without touching the lists adds the same
    // variant twice: two colours each time, hence four names and "1,1,1,1," below.
    press(u"кнопка_след_раскраска");
    press(u"кнопка_след_раскраска");
    // summary() will not do here, because toPlainText() turns a no-break space into a plain one.
    // The document's raw text keeps it.
    const auto* box = control<QPlainTextEdit>(shop, u"метка_что_выходит"_s);
    EXPECT_EQ(box->document()->toRawText(),
              name + u", Белый цвет, Белый цвет, Белый цвет, Белый цвет, "_s);
    EXPECT_EQ(store("txt_rezultat"), name + ",1,1,1,1,");
    shop->close();
}

// `token` stays empty while a group is chosen without a shade, and it is this emptiness that the
// validation cases below run into.
struct SelectionCase {
    const char* name;
    int slot;
    QStringList steps;
    QStringList shades;  // the slot's shade list afterwards; enabled unless empty
    QString picked;      // its picked shade
    QString token;
    friend void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }
};

class PaintShopSelection : public PaintShop, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(PaintShopSelection, KeepsTheShadeListAndTokenInStepWithThePicks) {
    const SelectionCase& c = GetParam();
    // Turns 1 into 2 and 2 into 1.
    const int other = 3 - c.slot;
    open();
    pick(list("Combo1"), "infernus");
    // The other slot is filled first, with both a group and a shade, so that any spill-over from
    // the steps under test would have something to disturb.
    choose(other, {u"Оттенки синего"_s, "55"});
    choose(c.slot, c.steps);

    EXPECT_EQ(items(shadeList(c.slot)), c.shades);
    EXPECT_EQ(shadeList(c.slot)->isEnabled(), !c.shades.isEmpty());
    EXPECT_EQ(shadeList(c.slot)->currentText(), c.picked);
    EXPECT_EQ(token(c.slot), c.token);
    // The other slot is not touched.
    EXPECT_EQ(colourList(other)->currentText(), u"Оттенки синего");
    EXPECT_EQ(items(shadeList(other)), shades(51, 60));
    EXPECT_TRUE(shadeList(other)->isEnabled());
    EXPECT_EQ(shadeList(other)->currentText(), "55");
    EXPECT_EQ(token(other), "55,");
    EXPECT_EQ(store("txt_car"), "infernus,");
    EXPECT_FALSE(control<QFrame>(shop, u"рамка_невидимка"_s)->isVisibleTo(shop));
    shop->close();
}

// The less obvious cases: OrangeThenRed shows that a new group replaces the old shades instead of
// adding to them. SameGroupTwice shows that picking the same group again drops shade 12 and its
// token. BasicAfterShade empties and locks the shade list. LightGreyIsNotGrey is a plain colour
// with token "9,", though its name resembles the grey group's.
INSTANTIATE_TEST_SUITE_P(
    Picks, PaintShopSelection,
    ::testing::Values(
        SelectionCase{"BasicColour", 1, {u"Чёрный цвет"_s}, {}, "", "0,"},
        SelectionCase{"RedGroup", 1, {u"Оттенки красного"_s}, shades(10, 20), "", ""},
        SelectionCase{"OrangeThenRed",
                      1,
                      {u"Оттенки оранжевого"_s, u"Оттенки красного"_s},
                      shades(10, 20),
                      "",
                      ""},
        SelectionCase{"SameGroupTwice",
                      1,
                      {u"Оттенки красного"_s, "12", u"Оттенки красного"_s},
                      shades(10, 20),
                      "",
                      ""},
        SelectionCase{
            "BasicAfterShade", 1, {u"Оттенки красного"_s, "12", u"Серый цвет"_s}, {}, "", "8,"},
        SelectionCase{
            "ShadeInSlot2", 2, {u"Оттенки красного"_s, "12"}, shades(10, 20), "12", "12,"},
        SelectionCase{"SecondShadeReplacesFirst",
                      2,
                      {u"Оттенки зелёного"_s, "44", "47"},
                      shades(41, 50),
                      "47",
                      "47,"},
        SelectionCase{"LastGreyShade", 2, {u"Оттенки серого"_s, "80"}, shades(71, 80), "80", "80,"},
        SelectionCase{"LightGreyIsNotGrey", 2, {u"Светло-серый цвет"_s}, {}, "", "9,"}),
    caseName<SelectionCase>);

// `slot1` and `slot2` are steps for choose(), and an empty list leaves that slot without a colour.
struct ValidationCase {
    const char* name;
    QStringList slot1;
    QStringList slot2;
    ui::Message box;
    friend void PrintTo(const ValidationCase& c, std::ostream* os) { *os << c.name; }
};

struct Command {
    const char* name;
    const char16_t* button;
    friend void PrintTo(const Command& c, std::ostream* os) { *os << c.name; }
};

// Each incomplete choice is tried with both buttons, as both must refuse it in the same way: two
// commands times seven choices make fourteen tests.
class PaintShopValidation
    : public PaintShop,
      public ::testing::WithParamInterface<std::tuple<Command, ValidationCase>> {};

TEST_P(PaintShopValidation, AnIncompleteChoiceShowsOneWarningAndChangesNothing) {
    const auto& [command, c] = GetParam();
    open();
    pick(list("Combo1"), "infernus");
    choose(1, c.slot1);
    choose(2, c.slot2);
    // Announced before the press, since the box comes up and is answered while the press is still
    // being handled.
    desktop.expectBox(c.box);
    press(command.button);

    // One box even when both slots are at fault, as in NothingChosen and NoShadeInEither.
    EXPECT_EQ(desktop.shown().size(), 1);
    EXPECT_TRUE(shop->isVisible());
    EXPECT_EQ(summary(), kNoVariant);
    EXPECT_EQ(store("txt_rezultat"), "");
    expectColourFileUntouched();
    shop->close();
}

INSTANTIATE_TEST_SUITE_P(
    Choices, PaintShopValidation,
    ::testing::Combine(
        ::testing::Values(Command{"Next", kNext}, Command{"Apply", kApply}),
        ::testing::Values(
            ValidationCase{"NothingChosen", {}, {}, kNoColourBox},
            ValidationCase{"GroupInSlot1NothingInSlot2", {u"Оттенки красного"_s}, {}, kNoColourBox},
            ValidationCase{"NothingInSlot1", {}, {u"Белый цвет"_s}, kNoColourBox},
            ValidationCase{
                "NoShadeInSlot2", {u"Чёрный цвет"_s}, {u"Оттенки красного"_s}, kNoShadeBox},
            ValidationCase{"NoShadeInSlot1", {u"Оттенки синего"_s}, {u"Белый цвет"_s}, kNoShadeBox},
            ValidationCase{
                "NoShadeInEither", {u"Оттенки красного"_s}, {u"Оттенки серого"_s}, kNoShadeBox},
            ValidationCase{"ShadeDroppedByRepick",
                           {u"Оттенки красного"_s, "12", u"Оттенки красного"_s},
                           {u"Белый цвет"_s},
                           kNoShadeBox})),
    [](const auto& info) {
        // Both names are needed to keep the tests apart, as in "Next_NothingChosen" and
        // "Apply_NothingChosen".
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

// `line` is the vehicle's whole line expected in the file, and `summary` the text expected while
// the box is up.
struct ApplyCase {
    const char* name;
    int nextPresses;
    QByteArray line;
    QString summary;
    friend void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }
};

class PaintShopApply : public PaintShop, public ::testing::WithParamInterface<ApplyCase> {};

// Applying adds the current choice as a variant of its own before writing. So no press of Next
// gives one variant, and two presses give three: "infernus,0,12,0,12,0,12,".
TEST_P(PaintShopApply, RewritesTheColourFileBeforeTheBoxAndClosesAfterIt) {
    const ApplyCase& c = GetParam();
    open();
    chooseOneVariant();
    for (int i = 0; i < c.nextPresses; ++i) {
        press(kNext);
    }
    // These checks belong inside the box's callback: they show that the file is already complete
    // and the temporary one gone while the shop is still open. After the box the window closes and
    // its summary can no longer be read.
    desktop.expectBox(kDoneBox, ui::BoxAnswer::Ok, [&] {
        EXPECT_EQ(readBytes(game.colourFile()), colourFileWith(c.line));
        EXPECT_FALSE(exists(game.tempFile()));
        EXPECT_TRUE(shop->isVisible());
        EXPECT_EQ(summary(), c.summary);
    });
    press(kApply);
    settle();
    EXPECT_EQ(topLevel(u"форма_покраски"_s), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, PaintShopApply,
    ::testing::Values(ApplyCase{"OneVariant", 0, kOneVariant, kOneVariantSummary},
                      ApplyCase{"ThreeEqualVariants", 2, "infernus,0,12,0,12,0,12,",
                                kOneVariantSummary + u"Чёрный цвет, Оттенки красного, "
                                                     u"Чёрный цвет, Оттенки красного, "_s}),
    caseName<ApplyCase>);

TEST_F(PaintShop, AWrongGameFolderIsReportedAndClosesTheShop) {
    // A game folder without its data folder. The fixture's own `game` is left aside here.
    GameFolder noData(false);
    open(noData.gameFolder());
    chooseOneVariant();
    desktop.expectBox(kWrongPathBox, ui::BoxAnswer::Ok, [&] { EXPECT_TRUE(shop->isVisible()); });
    press(kApply);
    settle();
    EXPECT_EQ(topLevel(u"форма_покраски"_s), nullptr);
    // The failed attempt must not create the missing folder or leave a temporary file behind.
    EXPECT_FALSE(exists(noData.dataFolder()));
    EXPECT_FALSE(exists(noData.tempFile()));
}

TEST_F(PaintShop, AMissingColourFileKeepsTheShopOpenForARetry) {
    // The fixture has just written this file, so it must be removed for the failure to happen at
    // all.
    ASSERT_TRUE(QFile::remove(game.colourFile()));
    open();
    chooseOneVariant();
    desktop.expectBox(kSomethingWrongBox);
    press(kApply);
    EXPECT_TRUE(shop->isVisible());
    // The variant was added before the write failed and it is not taken back. That is why the
    // retry below writes the pair twice.
    EXPECT_EQ(summary(), kOneVariantSummary);
    EXPECT_FALSE(exists(game.colourFile()));
    EXPECT_FALSE(exists(game.tempFile()));

    // Put back, the same choices apply again: the paint job now holds them twice.
    writeBytes(game.colourFile(), kOriginal);
    desktop.expectBox(kDoneBox, ui::BoxAnswer::Ok, [&] {
        EXPECT_EQ(readBytes(game.colourFile()), colourFileWith("infernus,0,12,0,12,"));
    });
    press(kApply);
    settle();
    EXPECT_EQ(topLevel(u"форма_покраски"_s), nullptr);
}

TEST_F(PaintShop, ExitAsksAndLeavesOnlyOnYesWritingNothing) {
    open();
    chooseOneVariant();
    press(kNext);
    desktop.expectBox(kCloseShopBox, ui::BoxAnswer::No);
    press(kExit);
    EXPECT_TRUE(shop->isVisible());
    // Answering No must lose nothing: the finished variant, the summary and the current picks are
    // all still there.
    EXPECT_EQ(store("txt_rezultat"), kOneVariant);
    EXPECT_EQ(summary(), kOneVariantSummary);
    EXPECT_EQ(token(2), "12,");

    desktop.expectBox(kCloseShopBox, ui::BoxAnswer::Yes);
    press(kExit);
    settle();
    EXPECT_EQ(topLevel(u"форма_покраски"_s), nullptr);
    expectColourFileUntouched();
}

TEST_F(PaintShop, TheTitleBarCloseClosesAtOnceWritingNothing) {
    open();
    chooseOneVariant();
    press(kNext);
    // Unlike the exit button, closing the window directly asks no question, so no box is announced
    // here and none may have been shown by the end.
    shop->close();
    settle();
    EXPECT_EQ(topLevel(u"форма_покраски"_s), nullptr);
    EXPECT_TRUE(desktop.shown().isEmpty());
    expectColourFileUntouched();
}
