// A whole sample level (the first stage of the shipped content) played from its start to its win
// by a scripted sequence of swaps (the board's own best hint whenever input is allowed), stepped at
// 60 frames per second of game time, the end bonus included. Every round starts the level again
// from its seed (not timed). Reported: CPU time per level (the time column), the simulated
// seconds per CPU second, and the per-frame CPU cost's P50 and P99 in microseconds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/MatchConfig.h"
#include "framework/util/Timer.h"
#include "level/LevelFileCheck.h"
#include "board/stage/StageData.h"
#include "platform/ui/Gestures.h"
#include "player/GlobalVars.h"
#include "ui/animation/AgileManager.h"

namespace {

using namespace tovanest;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxFrames = 60 * 600;

std::string ReadLevel() {
    std::ifstream in(std::string(TOVANEST_SOURCE_DIR) + "/assets/datas/stage/Stage1_1.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

platform::GestureEvent At(Position cell) {
    platform::GestureEvent g;
    g.screenPosition = {GameLogic::GameAreaOffetset.x + GameLogic::GetXPos(cell), GameLogic::GameAreaOffetset.y - GameLogic::GetYPos(cell)};
    return g;
}

void wholeLevelPlayedToItsWin(benchmark::State& state) {
    Timer::Reset();
    AgileManager::Clear();
    MatchConfig config;
    config.StepRewardInterval = 0.1f;
    MatchConfig::SetInstance(config);
    std::string error;
    GlobalVars::CurrentStageToRoomConfig = {200, 6};
    GlobalVars::CurStageData = LevelFileCheck::ReadLevel(ReadLevel(), &error);
    if (GlobalVars::CurStageData == nullptr) {
        state.SkipWithError(("the level does not load: " + error).c_str());
        return;
    }
    GlobalVars::CurStageData->CheckDataUpGrade();
    auto logic = std::make_unique<GameLogic>();
    std::vector<double> frameMicros;
    frameMicros.reserve(static_cast<std::size_t>(kMaxFrames));
    double simulated = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        logic->ClearGame();
        Timer::Reset();
        AgileManager::Clear();
        GlobalVars::CurStageNum = 1;
        if (!logic->Init(-1)) {
            state.SkipWithError("the level does not start");
            break;
        }
        logic->PlayStartEffect();
        state.ResumeTiming();
        int frames = 0;
        while (logic->GetGameFlow() != TGameFlow::EGameState_WaittingUserAction && frames < kMaxFrames) {
            const auto start = std::chrono::steady_clock::now();
            // The scripted player swaps the hint the game found when its board came to rest, or
            // searches for one itself.
            if (logic->IsMoveAble() && logic->IsNothingMoving(true) && (logic->IsHelping() || logic->Help(true))) {
                const ExchangeReslut hint = logic->m_help;
                logic->OnTouchBegin(At(hint.p1));
                logic->OnTouchMove(At(hint.p2));
                logic->OnTouchEnd(At(hint.p2));
            }
            Timer::AdvanceClocks(kFrame);
            Timer::Update();
            AgileManager::Update();
            logic->Update();
            frameMicros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            ++frames;
        }
        if (frames >= kMaxFrames) {
            state.SkipWithError("the level was not won");
            break;
        }
        simulated += frames * static_cast<double>(kFrame);
    }
    logic->UnloadGame();
    GlobalVars::CurStageData.reset();
    if (frameMicros.empty()) return;
    std::sort(frameMicros.begin(), frameMicros.end());
    const auto at = [&](double q) { return frameMicros[static_cast<std::size_t>(q * static_cast<double>(frameMicros.size() - 1))]; };
    state.counters["sim_s_per_cpu_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["frame_p50_us"] = at(0.50);
    state.counters["frame_p99_us"] = at(0.99);
}

}  // namespace

BENCHMARK(wholeLevelPlayedToItsWin)->Unit(benchmark::kMillisecond);
