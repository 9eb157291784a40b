#include "win32_desktop.h"

#include "text.h"
#include "win32_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace ui::win32 {

namespace {

UINT boxStyle(const wizard::Message& message) {
    UINT style = MB_DEFBUTTON1 | MB_SETFOREGROUND;
    switch (message.icon) {
        case wizard::BoxIcon::Question:
            style |= MB_ICONQUESTION;
            break;
        case wizard::BoxIcon::Warning:
            style |= MB_ICONWARNING;
            break;
        case wizard::BoxIcon::Error:
            style |= MB_ICONERROR;
            break;
        case wizard::BoxIcon::Information:
            style |= MB_ICONINFORMATION;
            break;
    }
    style |= message.buttons == wizard::BoxButtons::YesNo ? MB_YESNO : MB_OK;
    return style;
}

// COM and the shell's folder picker, looked up the first time the user asks
// for the picker: under Wine each DLL that the program imports is loaded and
// started before its window can show, and most runs never open the picker.
struct Shell {
    decltype(&CoInitializeEx) coInitializeEx = nullptr;
    decltype(&CoUninitialize) coUninitialize = nullptr;
    decltype(&CoTaskMemFree) coTaskMemFree = nullptr;
    decltype(&SHBrowseForFolderW) browseForFolder = nullptr;
    decltype(&SHGetPathFromIDListEx) pathFromIdList = nullptr;
    decltype(&ShellExecuteExW) shellExecuteEx = nullptr;

    bool loaded() const {
        return coInitializeEx != nullptr && coUninitialize != nullptr && coTaskMemFree != nullptr &&
               browseForFolder != nullptr && pathFromIdList != nullptr;
    }
};

template <typename Function>
void lookUp(HMODULE module, const char* name, Function& function) {
    function =
        module != nullptr
            ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
            : nullptr;
}

// Loaded once and kept: the shell may leave threads and hooks of its own
// behind, so it is never unloaded while the program runs.
const Shell& shell() {
    static const Shell loaded = [] {
        Shell functions;
        const HMODULE ole32 = LoadLibraryW(L"ole32.dll");
        const HMODULE shell32 = LoadLibraryW(L"shell32.dll");
        lookUp(ole32, "CoInitializeEx", functions.coInitializeEx);
        lookUp(ole32, "CoUninitialize", functions.coUninitialize);
        lookUp(ole32, "CoTaskMemFree", functions.coTaskMemFree);
        lookUp(shell32, "SHBrowseForFolderW", functions.browseForFolder);
        lookUp(shell32, "SHGetPathFromIDListEx", functions.pathFromIdList);
        lookUp(shell32, "ShellExecuteExW", functions.shellExecuteEx);
        return functions;
    }();
    return loaded;
}

// The folder the picker is to select, and what it has selected so far.
struct PickerStart {
    std::wstring folder;
    std::wstring selected;
    int tries = 0;
    int held = 0;
};

// Two names of one folder, one with a trailing backslash perhaps.
bool sameFolder(std::wstring a, std::wstring b) {
    for (std::wstring* name : {&a, &b}) {
        while (name->size() > 3 && name->back() == L'\\') {
            name->pop_back();
        }
    }
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Wine's picker may fill its tree anew just after it has come up, the first
// time it shows a folder new in an old one, and the selection made at once
// lands on another: the folder is selected again, a tenth of a second apart,
// until it has held for three turns (two seconds of tries at most). On Windows
// the first one holds, and the timer stops after a third of a second.
void CALLBACK selectAgain(HWND picker, UINT, UINT_PTR timer, DWORD) {
    auto* start = reinterpret_cast<PickerStart*>(timer);
    if (sameFolder(start->selected, start->folder)) {
        if (++start->held >= 3) {
            KillTimer(picker, timer);
        }
        return;
    }
    start->held = 0;
    if (++start->tries > 20) {
        KillTimer(picker, timer);
        return;
    }
    SendMessageW(picker, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(start->folder.c_str()));
}

// The box whose Yes asks for administrator rights gets the shield on that
// button, put there as the box comes up; where the system draws no shield
// (Wine) the message does nothing.
thread_local HHOOK t_shieldHook = nullptr;

LRESULT CALLBACK putShieldOnYes(int code, WPARAM wParam, LPARAM lParam) {
    const HHOOK hook = t_shieldHook;
    if (code == HCBT_ACTIVATE) {
        if (const HWND yes = GetDlgItem(reinterpret_cast<HWND>(wParam), IDYES)) {
            SendMessageW(yes, BCM_SETSHIELD, 0, TRUE);
        }
        UnhookWindowsHookEx(hook);
        t_shieldHook = nullptr;
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

// One argument as the C runtime's parser reads it back: quoted, its quotes and
// the backslashes before them escaped.
void appendArgument(std::wstring& line, const std::wstring& argument) {
    if (!line.empty()) {
        line += L' ';
    }
    line += L'"';
    for (std::size_t at = 0;; ++at) {
        std::size_t backslashes = 0;
        while (at < argument.size() && argument[at] == L'\\') {
            ++at;
            ++backslashes;
        }
        if (at == argument.size()) {
            line.append(backslashes * 2, L'\\');
            break;
        }
        if (argument[at] == L'"') {
            line.append(backslashes * 2 + 1, L'\\');
        } else {
            line.append(backslashes, L'\\');
        }
        line += argument[at];
    }
    line += L'"';
}

}  // namespace

namespace {

// A background job's `done`, carried to the desktop's thread by a message.
constexpr UINT kJobDone = WM_APP + 1;
constexpr wchar_t kResultsClass[] = L"carpaint.results";

}  // namespace

LRESULT CALLBACK Win32Desktop::resultsProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kJobDone) {
        const std::unique_ptr<std::function<void()>> done(
            reinterpret_cast<std::function<void()>*>(lParam));
        (*done)();
        return 0;
    }
    if (message == WM_TIMER) {
        KillTimer(hwnd, wParam);
        auto* desktop = reinterpret_cast<Win32Desktop*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (desktop == nullptr) {
            return 0;
        }
        const auto found = desktop->m_slow.find(wParam);
        if (found == desktop->m_slow.end()) {
            return 0;
        }
        const Slow slow = std::move(found->second);
        desktop->m_slow.erase(found);
        if (!*slow.ended) {
            slow.slow();
        }
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

Win32Desktop::Win32Desktop(HINSTANCE instance) : m_instance(instance) {
    WNDCLASSW results{};
    results.lpfnWndProc = resultsProc;
    results.hInstance = instance;
    results.lpszClassName = kResultsClass;
    RegisterClassW(&results);  // fails harmlessly for a second desktop
    m_results = CreateWindowExW(0, kResultsClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                instance, nullptr);
    if (m_results != nullptr) {
        SetWindowLongPtrW(m_results, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
}

Win32Desktop::~Win32Desktop() {
    // The job under way ends first; the results still on their way are for
    // windows that have gone.
    m_jobs.reset();
    MSG left;
    while (m_results != nullptr && PeekMessageW(&left, m_results, kJobDone, kJobDone, PM_REMOVE)) {
        delete reinterpret_cast<std::function<void()>*>(left.lParam);
    }
    if (m_results != nullptr) {
        DestroyWindow(m_results);
    }
    m_windows.clear();
    if (m_banner != nullptr) {
        DeleteObject(m_banner);
    }
    if (m_comReady) {
        shell().coUninitialize();
    }
}

Win32Window* Win32Desktop::find(const wizard::Window& window) const {
    for (const auto& each : m_windows) {
        if (&each->window() == &window) {
            return each.get();
        }
    }
    return nullptr;
}

Win32Window* Win32Desktop::find(std::string_view name) const {
    for (const auto& each : m_windows) {
        if (each->window().isOpen() && name == each->window().name()) {
            return each.get();
        }
    }
    return nullptr;
}

HWND Win32Desktop::boxOwner(const wizard::Window& owner) const {
    const Win32Window* window = find(owner);
    if (window != nullptr && IsWindowVisible(window->hwnd())) {
        return window->hwnd();
    }
    // A window that is loading has no place on screen yet: its box sits on the
    // one the user sees, the active one first.
    HWND shown = nullptr;
    for (const auto& each : m_windows) {
        if (each->hwnd() != nullptr && IsWindowVisible(each->hwnd())) {
            if (each->hwnd() == GetActiveWindow()) {
                return each->hwnd();
            }
            shown = shown != nullptr ? shown : each->hwnd();
        }
    }
    return shown;
}

HBITMAP Win32Desktop::banner() {
    if (!m_bannerTried) {
        m_bannerTried = true;
        // Made from banner.jpg by scripts/make-assets: the pixels of the Qt
        // program's picture, with no decoder to load at start.
        m_banner = static_cast<HBITMAP>(
            LoadImageW(m_instance, L"BANNER", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    }
    return m_banner;
}

void Win32Desktop::controlChanged(wizard::Window& window, std::string_view control) {
    // A window not on screen yet draws all of its state when it is made.
    if (Win32Window* native = find(window)) {
        native->sync(control);
    }
}

wizard::BoxAnswer Win32Desktop::showMessage(wizard::Window& owner, const wizard::Message& message) {
    const std::wstring prompt = widen(message.prompt);
    const std::wstring title = widen(message.title);
    if (message.yesNeedsAdministrator && message.buttons == wizard::BoxButtons::YesNo &&
        t_shieldHook == nullptr) {
        t_shieldHook = SetWindowsHookExW(WH_CBT, putShieldOnYes, nullptr, GetCurrentThreadId());
    }
    switch (MessageBoxW(boxOwner(owner), prompt.c_str(), title.c_str(), boxStyle(message))) {
        case IDYES:
            return wizard::BoxAnswer::Yes;
        case IDNO:
            return wizard::BoxAnswer::No;
        default:
            // Wine closes a Yes / No box on Escape, with Cancel: that is a No.
            return message.buttons == wizard::BoxButtons::YesNo ? wizard::BoxAnswer::No
                                                                : wizard::BoxAnswer::Ok;
    }
}

wizard::ElevatedRun Win32Desktop::runElevated(wizard::Window& owner,
                                              const std::vector<std::string>& arguments) {
    using Outcome = wizard::ElevatedRun::Outcome;
    const Shell& functions = shell();
    if (functions.shellExecuteEx == nullptr) {
        return {Outcome::Failed, 0};
    }
    std::wstring program = m_elevatedProgram;
    if (program.empty()) {
        program.resize(32768);
        const DWORD length =
            GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (length == 0 || length >= program.size()) {
            return {Outcome::Failed, 0};
        }
        program.resize(length);
    }
    std::wstring parameters;
    for (const std::string& argument : arguments) {
        appendArgument(parameters, widen(argument));
    }
    SHELLEXECUTEINFOW run{};
    run.cbSize = sizeof run;
    run.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    run.hwnd = boxOwner(owner);
    run.lpVerb = L"runas";
    run.lpFile = program.c_str();
    run.lpParameters = parameters.c_str();
    run.nShow = SW_HIDE;
    if (!functions.shellExecuteEx(&run)) {
        return {GetLastError() == ERROR_CANCELLED ? Outcome::Refused : Outcome::Failed, 0};
    }
    if (run.hProcess == nullptr) {
        return {Outcome::Failed, 0};
    }
    // The rewrite takes a moment: the windows keep drawing meanwhile, and take no input.
    DWORD exitCode = 0;
    bool ended = false;
    whileBusy(owner, [&] {
        ended = WaitForSingleObject(run.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                GetExitCodeProcess(run.hProcess, &exitCode) != 0;
    });
    CloseHandle(run.hProcess);
    if (!ended) {
        return {Outcome::Failed, 0};
    }
    return {Outcome::Finished, static_cast<int>(exitCode)};
}

std::optional<core::Rgb> Win32Desktop::chooseColour(wizard::Window& owner, core::Rgb initial,
                                                    const std::vector<core::Rgb>& atHand) {
    // Looked up the first time, as the folder picker is: most runs never choose a colour.
    using ChooseColourFn = BOOL(WINAPI*)(LPCHOOSECOLORW);
    static const auto choose = reinterpret_cast<ChooseColourFn>(
        reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"comdlg32.dll"), "ChooseColorW")));
    if (choose == nullptr) {
        return std::nullopt;  // nothing to choose with: as if the user had cancelled
    }
    // The dialog's sixteen slots of the user's own colours; the rest white.
    COLORREF own[16];
    for (std::size_t slot = 0; slot < std::size(own); ++slot) {
        own[slot] = slot < atHand.size()
                        ? RGB(atHand[slot].red, atHand[slot].green, atHand[slot].blue)
                        : RGB(255, 255, 255);
    }
    CHOOSECOLORW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = boxOwner(owner);
    dialog.rgbResult = RGB(initial.red, initial.green, initial.blue);
    dialog.lpCustColors = own;
    dialog.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (!choose(&dialog)) {
        return std::nullopt;
    }
    return core::Rgb{GetRValue(dialog.rgbResult), GetGValue(dialog.rgbResult),
                     GetBValue(dialog.rgbResult)};
}

std::optional<std::string> Win32Desktop::pickFolder(wizard::Window& owner,
                                                    const std::string& prompt,
                                                    const std::string& startFolder) {
    const Shell& functions = shell();
    if (!functions.loaded()) {
        return std::nullopt;  // no shell to pick with: as if the user had cancelled
    }
    if (!m_comTried) {
        // The picker's new style is COM, in a single-threaded apartment.
        m_comTried = true;
        m_comReady = SUCCEEDED(
            functions.coInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
    }
    const std::wstring title = widen(prompt);
    PickerStart start{widen(startFolder), {}, 0, 0};
    BROWSEINFOW info{};
    info.hwndOwner = boxOwner(owner);
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    if (!start.folder.empty()) {
        // The shell takes the folder to select only once its tree is up. A
        // plain lambda will do for the callback: x64 has one calling convention.
        info.lParam = reinterpret_cast<LPARAM>(&start);
        info.lpfn = [](HWND picker, UINT message, LPARAM item, LPARAM data) -> int {
            auto* start = reinterpret_cast<PickerStart*>(data);
            if (message == BFFM_INITIALIZED) {
                SendMessageW(picker, BFFM_SETSELECTIONW, TRUE,
                             reinterpret_cast<LPARAM>(start->folder.c_str()));
                // The start itself names the timer: it lives as long as the picker.
                SetTimer(picker, reinterpret_cast<UINT_PTR>(start), 100, &selectAgain);
            } else if (message == BFFM_SELCHANGED) {
                std::wstring path(32768, L'\0');
                if (item != 0 &&
                    shell().pathFromIdList(reinterpret_cast<PCIDLIST_ABSOLUTE>(item), path.data(),
                                           static_cast<DWORD>(path.size()), GPFIDL_DEFAULT)) {
                    path.resize(wcslen(path.c_str()));
                } else {
                    path.clear();
                }
                start->selected = std::move(path);
            }
            return 0;
        };
    }
    PIDLIST_ABSOLUTE item = functions.browseForFolder(&info);
    if (item == nullptr) {
        return std::nullopt;
    }
    // Folders deeper than MAX_PATH come back whole through the longer call.
    std::wstring path(32768, L'\0');
    const BOOL found = functions.pathFromIdList(item, path.data(), static_cast<DWORD>(path.size()),
                                                GPFIDL_DEFAULT);
    functions.coTaskMemFree(item);
    if (!found) {
        return std::nullopt;  // a place that is no folder of the file system
    }
    path.resize(wcslen(path.c_str()));
    return narrow(path);
}

namespace {

// The messages of the keyboard, the mouse, touch and pen, each range as
// PeekMessage filters by it.
struct Range {
    UINT first;
    UINT last;
};
constexpr Range kNonClientMouse{WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK};
constexpr Range kKeys{WM_KEYFIRST, WM_KEYLAST};
constexpr Range kMouse{WM_MOUSEFIRST, WM_MOUSELAST};
constexpr Range kTouchAndPen{0x0240, 0x0257};  // WM_TOUCH to WM_POINTERROUTEDRELEASED
// Everything else: what keeps the windows drawn and the program going.
constexpr Range kNotInput[] = {
    {0, kNonClientMouse.first - 1},      {kNonClientMouse.last + 1, kKeys.first - 1},
    {kKeys.last + 1, kMouse.first - 1},  {kMouse.last + 1, kTouchAndPen.first - 1},
    {kTouchAndPen.last + 1, 0xFFFFFFFF},
};

// Handles what is waiting but input, which stays in the queue in its order.
// A WM_QUIT is kept for the loop that ends with it.
void pumpAllButInput(std::optional<int>& quit) {
    for (bool more = true; more;) {
        more = false;
        for (const Range& range : kNotInput) {
            MSG message;
            if (!PeekMessageW(&message, nullptr, range.first, range.last, PM_REMOVE)) {
                continue;
            }
            more = true;
            if (message.message == WM_QUIT) {
                quit = static_cast<int>(message.wParam);
            } else {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            break;  // the lowest range first again
        }
    }
}

// Takes out the clicks and moves that came while the program worked: taken out
// while their window is disabled, they are refused as the system refuses them.
void refuseThePointersInput() {
    for (const Range& range : {kNonClientMouse, kMouse, kTouchAndPen}) {
        MSG message;
        while (PeekMessageW(&message, nullptr, range.first, range.last, PM_REMOVE)) {
        }
    }
}

}  // namespace

void Win32Desktop::whileBusy(wizard::Window& owner, const std::function<void()>& work) {
    ++m_busy;
    const HCURSOR before = SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
    // A disabled window takes no click and no focus: the system refuses the
    // one and takes the other away, to be given back to the same control.
    const HWND window = boxOwner(owner);
    const HWND focus = GetFocus();
    const HWND keptFocus =
        window != nullptr && (focus == window || IsChild(window, focus) != FALSE) ? focus : nullptr;
    const bool wasDisabled = window != nullptr && EnableWindow(window, FALSE) != FALSE;
    std::optional<int> quit;
    const HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID job) -> DWORD {
            (*static_cast<const std::function<void()>*>(job))();
            return 0;
        },
        const_cast<void*>(static_cast<const void*>(&work)), 0, nullptr);
    if (thread == nullptr) {
        work();
    } else {
        // The keys and clicks wait in the queue meanwhile, in their order.
        while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) ==
               WAIT_OBJECT_0 + 1) {
            pumpAllButInput(quit);
        }
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        pumpAllButInput(quit);
    }
    refuseThePointersInput();
    if (window != nullptr && !wasDisabled && IsWindow(window)) {
        EnableWindow(window, TRUE);
        // The keys typed meanwhile go where the player left the focus. A
        // window in the background gets it back as it comes to the front.
        if (keptFocus != nullptr && IsWindow(keptFocus) && GetActiveWindow() == window) {
            SetFocus(keptFocus);
        }
    }
    --m_busy;
    SetCursor(before);
    if (quit) {
        PostQuitMessage(*quit);
    }
}

void Win32Desktop::inBackground(wizard::BackgroundJob job) {
    if (m_results == nullptr) {
        // Nowhere to hand a result back to: done here, as a test's desktop does.
        job.work();
        job.done();
        return;
    }
    const auto ended = std::make_shared<bool>(false);
    if (job.slow) {
        const UINT_PTR timer = ++m_lastTimer;
        m_slow[timer] = {ended, std::move(job.slow)};
        SetTimer(m_results, timer, static_cast<UINT>(job.slowAfter.count()), nullptr);
    }
    if (!m_jobs) {
        m_jobs = std::make_unique<wizard::JobQueue>(
            [results = m_results](std::function<void()> finished) {
                auto carried = std::make_unique<std::function<void()>>(std::move(finished));
                if (PostMessageW(results, kJobDone, 0, reinterpret_cast<LPARAM>(carried.get()))) {
                    carried.release();
                }
            });
    }
    m_jobs->add(std::move(job.work), [ended, done = std::move(job.done)] {
        *ended = true;
        done();
    });
}

void Win32Desktop::waitForBackgroundWork() {
    if (m_jobs) {
        m_jobs->waitUntilIdle();
    }
}

void Win32Desktop::openWindow(std::unique_ptr<wizard::Window> window) {
    auto native = std::make_unique<Win32Window>(*this, std::move(window));
    Win32Window* shown = native.get();
    m_windows.push_back(std::move(native));
    if (!shown->create()) {
        // Without a window there is nothing the user could do with it.
        endProgramNow();
        return;
    }
    shown->showCentred();
}

void Win32Desktop::closeWindow(wizard::Window& window) {
    if (Win32Window* native = find(window)) {
        native->closeFromWizard();
    }
}

void Win32Desktop::endProgramNow() {
    std::_Exit(EXIT_FAILURE);
}

void Win32Desktop::forget(Win32Window* window) {
    const auto found = std::find_if(m_windows.begin(), m_windows.end(),
                                    [&](const auto& each) { return each.get() == window; });
    if (found == m_windows.end()) {
        return;
    }
    // Deleting it is safe here: its window is being destroyed and gets no
    // further message.
    std::unique_ptr<Win32Window> gone = std::move(*found);
    m_windows.erase(found);
    if (m_windows.empty()) {
        PostQuitMessage(0);
    }
}

bool Win32Desktop::dispatchToDialog(MSG& message) {
    const HWND root = GetAncestor(message.hwnd, GA_ROOT);
    for (const auto& window : m_windows) {
        if (window->hwnd() != root || root == nullptr) {
            continue;
        }
        // Only Escape and Tab need a look at the control, not every message.
        const bool key = (message.message == WM_KEYDOWN || message.message == WM_CHAR) &&
                         (message.wParam == VK_ESCAPE || message.wParam == VK_TAB);
        bool multiLine = false;
        if (key) {
            wchar_t className[16] = {};
            GetClassNameW(message.hwnd, className, 16);
            multiLine = lstrcmpiW(className, L"Edit") == 0 &&
                        (GetWindowLongW(message.hwnd, GWL_STYLE) & ES_MULTILINE) != 0;
        }
        if (key && multiLine && message.wParam == VK_ESCAPE) {
            // A multi-line edit closes its window on Escape under the dialog
            // manager; here Escape closes nothing.
            return true;
        }
        if (key && multiLine && message.wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
            // The read-only summary wants every key, Tab too, under Wine's
            // dialog manager: Tab leaves it for the next control, as it does
            // everywhere else in the window.
            if (message.message == WM_KEYDOWN) {
                const bool back = GetKeyState(VK_SHIFT) < 0;
                if (const HWND next = GetNextDlgTabItem(root, message.hwnd, back ? TRUE : FALSE)) {
                    SetFocus(next);
                }
            }
            return true;
        }
        return IsDialogMessageW(root, &message) != 0;
    }
    return false;
}

void Win32Desktop::pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (!dispatchToDialog(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

int Win32Desktop::run() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!dispatchToDialog(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}

}  // namespace ui::win32
