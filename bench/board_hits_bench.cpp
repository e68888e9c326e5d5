// The board tick and the animation scheduler, each on a full board or a long-running game:
//  - one explosion over the whole board: every cell holds a plain piece over ice, one action hits
//    all 99 pieces (and, through them, the ice), and the tick runs until the generators have
//    refilled the board and it rests (cascades included);
//  - one hit on one piece of that board, run through until the board is at rest again: the
//    column above falls and the generator on the top row makes the missing piece;
//  - the tick of that board with nothing queued;
//  - the scheduler's frame (update and the count of running animations) after many animations
//    have finished, with a few still running.
// Every round starts from the same full board at game time 0 and runs until no hit is queued and
// every piece rests. Pieces, commands and animation modes come from their pools, so a round
// allocates nothing once the pools are warm.

#include <benchmark/benchmark.h>

#include <memory>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board/GameRule.h"
#include "board/LogicBlock.h"
#include "board/hits/GridEatingCommand.h"
#include "framework/util/Timer.h"
#include "board/stage/DropConfig.h"
#include "ui/animation/AgileManager.h"

namespace {

using namespace tovanest;

constexpr float kFrame = 1.0f / 60.0f;
constexpr Position kAction{4, 5};

// A plain piece over ice on the cell.
void FillCell(GameArea& area, int x, int y) {
    GameBlock* piece = area.GetFreeCapBlock();
    piece->area = &area;
    piece->SetElement(GameElements::Block, false);
    piece->color = static_cast<TBlockColor>(1 + (x + y) % 5);
    piece->hp = 1;
    area.m_blocks[x][y] = piece;
    area.SetLayer(x, y, GameElements::Block, 1, piece->color);
    area.SetLayer(x, y, GameElements::Ice, 1, TBlockColor::None);
}

// Every cell gets a fresh piece over ice; pieces left from the last round go back to the pool.
void FillBoard(GameArea& area) {
    for (int x = 0; x < GameArea::Width; ++x)
        for (int y = 0; y < GameArea::Height; ++y) {
            if (area.m_blocks[x][y] != nullptr) area.MakeBlockFree(x, y);
            FillCell(area, x, y);
        }
}

// The running level's board with every cell defined and the element layers of the rule book.
class Board {
public:
    Board() {
        Timer::Reset();
        GameArea& board = area();
        board.Init();
        for (int e = 0; e < GameArea::ElementCount; ++e) {
            board.ElementLayerIndex[static_cast<std::size_t>(e)] = GameRule::GetElementLayer(static_cast<GameElements>(e));
        }
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y)
                board.GridDatas[x][y] = std::make_unique<StageData::DataItem>(StageData::DataItem::CreateOne());
        // A generator of plain pieces on top of every column.
        for (int x = 0; x < GameArea::Width; ++x)
            board.DropData[x].specialDropConfigs = {StageData::DropConfig(0, GameElements::Block, 1)};
    }
    ~Board() { Timer::Reset(); }

    // The game clock back to 0, as the board sees it too.
    void ResetClock() {
        Timer::Reset();
        area().CurTime = Timer::s_currentGameTime;
    }
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    GameArea& area() { return *logic.gameArea; }

    // Frames until no hit is queued any more and every piece rests.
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
};

void boardTickResolvesAnExplosion(benchmark::State& state) {
    Board board;
    GameArea& area = board.area();
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        board.ResetClock();
        FillBoard(area);
        state.ResumeTiming();
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y)
                area.CreateEatCommand({x, y}, kAction, GameElements::None)->SetHitBy(HitType::Bomb)->Start();
        frames += board.RunToRest();
    }
    state.counters["frames per round"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * GameArea::Width * GameArea::Height);
}

void boardTickResolvesOneHit(benchmark::State& state) {
    Board board;
    GameArea& area = board.area();
    FillBoard(area);
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        board.ResetClock();
        FillBoard(area);
        state.ResumeTiming();
        area.CreateEatCommand(kAction, kAction, GameElements::None)->SetHitBy(HitType::Match)->Start();
        frames += board.RunToRest();
    }
    state.counters["frames per round"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}

void boardTickIdle(benchmark::State& state) {
    Board board;
    FillBoard(board.area());
    for (auto _ : state) {
        Timer::s_currentGameTime += kFrame;
        board.logic.Update();
    }
    benchmark::DoNotOptimize(board.area().Eating);
}

// range(0) animations played to their end, then 4 that keep running for the whole benchmark.
void agileManagerFrame(benchmark::State& state) {
    Timer::Reset();
    AgileManager::Clear();
    AgileManager::SetPresetDuration("Bench_Short", 0.1f);
    AgileManager::SetPresetDuration("Bench_Long", 1.0e7f);
    for (int64_t i = 0; i < state.range(0); ++i) AgileManager::Mode1("Bench_Short")->Image("coin")->Play();
    while (AgileManager::PlayingCount() > 0) {
        Timer::AdvanceClocks(kFrame);
        AgileManager::Update();
    }
    for (int i = 0; i < 4; ++i) AgileManager::Mode1("Bench_Long")->Image("coin")->Play();
    int running = 0;
    for (auto _ : state) {
        Timer::AdvanceClocks(kFrame);
        AgileManager::Update();
        running = AgileManager::PlayingCount();
        benchmark::DoNotOptimize(running);
    }
    if (running != 4) state.SkipWithError("the long animations should still be running");
    AgileManager::Clear();
    Timer::Reset();
}

}  // namespace

BENCHMARK(boardTickResolvesAnExplosion)->Unit(benchmark::kMicrosecond);
BENCHMARK(boardTickResolvesOneHit)->Unit(benchmark::kMicrosecond);
BENCHMARK(boardTickIdle)->Unit(benchmark::kNanosecond);
BENCHMARK(agileManagerFrame)->Arg(1000)->Unit(benchmark::kNanosecond);
