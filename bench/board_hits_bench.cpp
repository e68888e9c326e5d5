// The board tick resolving one explosion over the whole board: every cell holds a plain piece
// over ice, one action hits all 99 pieces (and, through them, the ice), and the tick runs until
// every queue is empty. Pieces and commands come from their pools, so a round allocates nothing
// once the pools are warm.

#include <benchmark/benchmark.h>

#include <memory>

#include "board/GameArea.h"
#include "board/GameLogic.h"
#include "board/GameRule.h"
#include "board/hits/GridEatingCommand.h"
#include "board_view/GameBlock.h"
#include "framework/Timer.h"

namespace {

using namespace tovanest;

void FillBoard(GameArea& area) {
    for (int x = 0; x < GameArea::Width; ++x) {
        for (int y = 0; y < GameArea::Height; ++y) {
            GameBlock* piece = area.GetFreeCapBlock();
            piece->area = &area;
            piece->SetElement(GameElements::Block, false);
            piece->color = static_cast<TBlockColor>(1 + (x + y) % 5);
            piece->hp = 1;
            area.m_blocks[x][y] = piece;
            area.SetLayer(x, y, GameElements::Block, 1, piece->color);
            area.SetLayer(x, y, GameElements::Ice, 1, TBlockColor::None);
        }
    }
}

void boardTickResolvesAnExplosion(benchmark::State& state) {
    Timer::Reset();
    GameLogic logic;
    GameArea& area = *logic.gameArea;
    area.Init();
    for (int e = 0; e < GameArea::ElementCount; ++e) {
        area.ElementLayerIndex[static_cast<std::size_t>(e)] = GameRule::GetElementLayer(static_cast<GameElements>(e));
    }
    for (int x = 0; x < GameArea::Width; ++x)
        for (int y = 0; y < GameArea::Height; ++y)
            area.GridDatas[x][y] = std::make_unique<StageData::DataItem>(StageData::DataItem::CreateOne());
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FillBoard(area);
        state.ResumeTiming();
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y)
                area.CreateEatCommand({x, y}, {4, 5}, GameElements::None)->SetHitBy(HitType::Bomb)->Start();
        while (area.HasEatCommand()) {
            Timer::s_currentGameTime += 1.0f / 60.0f;
            logic.Update();
            ++frames;
        }
    }
    state.counters["frames per round"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * GameArea::Width * GameArea::Height);
    Timer::Reset();
}

}  // namespace

BENCHMARK(boardTickResolvesAnExplosion)->Unit(benchmark::kMicrosecond);
