#include "window.h"

#include <algorithm>
#include <cstdlib>

namespace wizard {

Window::Window(Desktop& desktop, const WindowTable& def) : m_desktop(desktop), m_table(def) {
    m_states.reserve(def.controls.size());
    for (const ControlRow& row : def.controls) {
        ControlState state;
        state.text = row.caption;
        state.enabled = row.enabled;
        state.visible = row.visible;
        state.checked = row.checked;
        m_states.push_back(std::move(state));
    }
}

std::size_t Window::row(std::string_view name) const {
    for (std::size_t i = 0; i < m_table.controls.size(); ++i) {
        if (name == m_table.controls[i].name) {
            return i;
        }
    }
    // Names come from the tables and the handlers written against them: a name
    // that is not there is a fault of the program itself.
    std::abort();
}

const ControlRow& Window::control(std::string_view name) const {
    return m_table.controls[row(name)];
}

const ControlState& Window::state(std::string_view name) const {
    return m_states[row(name)];
}

void Window::click(std::string_view control) {
    if (!m_open) {
        return;
    }
    const ControlRow& def = m_table.controls[row(control)];
    if (def.kind == Kind::Option) {
        if (checked(control)) {
            return;
        }
        // One group a window: pressing one option releases the others.
        for (const ControlRow& other : m_table.controls) {
            if (other.kind == Kind::Option && control != other.name) {
                setChecked(other.name, false);
            }
        }
        setChecked(control, true);
    }
    onClick(control);
}

void Window::pick(std::string_view control, int row) {
    if (!m_open) {
        return;
    }
    if (row < 0 || static_cast<std::size_t>(row) >= state(control).items.size()) {
        return;
    }
    select(control, row);
    onPick(control);
}

void Window::edit(std::string_view control, std::string text) {
    ControlState& box = mutableState(control);
    if (box.text == text) {
        return;
    }
    box.text = std::move(text);
    changed(control);
}

void Window::closeByUser() {
    close();
}

void Window::perform(Work work, const std::function<void()>& job) {
    if (paceOf(work) == Pace::Long) {
        m_desktop.whileBusy(*this, job);
    } else {
        job();
    }
}

void Window::performInBackground(Work work, BackgroundJob job) {
    if (paceOf(work) != Pace::Background) {
        perform(work, job.work);
        job.done();
        return;
    }
    const auto whileAlive = [alive = std::weak_ptr<int>(m_alive)](std::function<void()> then) {
        return [alive, then = std::move(then)] {
            if (then && alive.lock()) {
                then();
            }
        };
    };
    job.done = whileAlive(std::move(job.done));
    job.slow = whileAlive(std::move(job.slow));
    m_desktop.inBackground(std::move(job));
}

void Window::close() {
    if (!m_open) {
        return;
    }
    m_open = false;
    Unload();
    m_desktop.closeWindow(*this);
}

bool Window::takesInput(std::string_view control) const {
    const ControlState& shown = state(control);
    return m_open && shown.visible && shown.enabled;
}

void Window::pressChip(std::string_view control, std::size_t chip) {
    if (takesInput(control) && chip < state(control).chips.size()) {
        onChipPress(control, chip);
    }
}

void Window::sizePicture(std::string_view control, int width, int height) {
    if (m_open) {
        onPictureSize(control, std::max(width, 0), std::max(height, 0));
    }
}

void Window::pressPicture(std::string_view control, int x, int y) {
    if (takesInput(control)) {
        onPicturePress(control, x, y);
    }
}

void Window::dragPicture(std::string_view control, int x, int y) {
    if (takesInput(control)) {
        onPictureDrag(control, x, y);
    }
}

void Window::releasePicture(std::string_view control) {
    if (m_open) {
        onPictureRelease(control);
    }
}

void Window::arrowKey(std::string_view control, Arrow arrow) {
    if (takesInput(control)) {
        onArrowKey(control, arrow);
    }
}

void Window::setText(std::string_view control, std::string text) {
    ControlState& state = mutableState(control);
    state.text = std::move(text);
    changed(control);
}

void Window::setEnabled(std::string_view control, bool enabled) {
    ControlState& state = mutableState(control);
    if (state.enabled != enabled) {
        state.enabled = enabled;
        changed(control);
    }
}

void Window::setVisible(std::string_view control, bool visible) {
    ControlState& state = mutableState(control);
    if (state.visible != visible) {
        state.visible = visible;
        changed(control);
    }
}

void Window::setChecked(std::string_view control, bool checked) {
    ControlState& state = mutableState(control);
    if (state.checked != checked) {
        state.checked = checked;
        changed(control);
    }
}

void Window::clearItems(std::string_view control) {
    ControlState& list = mutableState(control);
    list.items.clear();
    list.selected = -1;
    list.text.clear();
    list.swatches.clear();
    changed(control);
}

void Window::addItems(std::string_view control, const std::vector<std::string>& items) {
    ControlState& list = mutableState(control);
    list.items.insert(list.items.end(), items.begin(), items.end());
    changed(control);
}

void Window::addItem(std::string_view control, const std::string& item) {
    mutableState(control).items.push_back(item);
    changed(control);
}

void Window::select(std::string_view control, int row) {
    ControlState& list = mutableState(control);
    if (row < 0 || static_cast<std::size_t>(row) >= list.items.size()) {
        return;
    }
    list.selected = row;
    list.text = list.items[static_cast<std::size_t>(row)];
    changed(control);
}

void Window::setSwatches(std::string_view control, std::vector<Swatch> swatches) {
    ControlState& list = mutableState(control);
    if (list.swatches != swatches) {
        list.swatches = std::move(swatches);
        changed(control);
    }
}

void Window::setChips(std::string_view control, std::vector<ColourChip> chips) {
    ControlState& row = mutableState(control);
    if (row.chips != chips) {
        row.chips = std::move(chips);
        changed(control);
    }
}

void Window::setPicture(std::string_view control, render::Image picture, std::string text) {
    ControlState& pane = mutableState(control);
    pane.picture = std::move(picture);
    pane.text = std::move(text);
    changed(control);
}

}  // namespace wizard
