#include "wizard_test.h"

#include "welcome_window.h"

#include <algorithm>
#include <memory>

namespace test {

namespace {

// Shown to the user: visible itself and in every frame around it, and enabled.
void expectReachable(const wizard::Window& window, std::string_view name) {
    const wizard::ControlRow& def = window.control(name);
    const wizard::ControlState& state = window.state(name);
    ASSERT_TRUE(window.isOpen()) << "the window of " << name << " is closed";
    ASSERT_TRUE(state.visible && (def.frame == nullptr || window.state(def.frame).visible))
        << name << " is hidden";
    ASSERT_TRUE(state.enabled) << name << " is disabled";
}

}  // namespace

WizardTest::WizardTest() {
    const fs::path shipped = CARPAINT_ASSETS_DIR;
    for (const char* list : {"Carlist_VC.cfg", "Carlist_GTA_three.cfg"}) {
        writeBytes(programFile(list), readBytes(shipped / list));
    }
}

void WizardTest::TearDown() {
    // An ended program takes its windows with it, none of them closed.
    if (desktop.programEnded()) {
        return;
    }
    const std::vector<std::string> open = desktop.openWindows();
    EXPECT_TRUE(open.empty()) << "windows left open: " << open.size();
}

wizard::Window& WizardTest::startProgram() {
    auto welcome = std::make_unique<wizard::форма_Привет>(desktop, programFolder(), places,
                                                          vehicles, offerSanAndreas);
    welcome->Load();
    wizard::Window& window = *welcome;
    desktop.openWindow(std::move(welcome));
    return window;
}

wizard::Window* WizardTest::openPaintShop(bool viceCity, const std::string& gameFolder) {
    wizard::Window& welcome = startProgram();
    click(welcome, viceCity ? "оптион_вайс_сити" : "оптион_гта_3");
    type(welcome, "txt_path_to_file_privet", gameFolder);
    click(welcome, "кнопка_продолжить");
    wizard::Window* shop = desktop.window("форма_покраски");
    EXPECT_NE(shop, nullptr);
    return shop;
}

void click(wizard::Window& window, std::string_view control) {
    expectReachable(window, control);
    window.click(control);
}

void type(wizard::Window& window, std::string_view control, const std::string& text) {
    expectReachable(window, control);
    ASSERT_EQ(window.control(control).kind, wizard::Kind::TextBox) << control;
    window.edit(control, text);
}

void pick(wizard::Window& window, std::string_view list, const std::string& item) {
    expectReachable(window, list);
    const std::vector<std::string>& items = window.state(list).items;
    const auto found = std::find(items.begin(), items.end(), item);
    ASSERT_NE(found, items.end()) << "no item \"" << item << "\" in " << list;
    window.pick(list, static_cast<int>(found - items.begin()));
    ASSERT_EQ(window.state(list).text, item);
}

void repaintBlackAndRed(wizard::Window& shop, const std::string& vehicle) {
    pick(shop, "Combo1", vehicle);
    pick(shop, "комбо_цвет1", "Чёрный цвет");
    pick(shop, "комбо_цвет2", "Оттенки красного");
    pick(shop, "комбо_оттенки2", "12");
    click(shop, "кнопка_применить");
}

}  // namespace test
