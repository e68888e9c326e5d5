// One move of a level from its file: the level is loaded and started with its designer's colours,
// a drag swaps two pieces, and the frames run at 60 per second until the board has settled. The
// seed of the level and the move replay the same board every time.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/MatchConfig.h"
#include "framework/util/Timer.h"
#include "level/LevelFileCheck.h"
#include "board/stage/StageData.h"
#include "platform/ui/Gestures.h"
#include "player/GlobalVars.h"
#include "tests/board/BoardPicture.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/level/LevelBuilder.h"
#include "tests/level/LevelFileTest.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {
namespace {

using testing::LevelBuilder;
using testing::Picture;
using testing::Rows;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRed = 1;

// Five columns and six rows, every piece placed by the designer; 10 red pieces to collect in 25
// moves. Swapping the green (2, 4) down with the red (2, 5) lines up three reds in row 4.
const char* const kLevel[] = {
    /*    0 1 2 3 4 */
    /*0*/ "G B Y P G",
    /*1*/ "B Y P G B",
    /*2*/ "Y P G B Y",
    /*3*/ "P G B Y P",
    /*4*/ "R R G P B",
    /*5*/ "Y B R G Y",
};

LevelBuilder PresetLevel() {
    LevelBuilder level;
    level.Full().Stage(9).Steps(25).Colors(5).Seed(4242).Goal(LevelBuilder::Block, kRed, 10).Rect(0, 0, 4, 5);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 5; ++x) {
            const char c = kLevel[y][2 * x];
            level.Layer(x, y, LevelBuilder::PieceSlot, LevelBuilder::Block,
                        static_cast<int>(testing::kColours.find(c)), 1);
        }
    return level;
}

class LevelPlayTest : public testing::LevelFileTest {
protected:
    LevelPlayTest() {
        LoadLevel(PresetLevel().Json());
        Start();
        if (logic) logic->m_gameFlow = TGameFlow::EGameState_Playing;
    }

    void Frame() {
        Timer::AdvanceClocks(kFrame);
        AgileManager::Update();
        logic->Update();
    }
    // Frames until the board has settled after the move (at most 20 s of game time).
    int RunToSettle() {
        const int settles = logic->DropFinishes();
        int frames = 0;
        while (logic->DropFinishes() == settles && frames < 1200) {
            Frame();
            ++frames;
        }
        return frames;
    }
    // The five used columns of the six rows, as Picture writes them.
    std::string Board() const {
        const std::string full = Picture(*logic->gameArea, 6);
        std::string out;
        for (std::size_t at = 0; at < full.size(); at = full.find('\n', at) + 1) {
            out += full.substr(at, 9);
            out += '\n';
        }
        return out;
    }
};

TEST_F(LevelPlayTest, ADragSwapsMatchesRefillsAndSettlesAsTheSeedReplaysIt) {
    ASSERT_NE(logic, nullptr);
    GameArea& area = *logic->gameArea;
    ASSERT_EQ(Board(), Rows({"G B Y P G", "B Y P G B", "Y P G B Y", "P G B Y P", "R R G P B", "Y B R G Y"}))
        << "the first fill keeps every piece the designer placed";

    logic->OnTouchBegin(At({2, 4}));
    logic->OnTouchMove(At({2, 5}));
    logic->OnTouchEnd(At({2, 5}));
    const int frames = RunToSettle();
    ASSERT_LT(frames, 1200) << "the board never settled";

    // Row 4's reds are gone; the three columns above them came down one cell and each got one new
    // piece from its generator on top (colours drawn from the level's seed).
    EXPECT_EQ(Board(), Rows({/*    0 1 2 3 4 */
                             /*0*/ "B P Y P G",
                             /*1*/ "G B Y G B",
                             /*2*/ "B Y P B Y",
                             /*3*/ "Y P G Y P",
                             /*4*/ "P G B P B",
                             /*5*/ "Y B G G Y"}));
    EXPECT_EQ(area.CollectTargets[0]->currentNum, 3);
    EXPECT_EQ(area.LeftSteps(), 24);
    EXPECT_EQ(logic->DropFinishes(), 1) << "one settle for one move";
}

}  // namespace
}  // namespace tovanest
