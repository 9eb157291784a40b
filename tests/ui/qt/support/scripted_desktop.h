#pragma once

#include "qt_desktop.h"
#include "scripted_answers.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace test {

// The real Qt desktop with the user's answers scripted: the windows are the
// renderer's own, shown and driven as Qt windows, while every box and picker is
// answered from the script without ever opening, so no test can wait on one.
class ScriptedDesktop final : public ui::QtDesktop, public ScriptedAnswers {
  public:
    wizard::BoxAnswer showMessage(wizard::Window& owner, const wizard::Message& message) override;
    std::optional<std::string> pickFolder(wizard::Window& owner, const std::string& prompt,
                                          const std::string& startFolder) override;
    std::optional<core::Rgb> chooseColour(wizard::Window& owner, core::Rgb initial,
                                          const std::vector<core::Rgb>& atHand) override;
    void endProgramNow() override { m_ended = true; }
    // The picture's background work is done in place, so that a test sees
    // the picture of what it did at once, unless a test of that work itself
    // sets `realBackground`.
    void inBackground(wizard::BackgroundJob job) override {
        if (realBackground) {
            ui::QtDesktop::inBackground(std::move(job));
        } else {
            job.work();
            job.done();
        }
    }
    bool realBackground = false;

    // Runs `meanwhile` first, on the work's own thread, when it is set.
    void whileBusy(wizard::Window& owner, const std::function<void()>& work) override;

    // What the player does while the program works: run as each work starts,
    // with the windows' thread inside whileBusy.
    std::function<void()> meanwhile;

    bool programEnded() const { return m_ended; }
    // The window each box would have belonged to, in order; null where none.
    const std::vector<QPointer<QWidget>>& boxParents() const { return m_boxParents; }

  private:
    std::vector<QPointer<QWidget>> m_boxParents;
    bool m_ended = false;
};

}  // namespace test
