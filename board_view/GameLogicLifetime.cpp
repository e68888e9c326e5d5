// The board logic's life: it makes its board, its fly bombs and the obstacles' hit services, and
// gives the board template back to the state's pool when it goes.
#include "board/GameLogic.h"

#include <memory>

#include "board/FlyBombManager.h"
#include "board/GameArea.h"
#include "board/hits/GridEatingCommand.h"
#include "board_view/BoardViewPool.h"
#include "level/GameLogicHitServices.h"
#include "board/ObstacleContainers.h"
#include "board/stage/ObstacleHitServices.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"

namespace tovanest {

GameLogic::GameLogic() {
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

stage::ObstacleHitServices& GameLogic::ObstacleServices() {
    static stage::ObstacleHitServices neutral;
    return Instance != nullptr ? *Instance->m_obstacleServices : neutral;
}

void GameLogic::UnloadGame() {
    ClearGame();
    ReleaseBackground();
    if (GridEatingCommand::Area == gameArea.get()) GridEatingCommand::Area = nullptr;
    if (GridEatingCommand::Board == m_hitBoard.get()) GridEatingCommand::Board = nullptr;
    if (Instance == this) Instance = nullptr;
}

}  // namespace tovanest
