// The refill of a level that fills along a drop path, at its longest: one path snakes through all
// 99 cells (down the first column, up the second, ...) from a generator at (0, 0). Each round
// starts from the full board at game time 0, takes out the piece next to the path's end, and
// ticks until every piece rests: the 97 pieces before it move on one cell each (every refill pass
// climbs the path from its end) and the generator makes a new one. Cascades the shift makes are
// part of the round. Pieces come from the pool, so a round allocates nothing once it is warm.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board/GameRule.h"
#include "board/LogicBlock.h"
#include "framework/util/Timer.h"
#include "board/stage/DropConfig.h"

namespace {

using namespace tovanest;

constexpr float kFrame = 1.0f / 60.0f;

// The cells of the snake, in path order.
std::vector<Position> Snake() {
    std::vector<Position> cells;
    for (int x = 0; x < GameArea::Width; ++x)
        for (int i = 0; i < GameArea::Height; ++i) cells.emplace_back(x, x % 2 == 0 ? i : GameArea::Height - 1 - i);
    return cells;
}

class PathBoard {
public:
    PathBoard() : m_snake(Snake()) {
        Timer::Reset();
        GameArea& board = area();
        board.Init();
        for (int e = 0; e < GameArea::ElementCount; ++e)
            board.ElementLayerIndex[static_cast<std::size_t>(e)] = GameRule::GetElementLayer(static_cast<GameElements>(e));
        for (std::size_t i = 0; i < m_snake.size(); ++i) {
            const Position cell = m_snake[i];
            auto item = std::make_unique<StageData::DataItem>(StageData::DataItem::CreateOne());
            item->Path = std::make_shared<StageData::PathData>();
            if (i > 0) item->Path->fromGrids[0] = m_snake[i - 1].ToInt();
            if (i + 1 < m_snake.size()) item->Path->toGrid = m_snake[i + 1].ToInt();
            board.GridDatas[cell.x][cell.y] = std::move(item);
        }
        board.ColorCount = 5;
        board.DropData[0].specialDropConfigs = {StageData::DropConfig(0, GameElements::Block, 1)};
        board.UsePathDrop = true;
        board.RefreshDropPath();
    }
    ~PathBoard() { Timer::Reset(); }
    PathBoard(const PathBoard&) = delete;
    PathBoard& operator=(const PathBoard&) = delete;

    GameArea& area() { return *logic.gameArea; }

    // Every cell gets a fresh piece, the clock goes back to 0.
    void Fill() {
        Timer::Reset();
        GameArea& board = area();
        board.CurTime = Timer::s_currentGameTime;
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y) {
                if (board.m_blocks[x][y] != nullptr) board.MakeBlockFree(x, y);
                GameBlock* piece = board.GetFreeCapBlock();
                piece->area = &board;
                piece->SetElement(GameElements::Block, false);
                piece->color = static_cast<TBlockColor>(1 + (x + 2 * y) % 5);
                board.m_blocks[x][y] = piece;
                board.SetLayer(x, y, GameElements::Block, 1, piece->color);
            }
    }
    Position NextToEnd() const { return m_snake[m_snake.size() - 2]; }

    int RunToRest() {
        int frames = 0;
        while (area().HasEatCommand() || LogicBlock::UnsettledCount() > 0) {
            Timer::s_currentGameTime += kFrame;
            logic.Update();
            ++frames;
        }
        return frames;
    }

    GameLogic logic;

private:
    std::vector<Position> m_snake;
};

void pathRefillAlongTheWholeBoard(benchmark::State& state) {
    PathBoard board;
    GameArea& area = board.area();
    const Position hole = board.NextToEnd();
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        board.Fill();
        state.ResumeTiming();
        area.MakeBlockFree(hole.x, hole.y);
        area.DropDown();
        frames += board.RunToRest();
    }
    state.counters["frames per round"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}

// One refill pass alone: the climb from the end over the whole path, with the piece next to the
// end taken out before each pass.
void pathRefillPass(benchmark::State& state) {
    PathBoard board;
    GameArea& area = board.area();
    const Position hole = board.NextToEnd();
    for (auto _ : state) {
        state.PauseTiming();
        board.Fill();
        area.MakeBlockFree(hole.x, hole.y);
        state.ResumeTiming();
        benchmark::DoNotOptimize(area.DropDown());
    }
}

}  // namespace

BENCHMARK(pathRefillAlongTheWholeBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(pathRefillPass)->Unit(benchmark::kMicrosecond);
