#include "play/GameLogic.h"

// The board's play area as the guided tutorials see it (the cell lift is in
// play/GameLogicFtueLight.cpp).

namespace tovanest {

int GameLogic::BlockAreaWidth = GameLogic::BlockCountX;
int GameLogic::BlockAreaHeight = GameLogic::BlockCountY;

}  // namespace tovanest
