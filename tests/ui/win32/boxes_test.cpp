#include "expected_boxes.h"
#include "win32_ui_test.h"

#include "paint_shop_window.h"
#include "platform.h"
#include "text.h"

#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <set>

using namespace test;
using ui::win32::widen;

namespace {

// How the user leaves a box.
enum class Leave { Yes, No, Ok, Enter, EscapeThenNo, Escape };

struct BoxCase {
    const char* name;
    wizard::Message message;
    Leave leave;
    LPCWSTR icon;
    std::set<int> buttons;
    int defaultButton;
    wizard::BoxAnswer answer;
    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }
};

// A Yes that asks for administrator rights: the shield put on it as the box
// comes up leaves the box as it is otherwise.
wizard::Message administratorBox() {
    wizard::Message ask{"Могу перекрасить с правами администратора. Попробуем?",
                        "Нет прав на запись!", wizard::BoxIcon::Warning, wizard::BoxButtons::YesNo};
    ask.yesNeedsAdministrator = true;
    return ask;
}

// Escape leaves a box of one button by it. A Yes / No box has no Cancel:
// Windows keeps it up on Escape, Wine closes it with Cancel; either way the
// answer is No.
const BoxCase kBoxCases[] = {
    {"QuestionYes",
     kQuitBox,
     Leave::Yes,
     IDI_QUESTION,
     {IDYES, IDNO},
     IDYES,
     wizard::BoxAnswer::Yes},
    {"QuestionNo", kQuitBox, Leave::No, IDI_QUESTION, {IDYES, IDNO}, IDYES, wizard::BoxAnswer::No},
    {"QuestionEnterTakesYes",
     kQuitBox,
     Leave::Enter,
     IDI_QUESTION,
     {IDYES, IDNO},
     IDYES,
     wizard::BoxAnswer::Yes},
    {"QuestionEscapeIsNo",
     kQuitBox,
     Leave::EscapeThenNo,
     IDI_QUESTION,
     {IDYES, IDNO},
     IDYES,
     wizard::BoxAnswer::No},
    {"QuestionOk", kNoPathBox, Leave::Ok, IDI_QUESTION, {IDOK}, IDOK, wizard::BoxAnswer::Ok},
    {"WarningEnter", kNoColourBox, Leave::Enter, IDI_WARNING, {IDOK}, IDOK, wizard::BoxAnswer::Ok},
    {"ErrorEscape", kWrongPathBox, Leave::Escape, IDI_ERROR, {IDOK}, IDOK, wizard::BoxAnswer::Ok},
    {"InformationOk", kDoneBox, Leave::Ok, IDI_INFORMATION, {IDOK}, IDOK, wizard::BoxAnswer::Ok},
    {"AdministratorYes",
     administratorBox(),
     Leave::Yes,
     IDI_WARNING,
     {IDYES, IDNO},
     IDYES,
     wizard::BoxAnswer::Yes},
    {"AdministratorNo",
     administratorBox(),
     Leave::No,
     IDI_WARNING,
     {IDYES, IDNO},
     IDYES,
     wizard::BoxAnswer::No},
};

// The buttons a box shows, by their ids.
std::set<int> buttonsOf(HWND box) {
    std::set<int> ids;
    for (HWND button : childrenOfClass(box, L"Button")) {
        if (IsWindowVisible(button)) {
            ids.insert(GetDlgCtrlID(button));
        }
    }
    return ids;
}

bool showsText(HWND dialog, const std::string& utf8) {
    const std::vector<HWND> statics = childrenOfClass(dialog, L"Static");
    return std::any_of(statics.begin(), statics.end(),
                       [&](HWND each) { return windowText(each) == widen(utf8); });
}

// The icon a box shows: the system's own, shared by every box that has it.
bool showsIcon(HWND box, LPCWSTR icon) {
    const HICON expected = LoadIconW(nullptr, icon);
    for (HWND each : childrenOfClass(box, L"Static")) {
        if ((GetWindowLongW(each, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
            reinterpret_cast<HICON>(SendMessageW(each, STM_GETICON, 0, 0)) == expected) {
            return true;
        }
    }
    return false;
}

// Keys reach a box through its own loop, at the button with the focus.
void postKey(HWND box, UINT virtualKey) {
    const HWND focus = GetFocus();
    const HWND target = focus != nullptr && IsChild(box, focus) ? focus : box;
    PostMessageW(target, WM_KEYDOWN, virtualKey, 1);
    PostMessageW(target, WM_KEYUP, virtualKey, 1 | (LPARAM{3} << 30));
}

// Leaves the box as the user would; false while it must stay up a turn more.
bool leave(HWND box, Leave how, int turn) {
    switch (how) {
        case Leave::Yes:
            PostMessageW(GetDlgItem(box, IDYES), BM_CLICK, 0, 0);
            return true;
        case Leave::No:
            PostMessageW(GetDlgItem(box, IDNO), BM_CLICK, 0, 0);
            return true;
        case Leave::Ok:
            PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
            return true;
        case Leave::Enter:
            postKey(box, VK_RETURN);
            return true;
        case Leave::Escape:
            postKey(box, VK_ESCAPE);
            return true;
        case Leave::EscapeThenNo:
            if (turn == 0) {
                postKey(box, VK_ESCAPE);
                return false;
            }
            PostMessageW(GetDlgItem(box, IDNO), BM_CLICK, 0, 0);
            return true;
    }
    return true;
}

class Boxes : public Win32UiTest {
  protected:
    ui::win32::Win32Desktop real{GetModuleHandleW(nullptr)};
};

class EachBox : public Boxes, public ::testing::WithParamInterface<BoxCase> {};

}  // namespace

TEST_P(EachBox, IsTheSystemsBoxWithTheIconButtonsAndTextsOnTheWindowOnScreen) {
    const BoxCase& c = GetParam();
    ui::win32::Win32Window* w = startProgram(real);
    ASSERT_NE(w, nullptr);
    DialogAnswerer user([&](HWND box, int turn) {
        if (turn == 0) {
            EXPECT_EQ(text(box), c.message.title);
            EXPECT_TRUE(showsText(box, c.message.prompt));
            EXPECT_TRUE(showsIcon(box, c.icon));
            EXPECT_EQ(buttonsOf(box), c.buttons);
            // The default button: the one with the focus, drawn as the default.
            const HWND byDefault = GetDlgItem(box, c.defaultButton);
            EXPECT_EQ(GetFocus(), byDefault);
            EXPECT_EQ(GetWindowLongW(byDefault, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
            EXPECT_EQ(GetWindow(box, GW_OWNER), w->hwnd());
            // Modal: the window waits under it.
            EXPECT_FALSE(IsWindowEnabled(w->hwnd()));
            EXPECT_TRUE(IsWindowVisible(w->hwnd()));
        }
        return leave(box, c.leave, turn);
    });
    EXPECT_EQ(real.showMessage(w->window(), c.message), c.answer);
    EXPECT_EQ(user.answered(), 1);
    EXPECT_EQ(shownDialog(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(w->hwnd()));
}

INSTANTIATE_TEST_SUITE_P(Boxes, EachBox, ::testing::ValuesIn(kBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Boxes, TheExitButtonsBoxDecidesWhetherTheWindowCloses) {
    ui::win32::Win32Window* w = startProgram(real);
    ASSERT_NE(w, nullptr);
    const HWND window = w->hwnd();
    const HWND exit = control(w, "кнопка_выход");
    {
        DialogAnswerer user([](HWND box, int turn) { return leave(box, Leave::No, turn); });
        click(exit);
        EXPECT_EQ(user.answered(), 1);
    }
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(test::exists(programFile("Version_of_GTA.ini")));
    {
        DialogAnswerer user([](HWND box, int turn) { return leave(box, Leave::Enter, turn); });
        click(exit);
        EXPECT_EQ(user.answered(), 1);
    }
    settle();
    EXPECT_EQ(real.find("форма_Привет"), nullptr);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(test::exists(programFile("Version_of_GTA.ini")));
}

TEST_F(Boxes, ABoxOfAWindowNotYetOnScreenSitsOnTheOneThatIs) {
    ui::win32::Win32Window* w = startProgram(real);
    ASSERT_NE(w, nullptr);
    // The paint shop while it loads: the wizard has it, the screen does not yet.
    wizard::форма_покраски loading(real, programFolder());
    EXPECT_EQ(real.find(loading), nullptr);
    DialogAnswerer user([&](HWND box, int turn) {
        EXPECT_EQ(GetWindow(box, GW_OWNER), w->hwnd());
        return leave(box, Leave::Ok, turn);
    });
    EXPECT_EQ(real.showMessage(loading, kNoColourBox), wizard::BoxAnswer::Ok);
    EXPECT_EQ(user.answered(), 1);
}

TEST_F(Boxes, TheTitleBarsCloseBoxClosesWithoutAskingAndKeepsTheChoice) {
    ui::win32::Win32Window* w = startProgram(real);
    ASSERT_NE(w, nullptr);
    const HWND window = w->hwnd();
    SendMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    settle();
    EXPECT_EQ(shownDialog(), nullptr);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(test::exists(programFile("Version_of_GTA.ini")));
}

struct PickCase {
    const char* name;
    bool confirm;
    friend void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }
};

class ThePicker : public Boxes, public ::testing::WithParamInterface<PickCase> {};

TEST_P(ThePicker, IsTheShellsFolderPickerTitledWithThePrompt) {
    // A folder the picker's tree shows at once: at the top of the drive.
    TempFolder chosen(test::native("C:\\"));
    ui::win32::Win32Window* w = startProgram(real);
    ASSERT_NE(w, nullptr);
    DialogAnswerer user([&](HWND picker, int) {
        EXPECT_TRUE(showsText(picker, "Укажи, где у тебя установлена GTA"));
        EXPECT_EQ(GetWindow(picker, GW_OWNER), w->hwnd());
        if (GetParam().confirm) {
            const std::wstring folder = chosen.path().wstring();
            SendMessageW(picker, BFFM_SETSELECTIONW, TRUE,
                         reinterpret_cast<LPARAM>(folder.c_str()));
            PostMessageW(GetDlgItem(picker, IDOK), BM_CLICK, 0, 0);
        } else {
            PostMessageW(GetDlgItem(picker, IDCANCEL), BM_CLICK, 0, 0);
        }
        return true;
    });
    click(control(w, "кнопка_выбери_путь_к_карколсу"));
    EXPECT_EQ(user.answered(), 1);
    // A cancel before any pick leaves the box empty.
    const std::string expected = GetParam().confirm ? chosen.text() : "";
    EXPECT_EQ(w->window().text("txt_path_to_file_privet"), expected);
    EXPECT_EQ(text(control(w, "txt_path_to_file_privet")), expected);
}

INSTANTIATE_TEST_SUITE_P(Answers, ThePicker,
                         ::testing::Values(PickCase{"Confirmed", true},
                                           PickCase{"Cancelled", false}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// "C:\\x" as a Steam library list writes a path.
std::string escaped(const std::string& path) {
    std::string text;
    for (const char c : path) {
        text += c == '\\' ? std::string("\\\\") : std::string(1, c);
    }
    return text;
}

// The text of the folder the picker's tree has selected.
std::wstring selectedInTree(HWND picker) {
    const std::vector<HWND> trees = childrenOfClass(picker, L"SysTreeView32");
    if (trees.empty()) {
        return {};
    }
    const auto item =
        reinterpret_cast<HTREEITEM>(SendMessageW(trees.front(), TVM_GETNEXTITEM, TVGN_CARET, 0));
    wchar_t name[MAX_PATH] = L"";
    TVITEMW data{};
    data.mask = TVIF_TEXT;
    data.hItem = item;
    data.pszText = name;
    data.cchTextMax = MAX_PATH;
    if (item == nullptr ||
        SendMessageW(trees.front(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data)) == 0) {
        return {};
    }
    return name;
}

}  // namespace

// Under Wine the picker used to open on the desktop, or on a folder beside the
// game, for a game found in a second Steam library that it shows for the first
// time: a library made just now is one it has never shown.
TEST_F(Boxes, ThePickerSelectsAGameFoundInASecondSteamLibrary) {
    // In the user's own folder, which the picker has shown before: Wine loses
    // the selection of a folder new in an old one, as Steam makes a library.
    const std::optional<std::string> profile = platform::environmentText("USERPROFILE");
    ASSERT_TRUE(profile.has_value());
    TempFolder root(test::native(*profile));
    const fs::path steam = root.path() / "Steam";
    const fs::path library = root.path() / "SteamLibrary";
    const fs::path game = library / "steamapps" / "common" / "Grand Theft Auto Vice City";
    writeBytes(game / "data" / "carcols.dat", "car\r\nend\r\n");
    writeBytes(game / "gta-vc.exe", "MZ");
    writeBytes(steam / "steamapps" / "libraryfolders.vdf",
               "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + escaped(utf8(steam)) +
                   "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + escaped(utf8(library)) +
                   "\"\n\t}\n}\n");
    places.steamFolders = {utf8(steam)};
    const std::optional<std::string> expected = platform::canonicalFolder(utf8(game));
    ASSERT_TRUE(expected.has_value());

    ui::win32::Win32Window* w = startProgram(real);
    ASSERT_NE(w, nullptr);
    click(control(w, "оптион_вайс_сити"));
    DialogAnswerer user([&](HWND picker, int turn) {
        // As the player would: a look at what it shows, then Select. A picker
        // that never gets there is confirmed after a few seconds all the same.
        if (selectedInTree(picker) != L"Grand Theft Auto Vice City" && turn < 400) {
            return false;
        }
        PostMessageW(GetDlgItem(picker, IDOK), BM_CLICK, 0, 0);
        return true;
    });
    click(control(w, "кнопка_выбери_путь_к_карколсу"));
    EXPECT_EQ(user.answered(), 1);
    EXPECT_EQ(w->window().text("txt_path_to_file_privet"), *expected);
}

// A box brought up by a key, answered, gives the focus back to the control that
// had it, and the keys go on from there.
TEST_F(Boxes, TheFocusComesBackToTheControlAfterABox) {
    ui::win32::Win32Window* w = startProgram(real);
    ASSERT_NE(w, nullptr);
    const HWND exit = control(w, "кнопка_выход");
    SetFocus(exit);
    DialogAnswerer user([&](HWND box, int) {
        PostMessageW(GetDlgItem(box, IDNO), BM_CLICK, 0, 0);
        return true;
    });
    typeKeys(w->hwnd(), {VK_SPACE});
    EXPECT_EQ(user.answered(), 1);
    EXPECT_TRUE(IsWindow(w->hwnd()));
    EXPECT_EQ(GetFocus(), exit);
}

struct ColourCase {
    const char* name;
    bool confirm;
    friend void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }
};

class TheColourChooser : public Boxes, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(TheColourChooser, IsTheSystemsModalChooserOnTheSlotsColour) {
    ui::win32::Win32Window* w = startProgram(real);
    ASSERT_NE(w, nullptr);
    DialogAnswerer user([&](HWND chooser, int) {
        EXPECT_EQ(GetWindow(chooser, GW_OWNER), w->hwnd());
        // Modal: the window waits under it.
        EXPECT_FALSE(IsWindowEnabled(w->hwnd()));
        PostMessageW(GetDlgItem(chooser, GetParam().confirm ? IDOK : IDCANCEL), BM_CLICK, 0, 0);
        return true;
    });
    const std::optional<core::Rgb> chosen =
        real.chooseColour(w->window(), core::Rgb{200, 100, 50}, {{10, 20, 30}});
    EXPECT_EQ(user.answered(), 1);
    // Confirmed as it opened: the slot's colour.
    EXPECT_EQ(chosen, GetParam().confirm ? std::optional(core::Rgb{200, 100, 50}) : std::nullopt);
    EXPECT_EQ(shownDialog(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(w->hwnd()));
}

INSTANTIATE_TEST_SUITE_P(Answers, TheColourChooser,
                         ::testing::Values(ColourCase{"Confirmed", true},
                                           ColourCase{"Cancelled", false}),
                         [](const auto& info) { return std::string(info.param.name); });
