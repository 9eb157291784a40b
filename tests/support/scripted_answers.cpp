/*
 * Plays the user for a test: expectations are queued beforehand, and each answer method takes the
 * front one of its own queue. Boxes, folder picks and colours are queued apart, so order is
 * checked within each kind but not between kinds. What was asked is also recorded, even when
 * nothing was expected. Faults are non-fatal gtest failures, so the caller still gets an answer.
 */
#include "scripted_answers.h"

#include <gtest/gtest.h>

namespace test {

std::string describe(const wizard::Message& message) {
    return "\"" + message.title + "\": \"" + message.prompt + "\"";
}

ScriptedAnswers::~ScriptedAnswers() {
    // Expectations left over fail the test here, so the object has to go while that test is still
    // running.
    EXPECT_TRUE(m_boxes.empty()) << m_boxes.size() << " expected box(es) never shown, first "
                                 << (m_boxes.empty() ? "" : describe(m_boxes.front().message));
    EXPECT_TRUE(m_picks.empty()) << m_picks.size() << " expected folder pick(s) never made";
    EXPECT_TRUE(m_colours.empty()) << m_colours.size() << " expected colour choice(s) never made";
}

void ScriptedAnswers::expectBox(const wizard::Message& message, wizard::BoxAnswer answer,
                                std::function<void()> whileShown) {
    m_boxes.push_back({message, answer, std::move(whileShown)});
}

void ScriptedAnswers::expectPick(std::optional<std::string> folder) {
    m_picks.push_back(std::move(folder));
}

void ScriptedAnswers::expectColour(std::optional<core::Rgb> colour) {
    m_colours.push_back(colour);
}

wizard::BoxAnswer ScriptedAnswers::answerBox(const wizard::Message& message) {
    m_shown.push_back(message);
    const wizard::BoxAnswer first = message.buttons == wizard::BoxButtons::YesNo
                                        ? wizard::BoxAnswer::Yes
                                        : wizard::BoxAnswer::Ok;
    if (m_boxes.empty()) {
        ADD_FAILURE() << "unexpected box " << describe(message);
        return first;
    }
    // Taken off the queue before `whileShown` runs, so a box raised or expected from inside it
    // meets the next entry, not this one.
    ExpectedBox expected = std::move(m_boxes.front());
    m_boxes.pop_front();
    // A box with the wrong text still uses up this expectation and gets its answer, which keeps
    // later boxes in step.
    EXPECT_EQ(message, expected.message)
        << "shown " << describe(message) << ", expected " << describe(expected.message);
    if (expected.whileShown) {
        expected.whileShown();
    }
    return expected.answer;
}

std::optional<std::string> ScriptedAnswers::answerPick(const std::string& prompt,
                                                       const std::string& startFolder) {
    m_prompts.push_back(prompt);
    m_startFolders.push_back(startFolder);
    if (m_picks.empty()) {
        ADD_FAILURE() << "unexpected folder picker";
        // The same answer as a scripted cancel; only the failure tells them apart.
        return std::nullopt;
    }
    std::optional<std::string> folder = std::move(m_picks.front());
    m_picks.pop_front();
    return folder;
}

std::optional<core::Rgb> ScriptedAnswers::answerColour(core::Rgb initial,
                                                       const std::vector<core::Rgb>& atHand) {
    m_coloursAsked.push_back({initial, atHand});
    if (m_colours.empty()) {
        ADD_FAILURE() << "unexpected colour chooser";
        return std::nullopt;
    }
    std::optional<core::Rgb> colour = m_colours.front();
    m_colours.pop_front();
    return colour;
}

}  // namespace test
