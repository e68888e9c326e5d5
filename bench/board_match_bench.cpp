// Match finding and the hint search on a full board of plain pieces in diagonal stripes of five
// colours, so that no cell matches as the board stands and a few swaps would:
//  - the analysis of every cell of the board (what the settle scan asks of each resting piece);
//  - the cascade scan over the board, finding nothing;
//  - the hint search without scoring (the first fill's check) and with scoring (the idle hint).
// Nothing is posted, so every round sees the same board.

#include <benchmark/benchmark.h>

#include <memory>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board/GameRule.h"
#include "framework/util/Timer.h"
#include "ui/animation/AgileManager.h"

namespace {

using namespace tovanest;

// The running level's board, every cell defined and holding a plain piece.
class Board {
public:
    Board() {
        Timer::Reset();
        AgileManager::Clear();
        m_logic = std::make_unique<GameLogic>();
        m_logic->m_gameFlow = TGameFlow::EGameState_Playing;
        GameArea& area = *m_logic->gameArea;
        area.Init();
        for (int e = 0; e < GameArea::ElementCount; ++e) {
            area.ElementLayerIndex[static_cast<std::size_t>(e)] = GameRule::GetElementLayer(static_cast<GameElements>(e));
        }
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y) {
                area.GridDatas[x][y] = std::make_unique<StageData::DataItem>(StageData::DataItem::CreateOne());
                GameBlock* piece = area.GetFreeCapBlock();
                piece->area = &area;
                piece->SetElement(GameElements::Block, false);
                piece->color = static_cast<TBlockColor>(1 + (x + y) % 5);
                area.m_blocks[x][y] = piece;
                area.SetLayer(x, y, GameElements::Block, 1, piece->color);
            }
    }
    GameLogic& logic() { return *m_logic; }
    GameArea& area() { return *m_logic->gameArea; }

private:
    std::unique_ptr<GameLogic> m_logic;
};

void FullBoardAnalysis(benchmark::State& state) {
    Board board;
    GameArea& area = board.area();
    for (auto _ : state) {
        int matches = 0;
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y) matches += area.ValidateMatch3(Position(x, y)).reslut ? 1 : 0;
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(FullBoardAnalysis)->Unit(benchmark::kMicrosecond);

void CascadeScanFindingNothing(benchmark::State& state) {
    Board board;
    for (auto _ : state) benchmark::DoNotOptimize(board.area().MatchGameZone());
}
BENCHMARK(CascadeScanFindingNothing)->Unit(benchmark::kMicrosecond);

void HintSearch(benchmark::State& state) {
    Board board;
    const bool scored = state.range(0) != 0;
    for (auto _ : state) benchmark::DoNotOptimize(board.logic().Help(scored));
}
BENCHMARK(HintSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
