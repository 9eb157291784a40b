#include "expected_boxes.h"
#include "sample_colour_file.h"
#include "text.h"
#include "win32_ui_test.h"

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace test;

namespace {

// A key pressed and let go, posted to `target`: it waits in the queue.
void postKey(HWND target, UINT virtualKey) {
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(target, WM_KEYDOWN, virtualKey, scan | 1);
    PostMessageW(target, WM_KEYUP, virtualKey, scan | 1 | (LPARAM{3} << 30));
}

// The characters of `text` as a window gets them from its keyboard, whatever
// the layout: posted to `target`, or typed through the system's own input.
void postCharacters(HWND target, const std::wstring& text) {
    for (const wchar_t c : text) {
        PostMessageW(target, WM_CHAR, c, 1);
    }
}

void typeCharacters(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (const wchar_t c : text) {
        for (const DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = c;
            input.ki.dwFlags = KEYEVENTF_UNICODE | up;
            inputs.push_back(input);
        }
    }
    EXPECT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
              inputs.size());
}

// A click on the middle of `target`: posted to it, or made by the system's
// mouse, which the system sends to whatever window is under it.
void postClick(HWND target) {
    RECT client{};
    GetClientRect(target, &client);
    const LPARAM middle = MAKELPARAM(client.right / 2, client.bottom / 2);
    PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    PostMessageW(target, WM_LBUTTONUP, 0, middle);
}

void clickWithTheMouse(HWND target) {
    RECT place{};
    GetWindowRect(target, &place);
    SetCursorPos((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    INPUT inputs[2]{};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    EXPECT_EQ(SendInput(2, inputs, sizeof(INPUT)), 2U);
}

// The loop handles what waits, until the system's input has all come through.
void settleInput() {
    for (int turn = 0; turn < 200 && (GetQueueStatus(QS_ALLINPUT) != 0 || turn < 3); ++turn) {
        settle();
        Sleep(1);
    }
    settle();
}

// The player comes to this control of the window on top.
void focusOn(HWND window, HWND target) {
    SetForegroundWindow(window);
    SetFocus(target);
    settle();
}

enum class Way { Posted, System };

struct InputWay {
    const char* name;
    Way way;
    friend void PrintTo(const InputWay& c, std::ostream* os) { *os << c.name; }
};

const InputWay kWays[] = {
    {"Posted", Way::Posted},
    {"ThroughTheSystem", Way::System},
};

class WhileBusy : public Win32UiTest, public ::testing::WithParamInterface<InputWay> {};

}  // namespace

// Type-ahead as the system keeps it: nothing is handled while the work runs,
// and afterwards every key reaches the control that had the focus, in order.
TEST_P(WhileBusy, KeysTypedMeanwhileReachTheFocusedControlAfterwardsInOrder) {
    ui::win32::Win32Window* w = startProgram();
    ASSERT_NE(w, nullptr);
    const HWND path = control(w, "txt_path_to_file_privet");
    type(path, "");
    focusOn(w->hwnd(), path);
    const std::wstring typed = L"D:\\Игры\\GTA Vice City";
    bool disabled = false;
    desktop.whileBusy(w->window(), [&] {
        disabled = IsWindowEnabled(w->hwnd()) == FALSE;
        const std::size_t half = typed.size() / 2;
        if (GetParam().way == Way::Posted) {
            postCharacters(path, typed.substr(0, half));
            Sleep(20);
            postCharacters(path, typed.substr(half));
        } else {
            typeCharacters(typed.substr(0, half));
            Sleep(20);
            typeCharacters(typed.substr(half));
        }
    });
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(IsWindowEnabled(w->hwnd()));
    EXPECT_EQ(text(path), "") << "a key handled while the program worked";
    settleInput();
    EXPECT_EQ(windowText(path), typed);
    EXPECT_EQ(w->window().text("txt_path_to_file_privet"), ui::win32::narrow(typed));
}

// Refused as clicks on a disabled window are: none starts anything later on,
// and the window does not close.
TEST_P(WhileBusy, AClickMeanwhileIsRefusedAndNoWindowCloses) {
    ui::win32::Win32Window* w = startProgram();
    ASSERT_NE(w, nullptr);
    const HWND quit = control(w, "кнопка_выход");
    focusOn(w->hwnd(), control(w, "txt_path_to_file_privet"));
    desktop.whileBusy(w->window(), [&] {
        if (GetParam().way == Way::Posted) {
            postClick(quit);
            PostMessageW(w->hwnd(), WM_CLOSE, 0, 0);
        } else {
            clickWithTheMouse(quit);
        }
    });
    settleInput();
    EXPECT_TRUE(desktop.shown().empty()) << "no \"Точно выходим?\" box";
    EXPECT_TRUE(IsWindowVisible(w->hwnd()));
    EXPECT_EQ(desktop.find("форма_Привет"), w);
    // The window hears the player again.
    desktop.expectBox(kQuitBox, wizard::BoxAnswer::No);
    if (GetParam().way == Way::Posted) {
        postClick(quit);
    } else {
        clickWithTheMouse(quit);
    }
    settleInput();
    EXPECT_TRUE(desktop.allAnswered());
}

// Apply pressed again while its rewrite runs: one rewrite, one box.
TEST_P(WhileBusy, ASecondApplyWhileTheRewriteRunsStartsNoSecondRewrite) {
    GameFolder game;
    writeBytes(game.colourFile(), sampleColourFileWith("infernus, 1,1"));
    ui::win32::Win32Window* shop = openPaintShop(true, game.gameFolder());
    ASSERT_NE(shop, nullptr);
    // A vehicle the file has no line for: the shop stays open after the rewrite.
    pick(control(shop, "Combo1"), "admiral");
    pick(control(shop, "комбо_цвет1"), "Чёрный цвет");
    pick(control(shop, "комбо_цвет2"), "Белый цвет");
    const HWND apply = control(shop, "кнопка_применить");
    focusOn(shop->hwnd(), apply);
    desktop.meanwhile = [&, done = false]() mutable {
        if (!std::exchange(done, true)) {
            if (GetParam().way == Way::Posted) {
                postClick(apply);
            } else {
                clickWithTheMouse(apply);
            }
        }
    };
    desktop.expectBox(
        {"В этом carcols.dat нет строчки для \"admiral\", так что перекрашивать "
         "нечего - я ничего не менял. Может, ты указал папку другой игры?",
         "Нет такого транспорта!", wizard::BoxIcon::Warning, wizard::BoxButtons::Ok});
    click(apply);
    settleInput();
    desktop.meanwhile = nullptr;
    EXPECT_TRUE(desktop.allAnswered());
    EXPECT_EQ(desktop.shown().size(), 1U);
    EXPECT_EQ(shop->window().text("txt_rezultat"), "admiral,0,1,");
    EXPECT_EQ(readBytes(game.colourFile()), sampleColourFileWith("infernus, 1,1"));
}

INSTANTIATE_TEST_SUITE_P(TypeAhead, WhileBusy, ::testing::ValuesIn(kWays),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Keys posted to a list in one go, with no turn of the loop between them, as
// they wait in the queue when the player types faster than the program goes.
struct Burst {
    const char* name;
    const char* list;
    bool open;                // the list's drop-down is open
    std::vector<UINT> keys;   // virtual keys; Return closes an open list
    std::wstring characters;  // typed after the keys
    const char* endsOn;       // the item picked at the end
    friend void PrintTo(const Burst& c, std::ostream* os) { *os << c.name; }
};

std::vector<UINT> repeated(std::vector<UINT> keys, int times, std::vector<UINT> tail = {}) {
    std::vector<UINT> all;
    for (int i = 0; i < times; ++i) {
        all.insert(all.end(), keys.begin(), keys.end());
    }
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
}

const Burst kBursts[] = {
    // admiral, then 40 further down Vice City's list.
    {"FortyDownsInTheOpenVehicleList", "Combo1", true, repeated({VK_DOWN}, 40, {VK_RETURN}), L"",
     "idaho"},
    // Down, Down, Up thirteen times and one Down: 14 below the first colour.
    {"DownsAndUpsInTheOpenColourList", "комбо_цвет1", true,
     repeated({VK_DOWN, VK_DOWN, VK_UP}, 13, {VK_DOWN, VK_RETURN}), L"", "Оттенки синего"},
    {"DownsAndUpsInTheClosedColourList", "комбо_цвет1", false,
     repeated({VK_DOWN, VK_DOWN, VK_UP}, 13, {VK_DOWN}), L"", "Оттенки синего"},
    // Each press of a letter steps to the next name that begins with it:
    // sabre first, stinger the fifteenth.
    {"ALetterFifteenTimesInTheClosedVehicleList",
     "Combo1",
     false,
     {},
     std::wstring(15, L's'),
     "stinger"},
};

class ABurstOfKeys : public Win32UiTest, public ::testing::WithParamInterface<Burst> {};

}  // namespace

TEST_P(ABurstOfKeys, EndsOnTheItemTheKeysLeadTo) {
    const Burst& c = GetParam();
    ui::win32::Win32Window* shop = openPaintShop(true, "C:\\games\\vc");
    ASSERT_NE(shop, nullptr);
    const HWND list = control(shop, c.list);
    if (std::string_view(c.list) != "Combo1") {
        pick(control(shop, "Combo1"), "infernus");
        pick(list, "Чёрный цвет");
    } else if (!c.keys.empty()) {
        pick(list, "admiral");
    }
    focusOn(shop->hwnd(), list);
    if (c.open) {
        SendMessageW(list, CB_SHOWDROPDOWN, TRUE, 0);
        settle();
        ASSERT_TRUE(SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0));
    }
    for (const UINT key : c.keys) {
        postKey(list, key);
    }
    postCharacters(list, c.characters);
    settleInput();
    EXPECT_FALSE(SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(text(list), c.endsOn);
    EXPECT_EQ(shop->window().text(c.list), c.endsOn);
    EXPECT_TRUE(desktop.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(TypeAhead, ABurstOfKeys, ::testing::ValuesIn(kBursts),
                         [](const auto& info) { return std::string(info.param.name); });
