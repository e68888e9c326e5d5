#include "board/FlyBombManager.h"

namespace tovanest {

void FlyBombManager::StartFlyBombs(const Position& start, float delay, bool cross, GameElements special) {
    m_launches.push_back({start, delay, cross, special});
}

}  // namespace tovanest
