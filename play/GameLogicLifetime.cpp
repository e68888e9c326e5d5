// The board logic's life: it makes its board, its fly bombs and the obstacles' hit services, and
// gives the board template back to the state's pool when it goes.
#include "play/GameLogic.h"

#include <memory>

#include "board/FlyBombManager.h"
#include "board/GameArea.h"
#include "board/hits/GridEatingCommand.h"
#include "board_view/BoardViewPool.h"
#include "framework/util/SafeCall.h"
#include "play/GameLogicHitServices.h"
#include "board/ObstacleContainers.h"
#include "board/stage/ObstacleHitServices.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"

namespace tovanest {

GameLogic::GameLogic() {
    // The board finds its host through the running level's instance.
    BoardHost::s_current = [] { return static_cast<BoardHost*>(GameLogic::Instance); };
    m_generation = ++s_generation;
    gameArea = std::make_unique<GameArea>();
    gameArea->Init();
    FlyBombManager = std::make_unique<tovanest::FlyBombManager>();
    BuildBombCoinTables();
    m_hitBoard = std::make_unique<ObstacleContainers>();
    m_obstacleServices = std::make_unique<GameLogicHitServices>(*this);
    GridEatingCommand::Area = gameArea.get();
    GridEatingCommand::Board = m_hitBoard.get();
}

GameLogic::~GameLogic() {
    UnbindTouchGestures();
    // The board template goes back to the state's pool with the board object.
    if (platform::SceneObject* board = gameAreaPrefab.get()) BoardViewPool::Free(*board, false);
    if (GridEatingCommand::Area == gameArea.get()) GridEatingCommand::Area = nullptr;
    if (GridEatingCommand::Board == m_hitBoard.get()) GridEatingCommand::Board = nullptr;
    if (Instance == this) Instance = nullptr;
}

void GameLogic::RaiseWaitUserAction() { SafeCall::Call(OnWaitUserAction); }

void GameLogic::UnloadGame() {
    ClearGame();
    ReleaseBackground();
    if (GridEatingCommand::Area == gameArea.get()) GridEatingCommand::Area = nullptr;
    if (GridEatingCommand::Board == m_hitBoard.get()) GridEatingCommand::Board = nullptr;
    if (Instance == this) Instance = nullptr;
}

}  // namespace tovanest
