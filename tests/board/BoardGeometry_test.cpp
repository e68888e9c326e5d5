/*
 * Checks the board's direction arithmetic: stepping from a cell, reversing a direction, naming the
 * direction between two cells, and reading the direction of a swap. In these coordinates x grows
 * to the right and y grows downwards, so going up lowers y. Most checks walk a table of literal
 * cases and trace the failing row. The swap test fills an ExchangeReslut by hand and reads GetDir,
 * whose int is a direction's number or a negative code.
 */
#include <gtest/gtest.h>

#include "board/BoardGeometry.h"
#include "board/ExchangeReslut.h"

namespace tovanest {
namespace {

using D = TDirection;

// A diagonal moves the full step on both axes, so LeftUp by 2 takes (4, 4) to (2, 2). Nothing is
// clamped: Up from (0, 0) gives (0, -1), so a caller must check the range before indexing a board
// with the result. None and EDir_InSitu return the start whatever the step.
TEST(BoardGeometryTest, GoToAppliesEachStepWithoutBounds) {
    struct Case {
        Position from;
        D dir;
        int step;
        Position expected;
    };
    const Case cases[] = {
        {{4, 4}, D::EDir_LeftUp, 2, {2, 2}},
        {{0, 0}, D::EDir_Up, 1, {0, -1}},
        {{4, 4}, D::EDir_Up, 1, {4, 3}},
        {{4, 4}, D::EDir_Right, 1, {5, 4}},
        {{4, 4}, D::EDir_Down, 1, {4, 5}},
        {{4, 4}, D::EDir_Left, 1, {3, 4}},
        {{4, 4}, D::EDir_RightUp, 1, {5, 3}},
        {{4, 4}, D::EDir_RightDown, 1, {5, 5}},
        {{4, 4}, D::EDir_LeftDown, 1, {3, 5}},
        {{4, 4}, D::EDir_LeftUp, 1, {3, 3}},
        {{7, 0}, D::EDir_Right, 3, {10, 0}},
        {{4, 4}, D::EDir_Down, 0, {4, 4}},
        {{4, 4}, D::None, 3, {4, 4}},
        {{4, 4}, D::EDir_InSitu, 3, {4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.dir) + " x" + std::to_string(c.step) + " from " + c.from.ToString());
        EXPECT_EQ(BoardGeometry::GoTo(c.from.x, c.from.y, c.dir, c.step), c.expected);
    }
}

TEST(BoardGeometryTest, OtherDirectionOfStraightDirections) {
    EXPECT_EQ(BoardGeometry::GetOtherDirection(D::EDir_Up), D::EDir_Down);
    EXPECT_EQ(BoardGeometry::GetOtherDirection(D::EDir_Down), D::EDir_Up);
    EXPECT_EQ(BoardGeometry::GetOtherDirection(D::EDir_Right), D::EDir_Left);
    EXPECT_EQ(BoardGeometry::GetOtherDirection(D::EDir_Left), D::EDir_Right);
}

// Only the signs of the two differences count, not their size: from (4, 4) to (8, 3) is RightUp
// although x changes by 4 and y by 1. Equal cells yield EDir_LeftUp, so a caller that must tell
// them apart has to compare the cells first.
TEST(BoardGeometryTest, DirectionFromOneCellToAnother) {
    struct Case {
        Position from;
        Position to;
        D expected;
    };
    const Case cases[] = {
        {{4, 4}, {4, 5}, D::EDir_Down},     {{4, 4}, {4, 0}, D::EDir_Up},
        {{4, 4}, {5, 4}, D::EDir_Right},    {{4, 4}, {1, 4}, D::EDir_Left},
        {{4, 4}, {5, 5}, D::EDir_RightDown}, {{4, 4}, {8, 3}, D::EDir_RightUp},
        {{4, 4}, {3, 9}, D::EDir_LeftDown}, {{4, 4}, {3, 3}, D::EDir_LeftUp},
        {{4, 4}, {4, 4}, D::EDir_LeftUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.ToString() + "->" + c.to.ToString());
        EXPECT_EQ(BoardGeometry::GetDirFromPos(c.from, c.to), c.expected);
    }
}

TEST(BoardGeometryTest, SwapDirectionOfAnExchangeResult) {
    using A = ExchangeReslut::ExchangeAction;
    // A result of false gives -2 whatever the action is. A successful click involves no swap and
    // gives -1. These equal the numbers of None and EDir_InSitu.
    struct Case {
        A action;
        bool result;
        int expected;
    };
    // p1 sits right above p2.
    const Case cases[] = {
        {A::P1_To_P2, true, static_cast<int>(D::EDir_Up)},    // from p2 to p1
        {A::P2_To_P1, true, static_cast<int>(D::EDir_Down)},  // from p1 to p2
        {A::P1_Click, true, -1},
        {A::P2_Click, true, -1},
        {A::P1_To_P2, false, -2},
        {A::P1_Click, false, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        ExchangeReslut r;
        r.p1 = {3, 3};
        r.p2 = {3, 4};
        r.action = c.action;
        r.result = c.result;
        EXPECT_EQ(r.GetDir(), c.expected);
    }
    // The shared constant must read as a failed exchange, with no help cells and no element to
    // generate.
    EXPECT_EQ(ExchangeReslut::UnAvailableResult.GetDir(), -2);
    EXPECT_TRUE(ExchangeReslut::UnAvailableResult.helplist.empty());
    EXPECT_EQ(ExchangeReslut::UnAvailableResult.gen, GameElements::None);
}

}  // namespace
}  // namespace tovanest
