/*
 * Reads tutorial records from JSON text and checks two things: which values a record has where the
 * text is silent, and what Problem() answers about it. The defaults test fills one sparse record
 * and reads its condition, view, page, action and target back. The other test runs a table of
 * records through Read() and Problem(), where an empty answer means the tutorial can be played and
 * any other answer has to contain the expected reason.
 */
#include "ui/tutorial/FtueData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace tovanest {
namespace {

using FTUE = FtueData::FTUE;

// Reports a parse failure without ending the test, since a gtest ASSERT cannot be used in a
// function that returns a value. The caller then goes on with a default record, and the printed
// error and text tell which input was bad.
FTUE Read(const std::string& text) {
    std::string error;
    const auto record = platform::json::fromJson<FTUE>(text, &error);
    EXPECT_TRUE(record.has_value()) << error << "\n" << text;
    return record.value_or(FTUE{});
}

TEST(FtueData, MembersTheDataLacksKeepTheirDefaults) {
    FtueData data;
    // The text gives a type, a stage, one key and one column, and leaves out the rest. Type 4
    // reads back as GameStart and gameX 2 as x2, which ties the numbers in the data to the
    // enumerators.
    ASSERT_TRUE(platform::json::fromJsonOverwrite(R"({"ftues":[{"id":7,"condition":{"type":4,"stage":3},
        "items":[{"contents":[{"key":"K"}],"action":{"lightObjPaths":[{"gameX":2}]}}]}]})",
                                                  data));
    // A fatal check, because the next line indexes the list.
    ASSERT_EQ(data.ftues.size(), 1u);
    const FTUE& record = data.ftues[0];
    EXPECT_EQ(record.id, 7);
    EXPECT_EQ(record.condition.type, TriggerType::GameStart);
    EXPECT_EQ(record.condition.dimensions, std::vector<int>{1}) << "a level tutorial plays in variant 1 unless told";
    ASSERT_EQ(record.items.size(), 1u);
    const FTUE::Item& step = record.items[0];
    EXPECT_EQ(step.view.anchor, ViewAnchor::Center);
    EXPECT_EQ(step.view.scale.x, 1.0f);
    EXPECT_FALSE(step.view.IsEmpty()) << "the default scale is not zero";
    EXPECT_EQ(step.contents[0].txtDuration, 0.0f);
    EXPECT_EQ(step.action.continueType, ContinueType::ClickAny);
    EXPECT_EQ(step.action.lightMode, LightType::None);
    EXPECT_FALSE(step.action.hideDialog);
    const FTUE::Action::LightObj& target = step.action.lightObjPaths[0];
    EXPECT_EQ(target.gameX, GameX::x2);
    EXPECT_EQ(target.gameY, GameY::None);
    EXPECT_FALSE(target.HasGameXY()) << "a column without a row is no cell";
}

// What the overlay can play: a tutorial needs a step, every step a text page, a pointer a target
// in finger order, and every enumeration one of its numbers.
TEST(FtueData, ProblemNamesWhatMakesATutorialUnplayable) {
    // The smallest valid page list, spliced into most of the records below so that each of them
    // has just the one flaw under test.
    const std::string page = R"("contents":[{"key":"K"}])";
    struct Case {
        const char* what;
        std::string json;
        std::string problem;  // empty: playable
    };
    // Steps and targets are counted from 0 in the messages: the second step without a page is
    // "step 1", and {} followed by the bad cell gives "target 1". The accepted pointer has
    // fingerOrder 3 alone, so the order need not begin at 1. Each out-of-range case gives one
    // field a number outside its enumeration, such as trigger type 8 or fingerTo -1.
    const std::vector<Case> cases = {
        {"one step, one page", R"({"items":[{)" + page + "}]}", ""},
        {"two pages, the dialog hidden before the action",
         R"({"items":[{"contents":[{"key":"A"},{"key":"B","txtDuration":1}],"action":{"hideDialog":true}}]})", ""},
        {"a pointer on its ordered target",
         R"({"items":[{)" + page + R"(,"action":{"fingerTo":1,"lightObjPaths":[{"uiObjPath":"UI/A","fingerOrder":3}]}}]})",
         ""},
        {"no step", R"({"items":[]})", "it has no step"},
        {"a step without a page", R"({"items":[{)" + page + R"(},{"contents":[]}]})", "step 1: it has no text page"},
        {"a pointer without an ordered target",
         R"({"items":[{)" + page + R"(,"action":{"fingerTo":3,"lightObjPaths":[{"gameX":1,"gameY":1}]}}]})",
         "step 0: its pointer has no target in finger order"},
        {"an unknown trigger", R"({"condition":{"type":8},"items":[{)" + page + "}]}", "trigger type 8 is unknown"},
        {"an unknown action", R"({"items":[{)" + page + R"(,"action":{"continueType":4}}]})", "continueType 4 is unknown"},
        {"an unknown mask", R"({"items":[{)" + page + R"(,"action":{"lightMode":5}}]})", "lightMode 5 is unknown"},
        {"an unknown pointer", R"({"items":[{)" + page + R"(,"action":{"fingerTo":-1}}]})", "fingerTo -1 is unknown"},
        {"an unknown anchor", R"({"items":[{"view":{"anchor":9},)" + page + "}]}", "anchor 9 is unknown"},
        {"a finger order past the last", R"({"items":[{)" + page + R"(,"action":{"lightObjPaths":[{"fingerOrder":11}]}}]})",
         "target 0 has an unknown fingerOrder"},
        {"a room layer past the last", R"({"items":[{)" + page + R"(,"action":{"lightObjPaths":[{"roomLayer":21}]}}]})",
         "target 0 has an unknown roomLayer"},
        {"a cell off the board",
         R"({"items":[{)" + page + R"(,"action":{"lightObjPaths":[{},{"gameX":8,"gameY":11}]}}]})",
         "target 1 lies off the board"},
    };
    for (const Case& c : cases) {
        const std::string problem = Read(c.json).Problem();
        if (c.problem.empty()) {
            // A playable record must give exactly the empty string; a flaw is matched as a part of
            // the answer, so text around the reason does not matter.
            EXPECT_EQ(problem, "") << c.what;
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
        }
    }
}

}  // namespace
}  // namespace tovanest
