#pragma once

// A running logic whose board a test paints (tests/support/BoardPicture.h) and then plays by swaps
// through the board's own swap test and swap resolution, with the frames stepped at 60 per second.
// The effects the logic plays are written down by name; the obstacle records of a level are put
// on the board as a level set-up does.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "board/ExchangeReslut.h"
#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/Position.h"
#include "board/hits/GridCommandContainer.h"
#include "framework/util/Timer.h"
#include "board/ObstacleContainers.h"
#include "board/stage/StageData.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/board/RunningLogicTest.h"
#include "tests/support/BoardPicture.h"
#include "ui/animation/AgileManager.h"

namespace tovanest::testing {

class ObstacleLogicTest : public RunningLogicTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        RunningLogicTest::SetUp();
        logic->OnBoardEffect = [this](const GameLogic::BoardEffect& e) { effects.push_back(e.name); };
    }

    // Paints the board; 6 colours, `moves` moves left of 20, a fixed seed.
    void Board(const std::vector<std::string_view>& rows, int moves = 20) {
        Paint(*area, rows);
        Prepare(moves);
    }
    // Paints the layers; the boxes and strips painted are the level's records, on the board (a later
    // Obstacles(level) puts that level's records in their place).
    void Board(const Layers& layers, int moves = 20) {
        StageData level;
        Paint(*area, layers, &level);
        Prepare(moves);
        Obstacles(level);
    }
    // The rest of a board's set-up once it is painted.
    void Prepare(int moves) {
        area->SetSeed(1234);
        area->ColorCount = 6;
        area->TotalStep = 20;
        area->LeftSteps(moves);
        logic->CalcRuntimeGameArea();
    }
    // The level's obstacle records on the painted board, footprints written.
    void Obstacles(const StageData& level) { ObstacleContainers::CopyFromLevel(*area, level); }
    void Goal(int slot, GameElements element, int count) {
        area->CollectTargets[static_cast<std::size_t>(slot)] = testing::Goal(element, TBlockColor::None, count);
    }
    // The board's own swap test, then the swap (it spends the move).
    void Swap(Position p1, Position p2) {
        const ExchangeReslut er = area->CanExchange(p1, p2, false);
        ASSERT_TRUE(er.result) << "the board refused the swap " << p1.ToString() << " " << p2.ToString();
        area->ProcessExchange(er);
    }
    void Frame() {
        // The game loop's order: the clocks and the delayed actions, the flights, then the level.
        Timer::AdvanceClocks(kFrame);
        Timer::Update();
        AgileManager::Update();
        logic->Update();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames until no hit is queued, no flight plays and every piece rests (at most 20 s).
    int RunUntilQuiet() {
        int frames = 0;
        do {
            Frame();
            ++frames;
        } while (frames < 1200 && (GridCommandContainer::BoardCommandCount() > 0 || !logic->IsNothingMoving(true)));
        EXPECT_LT(frames, 1200) << "the board never came to rest: " << GridCommandContainer::BoardCommandCount() << " hits queued, "
                                << AgileManager::PlayingCount() << " flights, locked " << area->LockFrame << ", eating "
                                << area->Eating << ", dropping " << area->Droping << "\n"
                                << Picture(*area, GameArea::Height);
        return frames;
    }
    int Count(const std::string& effect) const {
        int n = 0;
        for (const auto& e : effects) n += e == effect ? 1 : 0;
        return n;
    }

    testing::EditorLogCapture m_capture;
    std::vector<std::string> effects;
};

}  // namespace tovanest::testing
