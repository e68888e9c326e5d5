#include "board/GameLogic.h"

// The board's play area as the guided tutorials see it (the cell lift is in
// board_view/GameLogicFtueLight.cpp).

namespace tovanest {

int GameLogic::BlockAreaWidth = GameLogic::BlockCountX;
int GameLogic::BlockAreaHeight = GameLogic::BlockCountY;

}  // namespace tovanest
