#pragma once

// A test fixture for the running level's logic on a board the test paints: the clocks, the
// animation scheduler, the board settings and the board's layer range start afresh, sounds go to
// a recording back end (`sounds`), and the logic is in play. Afterwards every queue and piece goes
// back to its pool and everything class-wide is put back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameLayer.h"
#include "play/GameLogic.h"
#include "board/MatchConfig.h"
#include "framework/app/App.h"
#include "framework/services/GameAudioManager.h"
#include "framework/util/Timer.h"
#include "tests/framework/RecordingAudio.h"
#include "tests/support/ClockReset.h"
#include "ui/animation/AgileManager.h"

namespace tovanest::testing {

class RunningLogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetClocks();
        MatchConfig::ResetInstance();
        BoardGeometry::ResetUsedRect();
        GameArea::MinLayer = GameLayer::Max;
        GameArea::MaxLayer = GameLayer::None;
        App::m_useSFX = true;
        GameAudioManager::Init(std::make_unique<RecordingAudio>(sounds));
        logic = std::make_unique<GameLogic>();
        logic->m_gameFlow = TGameFlow::EGameState_Playing;
        area = logic->gameArea.get();
    }
    void TearDown() override {
        area->Init();  // empties every queue into the pool
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y) area->MakeBlockFree(x, y);
        logic.reset();
        BoardGeometry::ResetUsedRect();
        GameAudioManager::Init(nullptr);
        App::m_useSFX = false;
        testsupport::ResetClocks();
        MatchConfig::ResetInstance();
        GameArea::MinLayer = GameLayer::Max;
        GameArea::MaxLayer = GameLayer::None;
    }

    std::vector<std::string> sounds;
    std::unique_ptr<GameLogic> logic;
    GameArea* area = nullptr;
};

}  // namespace tovanest::testing
