/*
 * Checks that the Win32 controls and the wizard's own state agree after picking, clicking and
 * typing. Each test drives a control by its handle, then reads both sides: the control through
 * window messages, the wizard through window().state and window().text under the same control
 * name. Comparing the two catches a change that reached only one of them.
 */
#include "win32_ui_test.h"

#include "text.h"

#include <commctrl.h>

#include <string>
#include <vector>

using namespace test;

namespace {

std::vector<std::string> itemsOf(HWND list) {
    std::vector<std::string> items;
    const auto count = SendMessageW(list, CB_GETCOUNT, 0, 0);
    for (WPARAM i = 0; i < static_cast<WPARAM>(count); ++i) {
        // CB_GETLBTEXTLEN leaves out the terminating null that CB_GETLBTEXT writes, hence the
        // extra character.
        std::wstring item(static_cast<std::size_t>(SendMessageW(list, CB_GETLBTEXTLEN, i, 0)) + 1,
                          L'\0');
        // Cuts the buffer back to the characters copied: for "12" it is 3 long, the call returns
        // 2, and the null is dropped.
        item.resize(static_cast<std::size_t>(
            SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
        items.push_back(ui::win32::narrow(item));
    }
    return items;
}

// Every list of the window shows the wizard's items and pick, and is enabled
// as the wizard has it.
void expectListsInStep(const ui::win32::Win32Window* w) {
    for (const wizard::ControlRow& row : w->window().table().controls) {
        if (row.kind != wizard::Kind::List) {
            continue;
        }
        SCOPED_TRACE(row.name);
        const HWND list = control(w, row.name);
        const wizard::ControlState& state = w->window().state(row.name);
        EXPECT_EQ(itemsOf(list), state.items);
        // With nothing picked the control answers CB_ERR, which is -1, so the wizard's selected
        // must be -1 as well.
        EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), state.selected);
        EXPECT_EQ(text(list), state.text);
        EXPECT_EQ(IsWindowEnabled(list) != FALSE, state.enabled);
    }
}

bool pressed(HWND option) {
    return SendMessageW(option, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

class InStep : public Win32UiTest {};

}  // namespace

TEST_F(InStep, TheListsShowTheWizardsItemsWithNothingPickedAfterFilling) {
    ui::win32::Win32Window* shop = openPaintShop(true, "C:\\games\\vc");
    ASSERT_NE(shop, nullptr);
    expectListsInStep(shop);
    // Two empty lists would also count as in step, so the vehicles must really be there.
    EXPECT_FALSE(shop->window().state("Combo1").items.empty());
    pick(control(shop, "Combo1"), "infernus");
    EXPECT_EQ(shop->window().text("Combo1"), "infernus");
    EXPECT_EQ(shop->window().text("txt_car"), "infernus,");
    pick(control(shop, "комбо_цвет1"), "Оттенки красного");
    // The shade list filled anew: enabled, its items, none of them picked.
    EXPECT_TRUE(shop->window().state("комбо_оттенки1").enabled);
    EXPECT_FALSE(shop->window().state("комбо_оттенки1").items.empty());
    expectListsInStep(shop);
    pick(control(shop, "комбо_оттенки1"), "12");
    expectListsInStep(shop);
    // A basic colour has no shades: the list empties and is disabled again.
    pick(control(shop, "комбо_цвет1"), "Чёрный цвет");
    EXPECT_FALSE(shop->window().state("комбо_оттенки1").enabled);
    expectListsInStep(shop);
}

TEST_F(InStep, AListOpensEightRowsHighAndPicksNothingByOpening) {
    ui::win32::Win32Window* shop = openPaintShop(true, "C:\\games\\vc");
    ASSERT_NE(shop, nullptr);
    const HWND vehicles = control(shop, "Combo1");
    // With eight items or fewer, the scroll bar checked below would not be needed.
    ASSERT_GT(SendMessageW(vehicles, CB_GETCOUNT, 0, 0), 8);
    EXPECT_EQ(SendMessageW(vehicles, CB_GETMINVISIBLE, 0, 0), 8);
    SendMessageW(vehicles, CB_SHOWDROPDOWN, TRUE, 0);
    settle();
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    // The dropped-down rows are a window of their own, not the combo box; its handle comes from
    // here.
    ASSERT_TRUE(GetComboBoxInfo(vehicles, &info));
    RECT rows{};
    GetClientRect(info.hwndList, &rows);
    const auto rowHeight = SendMessageW(info.hwndList, LB_GETITEMHEIGHT, 0, 0);
    ASSERT_GT(rowHeight, 0);
    // Whole rows only: with rows 16 pixels high, a client height from 128 to 143 gives 8.
    EXPECT_EQ(rows.bottom / rowHeight, 8);
    EXPECT_NE(GetWindowLongW(info.hwndList, GWL_STYLE) & WS_VSCROLL, 0);
    SendMessageW(vehicles, CB_SHOWDROPDOWN, FALSE, 0);
    settle();
    // Closed again without a choice, both sides still have nothing picked.
    EXPECT_EQ(shop->window().text("Combo1"), "");
    EXPECT_EQ(SendMessageW(vehicles, CB_GETCURSEL, 0, 0), CB_ERR);
}

TEST_F(InStep, TheSummaryShowsTheVariantsAsTheWizardBuildsThem) {
    ui::win32::Win32Window* shop = openPaintShop(true, "C:\\games\\vc");
    ASSERT_NE(shop, nullptr);
    const HWND summary = control(shop, "метка_что_выходит");
    EXPECT_EQ(text(summary), shop->window().text("метка_что_выходит"));
    pick(control(shop, "Combo1"), "infernus");
    pick(control(shop, "комбо_цвет1"), "Чёрный цвет");
    pick(control(shop, "комбо_цвет2"), "Чёрный цвет");
    click(control(shop, "кнопка_след_раскраска"));
    // A copy, so the text before the second click can be compared with the text after it.
    const std::string first = shop->window().text("метка_что_выходит");
    EXPECT_EQ(text(summary), first);
    click(control(shop, "кнопка_след_раскраска"));
    // The summary must really change here; otherwise a control never updated after the first click
    // would still match.
    EXPECT_NE(shop->window().text("метка_что_выходит"), first);
    EXPECT_EQ(text(summary), shop->window().text("метка_что_выходит"));
    // The user reads it and cannot change it.
    SendMessageW(summary, WM_CHAR, L'x', 0);
    EXPECT_EQ(text(summary), shop->window().text("метка_что_выходит"));
}

TEST_F(InStep, TheOptionsShowWhichGameTheWizardPaintsAndAReClickChangesNothing) {
    // Both paths are stored before the program starts, so each option has its own to show in the
    // one path box.
    writeBytes(programFile("Path_to_VC.ini"), "C:\\VC\r\n");
    writeBytes(programFile("Path_to_GTA_3.ini"), "D:\\GTA3\r\n");
    ui::win32::Win32Window* w = startProgram();
    ASSERT_NE(w, nullptr);
    const HWND viceCity = control(w, "оптион_вайс_сити");
    const HWND gta3 = control(w, "оптион_гта_3");
    const HWND path = control(w, "txt_path_to_file_privet");
    click(gta3);
    EXPECT_TRUE(pressed(gta3));
    EXPECT_FALSE(pressed(viceCity));
    EXPECT_EQ(text(path), "D:\\GTA3");
    click(viceCity);
    EXPECT_TRUE(pressed(viceCity));
    EXPECT_FALSE(pressed(gta3));
    EXPECT_EQ(text(path), "C:\\VC");
    // Unlike either stored path, so if the second click on the same option loaded the path again,
    // "C:\VC" would replace it and show.
    type(path, "typed");
    EXPECT_EQ(w->window().text("txt_path_to_file_privet"), "typed");
    click(viceCity);
    EXPECT_TRUE(pressed(viceCity));
    EXPECT_FALSE(pressed(gta3));
    EXPECT_EQ(text(path), "typed");
    EXPECT_EQ(w->window().text("txt_path_to_file_privet"), "typed");
}

TEST_F(InStep, ThePickedFolderReachesThePathBox) {
    ui::win32::Win32Window* w = startProgram();
    ASSERT_NE(w, nullptr);
    desktop.expectPick("D:\\Games\\Vice City");
    click(control(w, "кнопка_выбери_путь_к_карколсу"));
    // Comparing the whole list also proves that the picker was opened just once.
    EXPECT_EQ(desktop.pickerPrompts(),
              std::vector<std::string>{"Укажи, где у тебя установлена GTA"});
    EXPECT_EQ(text(control(w, "txt_path_to_file_privet")), "D:\\Games\\Vice City");
    EXPECT_EQ(w->window().text("txt_path_to_file_privet"), "D:\\Games\\Vice City");
}
