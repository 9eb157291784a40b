/*
 * Takes the welcome window from its first start to the paint shop and checks controls, boxes and
 * settings files. Settings are written before startProgram, because the window restores them as it
 * loads. An answer for a box or picker is queued on `desktop` before the click that brings it up,
 * since the scripted answer is given during that click. Once a window has closed and settle has
 * run, its pointer is no longer used: the tests look for it by object name.
 */
#include "ui_test.h"

#include "layout.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

using namespace test;

namespace {

// Stands in the path box while no folder is known, and Continue refuses it like an empty box. Only
// this exact spelling counts: the same words in lower case are handed over as a folder.
const QString kPlaceholder = u"ПУТЬ К КАТАЛОГУ ИГРЫ НЕ ВЫБРАН"_s;
const ui::Message kNoPathBox{u"А кто будет путь к папке с игрой выбирать?"_s, u"Алё, гараж!"_s,
                             ui::BoxIcon::Question, ui::BoxButtons::Ok};
const ui::Message kQuitBox{u"Точно выходим?"_s, u"Закрываемся?"_s, ui::BoxIcon::Question,
                           ui::BoxButtons::YesNo};
const ui::Message kNoVehicleListBox{
    u"Не найден необходимый для работы мастера файл carlist_GTA_three.cfg (или carlist_VC.cfg), "
    u"который должен находиться в каталоге программы и содержать в себе список всего транспорта "
    u"Vice City. Поэтому, чтобы мастер заработал, тебе придётся создать такой файл или "
    u"переустановить прогу, а сейчас мастер аварийно закрывается!"_s,
    u"А carlist'a-то и нету!"_s, ui::BoxIcon::Error, ui::BoxButtons::Ok};

class Welcome : public UiTest {
  protected:
    QPushButton* button(QWidget* w, const char16_t* name) {
        return control<QPushButton>(w, QString::fromUtf16(name));
    }
    QPushButton* viceCity(QWidget* w) { return button(w, u"оптион_вайс_сити"); }
    QPushButton* gta3(QWidget* w) { return button(w, u"оптион_гта_3"); }
    QLineEdit* pathBox(QWidget* w) {
        return control<QLineEdit>(w, QStringLiteral("txt_path_to_file_privet"));
    }
    QString storeText(QWidget* shop, const char16_t* name) {
        return control<QLineEdit>(shop, QString::fromUtf16(name))->text();
    }
    // Types the folder, presses "Продолжить >" and gives the paint shop it opened.
    QWidget* continueWith(QWidget* w, const QString& folder) {
        // Gives null when no paint shop opened, so callers assert on the result before using it.
        pathBox(w)->setText(folder);
        click(button(w, u"кнопка_продолжить"));
        settle();
        return topLevel("форма_покраски");
    }
    // An empty shop: no vehicle and no colour to pick.
    void expectEmptyLists(QWidget* shop) {
        EXPECT_EQ(control<QComboBox>(shop, "Combo1")->count(), 0);
        EXPECT_EQ(control<QComboBox>(shop, u"комбо_цвет1"_s)->count(), 0);
    }
    // Writes all three files each time. An empty argument leaves a file with nothing in it, not an
    // absent one, and the window treats such a path file as having no saved folder.
    void setSettings(const QByteArray& choice, const QByteArray& vc, const QByteArray& gta3) {
        writeBytes(programFile("Version_of_GTA.ini"), choice);
        writeBytes(programFile("Path_to_VC.ini"), vc);
        writeBytes(programFile("Path_to_GTA_3.ini"), gta3);
    }
};

}  // namespace

// The program folder holds just the two vehicle lists here, which is what makes this a first run.
TEST_F(Welcome, FirstRunStartsWithNeitherGameAndThePlaceholder) {
    QWidget* w = startProgram();
    EXPECT_EQ(w->windowTitle(), u"Добро пожаловать в мастер покраски транспорта");
    EXPECT_EQ(w->size(), QSize(485, 358));
    // Equal minimum and maximum sizes mean that the window cannot be resized.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_FALSE(w->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(w->windowIcon().isNull());
    EXPECT_FALSE(viceCity(w)->isChecked());
    EXPECT_FALSE(gta3(w)->isChecked());
    EXPECT_EQ(pathBox(w)->text(), kPlaceholder);
    // Clicking an option on a first run finds no saved folder.
    click(viceCity(w));
    EXPECT_TRUE(viceCity(w)->isChecked());
    EXPECT_EQ(pathBox(w)->text(), kPlaceholder);
    w->close();
}

// `choice` is the raw content of Version_of_GTA.ini; the remaining fields are the state the window
// must show after loading it.
struct RestoreCase {
    const char* name;
    QByteArray choice;
    bool viceCity;
    bool gta3;
    QString path;
};

class WelcomeRestore : public Welcome, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(WelcomeRestore, LoadRestoresTheGameAndItsFolder) {
    // Both folders are saved in every case, so the path box shows which game was restored. The GTA
    // 3 file has a second line to prove that only the first one is taken, without its line ending.
    setSettings(GetParam().choice, "C:\\Games\\Vice City\r\n", "D:\\GTA3\r\nignored\r\n");
    QWidget* w = startProgram();
    EXPECT_EQ(viceCity(w)->isChecked(), GetParam().viceCity);
    EXPECT_EQ(gta3(w)->isChecked(), GetParam().gta3);
    EXPECT_EQ(pathBox(w)->text(), GetParam().path);
    w->close();
}

// The first line of the choice is for Vice City, the second for GTA 3. With True on both, GTA 3
// ends up checked and D:\GTA3 is shown. "0" leaves Vice City unchecked, while "TRUE" checks it, so
// letter case does not matter. The case names become part of the test names, so they must be
// unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Settings, WelcomeRestore,
    ::testing::Values(
        RestoreCase{"Missing", "", false, false, kPlaceholder},
        RestoreCase{"ViceCity", "True\r\nFalse\r\n", true, false, "C:\\Games\\Vice City"},
        RestoreCase{"Gta3", "False\r\nTrue\r\n", false, true, "D:\\GTA3"},
        RestoreCase{"BothTrue", "True\r\nTrue\r\n", false, true, "D:\\GTA3"},
        RestoreCase{"OtherText", "yes\r\nno\r\n", true, false, "C:\\Games\\Vice City"},
        RestoreCase{"NumberZero", "0\r\nFalse\r\n", false, false, kPlaceholder},
        RestoreCase{"UpperCase", "TRUE\r\nFalse\r\n", true, false, "C:\\Games\\Vice City"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Welcome, AnOptionClickReplacesThePathBoxWithThatGamesFolder) {
    setSettings("True\r\nFalse\r\n", "", "  D:\\GTA 3  \r\n");  // an empty file fails to read
    QWidget* w = startProgram();
    // Vice City is restored as the choice, but its path file is empty, so the placeholder stays.
    EXPECT_EQ(pathBox(w)->text(), kPlaceholder);
    pathBox(w)->setText("typed");
    click(gta3(w));
    EXPECT_FALSE(viceCity(w)->isChecked());
    // The saved folder is shown with its spaces; trimming is left to Continue.
    EXPECT_EQ(pathBox(w)->text(), "  D:\\GTA 3  ");
    // The option already pressed stays pressed and reads nothing.
    pathBox(w)->setText("typed");
    click(gta3(w));
    EXPECT_TRUE(gta3(w)->isChecked());
    EXPECT_EQ(pathBox(w)->text(), "typed");
    w->close();
}

TEST_F(Welcome, ContinueRefusesAnEmptyBoxAndThePlaceholder) {
    QWidget* w = startProgram();
    for (const QString& text : {QString(), kPlaceholder}) {
        pathBox(w)->setText(text);
        // Queued once per round: each of the two texts must bring up its own box.
        desktop.expectBox(kNoPathBox);
        click(button(w, u"кнопка_продолжить"));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(pathBox(w)->text(), text);
    }
    EXPECT_EQ(topLevel("форма_покраски"), nullptr);
    // A refused Continue saves nothing, not even the choice of game.
    EXPECT_FALSE(exists(programFile("Version_of_GTA.ini")));
    w->close();
}

// `folder` is what must come out of `typed`, both in the paint shop and in the saved path file.
struct HandOverCase {
    const char* name;
    QString typed;
    QString folder;
};

class WelcomeHandOver : public Welcome, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(WelcomeHandOver, ContinueTrimsSpacesHandsOverAndSaves) {
    QWidget* shop = openPaintShop(true, GetParam().typed);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->isVisible());
    EXPECT_EQ(topLevel("форма_Привет"), nullptr);
    // The tail is joined with backslashes whatever the folder uses: "/games/vc" gives
    // "/games/vc\data\carcols.dat".
    EXPECT_EQ(storeText(shop, u"txt_path_to_file"), GetParam().folder + "\\data\\carcols.dat");
    EXPECT_EQ(storeText(shop, u"txt_path_to_GTA"), GetParam().folder);
    EXPECT_EQ(readBytes(programFile("Path_to_VC.ini")), GetParam().folder.toUtf8() + "\r\n");
    // Only the chosen game's path file is written.
    EXPECT_FALSE(exists(programFile("Path_to_GTA_3.ini")));
    EXPECT_EQ(readBytes(programFile("Version_of_GTA.ini")), "True\r\nFalse\r\n");
    shop->close();
}

// Only spaces are trimmed, and only at the ends: "\t/vc\t " loses its last space and keeps both
// tabs. Three spaces are not an empty box, so they pass the check and become an empty folder,
// saved as a bare line ending.
INSTANTIATE_TEST_SUITE_P(Paths, WelcomeHandOver,
                         ::testing::Values(HandOverCase{"Plain", "/games/vc", "/games/vc"},
                                           HandOverCase{"SpacesAround", "   /my games/vice city  ",
                                                        "/my games/vice city"},
                                           HandOverCase{"OnlySpaces", "   ", ""},
                                           HandOverCase{"TabsStay", "\t/vc\t ", "\t/vc\t"},
                                           HandOverCase{"PlaceholderInOtherCase",
                                                        u" путь к каталогу игры не выбран"_s,
                                                        u"путь к каталогу игры не выбран"_s}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no game chosen there is no path file to put the folder in, yet the choice is still saved,
// as False twice.
TEST_F(Welcome, ContinueWithNeitherGameOpensAnEmptyPaintShop) {
    QWidget* shop = continueWith(startProgram(), "/games");
    ASSERT_NE(shop, nullptr);
    expectEmptyLists(shop);
    EXPECT_FALSE(exists(programFile("Path_to_VC.ini")));
    EXPECT_FALSE(exists(programFile("Path_to_GTA_3.ini")));
    EXPECT_EQ(readBytes(programFile("Version_of_GTA.ini")), "False\r\nFalse\r\n");
    shop->close();
}

TEST_F(Welcome, AMissingVehicleListEndsTheProgramWithNothingSaved) {
    // The fixture has copied both lists, so the one for the game chosen below is taken away again.
    ASSERT_TRUE(QFile::remove(programFile("Carlist_GTA_three.cfg")));
    QWidget* w = startProgram();
    click(gta3(w));
    pathBox(w)->setText("/games/gta3");
    desktop.expectBox(kNoVehicleListBox);
    click(button(w, u"кнопка_продолжить"));
    settle();
    // The scripted desktop only records the end of the program and returns, so the welcome window
    // is still alive here and the test has to remove it.
    EXPECT_TRUE(desktop.programEnded());
    EXPECT_EQ(topLevel("форма_покраски"), nullptr);
    EXPECT_FALSE(exists(programFile("Path_to_GTA_3.ini")));
    EXPECT_FALSE(exists(programFile("Version_of_GTA.ini")));
    // The process is gone by now in real life: no closing step may run.
    delete w;
}

TEST_F(Welcome, ExitAsksAndClosesOnlyOnYes) {
    QWidget* w = startProgram();
    click(viceCity(w));
    // The answer is given explicitly because expectBox would otherwise answer Ok, which is not a
    // button of this box.
    desktop.expectBox(kQuitBox, ui::BoxAnswer::No);
    click(button(w, u"кнопка_выход"));
    EXPECT_TRUE(w->isVisible());
    // Clicking an option does not save the choice; it reaches the file when the window closes.
    EXPECT_FALSE(exists(programFile("Version_of_GTA.ini")));

    desktop.expectBox(kQuitBox, ui::BoxAnswer::Yes);
    click(button(w, u"кнопка_выход"));
    settle();
    EXPECT_EQ(topLevel("форма_Привет"), nullptr);
    EXPECT_EQ(readBytes(programFile("Version_of_GTA.ini")), "True\r\nFalse\r\n");
}

TEST_F(Welcome, TheTitleBarCloseSavesTheChoiceWithoutAsking) {
    writeBytes(programFile("Version_of_GTA.ini"), "False\r\nTrue\r\n");
    QWidget* w = startProgram();
    w->close();
    settle();
    EXPECT_EQ(topLevel("форма_Привет"), nullptr);
    // The choice was restored from this file, so after the close it must read the same, byte for
    // byte.
    EXPECT_EQ(readBytes(programFile("Version_of_GTA.ini")), "False\r\nTrue\r\n");
    EXPECT_TRUE(desktop.shown().isEmpty());
}

TEST_F(Welcome, AnUnwritableProgramFolderDoesNotStopTheWindows) {
    // Folders where the settings files should be: every write fails.
    for (const char* name : {"Version_of_GTA.ini", "Path_to_VC.ini"}) {
        ASSERT_TRUE(QDir().mkpath(programFile(name)));
    }
    QWidget* shop = openPaintShop(true, "/games/vc");
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->isVisible());
    // A full vehicle list shows that the shop went on loading although the settings could not be
    // saved.
    EXPECT_EQ(control<QComboBox>(shop, "Combo1")->count(), 103);
    shop->close();
}

TEST_F(Welcome, ThePickerKeepsTheLastConfirmedFolderAcrossCancels) {
    setSettings("True\r\nFalse\r\n", "C:\\saved\r\n", "");
    QWidget* w = startProgram();
    QPushButton* browse = button(w, u"кнопка_выбери_путь_к_карколсу");
    // A cancel before any pick empties the box, even over a saved folder.
    desktop.expectPick(std::nullopt);
    // The saved C:\saved was in the box until this cancel.
    click(browse);
    EXPECT_EQ(pathBox(w)->text(), "");

    desktop.expectPick("/games/Vice City ");
    click(browse);
    EXPECT_EQ(pathBox(w)->text(), "/games/Vice City ");
    // Typed text does not count as a pick: the next cancel brings back the last confirmed folder,
    // trailing space included, and not "typed".
    pathBox(w)->setText("typed");
    desktop.expectPick(std::nullopt);
    click(browse);
    EXPECT_EQ(pathBox(w)->text(), "/games/Vice City ");
    // value(0) gives an empty string when no picker was asked for, so the check fails instead of
    // reading past the end.
    EXPECT_EQ(desktop.pickerPrompts().value(0), u"Укажи, где у тебя установлена GTA");

    // The game's saved folder replaces a picked one.
    click(gta3(w));
    // GTA 3's path file is empty, so its option shows the placeholder and not the folder picked
    // before.
    EXPECT_EQ(pathBox(w)->text(), kPlaceholder);
    w->close();
}

TEST_F(Welcome, UnreadableSettingsAndVehicleListOpenTheWindowsAnyway) {
    // Folders where the files should be: nothing can be read from them.
    for (const char* name : {"Version_of_GTA.ini", "Path_to_VC.ini", "Carlist_VC.cfg"}) {
        // Only the vehicle list exists at this point, so for the two settings files remove fails
        // and the second condition holds.
        ASSERT_TRUE(QFile::remove(programFile(name)) || !exists(programFile(name)));
        ASSERT_TRUE(QDir().mkpath(programFile(name)));
    }
    QWidget* w = startProgram();
    EXPECT_FALSE(viceCity(w)->isChecked());
    EXPECT_FALSE(gta3(w)->isChecked());
    click(viceCity(w));
    EXPECT_EQ(pathBox(w)->text(), kPlaceholder);
    // The list that cannot be read stops loading without a word: an empty shop
    // whose commands find no colour chosen.
    QWidget* shop = continueWith(w, "/games/vc");
    ASSERT_NE(shop, nullptr);
    expectEmptyLists(shop);
    desktop.expectBox({u"Не выбран один из цветов!"_s, u"А цвет кто будет выбирать?"_s,
                       ui::BoxIcon::Warning, ui::BoxButtons::Ok});
    // The click returns after the box has been answered, and the shop must still be open.
    click(control<QPushButton>(shop, u"кнопка_применить"_s));
    EXPECT_TRUE(shop->isVisible());
    shop->close();
}
