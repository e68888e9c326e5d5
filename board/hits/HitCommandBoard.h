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
// logic's hit notice, and what a resolved hit sets off (side matches, cascades, animations). The base
// class makes follow-up hits and reads hits left through the board itself (GridEatingCommand::Area)
// and otherwise answers as a board without obstacle records and without those services does (every
// other query neutral, every notice ignored); the board installs a fuller one as the obstacle kinds,
// effects and events come in.
class HitCommandBoard {
public:
    virtual ~HitCommandBoard() = default;

    // Hits left of the obstacle element at the cell for the board logic: the board's own answer
    // (GameArea::GetGridElementHp); 0 when no board is installed.
    virtual int GetGridElementHp(const Position& cell, GameElements element);
    // A new command for (eat cell, action cell, element), or GridEatingCommand::UnAvailableCommand
    // when no hit can be made there: the board's own GameArea::CreateEatCommand; the refusal when
    // no board is installed.
    virtual GridEatingCommand* CreateEatCommand(const Position& eatCell, const Position& actionCell,
                                                GameElements element);

    // --- Obstacle records of kinds whose rules come later ---
    // The anchor cell of the record of that kind covering the cell; none here (the cell itself
    // then takes the hit). `logic` is the flag of GameArea::GetVaildPosition.
    virtual std::optional<Position> GetRecordAnchor(GameElements element, const Position& cell, bool logic);
    // The hits left of the record of that kind covering the cell; none here (0 hits then).
    virtual std::optional<int> GetRecordHp(GameElements element, const Position& cell, bool forLogic);
    // A queued hit on a record kind starts / ends at its queue cell (x, y); ignored here.
    virtual void EatBlockStart(const GridEatingCommand& command, int x, int y);
    virtual void EatBlockEnd(GameElements element, int x, int y);
    // Dog food and emitters take a hit; ignored here.
    virtual void EatDogFoodStart(int x, int y);
    virtual void EatDogFoodEnd();
    virtual void EatEmitterStart(int x, int y);
    virtual void EatEmitterEnd();

    // --- What a resolved hit sets off elsewhere on the board (ignored here) ---
    // A changed piece passes the hit on to its neighbours.
    virtual void SideMatch(int x, int y, const Position& actionCell, HitType hitType, TBlockColor color, bool weak);
    virtual void PlayGenSpecialAnimation(GridEatingCommand* command);
    virtual void PlayLineBombShakeWake(GridEatingCommand* command);
    virtual void PlayBasketJetAnimation(GridEatingCommand* command);
    virtual void PlayGenFruit(GridEatingCommand* command);
    virtual void ProcessUnderCreamCan(const Position& cell);
    // A piece on the cell may leave through a fruit exit; true when it left.
    virtual bool TryEatFruit(int x, int y);
    // The cascade scan for new matches.
    virtual void MatchGameZone();
    // Every piece the blue baskets sent out has landed / the crucibles have gathered what they
    // expect; false here.
    virtual bool BlueBasketCheckMatch();
    virtual bool CrucibleCheckMatch();
    // The fly bombs' target snapshot: one hit less on the cell / the cell is no target any more.
    virtual void ReduceGridSnapshot(int x, int y, GameElements element);
    virtual void ClearGridSnapshot(int x, int y);
    // The weekly collection event (when one exists) shows what was counted at the cell.
    virtual void PlayCollectElementEffect(const Position& cell);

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

    // The weekly collection event (when one exists) counts a last hit.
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
