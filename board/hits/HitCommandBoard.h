#pragma once

#include <optional>

#include "board/GameElements.h"
#include "board/HitType.h"
#include "board/Position.h"
#include "board/TBlockColor.h"

namespace tovanest {

class GridEatingCommand;

// What hit commands ask of the rest of the board beyond the cells themselves: the obstacle records,
// the making of follow-up commands, the weekly collection event, the special effects and the game
// logic's hit notice. The base class answers as a board without obstacle records and without those
// services does (every query neutral, every notice ignored); the board installs a fuller one as the
// obstacle kinds, effects and events come in.
class HitCommandBoard {
public:
    virtual ~HitCommandBoard() = default;

    // Hits left of the obstacle element at the cell for the board logic; the slot's hp here.
    virtual int GetGridElementHp(const Position& cell, GameElements element);
    // A new command for (eat cell, action cell, element), or GridEatingCommand::UnAvailableCommand
    // when no hit can be made there; the refusal command here.
    virtual GridEatingCommand* CreateEatCommand(const Position& eatCell, const Position& actionCell,
                                                GameElements element);

    // The hp a hit's duration is read with for obstacle kinds timed by their record (hard machine:
    // its hp; palette and four flower: current hp; baskets, crucibles, seed boxes: the record keyed
    // by the cell; explode box: current hp; hard pipe: cover length). None when no record covers
    // the cell.
    virtual std::optional<int> RecordHpForDuration(GameElements element, const Position& eatCell);
    // The record of a colour- or door-bound obstacle refuses the hit (juice box door, colour
    // machine / four flower / explode box CanHit, neon box colour, bowling door). Only asked where
    // the hit's strength does not already decide. False when no record covers the cell.
    virtual bool RecordRefuses(const GridEatingCommand& command);
    // Neon boxes and bowling boxes only apply their rule when a record covers the cell.
    virtual bool HasRecord(GameElements element, const Position& eatCell);
    // The spawner kind (blue basket, crucible, seed box) is closed for hits.
    virtual bool IsKindClosed(GameElements element);
    // Sets the hp of the spawner record keyed by the cell to 1; false when no record is keyed there.
    virtual bool SetSpawnerHpToOne(GameElements element, const Position& cell);

    // The weekly collection event counts a last hit.
    virtual void ListenActionPos(const Position& cell, GameElements element, TBlockColor color);
    // The game logic's notice that an element was hit to the end.
    virtual void OnHittingSome(GameElements element);

    // Effects of a special piece destroyed by a hit.
    virtual void EatLineHorizontal(const Position& cell, const Position& action, float delay);
    virtual void EatLineVertical(const Position& cell, const Position& action, float delay);
    virtual void BombSquare(const Position& cell, const Position& action, int reach, int impactReach,
                            float startDelay, float endDelay);
    virtual void RainbowEat(const Position& cell, float delay);
    virtual void StartFlyBombs(const Position& cell, float delay, bool crossHit);
};

}  // namespace tovanest
