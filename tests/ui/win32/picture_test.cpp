// What only the Win32 renderer of the vehicle's picture can get wrong: the
// wizard's pixels on screen as they are, its size at the window's DPI, the
// mouse captured for a drag, the arrow keys through the dialog loop, a click
// on a chip reaching the window, the text in place of a picture.
#include "fake_vehicles.h"
#include "win32_ui_test.h"

#include "colour_drawing.h"
#include "control_plan.h"

#include <windows.h>

#include <future>
#include <memory>

using namespace test;

namespace {

constexpr char kPicture[] = "картинка_транспорта";

class Picture : public Win32UiTest {
  protected:
    Picture() { vehicles = fake; }

    // The paint shop with `vehicle` picked, when there is one.
    ui::win32::Win32Window* open(const char* vehicle = "infernus") {
        writeBytes(game.colourFile(),
                   "col\r\n0,0,0\r\n245,245,245\r\n10,20,30\r\n200,100,50\r\nend\r\n"
                   "car\r\ninfernus, 1,0, 3,2\r\nend\r\n");
        ui::win32::Win32Window* shop = openPaintShop(true, game.gameFolder());
        EXPECT_NE(shop, nullptr);
        if (shop != nullptr && vehicle != nullptr) {
            pick(control(shop, "Combo1"), vehicle);
        }
        return shop;
    }
    float turn() const { return fake->lastView ? fake->lastView->turn : -1.0F; }

    std::shared_ptr<FakeVehicles> fake = std::make_shared<FakeVehicles>();
    GameFolder game;
};

// The colour on screen at a point of a window, as the system drew it.
COLORREF shownAt(HWND hwnd, int x, int y) {
    UpdateWindow(hwnd);
    const HDC dc = GetDC(hwnd);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return colour;
}

COLORREF colorref(std::uint32_t argb) {
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

}  // namespace

TEST_F(Picture, ShowsTheWizardsPixelsOneForOne) {
    ui::win32::Win32Window* shop = open();
    ASSERT_NE(shop, nullptr);
    const HWND picture = control(shop, kPicture);
    RECT client{};
    GetClientRect(picture, &client);
    const render::Image& held = shop->window().state(kPicture).picture;
    ASSERT_EQ(held.width, client.right);
    ASSERT_EQ(held.height, client.bottom);
    EXPECT_EQ(held.width, ui::win32::px(4560, shop->dpi()));
    for (const POINT at : {POINT{held.width / 2, 10}, POINT{5, held.height - 9},
                           POINT{held.width - 1, held.height / 2}}) {
        SCOPED_TRACE(at.x * 1000 + at.y);
        EXPECT_EQ(shownAt(picture, at.x, at.y), colorref(pixelAt(held, at.x, at.y)));
    }
    // The first pair of infernus: white over black.
    EXPECT_EQ(shownAt(picture, held.width / 2, 10), RGB(245, 245, 245));
    EXPECT_EQ(shownAt(picture, held.width / 2, held.height - 9), RGB(0, 0, 0));
}

// The vehicle is read and drawn on the desktop's own worker, and the frame
// comes back to the window's thread by a message; one still on its way when
// the window closes is dropped.
TEST_F(Picture, ComesFromTheBackgroundWork) {
    desktop.realBackground = true;
    ui::win32::Win32Window* shop = open();
    ASSERT_NE(shop, nullptr);
    settle();
    const HWND picture = control(shop, kPicture);
    const render::Image& held = shop->window().state(kPicture).picture;
    ASSERT_GT(held.width, 0);
    EXPECT_EQ(shownAt(picture, held.width / 2, 10), RGB(245, 245, 245));
    EXPECT_EQ(shownAt(picture, held.width / 2, held.height - 9), RGB(0, 0, 0));
    EXPECT_EQ(fake->lastDrawn, "infernus");
    SendMessageW(picture, WM_KEYDOWN, VK_LEFT, 0);
    DestroyWindow(shop->hwnd());
    settle();
}

// A car that takes long to read is said to be on its way meanwhile, and the
// window answers: its lists still pick.
TEST_F(Picture, SaysACarThatTakesLongIsOnItsWay) {
    desktop.realBackground = true;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    fake->whileLoading = [released] { released.wait(); };
    ui::win32::Win32Window* shop = open(nullptr);
    ASSERT_NE(shop, nullptr);
    // Picked as the lists report it, without waiting for the background (as
    // pick() would, for the car held back).
    const auto choose = [](HWND list, const wchar_t* item) {
        const LRESULT row = SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(item));
        SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
        SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
    };
    choose(control(shop, "Combo1"), L"infernus");
    const HWND picture = control(shop, kPicture);
    const auto shown = [&] { return shop->window().state(kPicture).text; };
    // The timer that says it is on its way comes through the message loop.
    for (int i = 0; i < 1000 && shown() != "Достаю этот транспорт из файлов игры..."; ++i) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        desktop.pump();
    }
    EXPECT_EQ(shown(), "Достаю этот транспорт из файлов игры...");
    EXPECT_EQ(shownAt(picture, 2, 2), GetSysColor(COLOR_BTNFACE));
    choose(control(shop, "комбо_цвет1"), L"Белый цвет");
    EXPECT_EQ(shop->window().text("комбо_цвет1"), "Белый цвет");
    release.set_value();
    settle();
    EXPECT_GT(shop->window().state(kPicture).picture.width, 0);
    EXPECT_EQ(fake->lastDrawn, "infernus");
}

TEST_F(Picture, IsDrawnAnewAtTheNewDpisPixels) {
    ui::win32::Win32Window* shop = open();
    ASSERT_NE(shop, nullptr);
    RECT suggested{};
    GetWindowRect(shop->hwnd(), &suggested);
    SendMessageW(shop->hwnd(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                 reinterpret_cast<LPARAM>(&suggested));
    settle();
    const HWND picture = control(shop, kPicture);
    RECT client{};
    GetClientRect(picture, &client);
    const render::Image& held = shop->window().state(kPicture).picture;
    EXPECT_EQ(held.width, ui::win32::px(4560, 144));
    EXPECT_EQ(held.height, ui::win32::px(4635, 144));
    EXPECT_EQ(held.width, client.right);
    EXPECT_EQ(held.height, client.bottom);
    EXPECT_EQ(shownAt(picture, held.width - 1, held.height - 1),
              colorref(pixelAt(held, held.width - 1, held.height - 1)));
}

TEST_F(Picture, IsATabStopThatTakesTheArrowKeys) {
    ui::win32::Win32Window* shop = open();
    ASSERT_NE(shop, nullptr);
    const HWND picture = control(shop, kPicture);
    EXPECT_NE(GetWindowLongW(picture, GWL_STYLE) & WS_TABSTOP, 0);
    EXPECT_EQ(SendMessageW(picture, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
    key(picture, VK_LEFT);
    EXPECT_FLOAT_EQ(turn(), 15.0F);
    key(picture, VK_RIGHT);
    key(picture, VK_RIGHT);
    EXPECT_FLOAT_EQ(turn(), 345.0F);
}

TEST_F(Picture, ADragHoldsTheMouseUntilItIsLetGo) {
    ui::win32::Win32Window* shop = open();
    ASSERT_NE(shop, nullptr);
    const HWND picture = control(shop, kPicture);
    RECT client{};
    GetClientRect(picture, &client);
    SendMessageW(picture, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
    EXPECT_EQ(GetCapture(), picture);
    // Past the picture's edge the drag goes on, as the mouse is held.
    SendMessageW(picture, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100 + client.right / 4, 400));
    EXPECT_FLOAT_EQ(turn(), 270.0F);
    SendMessageW(picture, WM_LBUTTONUP, 0, MAKELPARAM(100 + client.right / 4, 400));
    EXPECT_EQ(GetCapture(), nullptr);
    SendMessageW(picture, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_FLOAT_EQ(turn(), 270.0F);
    settle();
}

TEST_F(Picture, AClickOnAChipGoesThroughToTheWindow) {
    ui::win32::Win32Window* shop = open();
    ASSERT_NE(shop, nullptr);
    const HWND chips = control(shop, "цвета_сейчас");
    RECT chip = ui::win32::chipRect(1, ui::win32::px(315, shop->dpi()), shop->dpi());
    POINT at{(chip.left + chip.right) / 2, (chip.top + chip.bottom) / 2};
    // The static lets the mouse through to the window under it.
    EXPECT_EQ(SendMessageW(chips, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    MapWindowPoints(chips, shop->hwnd(), &at, 1);
    SendMessageW(shop->hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageW(shop->hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    settle();
    const render::Image& held = shop->window().state(kPicture).picture;
    EXPECT_EQ(colorref(pixelAt(held, held.width / 2, 10)), RGB(200, 100, 50));
    EXPECT_EQ(shownAt(control(shop, kPicture), held.width / 2, 10), RGB(200, 100, 50));
}

TEST_F(Picture, WithoutAPictureShowsTheWizardsText) {
    ui::win32::Win32Window* shop = open("admiral");
    ASSERT_NE(shop, nullptr);
    const HWND picture = control(shop, kPicture);
    EXPECT_EQ(shop->window().state(kPicture).picture.width, 0);
    RECT client{};
    GetClientRect(picture, &client);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(shownAt(picture, 2, 2), face);
    bool inked = false;
    for (int x = 0; x < client.right && !inked; ++x) {
        for (int y = client.bottom / 2 - 8; y < client.bottom / 2 + 8 && !inked; ++y) {
            inked = shownAt(picture, x, y) != face;
        }
    }
    EXPECT_TRUE(inked);
    EXPECT_TRUE(desktop.shown().empty());
}
