#pragma once

#include "desktop.h"

#include <QList>

#include <deque>
#include <functional>
#include <optional>

namespace test {

// Stands in for the user at every box and picker. Each box must have been
// expected, in order; an unexpected one fails the test at once and is answered
// with its first button, so no test can wait on a dialog.
class ScriptedDesktop final : public ui::Desktop {
  public:
    ~ScriptedDesktop() override;

    // `whileShown` runs while the box is up, to look at the world at that moment.
    void expectBox(const ui::Message& message, ui::BoxAnswer answer = ui::BoxAnswer::Ok,
                   std::function<void()> whileShown = {});
    // The next folder picker confirms `folder`, or is cancelled when it is empty.
    void expectPick(std::optional<QString> folder);

    ui::BoxAnswer showMessage(QWidget* owner, const ui::Message& message) override;
    std::optional<QString> pickFolder(WId owner, const QString& prompt) override;
    void endProgramNow() override { m_ended = true; }

    bool programEnded() const { return m_ended; }
    const QList<ui::Message>& shown() const { return m_shown; }
    const QList<QString>& pickerPrompts() const { return m_prompts; }
    // True when every expected box and pick has come.
    bool allAnswered() const { return m_boxes.empty() && m_picks.empty(); }

  private:
    struct ExpectedBox {
        ui::Message message;
        ui::BoxAnswer answer;
        std::function<void()> whileShown;
    };
    std::deque<ExpectedBox> m_boxes;
    std::deque<std::optional<QString>> m_picks;
    QList<ui::Message> m_shown;
    QList<QString> m_prompts;
    bool m_ended = false;
};

}  // namespace test
