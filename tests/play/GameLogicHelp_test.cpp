// Hints and reshuffle on the running board: which swap the hint search keeps (specials first, then
// the first found), its score, the idle clock that shows it, forgetting it, the matches the level
// flow allows, and the reshuffle that deals the free pieces with the board's seeded source.

#include "play/GameLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/ExchangeReslut.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameRandom.h"
#include "board/MatchConfig.h"
#include "framework/app/App.h"
#include "framework/services/GameAudioManager.h"
#include "framework/util/Timer.h"
#include "tests/board/BoardPicture.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/framework/RecordingAudio.h"
#include "tests/support/ClockReset.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {
namespace {

using E = GameElements;
using C = TBlockColor;
using A = ExchangeReslut::ExchangeAction;
using testing::Paint;
using testing::Picture;

// A level in play with moves left on a board painted per test, the clocks at 1 s and a recorded
// audio back end.
class GameLogicHelpTest : public ::testing::Test {
protected:
    // The configuration is reset before the board object is built because GameLogic reads
    // MatchConfig while it is constructed. The area pointer is borrowed from logic and is valid no
    // longer than logic is.
    GameLogicHelpTest() {
        testsupport::ResetClocks();
        MatchConfig::ResetInstance();
        App::m_useSFX = true;
        GameAudioManager::Init(std::make_unique<testing::RecordingAudio>(sounds));
        logic = std::make_unique<GameLogic>();
        logic->m_gameFlow = TGameFlow::EGameState_Playing;
        area = logic->gameArea.get();
        area->StageType = StageData::StageType::TimeReward;  // no move announcements
        logic->TimeStageDuration = 60.0f;                   // with time left: not finished
        area->LeftSteps(5);
        SetClock(1.0f);
    }
    // The board is emptied while logic still owns it; after the reset, area dangles. The recording
    // back end writes into sounds, so it is taken out here, before the members are destroyed.
    ~GameLogicHelpTest() override {
        Paint(*area, {});
        logic.reset();
        testsupport::ResetClocks();
        GameAudioManager::Init(nullptr);
        App::m_useSFX = false;
    }
    // Sets the global game time and the area's own copy together, so code reading either one sees
    // the same moment. The time is absolute, not a step.
    void SetClock(float t) {
        Timer::s_currentGameTime = t;
        area->CurTime = t;
    }
    // The colours of the pieces on the cells, in cell order.
    std::string Colours(const std::vector<Position>& cells) const {
        // The colour's enum value is the index into kColours. Cells are read without a null check,
        // so every cell passed in must hold a piece.
        std::string out;
        for (const Position& c : cells) out += testing::kColours[static_cast<std::size_t>(area->m_blocks[c.x][c.y]->color)];
        return out;
    }

    std::vector<std::string> sounds;
    std::unique_ptr<GameLogic> logic;
    GameArea* area = nullptr;
    testing::EditorLogCapture m_capture;
};

// One painted board and the hint expected on it. Positions are {column, row} with row 0 at the
// top.
struct HintCase {
    const char* name;
    std::vector<std::string_view> rows;
    Position p1, p2;
    A action;
};

// Each board offers competing swaps, so the expected pair shows which rule decides between them.
TEST_F(GameLogicHelpTest, TheHintIsTheBestScoredSwapAndTheFirstFoundOnEqualScores) {
    // In the first case R at (2,3) could move up for five in a row, and column 2 is searched
    // before column 7, yet H and X side by side win. In the fourth, G at (3,2) makes three either
    // way: up fills columns 1 to 3 of row 1, right fills rows 2 to 4 of column 4. In the last, the
    // partner cell {0, -1} lies off the board, so code using a hint must not index p2 blindly.
    const std::vector<HintCase> cases = {
        {"two specials beat a five found earlier",
         {/*0*/ ". . . . . . . . .",
          /*1*/ ". . . . . . . . .",
          /*2*/ "R R G R R . . . .",
          /*3*/ ". . R . . . . . .",
          /*4*/ ". . . . . . . . .",
          /*5*/ ". . . . . . . H X"},
         {7, 5}, {8, 5}, A::P1_To_P2},
        {"leftmost first",
         {/*0*/ "R R G . . R R G .",
          /*1*/ ". . R . . . . R ."},
         {2, 1}, {2, 0}, A::P2_To_P1},
        {"then topmost",
         {/*0*/ "R R G . . . . . .",
          /*1*/ ". . R . . . . . .",
          /*2*/ ". . . . . . . . .",
          /*3*/ ". . . . . . . . .",
          /*4*/ "R R G . . . . . .",
          /*5*/ ". . R . . . . . ."},
         {2, 1}, {2, 0}, A::P2_To_P1},
        {"then the swap up before the swap right",
         {/*0*/ ". . . . . . . . .",
          /*1*/ ". G G R . . . . .",
          /*2*/ ". . . G R . . . .",
          /*3*/ ". . . . G . . . .",
          /*4*/ ". . . . G . . . ."},
         {3, 2}, {3, 1}, A::P2_To_P1},
        {"a special in the top row fires in place",
         {/*0*/ "F . . . . . . . .",
          /*1*/ "# . . . . . . . ."},
         {0, 0}, {0, -1}, A::P1_To_P2},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        Paint(*area, c.rows);
        // All cases run on the same logic, so a scoring search has to replace the hint kept from
        // the board before.
        EXPECT_TRUE(logic->Help(true));
        ASSERT_TRUE(logic->IsHelping());
        EXPECT_EQ(logic->m_help.p1, c.p1);
        EXPECT_EQ(logic->m_help.p2, c.p2);
        EXPECT_EQ(logic->m_help.action, c.action);
    }
}

// The score is a weight per matched piece, 10 normally and 20 while a goal for that colour is
// open, plus a weight for a special the swap creates.
TEST_F(GameLogicHelpTest, ASwapOfAnUnfinishedGoalsColourScoresTwice) {
    Paint(*area, {/*0*/ "R R G . . . . . .",
                  /*1*/ ". . R . . . . . ."});
    const ExchangeReslut swap = area->CanExchange({2, 1}, {2, 0}, true);  // R moves up: R R R
    ASSERT_TRUE(swap.result);
    EXPECT_EQ(logic->GetHelpScore(swap), 10 * 3);
    area->CollectTargets[0] = testing::Goal(E::Block, C::Color2, 10);  // green
    // The green piece is swapped too, but it lands at (2,1) and matches nothing, so the open green
    // goal leaves the score at 30.
    EXPECT_EQ(logic->GetHelpScore(swap), 10 * 3);
    area->CollectTargets[1] = testing::Goal(E::Block, C::Color1, 10);  // red
    // The result is the goal's slot in CollectTargets; red sits in slot 1, behind green.
    EXPECT_EQ(logic->FindUnFinishedCollectIndex(E::Block, C::Color1), 1);
    EXPECT_EQ(logic->GetHelpScore(swap), 20 * 3);
    // With 10 of 10 collected the goal no longer counts as unfinished, and the score falls from 60
    // back to 30.
    area->CollectTargets[1] = testing::Goal(E::Block, C::Color1, 10, 10);  // red, done
    EXPECT_EQ(logic->GetHelpScore(swap), 10 * 3);
    // A swap that makes a special adds the special's weight.
    Paint(*area, {/*0*/ "R R G R . . . . .",
                  /*1*/ ". . R . . . . . ."});
    // The swap lines up R R R R: four pieces at 10 plus 11 for the special gives 51.
    EXPECT_EQ(logic->GetHelpScore(area->CanExchange({2, 1}, {2, 0}, true)), 10 * 4 + 11);
}

// Help(false) answers yes or no and stores no hint, so it can be asked without anything becoming
// due to show.
TEST_F(GameLogicHelpTest, TheSearchWithoutScoringOnlyTellsWhetherASwapExists) {
    Paint(*area, {/*0*/ "R R G . . . . . .",
                  /*1*/ ". . R . . . . . ."});
    EXPECT_TRUE(logic->Help(false));
    EXPECT_FALSE(logic->IsHelping());
    // Two pieces of each colour can never line up three, whatever is swapped.
    Paint(*area, {/*0*/ "R G R G # . . . ."});
    EXPECT_FALSE(logic->Help(false));
    EXPECT_FALSE(logic->Help(true));
    EXPECT_FALSE(logic->IsHelping());
}

// The test watches m_lastHelpTime: showing the hint moves it to the current time, so an unchanged
// value means nothing was shown.
TEST_F(GameLogicHelpTest, TheHintShowsAfterTheIdleTimeAndNeverWhileTheBoardMoves) {
    const MatchConfig& config = MatchConfig::Instance();
    // The wait covers the interval and the length of the hint animation, both counted from
    // m_lastHelpTime.
    const float spell = config.ShowHelpTimeInterval + config.ShowHelpAnimDuration;
    Paint(*area, {/*0*/ "R R G . . . . . .",
                  /*1*/ ". . R . . . . . ."});
    ASSERT_TRUE(logic->Help(true));
    logic->m_lastHelpTime = 1.0f;

    SetClock(1.0f + spell - 0.01f);
    logic->PlayIdleHelpAnimation();
    EXPECT_EQ(logic->m_lastHelpTime, 1.0f);
    SetClock(1.0f + spell + 0.01f);
    // The hint is due by now, but a dropping board blocks it. The idle clock is not restarted by
    // the block, so the hint shows at the same time value as soon as the flag is cleared.
    area->Droping = true;
    logic->PlayIdleHelpAnimation();
    EXPECT_EQ(logic->m_lastHelpTime, 1.0f);
    area->Droping = false;
    logic->PlayIdleHelpAnimation();
    EXPECT_EQ(logic->m_lastHelpTime, 1.0f + spell + 0.01f);  // shown; the next spell starts

    // A swap of one of its cells forgets it.
    SetClock(20.0f);
    // These are the two cells of the hint itself. Forgetting it also restarts the idle clock, here
    // at 20.
    logic->ClearHelpPointOnSwitch(2, 1, 2, 0);
    EXPECT_FALSE(logic->IsHelping());
    EXPECT_EQ(logic->m_lastHelpTime, 20.0f);
    SetClock(40.0f);
    // With no hint held, the call plays nothing and leaves the idle clock where it was.
    logic->PlayIdleHelpAnimation();
    EXPECT_EQ(logic->m_lastHelpTime, 20.0f);
}

// A booster being aimed holds the hint back; put away, the hint shows on the next frame.
TEST_F(GameLogicHelpTest, TheHintNeverShowsWhileABoosterIsAimed) {
    const MatchConfig& config = MatchConfig::Instance();
    Paint(*area, {/*0*/ "R R G . . . . . .",
                  /*1*/ ". . R . . . . . ."});
    ASSERT_TRUE(logic->Help(true));
    logic->m_lastHelpTime = 1.0f;
    const float due = 1.0f + config.ShowHelpTimeInterval + config.ShowHelpAnimDuration + 0.01f;
    SetClock(due);
    logic->UsingItem = GameItem::ItemInGame_Hammer;
    logic->PlayIdleHelpAnimation();
    EXPECT_EQ(logic->m_lastHelpTime, 1.0f);
    EXPECT_EQ(area->m_blocks[0][0]->LastAnimation(), "");
    logic->UsingItem = GameItem::None;
    logic->PlayIdleHelpAnimation();
    EXPECT_EQ(logic->m_lastHelpTime, due);
    // The piece at (0,0) is not swapped; it is part of the three the swap would complete, and it
    // is animated as well.
    EXPECT_EQ(area->m_blocks[0][0]->LastAnimation(), "Help_Scale");
}

// The same three R stand on the board in both loops, so the flow alone decides whether
// ValidateMatch3 reports them.
TEST_F(GameLogicHelpTest, NoMatchIsFoundOnceTheFlowIsPastTheEffectTime) {
    Paint(*area, {/*0*/ "R R R . . . . . ."});
    for (TGameFlow flow : {TGameFlow::EGameState_UnStart, TGameFlow::EGameState_Playing, TGameFlow::EGameState_EffectTime}) {
        logic->m_gameFlow = flow;
        EXPECT_TRUE(area->ValidateMatch3({1, 0}).reslut) << ToString(flow);
    }
    for (TGameFlow flow : {TGameFlow::EGameState_EndEatingSpecial, TGameFlow::EGameState_ResortAnim, TGameFlow::EGameState_End}) {
        logic->m_gameFlow = flow;
        EXPECT_FALSE(area->ValidateMatch3({1, 0}).reslut) << ToString(flow);
    }
}

// Free pieces trade places among themselves; the caged and the covered one must stay the very same
// objects on their cells.
TEST_F(GameLogicHelpTest, TheReshuffleDealsOnlyTheFreePiecesUntilASwapExists) {
    AgileManager::SetPresetDuration("ResortEffect", 0.4f);
    // Restores the board and the seed together, since the outcome of a deal depends on both. The
    // second run below needs an identical start.
    const auto setUp = [&] {
        Paint(*area, {/*0*/ "R G R G R G . . #"});
        testing::PlacePiece(*area, {6, 0}, E::IceCage, 1, C::Color3);  // frozen in an ice cage
        testing::PlacePiece(*area, {7, 0}, E::Block, 1, C::Color1);
        area->SetLayer(7, 0, E::Cage, 1, C::None);  // covered
        area->m_gameRandom.m_seed = 1234;
    };
    setUp();
    ASSERT_FALSE(logic->Help(false));
    // Kept as addresses, so the later comparison proves identity and not just an equal colour.
    const GameBlock* frozen = area->m_blocks[6][0];
    const GameBlock* covered = area->m_blocks[7][0];

    logic->EffectStateResort();
    EXPECT_TRUE(logic->m_resortSuccess);
    EXPECT_TRUE(logic->Help(false));
    const std::vector<Position> dealt{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    EXPECT_EQ(logic->m_restoreLogicPos, dealt);
    // Which colour lands where depends on the seed, so the colours are sorted first: three R and
    // three G must remain, none lost or recoloured.
    std::string colours = Colours(dealt);
    std::sort(colours.begin(), colours.end());
    EXPECT_EQ(colours, "GGGRRR");
    EXPECT_EQ(area->m_blocks[6][0], frozen);
    EXPECT_EQ(area->m_blocks[7][0], covered);
    EXPECT_TRUE(area->HasGridElement(7, 0, E::Cage));
    // The sound belongs to the reshuffle as a whole and is played once, however many deals were
    // needed.
    EXPECT_EQ(sounds, std::vector<std::string>{"sound_restore"});
    // The effect lasts as long as the preset set at the top of the test.
    EXPECT_EQ(logic->m_effectStateDuration, 0.4f);

    // The same seed deals the same board.
    const std::string dealtBoard = Picture(*area, 1);
    setUp();
    logic->EffectStateResort();
    EXPECT_EQ(Picture(*area, 1), dealtBoard);
}

// Two pieces can never make three, so each deal fails and the loop has to stop at MaxResortDeals.
TEST_F(GameLogicHelpTest, WhenNoSwapCanExistTheReshuffleGivesUpAfterItsDeals) {
    Paint(*area, {/*0*/ "R # G . . . . . ."});
    area->m_gameRandom.m_seed = 77;
    // A second generator with the same seed serves as a draw counter: after 50 x 2 = 100 draws it
    // must stand where the board's generator stands.
    GameRandom twin;
    twin.m_seed = 77;

    logic->EffectStateResort();
    EXPECT_FALSE(logic->m_resortSuccess);
    // One draw per dealt piece in each of the 50 deals.
    for (int i = 0; i < GameLogic::MaxResortDeals * 2; ++i) twin.Next();
    EXPECT_EQ(area->m_gameRandom.GetSeed(), twin.GetSeed());
    std::string colours = Colours({{0, 0}, {2, 0}});
    std::sort(colours.begin(), colours.end());
    EXPECT_EQ(colours, "GR");
}

}  // namespace
}  // namespace tovanest

namespace tovanest {
namespace {

// A board at rest without a legal swap: the frame's hint search pauses the flow, the pause ends in
// the reshuffle effect, and once its flights are over the level plays on, or is lost when no deal
// made a swap.
TEST_F(GameLogicHelpTest, ABoardWithoutASwapPausesThenReshufflesAndPlaysOnOrIsLost) {
    // The flights take 0.4 s here, which the 0.35 s and 0.1 s frames below straddle: still flying
    // at 0.35, over at 0.45.
    AgileManager::SetPresetDuration("ResortEffect", 0.4f);
    struct Case {
        const char* name;
        std::string_view row;
        TGameFlow after;
        TGameFailReason reason;
    };
    const std::vector<Case> cases = {
        {"a deal finds a swap", "R G R G R G . . #", TGameFlow::EGameState_Playing, TGameFailReason::None},
        {"no deal can find one", "R # G . . . . . .", TGameFlow::EGameState_GameFaile, TGameFailReason::CanNotRestore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paint(*area, {c.row});
        area->m_gameRandom.m_seed = 1234;
        // The cases share one logic, so the flow, the fail reason and the recorded sounds of the
        // case before are put back first.
        logic->m_gameFlow = TGameFlow::EGameState_Playing;
        logic->m_failReason = TGameFailReason::None;
        sounds.clear();
        float t = 1.0f;
        // Moves the clocks before the update, so the update sees the new time. The time restarts
        // at 1 s in each case.
        const auto frame = [&](float dt) {
            t += dt;
            SetClock(t);
            logic->Update();
        };

        frame(0.0f);
        ASSERT_EQ(logic->m_gameFlow, TGameFlow::EGameState_ResortAnim);
        // Exactly 1 s has passed since the pause began, and the pause ends only after more than
        // that; the next 0.05 s takes it over.
        frame(1.0f);  // not more than the pause yet
        EXPECT_EQ(logic->m_gameFlow, TGameFlow::EGameState_ResortAnim);
        frame(0.05f);
        ASSERT_EQ(logic->m_gameFlow, TGameFlow::EGameState_EffectTime);
        EXPECT_EQ(logic->GetCurSpecialEffect(), TSpecialEffect::EResortEffect);
        frame(0.0f);  // the deals, once
        EXPECT_EQ(sounds, std::vector<std::string>{"sound_restore"});
        // Once the deals are made the step moves on to waiting, which keeps later frames from
        // dealing again.
        EXPECT_EQ(logic->m_effectStep, TSpecialEffectStep::WaittingToEnd);
        frame(0.35f);  // the flights still fly
        EXPECT_EQ(logic->m_gameFlow, TGameFlow::EGameState_EffectTime);
        frame(0.1f);
        EXPECT_EQ(logic->m_gameFlow, c.after);
        EXPECT_EQ(logic->m_failReason, c.reason);
        EXPECT_EQ(logic->GetCurSpecialEffect(), TSpecialEffect::ENone);
        EXPECT_EQ(sounds, std::vector<std::string>{"sound_restore"}) << "one reshuffle only";
        // Clears out this case's animations before the next case paints the same board.
        AgileManager::Clear();
    }
}

}  // namespace
}  // namespace tovanest
