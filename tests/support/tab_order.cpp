/*
 * Derives the Tab order from a window's table and its present control states, without any toolkit.
 */
#include "tab_order.h"

#include <algorithm>

namespace test {

std::vector<std::string> tableTabChain(const wizard::Window& window) {
    std::vector<const wizard::ControlRow*> rows;
    for (const wizard::ControlRow& row : window.table().controls) {
        const wizard::ControlState& state = window.state(row.name);
        // A negative index keeps a control out of the order; state is read now, so the result
        // changes as controls do.
        if (row.tabIndex >= 0 && state.enabled && state.visible) {
            rows.push_back(&row);
        }
    }
    std::sort(rows.begin(), rows.end(),
              [](const auto* a, const auto* b) { return a->tabIndex < b->tabIndex; });
    std::vector<std::string> names;
    for (const wizard::ControlRow* row : rows) {
        names.emplace_back(row->name);
    }
    return names;
}

}  // namespace test
