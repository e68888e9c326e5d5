#pragma once

// A test fixture for the board of a level read from its file: the clocks and the animation
// scheduler start from zero, the level becomes the current level (GlobalVars::CurStageData) and a
// new board object starts it; afterwards the board is unloaded and the board's class-wide
// geometry goes back to the whole board.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/BoardGeometry.h"
#include "play/GameLogic.h"
#include "board/MatchConfig.h"
#include "framework/util/Timer.h"
#include "level/LevelFileCheck.h"
#include "board/stage/StageData.h"
#include "platform/ui/Gestures.h"
#include "player/GlobalVars.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/support/ClockReset.h"
#include "ui/animation/AgileManager.h"

namespace tovanest::testing {

class LevelFileTest : public ::testing::Test {
protected:
    LevelFileTest() {
        testsupport::ResetClocks();
        MatchConfig::ResetInstance();
    }
    ~LevelFileTest() override {
        if (logic) logic->UnloadGame();
        logic.reset();
        GlobalVars::CurStageData.reset();
        BoardGeometry::ResetUsedRect();
        GameLogic::BlockAreaWidth = GameLogic::BlockCountX;
        GameLogic::BlockAreaHeight = GameLogic::BlockCountY;
        GameLogic::gameAreaX = 0.0f;
        GameLogic::gameAreaY = 0.0f;
        testsupport::ResetClocks();
    }

    // The level file as the loader reads it, made the current level.
    static void LoadLevel(const std::string& json) {
        std::string error;
        GlobalVars::CurStageData = LevelFileCheck::ReadLevel(json, &error);
        ASSERT_NE(GlobalVars::CurStageData, nullptr) << error;
        GlobalVars::CurStageData->CheckDataUpGrade();
        GlobalVars::CurStageNum = GlobalVars::CurStageData->StageNum;
    }
    // A gesture at the centre of the cell (the board has no camera: screen and world agree).
    static platform::GestureEvent At(Position cell) {
        platform::GestureEvent g;
        g.screenPosition = {GameLogic::GameAreaOffetset.x + GameLogic::GetXPos(cell),
                            GameLogic::GameAreaOffetset.y - GameLogic::GetYPos(cell)};
        return g;
    }
    // A new board object for the current level, started with the level's own seed.
    void Start() {
        if (logic) logic->UnloadGame();
        logic.reset();
        logic = std::make_unique<GameLogic>();
        ASSERT_TRUE(logic->Init(-1));
    }

    EditorLogCapture m_capture;
    std::unique_ptr<GameLogic> logic;
};

}  // namespace tovanest::testing
