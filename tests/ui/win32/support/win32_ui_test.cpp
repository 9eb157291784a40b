/*
 * Drives the program's real Win32 windows for the tests and plays the user in front of them. The
 * fixture puts the vehicle lists in place, startProgram() opens the first window, and the helpers
 * then act on its controls by messages or system input. After such an act settle() lets background
 * work end and handles the queue, so a test can check the outcome on the next line. settle() takes
 * its desktop from g_desktop, which the fixture sets and startProgram() may point elsewhere. Boxes
 * and pickers of ScriptedDesktop are answered from the script, after a check that their owner is
 * on screen.
 */
#include "win32_ui_test.h"

#include <algorithm>

#include "text.h"
#include "welcome_window.h"

#include <memory>

namespace test {

namespace {

// The desktop whose loop settle() runs: the one the program last started on.
ui::win32::Win32Desktop* g_desktop = nullptr;

}  // namespace

ScriptedDesktop::ScriptedDesktop() : Win32Desktop(GetModuleHandleW(nullptr)) {}

wizard::BoxAnswer ScriptedDesktop::showMessage(wizard::Window& owner,
                                               const wizard::Message& message) {
    // The box a real desktop would show must have a window on screen to sit on.
    const HWND parent = boxOwner(owner);
    // Kept even when null, so that the n-th entry belongs to the n-th box.
    m_boxOwners.push_back(parent);
    // An EXPECT, as gtest's fatal checks need a function returning void; the script answers even
    // after a failure.
    EXPECT_TRUE(parent != nullptr && IsWindowVisible(parent))
        << "box without a window on screen: " << describe(message);
    return answerBox(message);
}

std::optional<std::string> ScriptedDesktop::pickFolder(wizard::Window& owner,
                                                       const std::string& prompt,
                                                       const std::string& startFolder) {
    const ui::win32::Win32Window* window = find(owner);
    EXPECT_TRUE(window != nullptr && IsWindowVisible(window->hwnd()))
        << "folder picker without an owner";
    return answerPick(prompt, startFolder);
}

std::optional<core::Rgb> ScriptedDesktop::chooseColour(wizard::Window& owner, core::Rgb initial,
                                                       const std::vector<core::Rgb>& atHand) {
    const ui::win32::Win32Window* window = find(owner);
    EXPECT_TRUE(window != nullptr && IsWindowVisible(window->hwnd()))
        << "colour chooser without an owner";
    return answerColour(initial, atHand);
}

void ScriptedDesktop::whileBusy(wizard::Window& owner, const std::function<void()>& work) {
    Win32Desktop::whileBusy(owner, [&] {
        // Run for each work, not once: a test whose `meanwhile` would start another work has to
        // guard itself with a flag.
        if (meanwhile) {
            meanwhile();
        }
        work();
    });
}

Win32UiTest::Win32UiTest() {
    g_desktop = &desktop;
    const fs::path shipped = native(CARPAINT_ASSETS_DIR);
    for (const char* list : {"Carlist_VC.cfg", "Carlist_GTA_three.cfg"}) {
        writeBytes(programFile(list), readBytes(shipped / list));
    }
}

Win32UiTest::~Win32UiTest() {
    // A test's own desktop has gone with the test; its windows with it.
    g_desktop = &desktop;
    // `desktop` is a member and still alive here; it goes only after this body.
    settle();
    g_desktop = nullptr;
    // The last window gone ends the loop; the next test starts a loop anew.
    MSG message;
    while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

ui::win32::Win32Window* Win32UiTest::startProgram(ui::win32::Win32Desktop& on) {
    auto welcome = std::make_unique<wizard::форма_Привет>(on, programFolder(), places, vehicles,
                                                          offerSanAndreas);
    g_desktop = &on;
    welcome->Load();
    // Taken before the move: the unique_ptr is empty afterwards, while the window stays at the
    // same address and can still be looked up.
    const wizard::Window& window = *welcome;
    on.openWindow(std::move(welcome));
    settle();
    ui::win32::Win32Window* shown = on.find(window);
    EXPECT_NE(shown, nullptr);
    return shown;
}

// Goes the user's way through the welcome window, on the fixture's own desktop. A failed ASSERT in
// click() or type() leaves only that helper, so the later steps still run and the missing shop
// comes back as null.
ui::win32::Win32Window* Win32UiTest::openPaintShop(bool viceCity, const std::string& gameFolder) {
    ui::win32::Win32Window* welcome = startProgram();
    if (welcome == nullptr) {
        return nullptr;
    }
    click(control(welcome, viceCity ? "оптион_вайс_сити" : "оптион_гта_3"));
    type(control(welcome, "txt_path_to_file_privet"), gameFolder);
    click(control(welcome, "кнопка_продолжить"));
    settle();
    ui::win32::Win32Window* shop = desktop.find("форма_покраски");
    EXPECT_NE(shop, nullptr);
    return shop;
}

void settle() {
    if (g_desktop != nullptr) {
        // Waiting comes first, so that what the work hands back to this thread is there for the
        // pump. A test that holds the work back must not call this before releasing it, or it
        // blocks here.
        g_desktop->waitForBackgroundWork();
        g_desktop->pump();
    }
}

HWND control(const ui::win32::Win32Window* window, std::string_view name) {
    if (window == nullptr) {
        // Null is passed on rather than dereferenced, and click(), type(), pick() and key() stop
        // at it with a failure of their own.
        ADD_FAILURE() << "no window for " << name;
        return nullptr;
    }
    const HWND hwnd = window->control(name);
    EXPECT_NE(hwnd, nullptr) << "no control " << name;
    return hwnd;
}

std::wstring windowText(HWND hwnd) {
    // One more than the length, because GetWindowTextW counts the terminator in the buffer: "GTA"
    // gives 4 characters of room, 3 copied, and the resize leaves 3.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string text(HWND hwnd) {
    return ui::win32::narrow(windowText(hwnd));
}

void click(HWND button) {
    ASSERT_NE(button, nullptr);
    // A sent message would reach a hidden or disabled button too, which no user could press.
    ASSERT_TRUE(IsWindowEnabled(button) && IsWindowVisible(button))
        << "no click on " << text(button);
    SendMessageW(button, BM_CLICK, 0, 0);
    settle();
}

void type(HWND box, const std::string& utf8) {
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(IsWindowEnabled(box) && IsWindowVisible(box));
    SetWindowTextW(box, ui::win32::widen(utf8).c_str());
    settle();
}

void pick(HWND list, const std::string& item) {
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(IsWindowEnabled(list) && IsWindowVisible(list)) << "no pick in a disabled list";
    const std::wstring wide = ui::win32::widen(item);
    // Starting at -1 searches the whole list from its first item; the match is of the full text,
    // but ignores case.
    const LRESULT row = SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(wide.c_str()));
    ASSERT_NE(row, CB_ERR) << "no item " << item;
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    // CB_SETCURSEL does not notify the parent, so the change is reported by hand.
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    settle();
}

void key(HWND target, UINT virtualKey, bool extended) {
    ASSERT_NE(target, nullptr);
    SetFocus(target);
    // Bits 16 to 23 carry the scan code and bit 24 the extended flag; the 1 added below is the
    // repeat count.
    const LPARAM scan = (static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16) |
                        (extended ? LPARAM{1} << 24 : 0);
    // Posted, not sent, so that the loop sees the key before the control does. Bits 30 and 31 of
    // the second message mark a key that was down and is now released.
    PostMessageW(target, WM_KEYDOWN, virtualKey, scan | 1);
    PostMessageW(target, WM_KEYUP, virtualKey, scan | 1 | (LPARAM{3} << 30));
    settle();
}

void typeKeys(HWND window, std::initializer_list<WORD> keys) {
    ASSERT_NE(window, nullptr);
    SetForegroundWindow(window);
    settle();
    std::vector<INPUT> inputs;
    // Shift and Tab become Shift down, Tab down, Tab up, Shift up. `keys` must not be empty, as
    // its first key is read below.
    for (const bool up : {false, true}) {
        std::vector<WORD> order(keys);
        if (up) {
            std::reverse(order.begin(), order.end());
        }
        for (const WORD key : order) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key;
            input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
            input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            inputs.push_back(input);
        }
    }
    ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
              inputs.size());
    // Until the last key has come up through the loop: a bound on keys lost,
    // not a wait for the program.
    for (int turn = 0; turn < 200 && (GetAsyncKeyState(*keys.begin()) < 0 ||
                                      GetQueueStatus(QS_INPUT) != 0 || turn < 3);
         ++turn) {
        // The first key is the last let go, so once it is up the others are too. At least three
        // turns are taken, at most 200.
        settle();
        Sleep(1);
    }
    settle();
}

HWND shownDialog() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM result) -> BOOL {
            wchar_t className[16] = {};
            GetClassNameW(hwnd, className, 16);
            // "#32770" is the system's class name for dialog boxes.
            if (lstrcmpW(className, L"#32770") == 0 && IsWindowVisible(hwnd)) {
                *reinterpret_cast<HWND*>(result) = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

namespace {
// A timer callback gets no pointer of ours, so tick() finds its object here; hence one answerer at
// a time.
DialogAnswerer* g_answerer = nullptr;
}  // namespace

DialogAnswerer::DialogAnswerer(std::function<bool(HWND, int)> answer)
    : m_answer(std::move(answer)) {
    g_answerer = this;
    // Without a window the timer belongs to the thread, so a box's own modal loop dispatches it as
    // well.
    m_timer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, &DialogAnswerer::tick);
}

DialogAnswerer::~DialogAnswerer() {
    if (m_timer != 0) {
        KillTimer(nullptr, m_timer);
    }
    g_answerer = nullptr;
}

void CALLBACK DialogAnswerer::tick(HWND, UINT, UINT_PTR, DWORD) {
    DialogAnswerer* self = g_answerer;
    if (self == nullptr || self->m_timer == 0) {
        return;
    }
    const HWND box = shownDialog();
    if (box == nullptr) {
        return;
    }
    // The turn is never reset, so the count goes up once however many turns the box takes: an
    // answer of false, then true, gets turns 0 and 1 and counts 1.
    if (self->m_turn == 0) {
        ++self->m_answered;
    }
    // The turn goes up before the answer runs, so a tick arriving while the answer handles
    // messages gets the next number.
    if (self->m_answer(box, self->m_turn++)) {
        KillTimer(nullptr, self->m_timer);
        // KillTimer leaves a tick already queued; the zero makes tick() ignore it and the
        // destructor skip a second kill.
        self->m_timer = 0;
    }
}

std::vector<HWND> childrenOfClass(HWND parent, const wchar_t* className) {
    struct Search {
        const wchar_t* className;
        std::vector<HWND> found;
    } search{className, {}};
    // Reaches grandchildren too, not just direct children.
    EnumChildWindows(
        parent,
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* search = reinterpret_cast<Search*>(data);
            wchar_t name[64] = {};
            GetClassNameW(hwnd, name, 64);
            // Class names ignore case in Windows, so "button" finds "Button".
            if (lstrcmpiW(name, search->className) == 0) {
                search->found.push_back(hwnd);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace test
