#include "win32_ui_test.h"

#include "control_plan.h"
#include "paint_shop_window.h"
#include "san_andreas_folder.h"
#include "text.h"
#include "text_layout.h"
#include "welcome_window.h"

#include <commctrl.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using namespace test;
using ui::win32::widen;

namespace {

struct WindowCase {
    const char* name;
    const wizard::WindowTable* def;
    // What the player sees: the title and the client area at 96 DPI.
    const char* title;
    int width;
    int height;
    friend void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }
};

const WindowCase kWindows[] = {
    {"Welcome", &wizard::kWelcomeWindow, "Добро пожаловать в мастер покраски транспорта", 485, 358},
    // The seed's 482 pixels, grown to the right by the vehicle's picture.
    {"PaintShop", &wizard::kPaintShopWindow, "Цех покраски", 808, 325},
};

// Twips at the window's DPI (15 to a pixel at 96), worked out here rather than
// with the renderer's own sum. CI runs at 96; the same tests hold at any.
int pixels(int twips, UINT dpi) {
    return static_cast<int>(std::lround(twips * static_cast<double>(dpi) / 1440.0));
}

// Where a row of a table must stand, in client pixels: its box, a line one
// pixel high from its start to its end.
RECT expectedRect(const wizard::ControlRow& row, UINT dpi) {
    const int left = pixels(row.box.left, dpi);
    const int top = pixels(row.box.top, dpi);
    const int bottom =
        row.kind == wizard::Kind::Line ? top + 1 : pixels(row.box.top + row.box.height, dpi);
    return {left, top, pixels(row.box.left + row.box.width, dpi), bottom};
}

// The stock class of each kind of control and the style bits that make it
// that control.
struct NativeKind {
    const wchar_t* className;
    DWORD mask;
    DWORD style;
    DWORD exStyle;
};

NativeKind nativeKind(wizard::Kind kind) {
    switch (kind) {
        case wizard::Kind::Picture:
        case wizard::Kind::Label:
        case wizard::Kind::ColourChips:
            return {L"Static", SS_TYPEMASK, SS_OWNERDRAW, 0};
        case wizard::Kind::Line:
            return {L"Static", SS_TYPEMASK, SS_LEFT, 0};
        case wizard::Kind::TextBox:
            return {L"Edit", ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL, ES_AUTOHSCROLL,
                    WS_EX_CLIENTEDGE};
        case wizard::Kind::Button:
            return {L"Button", BS_TYPEMASK | BS_PUSHLIKE, BS_PUSHBUTTON, 0};
        case wizard::Kind::Option:
            // Pressed and released by the wizard alone: not an automatic one.
            return {L"Button", BS_TYPEMASK | BS_PUSHLIKE, BS_RADIOBUTTON | BS_PUSHLIKE, 0};
        case wizard::Kind::List:
            // Its scroll bar is its open list's (AListOpensEightRowsHigh...).
            return {L"ComboBox", CBS_DROPDOWNLIST | CBS_SIMPLE, CBS_DROPDOWNLIST, 0};
        case wizard::Kind::Summary:
            return {L"Edit", ES_MULTILINE | ES_READONLY | ES_AUTOHSCROLL | WS_VSCROLL,
                    ES_MULTILINE | ES_READONLY | WS_VSCROLL, WS_EX_CLIENTEDGE};
        case wizard::Kind::VehiclePicture:
            // The program's own child window, which blits the wizard's image.
            return {L"carpaint.picture", 0, 0, 0};
        case wizard::Kind::Frame:
            break;
    }
    return {L"", 0, 0, 0};
}

// The working store: a hidden frame and what it holds.
bool inTheStore(const wizard::WindowTable& def, const wizard::ControlRow& row) {
    if (row.kind == wizard::Kind::Frame) {
        return true;
    }
    for (const wizard::ControlRow& other : def.controls) {
        if (row.frame != nullptr && std::string_view(other.name) == row.frame) {
            return !other.visible;
        }
    }
    return false;
}

RECT clientRectOf(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::wstring toolText(HWND tooltip, HWND owner, UINT_PTR id) {
    wchar_t buffer[512] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = owner;
    tool.uId = id;
    tool.lpszText = buffer;
    SendMessageW(tooltip, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
    return buffer;
}

bool sameRect(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

std::string describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// Whether the control's caption shows whole in its font: a paragraph's lines
// hold every letter of it inside the box, a button's ink stays clear of its
// frame.
::testing::AssertionResult showsWhole(HWND control, const wizard::ControlRow& row, UINT dpi) {
    const std::wstring caption = widen(row.caption);
    RECT box{};
    GetClientRect(control, &box);
    const HDC dc = GetDC(control);
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    if (row.kind == wizard::Kind::Label) {
        const auto lines = ui::win32::layOutText(dc, caption, box.right, row.wraps);
        const SIZE size = ui::win32::textSize(dc, lines);
        std::wstring joined;
        for (const auto& line : lines) {
            joined += (joined.empty() ? L"" : L" ") + caption.substr(line.start, line.length);
        }
        if (joined != caption) {
            result = ::testing::AssertionFailure() << "letters lost in the lines";
        } else if (size.cx > box.right || size.cy > box.bottom) {
            result = ::testing::AssertionFailure() << "needs " << size.cx << "x" << size.cy
                                                   << " in " << box.right << "x" << box.bottom;
        }
    } else {
        const int room = box.right - MulDiv(8, static_cast<int>(dpi), 96);
        const int inked = ui::win32::inkedWidth(dc, caption);
        if (inked > room) {
            result = ::testing::AssertionFailure() << "inks " << inked << " of " << room;
        }
    }
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return result;
}

bool captioned(wizard::Kind kind) {
    return kind == wizard::Kind::Label || kind == wizard::Kind::Button ||
           kind == wizard::Kind::Option;
}

class EachWindow : public Win32UiTest, public ::testing::WithParamInterface<WindowCase> {
  protected:
    ui::win32::Win32Window* open() {
        return GetParam().def == &wizard::kWelcomeWindow ? startProgram()
                                                         : openPaintShop(true, "C:\\games\\vc");
    }
};

}  // namespace

TEST_P(EachWindow, IsAFixedWindowOfTheTablesSizeCentredWithTitleAndIcon) {
    ui::win32::Win32Window* w = open();
    ASSERT_NE(w, nullptr);
    const HWND hwnd = w->hwnd();
    EXPECT_EQ(text(hwnd), GetParam().title);
    const auto style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), static_cast<DWORD>(WS_CAPTION | WS_SYSMENU));
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0U);
    RECT client{};
    GetClientRect(hwnd, &client);
    const double scale = static_cast<double>(w->dpi()) / 96.0;
    EXPECT_EQ(client.right, static_cast<int>(std::lround(GetParam().width * scale)));
    EXPECT_EQ(client.bottom, static_cast<int>(std::lround(GetParam().height * scale)));
    EXPECT_NE(GetClassLongPtrW(hwnd, GCLP_HICON), 0);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
    RECT frame{};
    GetWindowRect(hwnd, &frame);
    EXPECT_NEAR(frame.left + frame.right, monitor.rcWork.left + monitor.rcWork.right, 1);
    EXPECT_NEAR(frame.top + frame.bottom, monitor.rcWork.top + monitor.rcWork.bottom, 1);
}

TEST_P(EachWindow, HasEveryControlOfTheTableWithItsClassStyleCaptionAndPlace) {
    ui::win32::Win32Window* w = open();
    ASSERT_NE(w, nullptr);
    const wizard::WindowTable& def = *GetParam().def;
    int made = 0;
    for (std::size_t row = 0; row < def.controls.size(); ++row) {
        const wizard::ControlRow& entry = def.controls[row];
        SCOPED_TRACE(entry.name);
        const HWND hwnd = w->control(entry.name);
        if (inTheStore(def, entry)) {
            EXPECT_EQ(hwnd, nullptr);
            EXPECT_EQ(GetDlgItem(w->hwnd(), ui::win32::kFirstControlId + static_cast<int>(row)),
                      nullptr);
            continue;
        }
        ASSERT_NE(hwnd, nullptr);
        ++made;
        EXPECT_EQ(GetParent(hwnd), w->hwnd());
        EXPECT_EQ(GetDlgCtrlID(hwnd), ui::win32::kFirstControlId + static_cast<int>(row));
        const NativeKind kind = nativeKind(entry.kind);
        wchar_t className[64] = {};
        GetClassNameW(hwnd, className, 64);
        EXPECT_EQ(std::wstring(className), kind.className);
        const auto style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
        EXPECT_EQ(style & kind.mask, kind.style);
        EXPECT_EQ(GetWindowLongW(hwnd, GWL_EXSTYLE) & kind.exStyle,
                  static_cast<LONG>(kind.exStyle));
        EXPECT_EQ((style & WS_TABSTOP) != 0, entry.tabIndex >= 0);
        const wizard::ControlState& state = w->window().state(row);
        EXPECT_EQ(IsWindowVisible(hwnd) != FALSE, state.visible);
        EXPECT_EQ(IsWindowEnabled(hwnd) != FALSE, state.enabled);
        EXPECT_EQ(text(hwnd), entry.kind == wizard::Kind::Picture ? "" : state.text);
        const RECT rect = clientRectOf(hwnd);
        EXPECT_TRUE(sameRect(rect, expectedRect(entry, w->dpi())))
            << describe(rect) << " in place of " << describe(expectedRect(entry, w->dpi()));
        EXPECT_EQ(toolText(w->tooltip(), w->hwnd(), reinterpret_cast<UINT_PTR>(hwnd)),
                  widen(entry.tooltip));
    }
    // Nothing beyond the table: the store gets no control at all.
    int children = 0;
    for (HWND child = GetWindow(w->hwnd(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        ++children;
    }
    EXPECT_EQ(children, made);
    EXPECT_EQ(ui::win32::planControls(def, w->dpi()).size(), static_cast<std::size_t>(made));
}

TEST_P(EachWindow, ShowsEveryCaptionWhole) {
    ui::win32::Win32Window* w = open();
    ASSERT_NE(w, nullptr);
    for (const wizard::ControlRow& row : GetParam().def->controls) {
        if (captioned(row.kind) && *row.caption != '\0') {
            EXPECT_TRUE(showsWhole(w->control(row.name), row, w->dpi())) << row.name;
        }
    }
}

TEST_P(EachWindow, GivesEveryToolItsTipWithTheCommonControlsOfTheManifest) {
    ui::win32::Win32Window* w = open();
    ASSERT_NE(w, nullptr);
    // A tool for the control and one for its place while it is disabled; none
    // goes missing, as they would silently without common controls 6.
    int tips = 0;
    for (const wizard::ControlRow& row : GetParam().def->controls) {
        if (*row.tooltip != '\0' && w->control(row.name) != nullptr) {
            tips += 2;
        }
    }
    EXPECT_EQ(SendMessageW(w->tooltip(), TTM_GETTOOLCOUNT, 0, 0), tips);
    for (std::size_t row = 0; row < GetParam().def->controls.size(); ++row) {
        const wizard::ControlRow& entry = GetParam().def->controls[row];
        if (*entry.tooltip != '\0' && w->control(entry.name) != nullptr) {
            EXPECT_EQ(toolText(w->tooltip(), w->hwnd(),
                               static_cast<UINT_PTR>(ui::win32::kFirstControlId + row)),
                      widen(entry.tooltip))
                << entry.name;
        }
    }
}

TEST_P(EachWindow, DrawsLinesAndTheSummaryInTheSystemColours) {
    ui::win32::Win32Window* w = open();
    ASSERT_NE(w, nullptr);
    for (const wizard::ControlRow& row : GetParam().def->controls) {
        const HWND hwnd = w->control(row.name);
        if (hwnd == nullptr ||
            (row.kind != wizard::Kind::Line && row.kind != wizard::Kind::Summary)) {
            continue;
        }
        const int colour = row.lineColour == wizard::LineColour::InactiveTitleBar
                               ? COLOR_INACTIVECAPTION
                               : COLOR_WINDOW;
        const HDC dc = GetDC(hwnd);
        const LRESULT brush =
            SendMessageW(w->hwnd(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                         reinterpret_cast<LPARAM>(hwnd));
        ReleaseDC(hwnd, dc);
        EXPECT_EQ(brush, reinterpret_cast<LRESULT>(GetSysColorBrush(colour))) << row.name;
    }
}

struct DpiCase {
    const char* name;
    UINT dpi;
    friend void PrintTo(const DpiCase& c, std::ostream* os) { *os << c.name; }
};

class AtDpi : public Win32UiTest, public ::testing::WithParamInterface<DpiCase> {};

TEST_P(AtDpi, LaysTheWindowOutAnewWhenTheDpiChanges) {
    ui::win32::Win32Window* w = openPaintShop(true, "C:\\games\\vc");
    ASSERT_NE(w, nullptr);
    const UINT dpi = GetParam().dpi;
    const wizard::WindowTable& def = w->window().table();
    RECT suggested{};
    GetWindowRect(w->hwnd(), &suggested);
    suggested.right = suggested.left + MulDiv(suggested.right - suggested.left,
                                              static_cast<int>(dpi), static_cast<int>(w->dpi()));
    suggested.bottom = suggested.top + MulDiv(suggested.bottom - suggested.top,
                                              static_cast<int>(dpi), static_cast<int>(w->dpi()));
    SendMessageW(w->hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    settle();
    EXPECT_EQ(w->dpi(), dpi);
    RECT client{};
    GetClientRect(w->hwnd(), &client);
    EXPECT_EQ(client.right, MulDiv(def.width, static_cast<int>(dpi), 1440));
    EXPECT_EQ(client.bottom, MulDiv(def.height, static_cast<int>(dpi), 1440));
    for (const ui::win32::PlannedControl& plan : ui::win32::planControls(def, dpi)) {
        SCOPED_TRACE(plan.def->name);
        const HWND hwnd = w->control(plan.def->name);
        ASSERT_NE(hwnd, nullptr);
        EXPECT_TRUE(sameRect(clientRectOf(hwnd), plan.rect))
            << describe(clientRectOf(hwnd)) << " in place of " << describe(plan.rect);
        if (captioned(plan.def->kind) && *plan.def->caption != '\0') {
            EXPECT_TRUE(showsWhole(hwnd, *plan.def, dpi));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layout, EachWindow, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Layout, AtDpi,
                         ::testing::Values(DpiCase{"Dpi120", 120}, DpiCase{"Dpi144", 144},
                                           DpiCase{"Dpi192", 192}),
                         [](const auto& info) { return std::string(info.param.name); });

// The program's own manifest, read from carpaint.exe: one, and the one that
// gives common controls 6 and per-monitor DPI in the real ANSI code page.
TEST(Manifest, OfTheProgramAsksForCommonControls6AndPerMonitorDpi) {
    const std::wstring program = test::native(CARPAINT_EXE).wstring();
    const HMODULE module = LoadLibraryExW(
        program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr) << CARPAINT_EXE;
    int manifests = 0;
    EnumResourceNamesW(
        module, MAKEINTRESOURCEW(24),
        [](HMODULE, LPCWSTR, LPWSTR, LONG_PTR count) -> BOOL {
            ++*reinterpret_cast<int*>(count);
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&manifests));
    EXPECT_EQ(manifests, 1);
    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(resource, nullptr);
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, resource)));
    const std::string manifest(bytes, SizeofResource(module, resource));
    FreeLibrary(module);
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
              std::string::npos);
    EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos);
    EXPECT_NE(manifest.find("true/pm"), std::string::npos);
    EXPECT_EQ(manifest.find("activeCodePage"), std::string::npos);
}

TEST(Manifest, GivesTheTestsCommonControls6) {
    // The side-by-side assembly that the manifest names, not the system's
    // older copy. (Wine's copy of version 6 answers DllGetVersion with 5.)
    wchar_t path[MAX_PATH] = {};
    ASSERT_NE(GetModuleFileNameW(GetModuleHandleW(L"comctl32.dll"), path, MAX_PATH), 0U);
    CharLowerW(path);
    const std::wstring loaded = path;
    EXPECT_NE(loaded.find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.0."),
              std::wstring::npos)
        << ui::win32::narrow(loaded);
}

namespace {

// A paragraph laid out in a box as wide as `widthOf` is in the interface font.
struct WrapCase {
    const char* name;
    const wchar_t* text;
    const wchar_t* widthOf;
    bool wraps;
    std::vector<std::wstring> lines;
    friend void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }
};

const WrapCase kWrapCases[] = {
    {"WordsThatFitStayOnOneLine", L"один два три", L"один два три", true, {L"один два три"}},
    {"BreaksAtTheLastSpaceThatFits", L"один два три", L"один два", true, {L"один два", L"три"}},
    {"TheSpacesAtABreakBelongToNeitherLine", L"один   два", L"один", true, {L"один", L"два"}},
    {"AWordWiderThanTheLineBreaksBetweenLetters", L"шшшшшшш", L"шшш", true, {L"шшш", L"шшш", L"ш"}},
    {"SpacesAtTheEndShowNothing", L"один два  ", L"один два три", true, {L"один два"}},
    {"AnEmptyTextHasNoLines", L"", L"один", true, {}},
    {"ALineThatDoesNotWrapRunsOn", L"один два три", L"один", false, {L"один два три"}},
};

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

}  // namespace

TEST_P(Wrapping, BreaksLinesAtSpacesByTheMeasureItDrawsWith) {
    const WrapCase& c = GetParam();
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE box{};
    GetTextExtentPoint32W(dc, c.widthOf, lstrlenW(c.widthOf), &box);
    const std::wstring text = c.text;
    std::vector<std::wstring> lines;
    for (const ui::win32::TextLine& line : ui::win32::layOutText(dc, text, box.cx, c.wraps)) {
        lines.push_back(text.substr(line.start, line.length));
        SIZE measured{};
        GetTextExtentPoint32W(dc, lines.back().c_str(), static_cast<int>(line.length), &measured);
        EXPECT_EQ(line.width, measured.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Layout, Wrapping, ::testing::ValuesIn(kWrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// San Andreas' option in the free place of the welcome window's lower row, a
// group of its own for the arrow keys (the seed's two stay one), its caption
// whole; its paint shop's colours 3 and 4 shown only for a vehicle of car4.
class SanAndreasLayout : public Win32UiTest, public SanAndreasFolder {
  protected:
    SanAndreasLayout() { offerSanAndreas = true; }
};

TEST_F(SanAndreasLayout, TheOptionStandsBesideTheCommandsAndColoursThreeAndFourShowForCar4) {
    ui::win32::Win32Window* w = startProgram();
    ASSERT_NE(w, nullptr);
    const HWND option = w->control("оптион_сан_андреас");
    ASSERT_NE(option, nullptr);
    EXPECT_TRUE(IsWindowVisible(option));
    const wizard::ControlRow& row = w->window().control("оптион_сан_андреас");
    EXPECT_TRUE(sameRect(clientRectOf(option), expectedRect(row, w->dpi())));
    EXPECT_TRUE(showsWhole(option, row, w->dpi()));
    const auto groupOf = [&](const char* name) {
        return (GetWindowLongW(w->control(name), GWL_STYLE) & WS_GROUP) != 0;
    };
    EXPECT_TRUE(groupOf("оптион_вайс_сити"));
    EXPECT_FALSE(groupOf("оптион_гта_3"));
    EXPECT_TRUE(groupOf("оптион_сан_андреас"));
    click(option);
    EXPECT_EQ(SendMessageW(option, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(w->control("оптион_вайс_сити"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    type(w->control("txt_path_to_file_privet"), game.gameFolder());
    click(w->control("кнопка_продолжить"));
    settle();
    ui::win32::Win32Window* shop = desktop.find("форма_покраски");
    ASSERT_NE(shop, nullptr);
    const char* four[] = {"метка_цвет3", "комбо_цвет3",       "метка_цвет4",
                          "комбо_цвет4", "кнопка_свой_цвет3", "кнопка_свой_цвет4"};
    for (const char* name : four) {
        EXPECT_FALSE(IsWindowVisible(shop->control(name))) << name;
    }
    pick(shop->control("Combo1"), "bullet");
    for (const char* name : four) {
        EXPECT_TRUE(IsWindowVisible(shop->control(name))) << name;
    }
    for (const char* label :
         {"метка_цвет3", "метка_цвет4", "кнопка_свой_цвет3", "кнопка_свой_цвет4"}) {
        EXPECT_TRUE(showsWhole(shop->control(label), shop->window().control(label), shop->dpi()))
            << label;
    }
    EXPECT_EQ(SendMessageW(shop->control("комбо_цвет4"), CB_GETCOUNT, 0, 0),
              SanAndreasFolder::kColours);
    pick(shop->control("Combo1"), "landstal");
    for (const char* name : four) {
        EXPECT_FALSE(IsWindowVisible(shop->control(name))) << name;
    }
}
