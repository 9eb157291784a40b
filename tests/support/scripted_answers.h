#pragma once

#include "desktop.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace test {

std::string describe(const wizard::Message& message);

// Stands in for the user at every box and picker. Each box must have been
// expected, in order; an unexpected one fails the test at once and is answered
// with its first button, so no test can wait on a dialog.
class ScriptedAnswers {
  public:
    ~ScriptedAnswers();

    // `whileShown` runs while the box is up, to look at the world at that moment.
    void expectBox(const wizard::Message& message, wizard::BoxAnswer answer = wizard::BoxAnswer::Ok,
                   std::function<void()> whileShown = {});
    // The next folder picker confirms `folder`, or is cancelled when it is empty.
    void expectPick(std::optional<std::string> folder);
    // The next colour chooser confirms `colour`, or is cancelled when it is empty.
    void expectColour(std::optional<core::Rgb> colour);

    wizard::BoxAnswer answerBox(const wizard::Message& message);
    std::optional<std::string> answerPick(const std::string& prompt,
                                          const std::string& startFolder);
    std::optional<core::Rgb> answerColour(core::Rgb initial, const std::vector<core::Rgb>& atHand);

    const std::vector<wizard::Message>& shown() const { return m_shown; }
    const std::vector<std::string>& pickerPrompts() const { return m_prompts; }
    // The folder each picker opened on, in order; empty where none.
    const std::vector<std::string>& pickerStartFolders() const { return m_startFolders; }
    // What each colour chooser opened on, and had at hand, in order.
    struct ColourAsked {
        core::Rgb initial;
        std::vector<core::Rgb> atHand;
    };
    const std::vector<ColourAsked>& coloursAsked() const { return m_coloursAsked; }
    // True when every expected box, pick and colour has come.
    bool allAnswered() const { return m_boxes.empty() && m_picks.empty() && m_colours.empty(); }

  private:
    struct ExpectedBox {
        wizard::Message message;
        wizard::BoxAnswer answer;
        std::function<void()> whileShown;
    };
    std::deque<ExpectedBox> m_boxes;
    std::deque<std::optional<std::string>> m_picks;
    std::deque<std::optional<core::Rgb>> m_colours;
    std::vector<ColourAsked> m_coloursAsked;
    std::vector<wizard::Message> m_shown;
    std::vector<std::string> m_prompts;
    std::vector<std::string> m_startFolders;
};

}  // namespace test
