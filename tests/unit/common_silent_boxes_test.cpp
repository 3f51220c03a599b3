// The boxes of a silent run: their texts in the report, the questions answered as
// the command line says.
#include <gtest/gtest.h>

#include "common/silent_boxes.h"

namespace {

struct BoxLines final : RunReport {
    void Line(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

TEST(SilentBoxesTest, QuestionsTheCommandLineDoesNotAnswerChangeNothingAndFail) {
    BoxLines report;
    SilentBoxes boxes(report, {{"Confirm", kAnswerYes}});
    EXPECT_EQ(boxes.Show({"Go on?", "Confirm", Buttons::YesNo}), kAnswerYes);
    EXPECT_EQ(boxes.Show({"First\r\n\r\nsecond", "Note"}), kAnswerOk);
    EXPECT_FALSE(boxes.unanswered());
    EXPECT_EQ(boxes.Show({"Replace?", "Other", Buttons::YesNo}), kAnswerNo);
    EXPECT_TRUE(boxes.unanswered());
    EXPECT_EQ(boxes.Show({"Retry?", "Other", Buttons::YesNoCancel}), kAnswerCancel);
    EXPECT_EQ(report.lines,
              (std::vector<std::string>{"Go on?", "First", "", "second", "Replace?", "Retry?"}));
}

}  // namespace
