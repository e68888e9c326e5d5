/*
 * Drives the queue of pending hits with hand-made commands and checks which one it offers next. A
 * command comes from a static pool, is aimed with SetEatingItem, takes a slot when sent to the
 * block or the grid queue, and goes back to the pool when it is closed, cleared or found stale.
 * The lookups for a valid command do the stale check themselves, so asking for the next hit can
 * shrink the queue.
 */
#include "board/hits/GridCommandContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameRule.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"

namespace tovanest {
namespace {

class GridCommandContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_profile.isEditor = true;  // errors reach the engine log
        platform::DeviceProfile::install(&m_profile);
        platform::Log::setCapture(true);
        platform::Log::clear();
        area.Init();
        for (int e = 0; e < GameArea::ElementCount; ++e)
            area.ElementLayerIndex[static_cast<std::size_t>(e)] = GameRule::GetElementLayer(static_cast<GameElements>(e));
        GridEatingCommand::Area = &area;
        area.GridDatas[2][3] = std::make_unique<StageData::DataItem>(StageData::DataItem::CreateOne());
        piece.id = 41;
        piece.SetElement(GameElements::Block, false);
    }
    void TearDown() override {
        // The pool is static and outlives the fixture, so queued commands are handed back before
        // piece and area go away.
        queue.Clear();
        GridEatingCommand::Area = nullptr;
        platform::Log::setCapture(false);
        platform::DeviceProfile::install(nullptr);
    }

    // A pool command on the piece, ending at the given time.
    GridEatingCommand* PieceHit(float endTime, Position action = Position(2, 3)) {
        auto* command = GridCommandContainer::GetItem()->SetEatingItem(Position(2, 3), action, &piece);
        command->m_endTime = endTime;
        return command;
    }
    static bool InPool(const GridEatingCommand* command) {
        const auto& pool = GridCommandContainer::m_cmdPool;
        // Exactly one entry is required, so a command pooled twice fails as well as one that is
        // absent.
        return std::count(pool.begin(), pool.end(), command) == 1;
    }

    platform::DeviceProfile m_profile;
    GameArea area;
    GameBlock piece;
    GridCommandContainer queue;
};

TEST_F(GridCommandContainerTest, FreedSlotsAreReusedFirstAndCountersFollowTheSlots) {
    GridEatingCommand* a = PieceHit(1.0f);
    GridEatingCommand* b = PieceHit(2.0f);
    GridEatingCommand* c = PieceHit(3.0f);
    queue.SendBlockEatCommand(a);
    queue.SendBlockEatCommand(b);
    queue.SendBlockEatCommand(c);
    EXPECT_EQ((std::vector<int>{a->Index, b->Index, c->Index}), (std::vector<int>{0, 1, 2}));
    queue.CloseBlockCommand(b);
    EXPECT_EQ(queue.GetBlockCommandCount(), 2);
    // Closing empties the slot without moving the others, so c keeps Index 2 and the next command
    // sent takes slot 1 instead of making the vector longer.
    EXPECT_EQ(queue.m_blockCmds[1], nullptr);
    EXPECT_TRUE(InPool(b));
    GridEatingCommand* d = PieceHit(4.0f);
    queue.SendBlockEatCommand(d);
    EXPECT_EQ(d->Index, 1);
    EXPECT_EQ(queue.m_blockCmds.size(), 3u);
    EXPECT_EQ(queue.GetBlockCommandCount(), 3);
}

TEST_F(GridCommandContainerTest, TheValidCommandIsTheOneEndingFirstAndTheLowerSlotOnTies) {
    struct Case {
        const char* name;
        std::vector<float> ends;
        int expectedSlot;
    };
    const Case cases[] = {
        {"single", {0.5f}, 0},
        {"earliest last", {0.9f, 0.7f, 0.3f}, 2},
        {"earliest in the middle", {0.9f, 0.2f, 0.3f}, 1},
        {"tie goes to the lower slot", {0.4f, 0.2f, 0.2f}, 1},
    };
    for (const auto& c : cases) {
        for (float end : c.ends) queue.SendBlockEatCommand(PieceHit(end));
        GridEatingCommand* valid = queue.GetValidBlockCommand();
        ASSERT_NE(valid, nullptr) << c.name;
        EXPECT_EQ(valid->Index, c.expectedSlot) << c.name;
        // Emptying the queue makes the next case start again at slot 0, which its expected slot
        // relies on.
        queue.Clear();
    }
    EXPECT_EQ(queue.GetValidBlockCommand(), nullptr);
}

TEST_F(GridCommandContainerTest, OneCommandPerFrameAdvancesTheQueueInEndOrder) {
    queue.SendBlockEatCommand(PieceHit(0.6f));
    queue.SendBlockEatCommand(PieceHit(0.2f));
    queue.SendBlockEatCommand(PieceHit(0.4f));
    std::vector<float> order;
    // The lookup leaves the command queued, so each pass has to close it or the loop would never
    // end. The ends 0.6, 0.2 and 0.4 sit in slots 0, 1 and 2 and come out as slots 1, 2, 0.
    while (GridEatingCommand* next = queue.GetValidBlockCommand()) {
        order.push_back(next->m_endTime);
        queue.CloseBlockCommand(next);
    }
    EXPECT_EQ(order, (std::vector<float>{0.2f, 0.4f, 0.6f}));
    EXPECT_EQ(queue.GetBlockCommandCount(), 0);
}

TEST_F(GridCommandContainerTest, HitsOnAGoneOrReusedPieceAreDroppedWithTheirAbandonCallback) {
    int abandoned = 0;
    GridEatingCommand* stale = PieceHit(0.1f);
    stale->OnAbandon([&](GridEatingCommand*) { ++abandoned; });
    GridEatingCommand* live = PieceHit(0.5f);
    queue.SendBlockEatCommand(stale);
    queue.SendBlockEatCommand(live);

    EXPECT_EQ(queue.GetValidBlockCommand(), stale) << "the piece still has its id";
    piece.id = 42;  // freed and taken again for another cell
    // Both commands saved id 41 when they were aimed. Giving live the new id leaves stale as the
    // one whose saved id no longer matches; it ends first, at 0.1, so the lookup must drop it to
    // reach live.
    live->m_savedBlockId = 42;
    EXPECT_EQ(queue.GetValidBlockCommand(), live);
    EXPECT_EQ(abandoned, 1);
    EXPECT_EQ(stale->m_onAbandon, nullptr);
    EXPECT_EQ(queue.GetBlockCommandCount(), 1);
    EXPECT_TRUE(InPool(stale));

    piece.curState(BlockState::Destory);
    EXPECT_EQ(queue.GetValidBlockCommand(), nullptr);
    EXPECT_EQ(queue.GetBlockCommandCount(), 0);
}

TEST_F(GridCommandContainerTest, ObstacleHitsAreDroppedOnceTheirSlotIsClearedAndTheLatestIsFound) {
    area.SetLayer(2, 3, GameElements::Ice, 1, TBlockColor::None);
    auto make = [](float end, Position action) {
        auto* command = GridCommandContainer::GetItem()->SetEatingItem(Position(2, 3), action, GameElements::Ice);
        command->m_endTime = end;
        return command;
    };
    GridEatingCommand* first = make(0.3f, Position(0, 0));
    GridEatingCommand* second = make(0.8f, Position(1, 0));
    GridEatingCommand* third = make(0.8f, Position(2, 0));
    queue.SendGridEatCommand(first);
    queue.SendGridEatCommand(second);
    queue.SendGridEatCommand(third);
    // Second and third both end at 0.8, and the tie goes to the lower slot, as it does for the
    // earliest end.
    EXPECT_EQ(queue.GetLatestCommand(), second);
    // An action position is refused once a queued hit carries it. The two queues are checked
    // apart: (1,0) is taken among the grid hits but still free for block hits.
    EXPECT_FALSE(queue.ValidateGridActionPos(Position(1, 0)));
    EXPECT_TRUE(queue.ValidateGridActionPos(Position(5, 5)));
    EXPECT_TRUE(queue.ValidateBlockActionPos(Position(1, 0)));
    EXPECT_EQ(queue.GetValidGridCommand(), first);

    area.ClearLayer(2, 3, GameElements::Ice);
    EXPECT_EQ(queue.GetValidGridCommand(), nullptr);
    EXPECT_EQ(queue.GetGridCommandCount(), 0);
    EXPECT_TRUE(InPool(first) && InPool(second) && InPool(third));
}

TEST_F(GridCommandContainerTest, ReleasingTwiceLogsOnceAndPoolsOnce) {
    GridEatingCommand* command = GridCommandContainer::GetItem();
    command->Release();
    command->Release();
    EXPECT_TRUE(InPool(command));
    EXPECT_EQ(platform::Log::count(platform::LogLevel::Error, "发生了重复引用错误!"), 1u);
}

TEST_F(GridCommandContainerTest, ClearReturnsEveryQueuedCommandToThePool) {
    const std::size_t before = GridCommandContainer::m_cmdPool.size();
    queue.SendBlockEatCommand(PieceHit(0.1f));
    // One command goes into each queue, so the unchanged pool size shows that a single Clear
    // empties both.
    queue.SendGridEatCommand(GridCommandContainer::GetItem()->SetEatingItem(Position(2, 3), Position(2, 3), GameElements::Ice));
    queue.Clear();
    EXPECT_EQ(GridCommandContainer::m_cmdPool.size(), before);
    EXPECT_EQ(queue.GetBlockCommandCount() + queue.GetGridCommandCount(), 0);
    EXPECT_TRUE(std::all_of(queue.m_blockCmds.begin(), queue.m_blockCmds.end(), [](auto* c) { return c == nullptr; }));
}

}  // namespace
}  // namespace tovanest
