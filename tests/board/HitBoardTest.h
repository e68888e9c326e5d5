#pragma once

#include <gtest/gtest.h>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameLayer.h"
#include "board/hits/GridCommandContainer.h"
#include "board/hits/GridEatingCommand.h"
#include "framework/util/Timer.h"
#include "tests/board/BoardTestSupport.h"

namespace tovanest::testing {

// A 9 x 11 board of defined cells with the default layers, whose hits go to the board services
// `Board`, on the game clock from 1 s. Tear-down empties every queue into the pool and frees every
// cell, so no hit or piece leaks into the next test.
template<class Board>
class HitBoardTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    void SetUp() override {
        GameArea::MinLayer = GameLayer::Max;
        GameArea::MaxLayer = GameLayer::None;
        InitFullBoard(area);
        GridEatingCommand::Area = &area;
        GridEatingCommand::Board = &board;
        SetClock(1.0f);
    }
    void TearDown() override {
        area.Init();  // empties every queue into the pool
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y) area.MakeBlockFree(x, y);
        GridEatingCommand::Area = nullptr;
        GridEatingCommand::Board = nullptr;
        BoardGeometry::ResetUsedRect();
        Timer::s_currentGameTime = 0.0f;
        GameArea::MinLayer = GameLayer::Max;
        GameArea::MaxLayer = GameLayer::None;
    }

    void SetClock(float t) {
        Timer::s_currentGameTime = t;
        area.CurTime = t;
    }
    // One board tick `dt` later.
    void Frame(float dt = kFrame) {
        SetClock(Timer::s_currentGameTime + dt);
        area.Update();
    }
    static GridCommandContainer& Queue(Position cell) { return GameArea::m_gridCommand[cell.x][cell.y]; }

    EditorLogCapture m_capture;
    GameArea area;
    Board board;
};

}  // namespace tovanest::testing
