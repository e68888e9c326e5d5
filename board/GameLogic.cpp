/*
 * Owns the level's board area, obstacle containers and hit services, and publishes the first two
 * through GridEatingCommand's static pointers while the logic lives. One logic exists at a time,
 * reached through Instance. The collecting and drawing calls below answer neutrally (false, no top
 * bar, a default position).
 */
#include "board/GameLogic.h"

#include <stdexcept>

#include "board/GameArea.h"
#include "board/hits/GridEatingCommand.h"
#include "level/ObstacleContainers.h"
#include "level/obstacles/ObstacleHitServices.h"

namespace tovanest {

GameLogic* GameLogic::Instance = nullptr;

GameLogic::GameLogic() {
    // Checked before anything is built: a second logic throws here and leaves the first one's
    // Instance and GridEatingCommand pointers untouched.
    if (Instance != nullptr) throw std::logic_error("重复的单例!");
    Instance = this;
    gameArea = std::make_unique<GameArea>();
    m_hitBoard = std::make_unique<ObstacleContainers>();
    m_obstacleServices = std::make_unique<stage::ObstacleHitServices>();
    GridEatingCommand::Area = gameArea.get();
    GridEatingCommand::Board = m_hitBoard.get();
}

GameLogic::~GameLogic() {
    // Each static is cleared only while it still points at this logic's own object, so a pointer
    // set elsewhere survives.
    if (GridEatingCommand::Area == gameArea.get()) GridEatingCommand::Area = nullptr;
    if (GridEatingCommand::Board == m_hitBoard.get()) GridEatingCommand::Board = nullptr;
    if (Instance == this) Instance = nullptr;
}

bool GameLogic::AddCollect(int, int, GameElements, TBlockColor, float, std::function<void()>) { return false; }
bool GameLogic::AddCurtainCollect(int, int, GameElements, TBlockColor, float, std::function<void()>) { return false; }
bool GameLogic::AddHatCollect(int, int) { return false; }
bool GameLogic::AddBowTieBoxCollect(int, int) { return false; }
void GameLogic::OnAddCollectEnd(int) {}
bool GameLogic::CollectItemIsFinished(int) const { return false; }
void GameLogic::PlayEatEffect(GameElements, int, int, int, TBlockColor) {}
void GameLogic::ProcessGridSprites(int, int) {}
void GameLogic::PlayRewardCoins(GameElements, int, int) {}
platform::Vector3 GameLogic::GetTransPos(int, int) const { return {}; }
platform::Vector3 GameLogic::GetBigTransPos(int, int, int, int) const { return {}; }
UIGameTop* GameLogic::GameTop() const { return nullptr; }

stage::ObstacleHitServices& GameLogic::ObstacleServices() {
    // Shared fallback while no logic lives, built on first use and kept until exit.
    static stage::ObstacleHitServices neutral;
    return Instance != nullptr ? *Instance->m_obstacleServices : neutral;
}

void GameLogic::Update() {}
void GameLogic::CheckStageFinish() { needCheckStage = false; }

}  // namespace tovanest
