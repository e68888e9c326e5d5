// The board's questions to the game around it: neutral answers while nobody has filled them in,
// and every question and its arguments handed to the answer once one is filled in.

#include "board/BoardHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/stage/StageData.h"

namespace tovanest {
namespace {

// Every answer back to none before and after each test, whatever the test filled in.
class BoardHooksTest : public ::testing::Test {
protected:
    // The hooks are static and outlive a fixture object, so an answer left by an earlier test in
    // the same process would otherwise reach the neutral checks.
    BoardHooksTest() { Clear(); }
    // A new fixture object is built for each test, but that does not reset static members, so the
    // call log has to be emptied by hand.
    ~BoardHooksTest() override {
        Clear();
        calls.clear();
    }
    // A null hook is what "not filled in" means here. Each hook that a test assigns must be
    // listed, or its answer would carry over into the next test.
    static void Clear() {
        BoardHooks::leagueActive = nullptr;
        BoardHooks::resetCollectTask = nullptr;
        BoardHooks::collectImmediate = nullptr;
        BoardHooks::playCollectElementEffect = nullptr;
        BoardHooks::listenActionPos = nullptr;
        BoardHooks::dynamicFixedSteps = nullptr;
        BoardHooks::leagueSteps = nullptr;
        BoardHooks::vanguardUser = nullptr;
        BoardHooks::vanguardUserSteps = nullptr;
        BoardHooks::clearAddStepOffer = nullptr;
        BoardHooks::editStageMode = nullptr;
        BoardHooks::autoPass = nullptr;
        BoardHooks::clearPopWindows = nullptr;
    }

    // What the filled-in answers were asked, in order.
    static inline std::vector<std::string> calls;
    // Static, because the lambdas that call it capture nothing and have no fixture object to write
    // to.
    static void Record(const std::string& call) { calls.push_back(call); }
    // Joins the two enum numbers, so the log text does not depend on ToString.
    static std::string Text(GameElements element, TBlockColor color) {
        return std::to_string(static_cast<int>(element)) + "/" + std::to_string(static_cast<int>(color));
    }

    StageData data;
};

TEST_F(BoardHooksTest, NothingFilledInGivesTheNeutralAnswers) {
    data.StageNum = 31;
    data.Difficuty = StageData::StageDifficuty::SuperHard;
    EXPECT_FALSE(BoardHooks::LeagueActive());
    // The neutral answer depends on the question: the dynamic count falls back to 0, while the two
    // step hooks hand back the total they were given, so 25 stays 25.
    EXPECT_EQ(BoardHooks::DynamicFixedSteps(31, 1), 0) << "no dynamic count";
    EXPECT_EQ(BoardHooks::LeagueSteps(data, 25), 25) << "the level keeps its moves";
    EXPECT_FALSE(BoardHooks::VanguardUser());
    EXPECT_EQ(BoardHooks::VanguardUserSteps(data, 25), 25) << "the level keeps its moves";
    EXPECT_FALSE(BoardHooks::EditStageMode());
    EXPECT_FALSE(BoardHooks::AutoPass());
    // The calls without an answer do nothing (and do not fail).
    BoardHooks::ResetCollectTask();
    // These calls return nothing, so the check is that each gets past its null hook and the log is
    // still empty at the end.
    BoardHooks::CollectImmediate(1, 2, 3, GameElements::Block, TBlockColor::Color2, 0.5f);
    BoardHooks::PlayCollectElementEffect({4, 5});
    BoardHooks::ListenActionPos({4, 5}, GameElements::Block, TBlockColor::Color1);
    BoardHooks::ClearAddStepOffer();
    BoardHooks::ClearPopWindows();
    EXPECT_TRUE(calls.empty());
}

TEST_F(BoardHooksTest, FilledInAnswersHearEveryQuestionWithItsArguments) {
    BoardHooks::leagueActive = [] { return true; };
    BoardHooks::resetCollectTask = [] { Record("reset"); };
    // The delay is logged as a whole number of tenths, so 0.5f becomes "5" and the text does not
    // depend on how a float is printed.
    BoardHooks::collectImmediate = [](int x, int y, int count, GameElements element, TBlockColor color, float delay) {
        Record("collect " + std::to_string(x) + "," + std::to_string(y) + " x" + std::to_string(count) + " " + Text(element, color) + " after " +
               std::to_string(static_cast<int>(delay * 10)));
    };
    BoardHooks::playCollectElementEffect = [](const Position& cell) { Record("effect " + cell.ToString()); };
    BoardHooks::listenActionPos = [](const Position& cell, GameElements element, TBlockColor color) {
        Record("listen " + cell.ToString() + " " + Text(element, color));
    };
    // The factor keeps the arguments apart: (7, 2) gives 72, while swapped arguments would give
    // 27.
    BoardHooks::dynamicFixedSteps = [](int stageNum, int dimension) { return stageNum * 10 + dimension; };
    // The level data must arrive too: SuperHard counts as 2, so a total of 25 becomes 27.
    BoardHooks::leagueSteps = [](const StageData& d, int totalStep) { return totalStep + static_cast<int>(d.Difficuty); };
    BoardHooks::vanguardUser = [] { return true; };
    // Uses another field and the other sign than leagueSteps: 25 - 3 is 22. If the two hooks were
    // mixed up, both expectations would fail.
    BoardHooks::vanguardUserSteps = [](const StageData& d, int totalStep) { return totalStep - d.StageNum; };
    BoardHooks::clearAddStepOffer = [] { Record("offer"); };
    BoardHooks::editStageMode = [] { return true; };
    BoardHooks::autoPass = [] { return true; };
    BoardHooks::clearPopWindows = [] { Record("pop-ups"); };

    data.StageNum = 3;
    data.Difficuty = StageData::StageDifficuty::SuperHard;
    EXPECT_TRUE(BoardHooks::LeagueActive());
    EXPECT_EQ(BoardHooks::DynamicFixedSteps(7, 2), 72);
    EXPECT_EQ(BoardHooks::LeagueSteps(data, 25), 27);
    EXPECT_TRUE(BoardHooks::VanguardUser());
    EXPECT_EQ(BoardHooks::VanguardUserSteps(data, 25), 22);
    EXPECT_TRUE(BoardHooks::EditStageMode());
    EXPECT_TRUE(BoardHooks::AutoPass());
    BoardHooks::ResetCollectTask();
    BoardHooks::CollectImmediate(1, 2, 3, GameElements::FlyBomb, TBlockColor::Color2, 0.5f);
    BoardHooks::PlayCollectElementEffect({4, 5});
    // Cell and element differ from those of the calls above, so arguments passed to the wrong hook
    // would show in the log.
    BoardHooks::ListenActionPos({6, 7}, GameElements::Block, TBlockColor::Color1);
    BoardHooks::ClearAddStepOffer();
    BoardHooks::ClearPopWindows();
    const std::string flyBomb = Text(GameElements::FlyBomb, TBlockColor::Color2);
    const std::string block = Text(GameElements::Block, TBlockColor::Color1);
    // The whole vector is compared, so a lost, repeated or reordered call fails. Only the hooks
    // that record appear in it; the ones that return a value are checked through their results.
    // Cell texts come from Position::ToString, which leaves that format free to change.
    EXPECT_EQ(calls, (std::vector<std::string>{"reset", "collect 1,2 x3 " + flyBomb + " after 5", "effect " + Position{4, 5}.ToString(),
                                               "listen " + Position{6, 7}.ToString() + " " + block, "offer", "pop-ups"}));
}

}  // namespace
}  // namespace tovanest
