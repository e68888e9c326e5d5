// The in-level boosters that act on the cell the player tapped: the hammer and the two line
// boosters.
#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/HitType.h"
#include "board/MatchConfig.h"
#include "board/Position.h"
#include "board/TDirection.h"
#include "board/hits/GridEatingCommand.h"

namespace tovanest {

namespace {

// A hit on the cell's top element by an item; false when nothing there can be struck.
bool HitCell(GameArea& area, const Position& cell) {
    GridEatingCommand* hit = area.CreateEatCommand(cell, cell, GameElements::None);
    if (hit == GridEatingCommand::UnAvailableCommand()) return false;
    hit->SetHitBy(HitType::Item)->Start();
    return true;
}

bool DefinedCell(const GameArea& area, int x, int y) {
    return GameArea::CheckPosAvailable(x, y) && area.HasGridDatas(x, y, false);
}

// The cell itself, then the line both ways from it. Takes effect on any defined cell: the sweep
// runs even when the cell itself holds nothing to strike.
bool SweepLine(GameArea& area, int x, int y, TDirection first, TDirection second) {
    if (!DefinedCell(area, x, y)) return false;
    const Position cell{x, y};
    const float interval = MatchConfig::Instance().EatLineEffectInterval;
    HitCell(area, cell);
    area.EatDirLine(cell, cell, 0.0f, interval, first);
    area.EatDirLine(cell, cell, 0.0f, interval, second);
    return true;
}

}  // namespace

bool GameLogic::HammerEat(int x, int y) {
    if (!gameArea || !DefinedCell(*gameArea, x, y)) return false;
    return HitCell(*gameArea, {x, y});
}

bool GameLogic::InGameBoosterLineHorEat(int x, int y) {
    return gameArea && SweepLine(*gameArea, x, y, TDirection::EDir_Left, TDirection::EDir_Right);
}

bool GameLogic::InGameBoosterLineVerEat(int x, int y) {
    return gameArea && SweepLine(*gameArea, x, y, TDirection::EDir_Up, TDirection::EDir_Down);
}

}  // namespace tovanest
