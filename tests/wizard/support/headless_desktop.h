#pragma once

#include "scripted_answers.h"
#include "window.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace test {

// The wizard's desktop without any toolkit: windows are kept as the wizard
// hands them over, boxes and pickers are answered from the script. What a
// front end would draw, the tests read from the windows' state.
class HeadlessDesktop final : public wizard::Desktop, public ScriptedAnswers {
  public:
    ~HeadlessDesktop() override;

    void controlChanged(wizard::Window& window, std::string_view control) override;
    wizard::BoxAnswer showMessage(wizard::Window& owner, const wizard::Message& message) override;
    std::optional<std::string> pickFolder(wizard::Window& owner, const std::string& prompt,
                                          const std::string& startFolder) override;
    std::optional<core::Rgb> chooseColour(wizard::Window& owner, core::Rgb initial,
                                          const std::vector<core::Rgb>& atHand) override;
    // Runs the work in place, and keeps count of the spells of it.
    void whileBusy(wizard::Window& owner, const std::function<void()>& work) override;
    // Runs the job at once, unless `holdBackground` is set: then it waits for
    // runBackground, as a slow disk would keep it, and is slow at once.
    void inBackground(wizard::BackgroundJob job) override;
    bool holdBackground = false;
    // Runs the jobs held so far, in order, each with its `done`.
    void runBackground();
    void openWindow(std::unique_ptr<wizard::Window> window) override;
    void closeWindow(wizard::Window& window) override;
    void endProgramNow() override { m_ended = true; }
    bool canRunElevated() const override { return static_cast<bool>(elevate); }
    wizard::ElevatedRun runElevated(wizard::Window& owner,
                                    const std::vector<std::string>& arguments) override;

    // Stands for the system's elevation: set, the program may run itself with
    // administrator rights (as on Windows), and this says how that went.
    std::function<wizard::ElevatedRun(const std::vector<std::string>& arguments)> elevate;
    // The arguments of every elevated run asked for, in order.
    std::vector<std::vector<std::string>> elevatedRuns;

    // The open window of that name, or null.
    wizard::Window* window(std::string_view name) const;
    // The names of the open windows, in the order they were opened.
    std::vector<std::string> openWindows() const;
    bool programEnded() const { return m_ended; }
    // How many times a control of an open window was told to be drawn anew.
    int changes() const { return m_changes; }
    // How many times the wizard showed that it was busy, and whether the picker
    // ever came up meanwhile.
    int busySpells() const { return m_busySpells; }
    bool pickedWhileBusy() const { return m_pickedWhileBusy; }
    // The window each box was shown for, in order.
    const std::vector<std::string>& boxOwners() const { return m_boxOwners; }

  private:
    std::vector<wizard::BackgroundJob> m_held;
    std::vector<std::unique_ptr<wizard::Window>> m_open;
    // Closed windows live on until the test ends, as a front end keeps them
    // until the handler that closed them has returned.
    std::vector<std::unique_ptr<wizard::Window>> m_closed;
    std::vector<std::string> m_boxOwners;
    bool m_ended = false;
    int m_changes = 0;
    int m_busySpells = 0;
    bool m_busy = false;
    bool m_pickedWhileBusy = false;
};

}  // namespace test
