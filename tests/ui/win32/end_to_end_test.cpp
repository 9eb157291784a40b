/*
 * Plays the wizard through its real windows, from the welcome window to the repainted colour file,
 * and then ends it from either window in both ways a user can. The first test follows one vehicle
 * and checks the file, the windows and the .ini files left behind. Answers to a box or a folder
 * picker are queued on desktop before the click that raises it, and allAnswered afterwards tells
 * whether each was used.
 */
#include "expected_boxes.h"
#include "sample_colour_file.h"
#include "win32_ui_test.h"

#include <ostream>
#include <string>

using namespace test;

namespace {

class EndToEnd : public Win32UiTest {};

}  // namespace

TEST_F(EndToEnd, RepaintsOneVehicleOfViceCityFromStartToEnd) {
    GameFolder game;
    writeBytes(game.colourFile(), sampleColourFileWith("infernus,\t64,1,\t75,1"));

    ui::win32::Win32Window* welcome = startProgram();
    ASSERT_NE(welcome, nullptr);
    // Kept as a plain handle, since the window is gone by the time IsWindow is asked about it.
    const HWND welcomeWindow = welcome->hwnd();
    click(control(welcome, "оптион_вайс_сити"));
    desktop.expectPick(game.gameFolder());
    click(control(welcome, "кнопка_выбери_путь_к_карколсу"));
    click(control(welcome, "кнопка_продолжить"));
    EXPECT_FALSE(IsWindow(welcomeWindow));

    ui::win32::Win32Window* shop = desktop.find("форма_покраски");
    ASSERT_NE(shop, nullptr);
    const HWND shopWindow = shop->hwnd();
    pick(control(shop, "Combo1"), "infernus");
    // Black is index 0 and the shade picked below is 12, so the new line is "infernus,0,12,": one
    // pair in place of the old 64,1 and 75,1.
    pick(control(shop, "комбо_цвет1"), "Чёрный цвет");
    pick(control(shop, "комбо_цвет2"), "Оттенки красного");
    pick(control(shop, "комбо_оттенки2"), "12");
    // These checks hold for the moment the box is up: the file is already rewritten while the shop
    // is still visible. After the click the shop's window no longer exists.
    desktop.expectBox(kDoneBox, wizard::BoxAnswer::Ok, [&] {
        EXPECT_EQ(printable(readBytes(game.colourFile())),
                  printable(sampleColourFileWith("infernus,0,12,")));
        EXPECT_TRUE(IsWindowVisible(shopWindow));
    });
    click(control(shop, "кнопка_применить"));

    EXPECT_TRUE(desktop.allAnswered());
    EXPECT_EQ(desktop.boxOwners(), std::vector<HWND>{shopWindow});
    EXPECT_EQ(readBytes(game.colourFile()), sampleColourFileWith("infernus,0,12,"));
    EXPECT_FALSE(test::exists(game.tempFile()));
    EXPECT_FALSE(IsWindow(shopWindow));
    EXPECT_EQ(desktop.find("форма_покраски"), nullptr);
    EXPECT_FALSE(desktop.programEnded());
    EXPECT_EQ(readBytes(programFile("Path_to_VC.ini")), game.gameFolder() + "\r\n");
    EXPECT_EQ(readBytes(programFile("Version_of_GTA.ini")), "True\r\nFalse\r\n");
    // Only the chosen game's path is remembered.
    EXPECT_FALSE(test::exists(programFile("Path_to_GTA_3.ini")));
}

namespace {

// Each way out of the program's last window: the title bar's close box, or
// its exit button and Yes.
struct ClosePath {
    const char* name;
    bool paintShop;
    const char* exitButton;  // null for the close box
    // Null exactly where exitButton is null; the test dereferences it only when there is a button.
    const wizard::Message* box;
    friend void PrintTo(const ClosePath& c, std::ostream* os) { *os << c.name; }
};

const ClosePath kClosePaths[] = {
    {"WelcomeCloseBox", false, nullptr, nullptr},
    {"WelcomeExit", false, "кнопка_выход", &kQuitBox},
    {"ShopCloseBox", true, nullptr, nullptr},
    {"ShopExit", true, "кнопка_отменить", &kCloseShopBox},
};

class Closing : public Win32UiTest, public ::testing::WithParamInterface<ClosePath> {};

}  // namespace

TEST_P(Closing, TheLastWindowGoneEndsTheLoop) {
    const ClosePath& c = GetParam();
    ui::win32::Win32Window* w = c.paintShop ? openPaintShop(true, "C:\\games\\vc") : startProgram();
    ASSERT_NE(w, nullptr);
    const HWND hwnd = w->hwnd();
    if (c.exitButton != nullptr) {
        desktop.expectBox(*c.box, wizard::BoxAnswer::Yes);
        click(control(w, c.exitButton));
    } else {
        // The same command the title bar's close box sends.
        SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        settle();
    }
    EXPECT_TRUE(desktop.allAnswered());
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(desktop.find(c.paintShop ? "форма_покраски" : "форма_Привет"), nullptr);
    MSG quit;
    // PM_NOREMOVE leaves the quit message in the queue, so looking for it doesn't use it up.
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    EXPECT_FALSE(desktop.programEnded());
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, Closing, ::testing::ValuesIn(kClosePaths),
                         [](const auto& info) { return std::string(info.param.name); });
