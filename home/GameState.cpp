#include "home/GameState.h"

#include <exception>
#include <string>

#include "board/GameLogic.h"
#include "framework/GameDebug.h"
#include "level/StageData.h"
#include "play/UIGameTop.h"
#include "player/GlobalVars.h"
#include "ui/UIWindowManager.h"

namespace tovanest {

GameState::GameState() = default;

GameState::~GameState() {
    if (m_logic) m_logic->UnloadGame();
}

void GameState::OnLoadComplete() { LoadGame(); }

void GameState::LoadGame() {
    GlobalVars::CurStageData = StageData::LoadStage(GlobalVars::CurStageNum);
    if (m_logic) m_logic->UnloadGame();
    m_logic.reset();
    m_logic = std::make_unique<GameLogic>();
    if (m_logic->Init(-1)) {
        // Not there yet: the loading window, on whose hiding the level starts; it starts at once.
        m_logic->PlayStartEffect();
        ShowTopBar();
        return;
    }
    // A level that cannot be set up (logged by the board) leaves the state without a board.
    m_logic->UnloadGame();
    m_logic.reset();
}

void GameState::ShowTopBar() {
    if (UIWindowManager::Instance == nullptr) return;
    try {
        UI.Show<UIGameTop>();
    } catch (const std::exception& error) {
        GameDebug::LogError("GameState", std::string("the top bar: ") + error.what());
    }
}

void GameState::OnUpdate() {
    if (m_logic && m_logic->m_bAvailable) m_logic->Update();
}

void GameState::OnUnLoad() {
    if (m_logic) m_logic->UnloadGame();
    m_logic.reset();
    UI.Dispose();
    Pool.Dispose();
}

}  // namespace tovanest
