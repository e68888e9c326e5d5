/*
 * Checks how board cells convert to and from a linear index, which coordinates count as on the
 * board, and how cells measure distance, print, hash and pass through JSON. Some cases write
 * class-wide state: the counter behind the mega positions and the used rectangle of the board. The
 * fixture therefore saves the counter before a test and afterwards restores it and resets the
 * rectangle, which keeps the cases independent of their order.
 */
#include <gtest/gtest.h>

#include <unordered_map>
#include <unordered_set>

#include "board/BoardGeometry.h"
#include "board/Position.h"
#include "platform/json/Json.h"

namespace tovanest {
namespace {

class PositionTest : public ::testing::Test {
protected:
    void SetUp() override { savedAdd = Position::add; }
    // Runs after a failed assertion too, so a test that stops halfway still hands clean statics to
    // the next one.
    void TearDown() override {
        Position::add = savedAdd;
        BoardGeometry::ResetUsedRect();
    }
    int savedAdd = 0;
};

TEST_F(PositionTest, IndexAndCellConvertBothWays) {
    struct Case {
        int index;
        Position cell;
    };
    // The index runs along a row first, nine cells to a row: (4, 4) is 4 * 9 + 4 = 40, and (8, 10)
    // is 10 * 9 + 8 = 98, the last of the 99 cells.
    const Case cases[] = {{0, {0, 0}}, {8, {8, 0}}, {9, {0, 1}}, {40, {4, 4}}, {98, {8, 10}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(Position::FromInt(c.index), c.cell);
        EXPECT_EQ(Position::CreatePosition(c.index), c.cell);
        EXPECT_EQ(c.cell.ToInt(), c.index);
        EXPECT_EQ(Position::ToInt(c.cell.x, c.cell.y), c.index);
    }
    // Every cell of the board survives the round trip.
    for (int i = 0; i < BoardGeometry::BlockCountX * BoardGeometry::BlockCountY; ++i)
        EXPECT_EQ(Position::FromInt(i).ToInt(), i);
}

TEST_F(PositionTest, AvailableMeansOnTheNineByElevenBoard) {
    struct Case {
        Position cell;
        bool available;
    };
    const Case cases[] = {
        {{0, 0}, true},   {{8, 10}, true},  {{9, 0}, false},
        {{0, 11}, false}, {{-1, 0}, false}, {{0, -1}, false},
        {Position::UnAvailablePos, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.ToString());
        EXPECT_EQ(c.cell.IsAvailable(), c.available);
    }
}

TEST_F(PositionTest, RealAvailableFollowsTheUsedRectangle) {
    // Both ends belong to the rectangle: x 2 to 6 and y 1 to 9 pass, while one step beyond on any
    // side fails.
    BoardGeometry::BlockXStart = 2;
    BoardGeometry::BlockXEnd = 6;
    BoardGeometry::BlockYStart = 1;
    BoardGeometry::BlockYEnd = 9;
    struct Case {
        Position cell;
        bool real;
    };
    const Case cases[] = {
        {{2, 1}, true},  {{6, 9}, true},  {{4, 5}, true},   {{1, 5}, false},
        {{7, 5}, false}, {{4, 0}, false}, {{4, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell.ToString());
        EXPECT_EQ(c.cell.IsRealAvailable(), c.real);
        EXPECT_TRUE(c.cell.IsAvailable());  // on the board either way
    }
}

TEST_F(PositionTest, NoCellValuesAreDistinct) {
    // Two different values stand for "no cell", so comparing with UnAvailablePos misses a position
    // cleared by MakeItUnAvailable; IsAvailable rejects both.
    EXPECT_EQ(Position::UnAvailablePos, Position(-99999, -99999));
    Position p(3, 4);
    p.MakeItUnAvailable();
    EXPECT_EQ(p, Position(-1, -1));
    EXPECT_FALSE(p.IsAvailable());
    EXPECT_NE(p, Position::UnAvailablePos);
    EXPECT_FALSE(p.Equals(Position::UnAvailablePos));
    p.Set(5, 6);
    EXPECT_TRUE(p.Equals(Position(5, 6)));
}

TEST_F(PositionTest, DistancesAndText) {
    // GetSqrtDistance gives the squared distance, 9 + 16 = 25, without taking the root;
    // GetDistance gives the root, 5.
    EXPECT_EQ(Position::GetSqrtDistance({0, 0}, {3, 4}), 25);
    EXPECT_FLOAT_EQ(Position::GetDistance({0, 0}, {3, 4}), 5.0f);
    EXPECT_EQ(Position::GetSqrtDistance({7, 2}, {7, 2}), 0);
    EXPECT_FLOAT_EQ(Position::GetDistance({8, 10}, {0, 10}), 8.0f);
    EXPECT_EQ(Position(3, 7).ToString(), "(3,7)");
    EXPECT_EQ(Position::UnAvailablePos.ToString(), "(-99999,-99999)");
}

TEST_F(PositionTest, MegaPositionsAreFreshAndOffTheBoard) {
    const Position cell(2, 3);
    const Position first = cell.GetMegaPosition();
    const Position second = cell.GetMegaPosition();
    EXPECT_NE(first, second);
    EXPECT_FALSE(first.IsAvailable());
    EXPECT_FALSE(second.IsAvailable());
    // The shared counter goes up by one per call and is added to both coordinates, so two calls on
    // one cell differ by exactly one.
    EXPECT_EQ(second.x - first.x, 1);

    // The limit is tested before the counter is raised, so a counter standing exactly at it still
    // goes up to 2000000001 and is used.
    Position::add = 2000000000;  // not above the limit yet
    EXPECT_EQ(cell.GetMegaPosition(), Position(2 + 2000000001, 3 + 2000000001));
    // Now above it: the counter restarts at 1000 and is raised once.
    EXPECT_EQ(cell.GetMegaPosition(), Position(2 + 1001, 3 + 1001));
    EXPECT_EQ(Position::add, 1001);
}

TEST_F(PositionTest, WorksAsAKeyAndAsJson) {
    std::unordered_map<Position, int> byCell;
    byCell[{1, 2}] = 7;
    byCell[{2, 1}] = 8;
    // (1, 2) becomes index 19 and comes back as an equal key, so this raises the stored 7 to 8
    // instead of adding a third entry.
    byCell[Position::FromInt(Position::ToInt(1, 2))] += 1;
    EXPECT_EQ(byCell.size(), 2u);
    EXPECT_EQ(byCell.at({1, 2}), 8);

    std::unordered_set<Position> all;
    for (int i = 0; i < 99; ++i) all.insert(Position::FromInt(i));
    EXPECT_EQ(all.size(), 99u);

    EXPECT_EQ(platform::json::toJson(Position(3, 7)), R"({"x":3,"y":7})");
    // The members come in the opposite order to the one written above, so reading has to go by
    // name.
    const auto read = platform::json::fromJson<Position>(R"({"y":10,"x":8})");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, Position(8, 10));
}

}  // namespace
}  // namespace tovanest
