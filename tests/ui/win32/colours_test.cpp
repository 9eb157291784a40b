// What only the Win32 renderer can get wrong of the game's colours: each list
// item's swatch in its own item's colours, and each chip the main colour over the
// second. The window draws them as the lists and the chips ask it to
// (WM_DRAWITEM), here into a bitmap of the test's own whose pixels are read back.
#include "win32_ui_test.h"

#include "san_andreas_folder.h"

#include <windows.h>

#include <string>
#include <vector>

using namespace test;

namespace {

// Index i of the palette below is this colour.
COLORREF colourOf(int index) {
    return RGB(index, index * 3 % 256, 255 - index);
}

// Vice City's layout in small: a col section of 100 colours, then the cars.
std::string colourFile() {
    std::string file = "# carcols.dat\r\ncol\r\n";
    for (int i = 0; i < 100; ++i) {
        file += std::to_string(i) + "," + std::to_string(i * 3 % 256) + "," +
                std::to_string(255 - i) + "\t\t# " + std::to_string(i) + "\r\n";
    }
    return file +
           "end\r\ncar\r\nlandstal,\t4,1,\t123,1\r\ninfernus,\t64,1,\t75,1,\t12,80\r\nend\r\n";
}

// A bitmap the window draws into, as a control's owner-drawn item.
class Canvas {
  public:
    Canvas(int width, int height) : m_width(width), m_height(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
    }
    ~Canvas() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Has the window draw item `itemId` of `control` (-1 for a control of one item).
    void draw(HWND window, HWND control, UINT type, int itemId) {
        FillRect(m_dc, &rect(), static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        DRAWITEMSTRUCT item{};
        item.CtlType = type;
        item.CtlID = static_cast<UINT>(GetDlgCtrlID(control));
        item.itemID = static_cast<UINT>(itemId);
        item.itemAction = ODA_DRAWENTIRE;
        item.hwndItem = control;
        item.hDC = m_dc;
        item.rcItem = rect();
        SendMessageW(window, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        GdiFlush();
    }
    COLORREF at(int x, int y) const { return GetPixel(m_dc, x, y); }
    int height() const { return m_height; }

  private:
    const RECT& rect() {
        m_rect = {0, 0, m_width, m_height};
        return m_rect;
    }
    int m_width;
    int m_height;
    RECT m_rect{};
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
};

int scaled(int pixelsAt96, UINT dpi) {
    return MulDiv(pixelsAt96, static_cast<int>(dpi), 96);
}

class Colours : public Win32UiTest {
  protected:
    ui::win32::Win32Window* open() {
        writeBytes(game.colourFile(), colourFile());
        return openPaintShop(true, game.gameFolder());
    }
    GameFolder game;
};

}  // namespace

// A swatch one item off, or none, shows another item's colours.
TEST_F(Colours, EachListItemsSwatchIsInItsOwnColours) {
    ui::win32::Win32Window* shop = open();
    ASSERT_NE(shop, nullptr);
    const UINT dpi = shop->dpi();
    // The swatch: 44 pixels wide from 2 in, at 96 DPI, in the item's middle.
    const int left = scaled(2, dpi);
    const int width = scaled(44, dpi);
    const auto middleOfPart = [&](int part, int parts) {
        return left + (part * width / parts + (part + 1) * width / parts) / 2;
    };
    for (const char* name : {"комбо_цвет1", "комбо_цвет2"}) {
        SCOPED_TRACE(name);
        const HWND list = control(shop, name);
        const int height = static_cast<int>(SendMessageW(list, CB_GETITEMHEIGHT, 0, 0));
        ASSERT_GT(height, 4);
        Canvas canvas(scaled(200, dpi), height);
        for (int basic = 0; basic <= 9; ++basic) {
            canvas.draw(shop->hwnd(), list, ODT_COMBOBOX, basic);
            EXPECT_EQ(canvas.at(middleOfPart(0, 1), height / 2), colourOf(basic))
                << "item " << basic;
        }
        // The reds' strip: eleven shades, 10 to 20, from left to right.
        canvas.draw(shop->hwnd(), list, ODT_COMBOBOX, 10);
        for (int shade = 0; shade < 11; ++shade) {
            EXPECT_EQ(canvas.at(middleOfPart(shade, 11), height / 2), colourOf(10 + shade))
                << "shade " << 10 + shade;
        }
        // The greys: 71 to 80.
        canvas.draw(shop->hwnd(), list, ODT_COMBOBOX, 16);
        EXPECT_EQ(canvas.at(middleOfPart(0, 10), height / 2), colourOf(71));
        EXPECT_EQ(canvas.at(middleOfPart(9, 10), height / 2), colourOf(80));
    }
    pick(control(shop, "Combo1"), "infernus");
    pick(control(shop, "комбо_цвет2"), "Оттенки синего");
    const HWND shades = control(shop, "комбо_оттенки2");
    ASSERT_EQ(SendMessageW(shades, CB_GETCOUNT, 0, 0), 10);
    const int height = static_cast<int>(SendMessageW(shades, CB_GETITEMHEIGHT, 0, 0));
    Canvas canvas(scaled(200, dpi), height);
    for (int i = 0; i < 10; ++i) {
        canvas.draw(shop->hwnd(), shades, ODT_COMBOBOX, i);
        EXPECT_EQ(canvas.at(middleOfPart(0, 1), height / 2), colourOf(51 + i)) << "shade " << i;
    }
}

// Chips drawn second over main would show the game's pairs upside down.
TEST_F(Colours, EachChipIsTheMainColourOverTheSecond) {
    ui::win32::Win32Window* shop = open();
    ASSERT_NE(shop, nullptr);
    const UINT dpi = shop->dpi();
    pick(control(shop, "Combo1"), "infernus");
    const HWND chips = control(shop, "цвета_сейчас");
    RECT client{};
    GetClientRect(chips, &client);
    ASSERT_GT(client.bottom, 8);
    Canvas canvas(client.right, client.bottom);
    canvas.draw(shop->hwnd(), chips, ODT_STATIC, -1);
    const int pairs[][2] = {{64, 1}, {75, 1}, {12, 80}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // 12 pixels wide, one apart, at 96 DPI.
        const int x = scaled(13 * i + 6, dpi);
        EXPECT_EQ(canvas.at(x, client.bottom / 4), colourOf(pairs[i][0]));
        EXPECT_EQ(canvas.at(x, client.bottom - client.bottom / 4), colourOf(pairs[i][1]));
    }
    // Past the last chip: the window's own background.
    EXPECT_EQ(canvas.at(scaled(13 * 3 + 6, dpi), client.bottom / 2), GetSysColor(COLOR_BTNFACE));
}

// "Свой цвет…" of each slot: a button once a vehicle is picked, by the mouse
// or by the keyboard; the colour chosen stands in its list, its swatch drawn.
TEST_F(Colours, EachSlotsOwnColourButtonPutsTheColourChosenInItsList) {
    ui::win32::Win32Window* shop = open();
    ASSERT_NE(shop, nullptr);
    const HWND own1 = control(shop, "кнопка_свой_цвет1");
    const HWND own2 = control(shop, "кнопка_свой_цвет2");
    EXPECT_FALSE(IsWindowEnabled(own1));
    EXPECT_FALSE(IsWindowEnabled(control(shop, "кнопка_родные_цвета")));
    pick(control(shop, "Combo1"), "infernus");
    EXPECT_TRUE(IsWindowEnabled(own1));
    desktop.expectColour(core::Rgb{1, 2, 3});
    click(own1);
    // Index 5's colour, chosen by the keyboard.
    desktop.expectColour(core::Rgb{5, 15, 250});
    key(own2, VK_SPACE);
    settle();
    EXPECT_TRUE(desktop.allAnswered());
    const HWND list1 = control(shop, "комбо_цвет1");
    EXPECT_EQ(text(list1), "Цвет № 100");
    EXPECT_EQ(text(control(shop, "комбо_цвет2")), "Фиолетовый цвет");
    EXPECT_FALSE(IsWindowEnabled(control(shop, "комбо_оттенки1")));
    const UINT dpi = shop->dpi();
    const int height = static_cast<int>(SendMessageW(list1, CB_GETITEMHEIGHT, 0, 0));
    Canvas canvas(scaled(200, dpi), height);
    canvas.draw(shop->hwnd(), list1, ODT_COMBOBOX, 17);
    EXPECT_EQ(canvas.at(scaled(2 + 22, dpi), height / 2), RGB(1, 2, 3));
}

// A San Andreas vehicle of car4: each chip four bands, colours 1 to 4 from the top.
class SanAndreasColours : public Win32UiTest, public SanAndreasFolder {
  protected:
    SanAndreasColours() { offerSanAndreas = true; }
    static COLORREF colourOf(int index) { return RGB(red(index), green(index), kBlue); }
};

TEST_F(SanAndreasColours, ACar4ChipShowsItsFourColoursTopToBottom) {
    ui::win32::Win32Window* welcome = startProgram();
    ASSERT_NE(welcome, nullptr);
    click(control(welcome, "оптион_сан_андреас"));
    type(control(welcome, "txt_path_to_file_privet"), game.gameFolder());
    click(control(welcome, "кнопка_продолжить"));
    settle();
    ui::win32::Win32Window* shop = desktop.find("форма_покраски");
    ASSERT_NE(shop, nullptr);
    const UINT dpi = shop->dpi();
    pick(control(shop, "Combo1"), "bullet");
    const HWND chips = control(shop, "цвета_сейчас");
    RECT client{};
    GetClientRect(chips, &client);
    ASSERT_GT(client.bottom, 8);
    Canvas canvas(client.right, client.bottom);
    canvas.draw(shop->hwnd(), chips, ODT_STATIC, -1);
    const int variants[][4] = {{1, 2, 3, 4}, {5, 4, 3, 2}};
    for (int i = 0; i < 2; ++i) {
        const int x = scaled(13 * i + 6, dpi);
        for (int band = 0; band < 4; ++band) {
            EXPECT_EQ(canvas.at(x, (2 * band + 1) * client.bottom / 8), colourOf(variants[i][band]))
                << "chip " << i << ", band " << band;
        }
    }
}
