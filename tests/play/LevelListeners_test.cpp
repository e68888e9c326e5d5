// Who hears of a level's start and end, and in which order: each listener is a recorder here,
// so the order is the level's own, whichever managers are made.

#include "play/LevelListeners.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardHooks.h"
#include "home/DebugSwitch.h"
#include "home/GameAnswers.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "tests/play/LevelFlowWorld.h"

namespace tovanest {
namespace {

using F = TGameFlow;

// Records the calls a level makes through the LevelListeners slots and compares them with an
// expected list. The constructor puts a recorder in the slots, Win() and Lose() drive a level to
// its end, and the tests then read the shared log. The slots and the player's state outlive a
// test, so the destructor puts them back. A level has to be initialised before Win() or Lose()
// runs.
class LevelListenersTest : public testing::LevelFlowWorld {
protected:
    LevelListenersTest() {
        // The log is static, so entries of an earlier test would still be in it.
        heard.clear();
        // An empty reward list lets the level start with nothing granted by the streak.
        LevelListeners::sailGameStart = [] {
            heard.push_back("streak: start");
            return std::vector<CommonReward>{};
        };
        LevelListeners::collectTaskTarget = [] { heard.push_back("collection: banks"); };
        LevelListeners::achievementStageFinish = [] { heard.push_back("achievements: stage"); };
        LevelListeners::leagueStageFinish = [] { heard.push_back("league: stage"); };
        LevelListeners::sailGameEnd = [](bool win) { heard.push_back(win ? "streak: won" : "streak: lost"); };
        LevelListeners::passGameWin = [] { heard.push_back("pass: win"); };
        LevelListeners::piggyStageWon = [] { heard.push_back("piggy bank: stage"); };
        // The window may be null; its name goes into the entry, so a win reads "end windows: with
        // UIGameWin".
        LevelListeners::popWindowsOnGameEnd = [](UIWindow* win) {
            heard.push_back(win != nullptr ? "end windows: with " + win->Name() : "end windows: none");
        };
    }
    ~LevelListenersTest() override {
        LevelListeners::sailGameStart = nullptr;
        LevelListeners::collectTaskTarget = nullptr;
        LevelListeners::achievementStageFinish = nullptr;
        LevelListeners::leagueStageFinish = nullptr;
        LevelListeners::sailGameEnd = nullptr;
        LevelListeners::passGameWin = nullptr;
        LevelListeners::piggyStageWon = nullptr;
        BoardHooks::leagueActive = nullptr;
        LocalUser::Current().FinishAllStage = false;
        GameLogic::SetGameMode(GameMode::Normal);
        GameAnswers::Fill();
    }

    // Wins the level on its first still frame (the developer auto-pass) and skips the end bonus.
    void Win() {
        // The switch is global, so it is on only while the level starts.
        DebugSwitch::AutoPass = true;
        logic->PlayStartEffect();
        DebugSwitch::AutoPass = false;
        // The limit of 600 frames turns a level that never reaches its end bonus into a failure
        // instead of an endless loop.
        for (int i = 0; i < 600 && logic->GetGameFlow() != F::EGameState_EndStepRewarding; ++i) Frame();
        ASSERT_EQ(logic->GetGameFlow(), F::EGameState_EndStepRewarding);
        logic->QuickEnd();
        Frame();
        ASSERT_EQ(logic->GetGameFlow(), F::EGameState_WaittingUserAction);
    }
    // Gives the level up.
    void Lose() {
        logic->PlayStartEffect();
        Frame();
        // The reason is set first, so that it is in place when the failure is carried out.
        logic->SetFailReason(TGameFailReason::QuitBySelf);
        logic->GameReallyFail();
        Frame();
        ASSERT_EQ(logic->GetGameFlow(), F::EGameState_WaittingUserAction);
    }

    // Static because the recorders capture nothing and so have no fixture object to write to.
    static inline std::vector<std::string> heard;
};

TEST_F(LevelListenersTest, ALevelsStartAndEndReachTheirListenersInTheLevelsOrder) {
    ASSERT_NE(logic, nullptr);
    struct Case {
        const char* name;
        bool league;
        bool win;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"a campaign win: the collection, the achievements once the stage moved on, the streak, the pass, the bank, the windows",
         false,
         true,
         {"streak: start", "collection: banks", "achievements: stage", "streak: won", "pass: win", "piggy bank: stage", "end windows: with UIGameWin"}},
        {"a campaign loss: only the streak", false, false, {"streak: start", "streak: lost"}},
        {"a league win: the league instead of the achievements, and no streak",
         true,
         true,
         {"streak: start", "collection: banks", "league: stage", "pass: win", "piggy bank: stage", "end windows: with UIGameWin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A won case can leave its end window open, which must be gone before the level is set up
        // again.
        if (manager->CurrentPop() != nullptr) manager->ClosePop();
        Step(4, 0.5f);
        logic->ClearGame();
        // The hook and FinishAllStage are both set before Init, after which the mode is checked.
        if (c.league) BoardHooks::leagueActive = [] { return true; };
        LocalUser::Current().FinishAllStage = c.league;
        // A campaign win moves the stage on from 1 to 2, so each case goes back to 1.
        GlobalVars::CurStageNum = 1;
        LocalUser::Current().AvailabeStage = 1;
        // Cleared before Init, so calls made during the set-up count too.
        heard.clear();
        ASSERT_TRUE(logic->Init(-1));
        ASSERT_EQ(GameLogic::GetGameMode(), c.league ? GameMode::League : GameMode::Normal);
        c.win ? Win() : Lose();
        // Compares the whole list: a missing, extra or swapped call fails, as would an end window
        // entry after a loss.
        EXPECT_EQ(heard, c.heard);
        BoardHooks::leagueActive = nullptr;
    }
}

// With nobody listening a level still ends: nothing is asked and the level waits for the player.
TEST_F(LevelListenersTest, NobodyListeningTheLevelStillEnds) {
    ASSERT_NE(logic, nullptr);
    // Empties the slots the constructor filled; the league recorder stays, so a league call in
    // this campaign win would show up in the log.
    LevelListeners::sailGameStart = nullptr;
    LevelListeners::collectTaskTarget = nullptr;
    LevelListeners::achievementStageFinish = nullptr;
    LevelListeners::sailGameEnd = nullptr;
    LevelListeners::passGameWin = nullptr;
    LevelListeners::piggyStageWon = nullptr;
    LevelListeners::popWindowsOnGameEnd = nullptr;
    logic->ClearGame();
    ASSERT_TRUE(logic->Init(-1));
    Win();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(GlobalVars::CurStageNum, 2) << "the win is booked all the same";
}

}  // namespace
}  // namespace tovanest
