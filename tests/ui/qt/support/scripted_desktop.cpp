#include "scripted_desktop.h"

#include "qt_window.h"

#include <gtest/gtest.h>

namespace test {

wizard::BoxAnswer ScriptedDesktop::showMessage(wizard::Window& owner,
                                               const wizard::Message& message) {
    // The box a real desktop would show must have a window on screen to sit on.
    QWidget* parent = boxParent(owner);
    m_boxParents.emplace_back(parent);
    EXPECT_TRUE(parent != nullptr && parent->isVisible())
        << "box without a window on screen: " << describe(message);
    return answerBox(message);
}

void ScriptedDesktop::whileBusy(wizard::Window& owner, const std::function<void()>& work) {
    QtDesktop::whileBusy(owner, [&] {
        if (meanwhile) {
            meanwhile();
        }
        work();
    });
}

std::optional<std::string> ScriptedDesktop::pickFolder(wizard::Window& owner,
                                                       const std::string& prompt,
                                                       const std::string& startFolder) {
    const ui::QtWindow* widget = widgetOf(owner);
    EXPECT_TRUE(widget != nullptr && widget->isVisible()) << "folder picker without an owner";
    return answerPick(prompt, startFolder);
}

std::optional<core::Rgb> ScriptedDesktop::chooseColour(wizard::Window& owner, core::Rgb initial,
                                                       const std::vector<core::Rgb>& atHand) {
    const ui::QtWindow* widget = widgetOf(owner);
    EXPECT_TRUE(widget != nullptr && widget->isVisible()) << "colour chooser without an owner";
    return answerColour(initial, atHand);
}

}  // namespace test
