#include "headless_desktop.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test {

HeadlessDesktop::~HeadlessDesktop() = default;

void HeadlessDesktop::controlChanged(wizard::Window& /*window*/, std::string_view /*control*/) {
    ++m_changes;
}

wizard::BoxAnswer HeadlessDesktop::showMessage(wizard::Window& owner,
                                               const wizard::Message& message) {
    m_boxOwners.emplace_back(owner.name());
    return answerBox(message);
}

std::optional<std::string> HeadlessDesktop::pickFolder(wizard::Window& owner,
                                                       const std::string& prompt,
                                                       const std::string& startFolder) {
    m_pickedWhileBusy = m_pickedWhileBusy || m_busy;
    EXPECT_EQ(window(owner.name()), &owner) << "folder picker of a window not on screen";
    return answerPick(prompt, startFolder);
}

std::optional<core::Rgb> HeadlessDesktop::chooseColour(wizard::Window& owner, core::Rgb initial,
                                                       const std::vector<core::Rgb>& atHand) {
    EXPECT_FALSE(m_busy) << "a colour chooser while the program works";
    EXPECT_EQ(window(owner.name()), &owner) << "colour chooser of a window not on screen";
    return answerColour(initial, atHand);
}

void HeadlessDesktop::whileBusy(wizard::Window&, const std::function<void()>& work) {
    ++m_busySpells;
    m_busy = true;
    work();
    m_busy = false;
}

void HeadlessDesktop::inBackground(wizard::BackgroundJob job) {
    if (!holdBackground) {
        job.work();
        job.done();
        return;
    }
    if (job.slow) {
        job.slow();
    }
    m_held.push_back(std::move(job));
}

void HeadlessDesktop::runBackground() {
    std::vector<wizard::BackgroundJob> held = std::move(m_held);
    m_held.clear();
    for (wizard::BackgroundJob& job : held) {
        job.work();
        job.done();
    }
}

void HeadlessDesktop::openWindow(std::unique_ptr<wizard::Window> window) {
    EXPECT_TRUE(window->isOpen());
    m_open.push_back(std::move(window));
}

void HeadlessDesktop::closeWindow(wizard::Window& window) {
    const auto found = std::find_if(m_open.begin(), m_open.end(),
                                    [&](const auto& open) { return open.get() == &window; });
    if (found == m_open.end()) {
        // The paint shop closed before it was ever shown is simply dropped.
        return;
    }
    m_closed.push_back(std::move(*found));
    m_open.erase(found);
}

wizard::Window* HeadlessDesktop::window(std::string_view name) const {
    for (const auto& open : m_open) {
        if (name == open->name()) {
            return open.get();
        }
    }
    return nullptr;
}

std::vector<std::string> HeadlessDesktop::openWindows() const {
    std::vector<std::string> names;
    for (const auto& open : m_open) {
        names.emplace_back(open->name());
    }
    return names;
}

wizard::ElevatedRun HeadlessDesktop::runElevated(wizard::Window& owner,
                                                 const std::vector<std::string>& arguments) {
    (void)owner;
    elevatedRuns.push_back(arguments);
    if (!elevate) {
        ADD_FAILURE() << "an elevated run that the test did not expect";
        return {wizard::ElevatedRun::Outcome::Failed, 0};
    }
    return elevate(arguments);
}

}  // namespace test
