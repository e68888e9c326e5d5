// One swap of a running level through its cascade to a settled board, stepped at 60 frames per
// second of game time: the swap animation, the hits of the match, the falls and new pieces of the
// refill, any cascade, and the settle. Every round starts the same level again from its seed (not
// timed), takes the first legal swap of its board and runs frames until the board has settled.
// Reported: CPU time per swap (the time column), the game time a swap takes and the CPU time per
// second of game time.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "board/BoardGeometry.h"
#include "board/ExchangeReslut.h"
#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/MatchConfig.h"
#include "framework/util/Timer.h"
#include "level/LevelFileCheck.h"
#include "board/stage/StageData.h"
#include "player/GlobalVars.h"
#include "tests/level/LevelBuilder.h"
#include "ui/animation/AgileManager.h"

namespace {

using namespace tovanest;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxFrames = 60 * 60;

// The whole board in five colours, red to collect.
std::string LevelJson() {
    return testing::LevelBuilder().Full().Stage(11).Steps(1000).Colors(5).Seed(9001).Goal(1, 1, 999).Rect(0, 0, 8, 10).Json();
}

// The first legal swap of the board, to the right or downwards.
bool FirstSwap(GameArea& area, Position* from, Position* to) {
    for (int x = 0; x < GameArea::Width; ++x)
        for (int y = 0; y < GameArea::Height; ++y)
            for (const Position next : {Position(x + 1, y), Position(x, y + 1)}) {
                if (!GameArea::CheckPosAvailable(next)) continue;
                const ExchangeReslut r = area.CanExchange({x, y}, next, false);
                if (r.result && r.GetDir() != -1) {
                    *from = {x, y};
                    *to = next;
                    return true;
                }
            }
    return false;
}

void boardSwapToSettledBoard(benchmark::State& state) {
    Timer::Reset();
    AgileManager::Clear();
    MatchConfig::ResetInstance();
    std::string error;
    GlobalVars::CurStageData = LevelFileCheck::ReadLevel(LevelJson(), &error);
    if (GlobalVars::CurStageData == nullptr) {
        state.SkipWithError(("the level does not load: " + error).c_str());
        return;
    }
    GlobalVars::CurStageData->CheckDataUpGrade();
    GlobalVars::CurStageNum = GlobalVars::CurStageData->StageNum;
    auto logic = std::make_unique<GameLogic>();

    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        logic->ClearGame();
        Timer::Reset();
        AgileManager::Clear();
        if (!logic->Init(-1)) {
            state.SkipWithError("the level does not start");
            break;
        }
        logic->m_gameFlow = TGameFlow::EGameState_Playing;
        Position from, to;
        if (!FirstSwap(*logic->gameArea, &from, &to)) {
            state.SkipWithError("the board has no legal swap");
            break;
        }
        const int settles = logic->DropFinishes();
        state.ResumeTiming();

        logic->MoveSelected(from.x, from.y, to.x, to.y);
        int round = 0;
        while (logic->DropFinishes() == settles && round < kMaxFrames) {
            Timer::AdvanceClocks(kFrame);
            AgileManager::Update();
            logic->Update();
            ++round;
        }
        frames += round;
        if (round == kMaxFrames) {
            state.SkipWithError("the board never settled");
            break;
        }
    }
    const double simulated = frames * static_cast<double>(kFrame);
    state.counters["game s per swap"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
    state.counters["CPU s per game s"] =
        benchmark::Counter(simulated, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

    logic->UnloadGame();
    logic.reset();
    GlobalVars::CurStageData.reset();
    BoardGeometry::ResetUsedRect();
    AgileManager::Clear();
    Timer::Reset();
}

}  // namespace

BENCHMARK(boardSwapToSettledBoard)->Unit(benchmark::kMicrosecond);
