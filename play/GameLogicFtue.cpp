#include "play/GameLogic.h"
#include "ui/tutorial/FtueScene.h"

// The board's play area as the guided tutorials see it (the cell lift is in
// play/GameLogicFtueLight.cpp).

namespace tovanest {

int GameLogic::BlockAreaWidth = GameLogic::BlockCountX;
int GameLogic::BlockAreaHeight = GameLogic::BlockCountY;

namespace {

// In place from the start: the tutorial overlay asks the board of the moment.
[[maybe_unused]] const bool s_ftueBoardInPlace = [] {
    FtueScene::Board& b = FtueScene::board;
    b.hasBoard = [] { return GameLogic::Instance != nullptr; };
    b.liftCell = [](int x, int y) { return GameLogic::Instance ? GameLogic::Instance->ShowFtueLight(x, y) : nullptr; };
    b.dropCell = [](int x, int y) {
        if (GameLogic::Instance) GameLogic::Instance->HideHightLight(x, y);
    };
    b.cellObject = [](int x, int y) { return GameLogic::Instance ? GameLogic::Instance->GetFtueObj(x, y) : nullptr; };
    b.cellSize = [] { return platform::Vector2{GameLogic::BLOCKWIDTH, GameLogic::BLOCKHEIGHT}; };
    b.areaWidth = [] { return GameLogic::BlockAreaWidth; };
    b.areaHeight = [] { return GameLogic::BlockAreaHeight; };
    return true;
}();

}  // namespace

}  // namespace tovanest
