#include "expected_boxes.h"
#include "sample_colour_file.h"
#include "text.h"
#include "type_ahead_cases.h"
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
    desktop.expectBox(kNoAdmiralLineBox);
    click(apply);
    settleInput();
    desktop.meanwhile = nullptr;
    EXPECT_TRUE(desktop.allAnswered());
    EXPECT_EQ(desktop.shown().size(), 1U);
    EXPECT_EQ(shop->window().text("txt_rezultat"), "admiral,0,1,");
    EXPECT_EQ(readBytes(game.colourFile()), sampleColourFileWith("infernus, 1,1"));
}

INSTANTIATE_TEST_SUITE_P(TypeAhead, WhileBusy, ::testing::ValuesIn(kInputWays),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

UINT virtualKey(ListKey key) {
    switch (key) {
        case ListKey::Down:
            return VK_DOWN;
        case ListKey::Up:
            return VK_UP;
        case ListKey::Return:
            return VK_RETURN;
    }
    return 0;
}

// Each press of a letter steps to the next name that begins with it: sabre
// first, stinger the fifteenth.
std::vector<Burst> bursts() {
    std::vector<Burst> all = arrowBursts();
    all.push_back({"ALetterFifteenTimesInTheClosedVehicleList",
                   "Combo1",
                   false,
                   {},
                   std::string(15, 's'),
                   "stinger"});
    return all;
}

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
    for (const ListKey key : c.keys) {
        postKey(list, virtualKey(key));
    }
    postCharacters(list, ui::win32::widen(c.typed));
    settleInput();
    EXPECT_FALSE(SendMessageW(list, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(text(list), c.endsOn);
    EXPECT_EQ(shop->window().text(c.list), c.endsOn);
    EXPECT_TRUE(desktop.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(TypeAhead, ABurstOfKeys, ::testing::ValuesIn(bursts()),
                         [](const auto& info) { return std::string(info.param.name); });
