#include "win32_ui_test.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

using namespace test;

namespace {

const wizard::Message kNoPathBox{"А кто будет путь к папке с игрой выбирать?", "Алё, гараж!",
                                 wizard::BoxIcon::Question, wizard::BoxButtons::Ok};
const wizard::Message kQuitBox{"Точно выходим?", "Закрываемся?", wizard::BoxIcon::Question,
                               wizard::BoxButtons::YesNo};
const wizard::Message kCloseShopBox{"Закрываем цех?", "Выходим?", wizard::BoxIcon::Question,
                                    wizard::BoxButtons::YesNo};
const wizard::Message kNoColourBox{"Не выбран один из цветов!", "А цвет кто будет выбирать?",
                                   wizard::BoxIcon::Warning, wizard::BoxButtons::Ok};

// The names of the controls that Tab reaches as the table has them: by their
// places in the order, the disabled and the hidden left out.
std::vector<std::string> tableTabChain(const wizard::Window& window) {
    std::vector<const wizard::ControlSpec*> rows;
    for (const wizard::ControlSpec& row : window.spec().controls) {
        const wizard::ControlState& state = window.state(row.name);
        if (row.tabIndex >= 0 && state.enabled && state.visible) {
            rows.push_back(&row);
        }
    }
    std::sort(rows.begin(), rows.end(),
              [](const auto* a, const auto* b) { return a->tabIndex < b->tabIndex; });
    std::vector<std::string> names;
    for (const wizard::ControlSpec* row : rows) {
        names.emplace_back(row->name);
    }
    return names;
}

std::string nameOf(const ui::win32::Win32Window* window, HWND hwnd) {
    for (const wizard::ControlSpec& row : window->window().spec().controls) {
        if (window->control(row.name) == hwnd) {
            return row.name;
        }
    }
    return "?";
}

// The dialog manager's own order from the first control, one way round.
std::vector<std::string> dialogTabChain(const ui::win32::Win32Window* window, bool backwards) {
    std::vector<std::string> names;
    const HWND first = GetNextDlgTabItem(window->hwnd(), nullptr, FALSE);
    HWND hwnd = first;
    do {
        names.push_back(nameOf(window, hwnd));
        hwnd = GetNextDlgTabItem(window->hwnd(), hwnd, backwards ? TRUE : FALSE);
    } while (hwnd != nullptr && hwnd != first && names.size() < 64);
    if (backwards && names.size() > 1) {
        std::reverse(names.begin() + 1, names.end());
    }
    return names;
}

// A key on one control of a window, and what it must bring up: a box (answered
// with its last button, so nothing closes), the picker (cancelled), or nothing.
struct KeyCase {
    const char* name;
    bool paintShop;
    const char* control;
    UINT key;
    std::optional<wizard::Message> box;
    bool picker = false;
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

const KeyCase kKeyCases[] = {
    {"EnterOnContinue", false, "кнопка_продолжить", VK_RETURN, kNoPathBox},
    {"SpaceOnContinue", false, "кнопка_продолжить", VK_SPACE, kNoPathBox},
    {"EnterOnExit", false, "кнопка_выход", VK_RETURN, kQuitBox},
    {"EnterOnBrowse", false, "кнопка_выбери_путь_к_карколсу", VK_RETURN, std::nullopt, true},
    {"EnterInThePathBox", false, "txt_path_to_file_privet", VK_RETURN, std::nullopt},
    {"EscapeOnContinue", false, "кнопка_продолжить", VK_ESCAPE, std::nullopt},
    {"EscapeInThePathBox", false, "txt_path_to_file_privet", VK_ESCAPE, std::nullopt},
    {"EnterOnShopExit", true, "кнопка_отменить", VK_RETURN, kCloseShopBox},
    {"EnterOnApply", true, "кнопка_применить", VK_RETURN, kNoColourBox},
    {"EnterOnNext", true, "кнопка_след_раскраска", VK_RETURN, kNoColourBox},
    {"EnterOnTheVehicleList", true, "Combo1", VK_RETURN, std::nullopt},
    {"EnterInTheSummary", true, "метка_что_выходит", VK_RETURN, std::nullopt},
    {"EscapeInTheSummary", true, "метка_что_выходит", VK_ESCAPE, std::nullopt},
    {"EscapeOnShopExit", true, "кнопка_отменить", VK_ESCAPE, std::nullopt},
    {"EscapeOnTheVehicleList", true, "Combo1", VK_ESCAPE, std::nullopt},
};

class Keys : public Win32UiTest {};
class KeyOnAControl : public Win32UiTest, public ::testing::WithParamInterface<KeyCase> {};

}  // namespace

TEST_P(KeyOnAControl, BringsUpOnlyWhatThatControlDoes) {
    const KeyCase& c = GetParam();
    ui::win32::Win32Window* w = c.paintShop ? openPaintShop(true, "C:\\games\\vc") : startProgram();
    ASSERT_NE(w, nullptr);
    if (!c.paintShop) {
        type(control(w, "txt_path_to_file_privet"), "");
    }
    if (c.box) {
        desktop.expectBox(*c.box, c.box->buttons == wizard::BoxButtons::YesNo
                                      ? wizard::BoxAnswer::No
                                      : wizard::BoxAnswer::Ok);
    }
    if (c.picker) {
        desktop.expectPick(std::nullopt);
    }
    key(control(w, c.control), c.key);
    EXPECT_TRUE(desktop.allAnswered());
    EXPECT_EQ(desktop.shown().size(), c.box ? 1U : 0U);
    EXPECT_EQ(desktop.pickerPrompts().size(), c.picker ? 1U : 0U);
    EXPECT_EQ(desktop.find(w->window().name()), w);
    EXPECT_TRUE(IsWindowVisible(w->hwnd()));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyOnAControl, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keys, TabFollowsTheTablesOrderBothWaysInBothWindows) {
    ui::win32::Win32Window* shop = openPaintShop(true, "C:\\games\\vc");
    ASSERT_NE(shop, nullptr);
    pick(control(shop, "Combo1"), "infernus");
    pick(control(shop, "комбо_цвет1"), "Оттенки красного");
    const std::vector<std::string> shopOrder = tableTabChain(shop->window());
    EXPECT_EQ(dialogTabChain(shop, false), shopOrder);
    EXPECT_EQ(dialogTabChain(shop, true), shopOrder);
    ui::win32::Win32Window* welcome = startProgram();
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(dialogTabChain(welcome, false), tableTabChain(welcome->window()));
}

TEST_F(Keys, TheTabKeyWalksTheChainFromWhereTheWizardPutsTheFocus) {
    ui::win32::Win32Window* w = startProgram();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(nameOf(w, GetFocus()), w->window().spec().focus);
    const bool viceCity = w->window().state("оптион_вайс_сити").checked;
    const bool gta3 = w->window().state("оптион_гта_3").checked;
    const std::vector<std::string> order = tableTabChain(w->window());
    auto at = std::find(order.begin(), order.end(), w->window().spec().focus);
    ASSERT_NE(at, order.end());
    for (std::size_t step = 1; step <= order.size(); ++step) {
        key(GetFocus(), VK_TAB);
        EXPECT_EQ(nameOf(w, GetFocus()),
                  order[(static_cast<std::size_t>(at - order.begin()) + step) % order.size()]);
    }
    // Tabbing through the options presses neither: only a press picks a game.
    EXPECT_TRUE(desktop.shown().empty());
    EXPECT_EQ(w->window().state("оптион_вайс_сити").checked, viceCity);
    EXPECT_EQ(w->window().state("оптион_гта_3").checked, gta3);
}

TEST_F(Keys, TheFocusOnAnOptionSelectsNothing) {
    writeBytes(programFile("Path_to_GTA_3.ini"), "D:\\GTA3\r\n");
    ui::win32::Win32Window* w = startProgram();
    ASSERT_NE(w, nullptr);
    const HWND gta3 = control(w, "оптион_гта_3");
    SetFocus(gta3);
    settle();
    EXPECT_EQ(GetFocus(), gta3);
    EXPECT_EQ(SendMessageW(gta3, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_FALSE(w->window().state("оптион_гта_3").checked);
    EXPECT_NE(w->window().text("txt_path_to_file_privet"), "D:\\GTA3");
}

TEST_F(Keys, EnterOnAnOptionSelectsItAsAClickDoes) {
    writeBytes(programFile("Path_to_GTA_3.ini"), "D:\\GTA3\r\n");
    ui::win32::Win32Window* w = startProgram();
    ASSERT_NE(w, nullptr);
    const HWND gta3 = control(w, "оптион_гта_3");
    key(gta3, VK_RETURN);
    EXPECT_EQ(SendMessageW(gta3, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(control(w, "оптион_вайс_сити"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_TRUE(w->window().state("оптион_гта_3").checked);
    EXPECT_EQ(text(control(w, "txt_path_to_file_privet")), "D:\\GTA3");
    // Pressed again, the option stays as it is and reads nothing.
    type(control(w, "txt_path_to_file_privet"), "typed");
    key(gta3, VK_RETURN);
    EXPECT_EQ(SendMessageW(gta3, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(text(control(w, "txt_path_to_file_privet")), "typed");
    EXPECT_EQ(w->window().text("txt_path_to_file_privet"), "typed");
}

TEST_F(Keys, TheArrowKeysPickInAClosedListAsTheMouseDoes) {
    writeBytes(programFile("Carlist_VC.cfg"), "admiral\r\nbanshee\r\n");
    ui::win32::Win32Window* shop = openPaintShop(true, "C:\\games\\vc");
    ASSERT_NE(shop, nullptr);
    const HWND vehicles = control(shop, "Combo1");
    key(vehicles, VK_DOWN);
    EXPECT_EQ(text(vehicles), "admiral");
    EXPECT_EQ(shop->window().text("Combo1"), "admiral");
    EXPECT_EQ(shop->window().text("txt_car"), "admiral,");
    EXPECT_TRUE(IsWindowEnabled(control(shop, "комбо_цвет1")));
    key(vehicles, VK_DOWN);
    EXPECT_EQ(shop->window().text("txt_car"), "banshee,");
}

TEST_F(Keys, EnterInThePathBoxReachedByTabPressesNoButton) {
    ui::win32::Win32Window* w = startProgram();
    ASSERT_NE(w, nullptr);
    type(control(w, "txt_path_to_file_privet"), "");
    // The dialog manager makes a button it passes the default one; the window
    // has none, so Enter presses only a button that has the focus.
    key(control(w, "кнопка_продолжить"), VK_TAB);
    key(GetFocus(), VK_TAB);
    ASSERT_EQ(GetFocus(), control(w, "txt_path_to_file_privet"));
    key(GetFocus(), VK_RETURN);
    EXPECT_TRUE(desktop.shown().empty());
    EXPECT_TRUE(IsWindowVisible(w->hwnd()));
}
