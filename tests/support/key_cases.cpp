#include "key_cases.h"

#include <gtest/gtest.h>

namespace test {

void expectWhatTheKeyBringsUp(ScriptedAnswers& answers, const KeyCase& c) {
    if (c.box) {
        answers.expectBox(*c.box, c.box->buttons == wizard::BoxButtons::YesNo
                                      ? wizard::BoxAnswer::No
                                      : wizard::BoxAnswer::Ok);
    }
    if (c.picker) {
        answers.expectPick(std::nullopt);
    }
}

void expectOnlyWhatTheKeyBringsUp(const ScriptedAnswers& answers, const KeyCase& c) {
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_EQ(answers.shown().size(), c.box ? 1U : 0U);
    EXPECT_EQ(answers.pickerPrompts().size(), c.picker ? 1U : 0U);
}

}  // namespace test
