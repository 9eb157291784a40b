#include "control_plan.h"

#include <commctrl.h>

#include <algorithm>

namespace ui::win32 {

namespace {

bool inHiddenFrame(const wizard::WindowTable& window, const wizard::ControlRow& def) {
    if (def.kind == wizard::Kind::Frame) {
        return true;
    }
    if (def.frame == nullptr) {
        return false;
    }
    for (const wizard::ControlRow& row : window.controls) {
        if (std::string_view(row.name) == def.frame) {
            return !row.visible;
        }
    }
    return false;
}

void styleFor(const wizard::ControlRow& def, PlannedControl& plan) {
    DWORD style = WS_CHILD;
    DWORD exStyle = 0;
    if (def.visible) {
        style |= WS_VISIBLE;
    }
    if (!def.enabled) {
        style |= WS_DISABLED;
    }
    if (def.tabIndex >= 0) {
        style |= WS_TABSTOP;
    }
    switch (def.kind) {
        case wizard::Kind::Picture:
            plan.className = WC_STATICW;
            style |= SS_OWNERDRAW;
            break;
        case wizard::Kind::Label:
            // Drawn by the window itself: the static's own DrawText wraps by
            // one measure and draws by another under Wine, and its paragraphs
            // run past their boxes.
            plan.className = WC_STATICW;
            style |= SS_OWNERDRAW;
            break;
        case wizard::Kind::TextBox:
            plan.className = WC_EDITW;
            style |= ES_AUTOHSCROLL;
            exStyle |= WS_EX_CLIENTEDGE;
            break;
        case wizard::Kind::Button:
            plan.className = WC_BUTTONW;
            style |= BS_PUSHBUTTON;
            break;
        case wizard::Kind::Option:
            // Not an auto radio button: the wizard decides which option is
            // pressed, and a press on the pressed one changes nothing.
            plan.className = WC_BUTTONW;
            style |= BS_RADIOBUTTON | BS_PUSHLIKE;
            break;
        case wizard::Kind::List:
            // Drawn by the window, which puts each item's swatch before its text.
            plan.className = WC_COMBOBOXW;
            style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL;
            break;
        case wizard::Kind::Summary:
            plan.className = WC_EDITW;
            style |= ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL;
            exStyle |= WS_EX_CLIENTEDGE;
            break;
        case wizard::Kind::Line:
            plan.className = WC_STATICW;
            break;
        case wizard::Kind::Frame:
            plan.className = WC_STATICW;
            break;
        case wizard::Kind::ColourChips:
            // Drawn by the window; it takes no focus, and its clicks go through
            // to the window (a static without SS_NOTIFY lets them through),
            // which tells the chip under the mouse.
            plan.className = WC_STATICW;
            style |= SS_OWNERDRAW;
            break;
        case wizard::Kind::VehiclePicture:
            plan.className = kPictureClassName;
            break;
    }
    plan.style = style;
    plan.exStyle = exStyle;
}

}  // namespace

std::vector<PlannedControl> planControls(const wizard::WindowTable& window, UINT dpi) {
    std::vector<PlannedControl> plans;
    for (std::size_t row = 0; row < window.controls.size(); ++row) {
        const wizard::ControlRow& def = window.controls[row];
        if (inHiddenFrame(window, def)) {
            continue;
        }
        PlannedControl plan{};
        plan.def = &def;
        plan.row = row;
        plan.id = kFirstControlId + static_cast<int>(row);
        styleFor(def, plan);
        const wizard::Box& box = def.box;
        const int left = px(box.left, dpi);
        const int top = px(box.top, dpi);
        const int right = px(box.left + box.width, dpi);
        // A line is one pixel, whatever the DPI.
        const int bottom = box.height == 0 ? top + 1 : px(box.top + box.height, dpi);
        plan.rect = {left, top, right, bottom};
        plans.push_back(plan);
    }
    // Creation order is tab order.
    std::stable_sort(plans.begin(), plans.end(), [](const auto& a, const auto& b) {
        const int ta = a.def->tabIndex < 0 ? 1 << 20 : a.def->tabIndex;
        const int tb = b.def->tabIndex < 0 ? 1 << 20 : b.def->tabIndex;
        return ta < tb;
    });
    // Options next to each other in the tab order form one group, which the
    // arrow keys move in; an option that Tab reaches after other controls
    // starts a group of its own, and every other control is one.
    bool afterOption = false;
    for (PlannedControl& plan : plans) {
        const bool option = plan.def->kind == wizard::Kind::Option;
        if (!option || !afterOption) {
            plan.style |= WS_GROUP;
        }
        afterOption = option;
    }
    return plans;
}

}  // namespace ui::win32
