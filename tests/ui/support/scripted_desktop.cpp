/*
 * Plays queued answers to the boxes and folder pickers the tested program brings up. A test queues
 * them first; showMessage and pickFolder then take one from the front per call and record the
 * request, expected or not. Boxes and picks wait in separate queues, so the order between a box
 * and a picker is not checked. Mismatches are non-fatal failures: the program still gets an answer
 * and runs on, and the destructor reports what was never used.
 */
#include "scripted_desktop.h"

#include <gtest/gtest.h>

namespace test {

namespace {

std::string describe(const ui::Message& message) {
    return "\"" + message.title.toStdString() + "\": \"" + message.prompt.toStdString() + "\"";
}

}  // namespace

ScriptedDesktop::~ScriptedDesktop() {
    EXPECT_TRUE(m_boxes.empty()) << m_boxes.size() << " expected box(es) never shown, first "
                                 << (m_boxes.empty() ? "" : describe(m_boxes.front().message));
    EXPECT_TRUE(m_picks.empty()) << m_picks.size() << " expected folder pick(s) never made";
}

void ScriptedDesktop::expectBox(const ui::Message& message, ui::BoxAnswer answer,
                                std::function<void()> whileShown) {
    m_boxes.push_back({message, answer, std::move(whileShown)});
}

void ScriptedDesktop::expectPick(std::optional<QString> folder) {
    m_picks.push_back(std::move(folder));
}

ui::BoxAnswer ScriptedDesktop::showMessage(QWidget* owner, const ui::Message& message) {
    m_shown.append(message);
    EXPECT_NE(owner, nullptr) << "box without an owner: " << describe(message);
    const ui::BoxAnswer first =
        message.buttons == ui::BoxButtons::YesNo ? ui::BoxAnswer::Yes : ui::BoxAnswer::Ok;
    if (m_boxes.empty()) {
        ADD_FAILURE() << "unexpected box " << describe(message);
        return first;
    }
    // Off the queue before `whileShown` runs: a box brought up from inside the callback then meets
    // the next expectation, not this one again.
    ExpectedBox expected = std::move(m_boxes.front());
    m_boxes.pop_front();
    EXPECT_EQ(message, expected.message)
        << "shown " << describe(message) << ", expected " << describe(expected.message);
    if (expected.whileShown) {
        expected.whileShown();
    }
    return expected.answer;
}

std::optional<QString> ScriptedDesktop::pickFolder(WId owner, const QString& prompt) {
    m_prompts.append(prompt);
    EXPECT_NE(owner, WId{}) << "folder picker without an owner";
    if (m_picks.empty()) {
        ADD_FAILURE() << "unexpected folder picker";
        return std::nullopt;
    }
    std::optional<QString> folder = std::move(m_picks.front());
    m_picks.pop_front();
    return folder;
}

}  // namespace test
