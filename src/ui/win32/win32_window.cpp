#include "win32_window.h"

#include "colour_drawing.h"
#include "text.h"
#include "text_layout.h"
#include "win32_desktop.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ui::win32 {

namespace {

// Per-monitor DPI functions of Windows 10, looked up at run time so the program
// also starts where they are missing.
UINT dpiOfWindow(HWND hwnd) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow != nullptr && hwnd != nullptr) {
        if (const UINT dpi = getDpiForWindow(hwnd); dpi != 0) {
            return dpi;
        }
    }
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

// The message font of the interface at `dpi`.
LOGFONTW messageFont(UINT dpi) {
    using ParametersForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
    static const auto parametersForDpi =
        reinterpret_cast<ParametersForDpiFn>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi")));
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (parametersForDpi != nullptr &&
        parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi)) {
        return metrics.lfMessageFont;
    }
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    const UINT systemDpi = dpiOfWindow(nullptr);
    metrics.lfMessageFont.lfHeight =
        MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), static_cast<int>(systemDpi));
    return metrics.lfMessageFont;
}

LOGFONTW greetingFont(UINT dpi) {
    LOGFONTW font{};
    font.lfHeight = -MulDiv(12, static_cast<int>(dpi), 72);
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    lstrcpynW(font.lfFaceName, L"Courier New", LF_FACESIZE);
    return font;
}

std::wstring windowText(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

int scaled(int pixelsAt96, UINT dpi) {
    return MulDiv(pixelsAt96, static_cast<int>(dpi), 96);
}

TextPlace labelPlace(const wizard::ControlRow& def) {
    if (def.font == wizard::FontRole::Greeting) {
        return TextPlace::Centre;  // one line, centred both ways
    }
    return def.align == wizard::Align::Centre ? TextPlace::TopCentre : TextPlace::TopLeft;
}

}  // namespace

Win32Window::Win32Window(Win32Desktop& desktop, std::unique_ptr<wizard::Window> window)
    : m_desktop(desktop), m_window(std::move(window)) {}

Win32Window::~Win32Window() {
    if (m_hwnd != nullptr && IsWindow(m_hwnd)) {
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hwnd);
    }
    for (Control& control : m_controls) {
        if (control.font != nullptr) {
            DeleteObject(control.font);
        }
        if (control.picture != nullptr) {
            DeleteObject(control.picture);
        }
    }
    if (m_font != nullptr) {
        DeleteObject(m_font);
    }
}

RECT Win32Window::windowRect(int x, int y) const {
    const wizard::WindowTable& def = m_window->table();
    RECT rect{0, 0, px(def.width, m_dpi), px(def.height, m_dpi)};
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = reinterpret_cast<AdjustForDpiFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    if (adjustForDpi == nullptr || !adjustForDpi(&rect, style, FALSE, WS_EX_CONTROLPARENT, m_dpi)) {
        AdjustWindowRectEx(&rect, style, FALSE, WS_EX_CONTROLPARENT);
    }
    OffsetRect(&rect, x - rect.left, y - rect.top);
    return rect;
}

bool Win32Window::create() {
    static const bool registered = [](HINSTANCE instance) {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = &Win32Window::windowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        windowClass.hIconSm = static_cast<HICON>(
            LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                       GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
        windowClass.lpszClassName = kClassName;
        if (RegisterClassExW(&windowClass) == 0) {
            return false;
        }
        WNDCLASSEXW pictureClass{};
        pictureClass.cbSize = sizeof(pictureClass);
        pictureClass.style = CS_HREDRAW | CS_VREDRAW;
        pictureClass.lpfnWndProc = &Win32Window::pictureProc;
        pictureClass.hInstance = instance;
        pictureClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        pictureClass.lpszClassName = kPictureClassName;
        return RegisterClassExW(&pictureClass) != 0;
    }(m_desktop.instance());
    if (!registered) {
        return false;
    }
    m_dpi = dpiOfWindow(nullptr);
    // Made hidden, at its size and centred on the primary monitor's work area:
    // each move of a window costs Wine a round to the X server.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    RECT rect = windowRect(0, 0);
    OffsetRect(&rect, work.left + (work.right - work.left - (rect.right - rect.left)) / 2,
               work.top + (work.bottom - work.top - (rect.bottom - rect.top)) / 2);
    const std::wstring title = widen(m_window->table().title);
    CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, title.c_str(),
                    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                    m_desktop.instance(), this);
    return m_hwnd != nullptr;
}

void Win32Window::makeControls() {
    m_dpi = dpiOfWindow(m_hwnd);
    for (const PlannedControl& plan : planControls(m_window->table(), m_dpi)) {
        Control control;
        control.plan = plan;
        const RECT& r = plan.rect;
        int height = r.bottom - r.top;
        if (plan.def->kind == wizard::Kind::List) {
            // A drop-down list is made with the height of its open list.
            height += 8 * height;
        }
        const std::wstring caption =
            plan.def->kind == wizard::Kind::List ? std::wstring() : widen(plan.def->caption);
        control.hwnd = CreateWindowExW(plan.exStyle, plan.className, caption.c_str(), plan.style,
                                       r.left, r.top, r.right - r.left, height, m_hwnd,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(plan.id)),
                                       m_desktop.instance(), nullptr);
        if (control.hwnd == nullptr) {
            continue;
        }
        if (plan.def->kind == wizard::Kind::List) {
            SendMessageW(control.hwnd, CB_SETMINVISIBLE, 8, 0);
        }
        if (plan.def->kind == wizard::Kind::Option) {
            SetWindowSubclass(control.hwnd, &Win32Window::optionProc, 1,
                              reinterpret_cast<DWORD_PTR>(this));
        }
        m_controls.push_back(control);
    }
    applyFonts();
    for (std::size_t row = 0; row < m_window->table().controls.size(); ++row) {
        syncRow(row);
    }
    tellPictureSizes();
}

void Win32Window::tellPictureSizes() {
    for (const Control& control : m_controls) {
        if (control.plan.def->kind == wizard::Kind::VehiclePicture) {
            const RECT& r = control.plan.rect;
            m_window->sizePicture(control.plan.def->name, r.right - r.left, r.bottom - r.top);
        }
    }
}

void Win32Window::makeTools() {
    if (m_tooltip != nullptr || m_hwnd == nullptr) {
        return;
    }
    m_tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hwnd, nullptr,
                                m_desktop.instance(), nullptr);
    for (const Control& control : m_controls) {
        addTools(control);
    }
    placeTools();
    for (const Control& control : m_controls) {
        if (control.plan.def->kind == wizard::Kind::ColourChips) {
            placeChipTools(control);
        }
    }
}

void Win32Window::addTools(const Control& control) {
    if (m_tooltip == nullptr || *control.plan.def->tooltip == '\0') {
        return;
    }
    const std::wstring tip = widen(control.plan.def->tooltip);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = m_hwnd;
    tool.lpszText = const_cast<LPWSTR>(tip.c_str());
    const auto add = [&] {
        if (SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) == FALSE) {
            // Common controls older than 6 take only the shorter record.
            tool.cbSize = TTTOOLINFOW_V2_SIZE;
            SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    };
    // The control's own, while it takes the mouse...
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.uId = reinterpret_cast<UINT_PTR>(control.hwnd);
    add();
    // ...and its place in the window, which gets the mouse while the control
    // is disabled: a disabled list still says what it is for, as on the Qt
    // program.
    tool.uFlags = TTF_SUBCLASS;
    tool.uId = static_cast<UINT_PTR>(control.plan.id);
    tool.rect = control.plan.rect;
    add();
}

void Win32Window::placeTools() {
    if (m_tooltip == nullptr) {
        return;
    }
    // Long tooltips wrap rather than run off the screen.
    const int tipWidth = px(6000, m_dpi);
    SendMessageW(m_tooltip, TTM_SETMAXTIPWIDTH, 0, tipWidth);
    // The tooltip sizes itself by the measure of its text and draws it with
    // the stock DrawText, which under Wine can ink past that measure: the
    // right margin takes the most any line of a tip runs over, and the text
    // is drawn unclipped into it (WM_NOTIFY).
    const HDC dc = GetDC(m_tooltip);
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(m_tooltip, WM_GETFONT, 0, 0)));
    int overrun = 0;
    for (const Control& control : m_controls) {
        const std::wstring tip = widen(control.plan.def->tooltip);
        for (const TextLine& line : layOutText(dc, tip, tipWidth, true)) {
            const std::wstring_view piece = std::wstring_view(tip).substr(line.start, line.length);
            overrun = std::max(overrun, inkedWidth(dc, piece) - line.width);
        }
    }
    SelectObject(dc, old);
    ReleaseDC(m_tooltip, dc);
    RECT margin{};
    SendMessageW(m_tooltip, TTM_GETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
    margin.right = margin.left + overrun;
    SendMessageW(m_tooltip, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
    for (const Control& control : m_controls) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.hwnd = m_hwnd;
        tool.uId = static_cast<UINT_PTR>(control.plan.id);
        tool.rect = control.plan.rect;
        SendMessageW(m_tooltip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void Win32Window::placeControls() {
    const std::vector<PlannedControl> plans = planControls(m_window->table(), m_dpi);
    for (Control& control : m_controls) {
        for (const PlannedControl& plan : plans) {
            if (plan.id == control.plan.id) {
                control.plan = plan;
            }
        }
        const RECT& r = control.plan.rect;
        int height = r.bottom - r.top;
        if (control.plan.def->kind == wizard::Kind::List) {
            height += 8 * height;
        }
        SetWindowPos(control.hwnd, nullptr, r.left, r.top, r.right - r.left, height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    applyFonts();
    placeTools();
    for (const Control& control : m_controls) {
        if (control.plan.def->kind == wizard::Kind::ColourChips) {
            placeChipTools(control);
        }
    }
    // The pictures are drawn anew at the new DPI's pixel size.
    tellPictureSizes();
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

bool Win32Window::captionFits(HDC dc, HFONT font, const Control& control) const {
    const wizard::ControlRow& def = *control.plan.def;
    const bool captioned = def.kind == wizard::Kind::Label || def.kind == wizard::Kind::Button ||
                           def.kind == wizard::Kind::Option;
    if (!captioned || *def.caption == '\0') {
        return true;
    }
    const std::wstring caption = widen(def.caption);
    const RECT& r = control.plan.rect;
    SIZE room{r.right - r.left, r.bottom - r.top};
    const HGDIOBJ old = SelectObject(dc, font);
    bool fits = false;
    if (def.kind == wizard::Kind::Label) {
        // Measured as drawLabel lays it out.
        const SIZE needed = textSize(dc, layOutText(dc, caption, room.cx, def.wraps));
        fits = needed.cx <= room.cx && needed.cy <= room.cy;
    } else {
        // A push button's frame and margins; the button draws its caption
        // itself, so what counts is the ink.
        room.cx -= scaled(8, m_dpi);
        room.cy -= scaled(4, m_dpi);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        fits = inkedWidth(dc, caption) <= room.cx && metrics.tmHeight <= room.cy;
    }
    SelectObject(dc, old);
    return fits;
}

void Win32Window::applyFonts() {
    const HFONT oldFont = m_font;
    LOGFONTW base = messageFont(m_dpi);
    m_font = CreateFontIndirectW(&base);
    HDC dc = GetDC(m_hwnd);
    const int smallest = -MulDiv(6, static_cast<int>(m_dpi), 72);
    for (Control& control : m_controls) {
        const wizard::ControlRow& def = *control.plan.def;
        LOGFONTW logFont = def.font == wizard::FontRole::Greeting ? greetingFont(m_dpi) : base;
        HFONT font = CreateFontIndirectW(&logFont);
        // Step the font down until the whole caption shows in its box.
        while (logFont.lfHeight < smallest && !captionFits(dc, font, control)) {
            ++logFont.lfHeight;  // heights are negative: one pixel smaller
            DeleteObject(font);
            font = CreateFontIndirectW(&logFont);
        }
        // A hidden window is drawn whole when it shows: no redraw for each font.
        SendMessageW(control.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font),
                     IsWindowVisible(m_hwnd) ? TRUE : FALSE);
        if (control.font != nullptr) {
            DeleteObject(control.font);
        }
        control.font = font;
        if (def.kind == wizard::Kind::List) {
            SendMessageW(control.hwnd, CB_SETITEMHEIGHT, 0, listItemHeight());
            fitListHeight(control);
        }
    }
    ReleaseDC(m_hwnd, dc);
    if (oldFont != nullptr) {
        DeleteObject(oldFont);
    }
}

void Win32Window::fitListHeight(const Control& control) {
    // The closed list keeps the height of its box. Its field is set by the
    // height of its text, which Wine reads back two pixels larger than it was
    // set: the height is corrected by what the field measures, not by sums.
    const int wanted = control.plan.rect.bottom - control.plan.rect.top;
    LRESULT item = SendMessageW(control.hwnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    for (int round = 0; round < 3 && item > 0; ++round) {
        RECT now{};
        GetWindowRect(control.hwnd, &now);
        const int field = now.bottom - now.top;
        if (field == wanted) {
            return;
        }
        item = std::max<LRESULT>(1, item + wanted - field);
        SendMessageW(control.hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), item);
    }
}

void Win32Window::placeWindow(int x, int y) {
    RECT rect = windowRect(x, y);
    SetWindowPos(m_hwnd, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // Where the frame is not the size the DPI's metrics give (Wine keeps the
    // system's frame on every monitor), the client area is made exact anyway.
    RECT client{};
    GetClientRect(m_hwnd, &client);
    const wizard::WindowTable& def = m_window->table();
    const int dx = px(def.width, m_dpi) - client.right;
    const int dy = px(def.height, m_dpi) - client.bottom;
    if (dx != 0 || dy != 0) {
        SetWindowPos(m_hwnd, nullptr, 0, 0, rect.right - rect.left + dx,
                     rect.bottom - rect.top + dy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
}

HWND Win32Window::control(std::string_view name) const {
    for (const Control& control : m_controls) {
        if (name == control.plan.def->name) {
            return control.hwnd;
        }
    }
    return nullptr;
}

Win32Window::Control* Win32Window::byId(int id) {
    for (Control& control : m_controls) {
        if (control.plan.id == id) {
            return &control;
        }
    }
    return nullptr;
}

Win32Window::Control* Win32Window::byHwnd(HWND hwnd) {
    for (Control& control : m_controls) {
        if (control.hwnd == hwnd) {
            return &control;
        }
    }
    return nullptr;
}

void Win32Window::sync(std::string_view name) {
    const auto& rows = m_window->table().controls;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (name == rows[row].name) {
            syncRow(row);
            return;
        }
    }
}

void Win32Window::syncRow(std::size_t row) {
    Control* control = nullptr;
    for (Control& each : m_controls) {
        if (each.plan.row == row) {
            control = &each;
        }
    }
    if (control == nullptr) {
        return;  // the working store is state only
    }
    const wizard::ControlState& state = m_window->state(row);
    const HWND hwnd = control->hwnd;
    m_syncing = true;
    EnableWindow(hwnd, state.enabled ? TRUE : FALSE);
    ShowWindow(hwnd, state.visible ? SW_SHOWNA : SW_HIDE);
    switch (control->plan.def->kind) {
        case wizard::Kind::TextBox:
        case wizard::Kind::Summary: {
            const std::wstring text = widen(state.text);
            if (windowText(hwnd) != text) {
                SetWindowTextW(hwnd, text.c_str());
            }
            break;
        }
        case wizard::Kind::Option: {
            // A radio button keeps a tab stop only while it is checked, so that
            // Tab goes to a group's pressed one; here each option is a stop of
            // its own, as the table orders them, whichever is pressed.
            SendMessageW(hwnd, BM_SETCHECK, state.checked ? BST_CHECKED : BST_UNCHECKED, 0);
            const LONG style = GetWindowLongW(hwnd, GWL_STYLE) & ~WS_TABSTOP;
            SetWindowLongW(hwnd, GWL_STYLE,
                           style | static_cast<LONG>(control->plan.style & WS_TABSTOP));
            break;
        }
        case wizard::Kind::List: {
            // Most changes add items at the end; anything else builds the list
            // anew. The items the control holds are kept beside it: asking the
            // control for each one costs messages, which under Wine made every
            // pick of the vehicle list take tens of milliseconds.
            std::vector<std::string>& shown = control->items;
            const bool prefix =
                shown.size() <= state.items.size() &&
                std::equal(shown.begin(), shown.end(), state.items.begin()) &&
                static_cast<std::size_t>(SendMessageW(hwnd, CB_GETCOUNT, 0, 0)) == shown.size();
            if (!prefix) {
                SendMessageW(hwnd, CB_RESETCONTENT, 0, 0);
                shown.clear();
            }
            for (std::size_t i = shown.size(); i < state.items.size(); ++i) {
                const std::wstring item = widen(state.items[i]);
                SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
                shown.push_back(state.items[i]);
            }
            SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(state.selected), 0);
            // The swatches may change while the items stay.
            InvalidateRect(hwnd, nullptr, TRUE);
            break;
        }
        case wizard::Kind::ColourChips:
            placeChipTools(*control);
            InvalidateRect(hwnd, nullptr, TRUE);
            break;
        case wizard::Kind::VehiclePicture:
            syncPicture(*control);
            break;
        default:
            break;
    }
    m_syncing = false;
}

void Win32Window::syncPicture(Control& control) {
    const render::Image& image = m_window->state(control.plan.row).picture;
    const bool whole = image.width > 0 && image.height > 0 &&
                       image.pixels.size() == static_cast<std::size_t>(image.width) *
                                                  static_cast<std::size_t>(image.height);
    if (!whole || control.pictureSize.cx != image.width || control.pictureSize.cy != image.height) {
        if (control.picture != nullptr) {
            DeleteObject(control.picture);
            control.picture = nullptr;
        }
        control.pictureSize = {};
    }
    if (whole && control.picture == nullptr) {
        // Top row first (a negative height), 32 bits a pixel: the layout of
        // the renderer's image, so the pixels are copied as they are.
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = image.width;
        info.bmiHeader.biHeight = -image.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        control.picture = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (control.picture != nullptr) {
            control.pictureSize = {image.width, image.height};
        }
    }
    if (control.picture != nullptr) {
        DIBSECTION section{};
        if (GetObjectW(control.picture, sizeof(section), &section) == sizeof(section) &&
            section.dsBm.bmBits != nullptr) {
            std::memcpy(section.dsBm.bmBits, image.pixels.data(),
                        image.pixels.size() * sizeof(std::uint32_t));
            GdiFlush();
        }
    }
    InvalidateRect(control.hwnd, nullptr, FALSE);
}

void Win32Window::paintPicture(const Control& control, HDC dc) {
    RECT client{};
    GetClientRect(control.hwnd, &client);
    if (control.picture != nullptr) {
        HDC source = CreateCompatibleDC(dc);
        const HGDIOBJ old = SelectObject(source, control.picture);
        BitBlt(dc, 0, 0, control.pictureSize.cx, control.pictureSize.cy, source, 0, 0, SRCCOPY);
        SelectObject(source, old);
        DeleteDC(source);
        // Only where the image falls short of the window (a DPI change on its
        // way) is the face shown.
        const HRGN rest = CreateRectRgnIndirect(&client);
        const HRGN image = CreateRectRgn(0, 0, control.pictureSize.cx, control.pictureSize.cy);
        CombineRgn(rest, rest, image, RGN_DIFF);
        FillRgn(dc, rest, GetSysColorBrush(COLOR_BTNFACE));
        DeleteObject(image);
        DeleteObject(rest);
    } else {
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
        const std::wstring text = widen(m_window->state(control.plan.row).text);
        if (!text.empty()) {
            const HGDIOBJ old = SelectObject(dc, control.font != nullptr ? control.font : m_font);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(
                dc, GetSysColor(IsWindowEnabled(control.hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
            TEXTMETRICW metrics{};
            GetTextMetricsW(dc, &metrics);
            RECT box = client;
            InflateRect(&box, -metrics.tmHeight, -metrics.tmHeight);
            drawLines(dc, text, layOutText(dc, text, box.right - box.left, true), box,
                      TextPlace::Centre);
            SelectObject(dc, old);
        }
    }
    // The focus shows as the system shows it: once the keyboard has been used.
    const auto cues = static_cast<UINT>(SendMessageW(control.hwnd, WM_QUERYUISTATE, 0, 0));
    if (GetFocus() == control.hwnd && (cues & UISF_HIDEFOCUS) == 0) {
        RECT focus = client;
        InflateRect(&focus, -1, -1);
        DrawFocusRect(dc, &focus);
    }
}

LRESULT CALLBACK Win32Window::pictureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(GetParent(hwnd), GWLP_USERDATA));
    Control* control = self != nullptr ? self->byHwnd(hwnd) : nullptr;
    if (control == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    try {
        return self->handlePicture(*control, message, wParam, lParam);
    } catch (...) {
        std::terminate();
    }
}

LRESULT Win32Window::handlePicture(Control& control, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = control.hwnd;
    const char* name = control.plan.def->name;
    switch (message) {
        case WM_GETDLGCODE:
            // The arrow keys turn the car; Tab and Enter stay the dialog's.
            return DLGC_WANTARROWS;
        case WM_KEYDOWN:
            if (wParam == VK_LEFT || wParam == VK_RIGHT) {
                m_window->arrowKey(name,
                                   wParam == VK_LEFT ? wizard::Arrow::Left : wizard::Arrow::Right);
                return 0;
            }
            break;
        case WM_LBUTTONDOWN:
            SetFocus(hwnd);
            SetCapture(hwnd);
            m_window->pressPicture(name, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_MOUSEMOVE:
            if (GetCapture() == hwnd) {
                m_window->dragPicture(name, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            }
            return 0;
        case WM_LBUTTONUP:
            if (GetCapture() == hwnd) {
                ReleaseCapture();  // WM_CAPTURECHANGED lets the wizard go
            }
            return 0;
        case WM_CAPTURECHANGED:
            m_window->releasePicture(name);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_UPDATEUISTATE:
            DefWindowProcW(hwnd, message, wParam, lParam);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT covers every pixel
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            const HDC dc = BeginPaint(hwnd, &paint);
            paintPicture(control, dc);
            EndPaint(hwnd, &paint);
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool Win32Window::pressChipAt(POINT point) {
    for (const Control& control : m_controls) {
        if (control.plan.def->kind != wizard::Kind::ColourChips ||
            !PtInRect(&control.plan.rect, point)) {
            continue;
        }
        const RECT& place = control.plan.rect;
        const std::size_t count = m_window->state(control.plan.row).chips.size();
        for (std::size_t i = 0; i < count; ++i) {
            RECT chip = chipRect(i, place.bottom - place.top, m_dpi);
            OffsetRect(&chip, place.left, place.top);
            if (PtInRect(&chip, point)) {
                m_window->pressChip(control.plan.def->name, i);
                return true;
            }
        }
    }
    return false;
}

void Win32Window::showCentred() {
    // Made centred at the table's size; only where the frame came out other
    // than the metrics said is the client area made exact and centred anew.
    RECT client{};
    GetClientRect(m_hwnd, &client);
    const wizard::WindowTable& def = m_window->table();
    if (client.right != px(def.width, m_dpi) || client.bottom != px(def.height, m_dpi)) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromWindow(m_hwnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
        const RECT& work = monitor.rcWork;
        placeWindow(work.left, work.top);
        RECT frame{};
        GetWindowRect(m_hwnd, &frame);
        SetWindowPos(m_hwnd, nullptr,
                     work.left + (work.right - work.left - (frame.right - frame.left)) / 2,
                     work.top + (work.bottom - work.top - (frame.bottom - frame.top)) / 2, 0, 0,
                     SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    // On screen first, then made the active window: under Wine the window
    // maps only once ShowWindow has done its activating.
    ShowWindow(m_hwnd, SW_SHOWNA);
    SetForegroundWindow(m_hwnd);
    // The tooltips wait until the window is on screen: nobody points at a
    // control before it shows.
    PostMessageW(m_hwnd, kMakeTools, 0, 0);
    if (const HWND focus = control(m_window->table().focus)) {
        SetFocus(focus);
        m_lastFocus = focus;
    }
}

void Win32Window::closeFromWizard() {
    m_closing = true;
    ShowWindow(m_hwnd, SW_HIDE);
    PostMessageW(m_hwnd, kDestroyLater, 0, 0);
}

void Win32Window::command(int id, int code) {
    if (m_syncing || m_closing) {
        return;
    }
    if (id == IDOK) {
        // Enter: the dialog manager found no default button; the focused
        // button is the one pressed, as on the Qt program.
        if (Control* focused = byHwnd(GetFocus())) {
            const wizard::Kind kind = focused->plan.def->kind;
            if (kind == wizard::Kind::Button || kind == wizard::Kind::Option) {
                m_window->click(focused->plan.def->name);
            }
        }
        return;
    }
    Control* control = byId(id);
    if (control == nullptr) {
        return;  // IDCANCEL (Escape) and the rest: nothing, as on the Qt program
    }
    const char* name = control->plan.def->name;
    switch (control->plan.def->kind) {
        case wizard::Kind::Button:
        case wizard::Kind::Option:
            if (code == BN_CLICKED && m_focusing == 0) {
                m_window->click(name);
                // A press on the option already pressed changes nothing, and
                // the button must not show otherwise.
                if (m_window->isOpen()) {
                    sync(name);
                }
            }
            break;
        case wizard::Kind::List:
            if (code == CBN_SELCHANGE) {
                const auto row = static_cast<int>(SendMessageW(control->hwnd, CB_GETCURSEL, 0, 0));
                if (row >= 0) {
                    m_window->pick(name, row);
                }
            }
            break;
        case wizard::Kind::TextBox:
            if (code == EN_CHANGE) {
                m_window->edit(name, narrow(windowText(control->hwnd)));
            }
            break;
        default:
            break;
    }
}

void Win32Window::drawBanner(const DRAWITEMSTRUCT& item) {
    const HBITMAP banner = m_desktop.banner();
    if (banner == nullptr) {
        FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
        return;
    }
    BITMAP info{};
    GetObjectW(banner, sizeof(info), &info);
    HDC source = CreateCompatibleDC(item.hDC);
    const HGDIOBJ old = SelectObject(source, banner);
    SetStretchBltMode(item.hDC, HALFTONE);
    SetBrushOrgEx(item.hDC, 0, 0, nullptr);
    StretchBlt(item.hDC, item.rcItem.left, item.rcItem.top, item.rcItem.right - item.rcItem.left,
               item.rcItem.bottom - item.rcItem.top, source, 0, 0, info.bmWidth, info.bmHeight,
               SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

void Win32Window::drawLabel(const Control& control, const DRAWITEMSTRUCT& item) {
    const HDC dc = item.hDC;
    FillRect(dc, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    const std::wstring text = windowText(item.hwndItem);
    const HGDIOBJ old = SelectObject(dc, control.font != nullptr ? control.font : m_font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(
        dc, GetSysColor((item.itemState & ODS_DISABLED) != 0 ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    const wizard::ControlRow& def = *control.plan.def;
    drawLines(dc, text, layOutText(dc, text, item.rcItem.right - item.rcItem.left, def.wraps),
              item.rcItem, labelPlace(def));
    SelectObject(dc, old);
}

int Win32Window::listItemHeight() const {
    const LOGFONTW font = messageFont(m_dpi);
    // The text's height and a pixel above and below it, as the system's own
    // lists have it.
    return std::abs(font.lfHeight) * 4 / 3 + 2;
}

void Win32Window::drawListItem(const Control& control, const DRAWITEMSTRUCT& item) {
    const HDC dc = item.hDC;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    FillRect(dc, &item.rcItem,
             GetSysColorBrush(disabled   ? COLOR_BTNFACE
                              : selected ? COLOR_HIGHLIGHT
                                         : COLOR_WINDOW));
    if (item.itemID == static_cast<UINT>(-1)) {
        return;  // nothing picked: an empty field
    }
    const wizard::ControlState& state = m_window->state(control.plan.row);
    RECT text = item.rcItem;
    text.left += scaled(2, m_dpi);
    if (!state.swatches.empty()) {
        // Every item of a list with swatches keeps the room, so the texts line up.
        const int height = item.rcItem.bottom - item.rcItem.top;
        const int swatchHeight = std::min(scaled(12, m_dpi), height - 2);
        RECT swatch{text.left, item.rcItem.top + (height - swatchHeight) / 2,
                    text.left + scaled(44, m_dpi), 0};
        swatch.bottom = swatch.top + swatchHeight;
        if (item.itemID < state.swatches.size()) {
            drawSwatch(dc, swatch, state.swatches[item.itemID]);
        }
        text.left = swatch.right + scaled(4, m_dpi);
    }
    const auto length = SendMessageW(item.hwndItem, CB_GETLBTEXTLEN, item.itemID, 0);
    std::wstring caption(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
    SendMessageW(item.hwndItem, CB_GETLBTEXT, item.itemID,
                 reinterpret_cast<LPARAM>(caption.data()));
    caption.resize(static_cast<std::size_t>(std::max<LRESULT>(length, 0)));
    const HGDIOBJ old = SelectObject(dc, control.font != nullptr ? control.font : m_font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(disabled   ? COLOR_GRAYTEXT
                                 : selected ? COLOR_HIGHLIGHTTEXT
                                            : COLOR_WINDOWTEXT));
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, old);
    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
        DrawFocusRect(dc, &item.rcItem);
    }
}

void Win32Window::placeChipTools(const Control& control) {
    if (m_tooltip == nullptr) {
        return;
    }
    constexpr UINT_PTR kFirstChipTool = 0x10000;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = m_hwnd;
    for (std::size_t i = 0; i < m_chipTools; ++i) {
        tool.uId = kFirstChipTool + i;
        SendMessageW(m_tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    // The control's own tip goes behind the chips', so that a chip under the
    // mouse says its numbers and the room between them says what they are.
    tool.uId = static_cast<UINT_PTR>(control.plan.id);
    SendMessageW(m_tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    const RECT& place = control.plan.rect;
    const std::vector<wizard::ColourChip>& chips = m_window->state(control.plan.row).chips;
    const auto add = [&](const std::wstring& text) {
        tool.lpszText = const_cast<LPWSTR>(text.c_str());
        if (SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) == FALSE) {
            tool.cbSize = TTTOOLINFOW_V2_SIZE;
            SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    };
    tool.uFlags = TTF_SUBCLASS;
    for (std::size_t i = 0; i < chips.size(); ++i) {
        tool.uId = kFirstChipTool + i;
        tool.rect = chipRect(i, place.bottom - place.top, m_dpi);
        OffsetRect(&tool.rect, place.left, place.top);
        add(widen(chips[i].tooltip));
    }
    m_chipTools = chips.size();
    if (*control.plan.def->tooltip != '\0') {
        tool.uId = static_cast<UINT_PTR>(control.plan.id);
        tool.rect = place;
        add(widen(control.plan.def->tooltip));
    }
}

LRESULT CALLBACK Win32Window::optionProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR self) {
    if (message == WM_SETFOCUS) {
        // A radio button that gets the focus tells its window it was clicked;
        // only a press is the user's click.
        auto* window = reinterpret_cast<Win32Window*>(self);
        ++window->m_focusing;
        const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
        --window->m_focusing;
        return result;
    }
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, &Win32Window::optionProc, 1);
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK Win32Window::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // No exception may cross into user32; the wizard reports by results, and a
    // failure here is a fault, handled as the system's own would be.
    try {
        return self->handle(message, wParam, lParam);
    } catch (...) {
        std::terminate();
    }
}

LRESULT Win32Window::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            makeControls();
            return 0;
        case WM_LBUTTONDOWN:
            if (pressChipAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
                return 0;
            }
            break;
        case WM_COMMAND:
            command(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_SETCURSOR:
            if (m_desktop.busy()) {
                SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT)));
                return TRUE;
            }
            break;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (Control* control = byId(static_cast<int>(item->CtlID)); control != nullptr) {
                if (control->plan.def->kind == wizard::Kind::Picture) {
                    drawBanner(*item);
                    return TRUE;
                }
                if (control->plan.def->kind == wizard::Kind::Label) {
                    drawLabel(*control, *item);
                    return TRUE;
                }
                if (control->plan.def->kind == wizard::Kind::List) {
                    drawListItem(*control, *item);
                    return TRUE;
                }
                if (control->plan.def->kind == wizard::Kind::ColourChips) {
                    drawChips(item->hDC, item->rcItem, m_dpi,
                              m_window->state(control->plan.row).chips);
                    return TRUE;
                }
                FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_BTNFACE));
                return TRUE;
            }
            break;
        }
        case WM_MEASUREITEM: {
            // Asked while a list is being made, before it has its font.
            auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (item->CtlType == ODT_COMBOBOX) {
                item->itemHeight = static_cast<UINT>(listItemHeight());
                return TRUE;
            }
            break;
        }
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->hwndFrom == m_tooltip && header->code == NM_CUSTOMDRAW) {
                // The ink that runs past the measure goes into the right
                // margin that placeTools made for it, rather than being cut.
                auto* draw = reinterpret_cast<NMTTCUSTOMDRAW*>(lParam);
                if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
                    draw->uDrawFlags |= DT_NOCLIP;
                }
                return CDRF_DODEFAULT;
            }
            break;
        }
        case WM_CTLCOLORSTATIC:
            if (Control* control = byHwnd(reinterpret_cast<HWND>(lParam)); control != nullptr) {
                if (control->plan.def->kind == wizard::Kind::Line) {
                    const int colour =
                        control->plan.def->lineColour == wizard::LineColour::InactiveTitleBar
                            ? COLOR_INACTIVECAPTION
                            : COLOR_WINDOW;
                    return reinterpret_cast<LRESULT>(GetSysColorBrush(colour));
                }
                if (control->plan.def->kind == wizard::Kind::Summary) {
                    // Read-only, not disabled: it keeps the colours of a text
                    // to read, as the Qt program's does, rather than a grey face.
                    const auto dc = reinterpret_cast<HDC>(wParam);
                    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
                    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
                    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
                }
            }
            break;
        case WM_ACTIVATE:
            // Each window keeps its own focus while another is in front.
            if (LOWORD(wParam) == WA_INACTIVE) {
                if (const HWND focus = GetFocus(); focus != nullptr && IsChild(m_hwnd, focus)) {
                    m_lastFocus = focus;
                }
            } else if (m_lastFocus != nullptr && IsWindow(m_lastFocus)) {
                SetFocus(m_lastFocus);
            }
            return 0;
        case WM_DPICHANGED: {
            // Comes before the children exist on some systems: nothing to move yet.
            // The system's place, the table's size: the client area stays exact.
            m_dpi = HIWORD(wParam) != 0 ? HIWORD(wParam) : m_dpi;
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            placeWindow(suggested->left, suggested->top);
            if (!m_controls.empty()) {
                placeControls();
            }
            return 0;
        }
        case WM_CLOSE:
            // The title bar's close box: the wizard runs its closing step. No
            // window closes while the program works, as a disabled one does not.
            if (!m_closing && !m_desktop.busy()) {
                m_closing = true;
                m_window->closeByUser();
            }
            return 0;
        case kMakeTools:
            makeTools();
            return 0;
        case kDestroyLater:
            DestroyWindow(m_hwnd);
            return 0;
        case WM_NCDESTROY: {
            SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
            m_hwnd = nullptr;
            m_desktop.forget(this);  // deletes this window
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

}  // namespace ui::win32
