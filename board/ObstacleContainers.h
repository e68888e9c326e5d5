#pragma once

#include <optional>

#include "board/GameElements.h"
#include "board/Position.h"
#include "board/hits/HitCommandBoard.h"
#include "board/stage/StageData.h"

namespace tovanest {

class GameArea;
class GridEatingCommand;

namespace stage {
class ObstacleHitServices;
}

// The board's obstacle containers as the hit commands and the damage resolution see them: the
// records' hits left, the anchor of a multi-cell obstacle, whether a record covers a cell, and the
// start and end of a hit handed to the container of the element hit. Kinds without a container
// here answer as the plain board does. It reads the board the hit commands run on
// (GridEatingCommand::Area); the records talk to the game through BoardHost::ObstacleServices(),
// or through the services given to the constructor.
class ObstacleContainers : public HitCommandBoard {
public:
    ObstacleContainers() = default;
    // Records talk to these services instead (not owned; they must outlive this object).
    explicit ObstacleContainers(stage::ObstacleHitServices* services) : m_services(services) {}

    // Gives the board its own copies of the level's containers and writes their footprints. The
    // spawner kinds start open and with nothing made (ResetSpawnerKinds).
    static void CopyFromLevel(GameArea& area, const StageData& level);
    // The class-wide closed flags and counters of blue baskets, crucibles and seed boxes back to
    // their start values, for every kind, whatever kinds the level has.
    static void ResetSpawnerKinds();
    // The cell a hit on `cell` is queued at: a multi-cell obstacle's anchor, else the cell itself.
    static Position GetVaildPosition(const GameArea& area, GameElements element, const Position& cell);

    std::optional<Position> GetRecordAnchor(GameElements element, const Position& cell, bool logic) override;
    std::optional<int> GetRecordHp(GameElements element, const Position& cell, bool forLogic) override;
    std::optional<int> RecordHpForDuration(GameElements element, const Position& eatCell) override;
    bool HasRecord(GameElements element, const Position& eatCell) override;
    bool RecordRefuses(const GridEatingCommand& command) override;
    void EatBlockStart(const GridEatingCommand& command, int x, int y) override;
    void EatBlockEnd(GameElements element, int x, int y) override;
    // Spawners: a closed kind takes no hits; a clearing hit empties an open spawner at once.
    bool IsKindClosed(GameElements element) override;
    bool SetSpawnerHpToOne(GameElements element, const Position& cell) override;
    bool BlueBasketCheckMatch() override;
    bool CrucibleCheckMatch() override;

    // A special piece destroyed by a hit fires on the board the hit commands run on.
    void EatLineHorizontal(const Position& cell, const Position& action, float delay) override;
    void EatLineVertical(const Position& cell, const Position& action, float delay) override;
    void BombSquare(const Position& cell, const Position& action, int reach, int impactReach, float startDelay,
                    float endDelay) override;
    // A rainbow takes the board's most frequent colour; without one it does nothing.
    void RainbowEat(const Position& cell, float delay) override;
    // A fly bomb launches one plane through the running level's fly bombs (nothing on a board no
    // level runs); their target snapshot follows the obstacle hits.
    void StartFlyBombs(const Position& cell, float delay, bool crossHit) override;
    void ReduceGridSnapshot(int x, int y, GameElements element) override;
    void ClearGridSnapshot(int x, int y) override;

    // A removed piece's side hits and the cascade scan, on the board the hit commands run on.
    void SideMatch(int x, int y, const Position& actionCell, HitType hitType, TBlockColor color, bool weak) override;
    void MatchGameZone() override;

    // Dog food, emitters, fruit exits, fruit boxes' fruit, blue baskets' pieces and under-cream
    // cans, on the board the hit commands run on.
    void EatDogFoodStart(int x, int y) override;
    void EatDogFoodEnd() override;
    void EatEmitterStart(int x, int y) override;
    void EatEmitterEnd() override;
    bool TryEatFruit(int x, int y) override;
    void PlayGenFruit(GridEatingCommand* command) override;
    void PlayBasketJetAnimation(GridEatingCommand* command) override;
    void ProcessUnderCreamCan(const Position& cell) override;
    // Tells the running level (BoardHost::RaiseHittingSome) when its board is the one hit.
    void OnHittingSome(GameElements element) override;

private:
    stage::ObstacleHitServices* m_services = nullptr;
    stage::ObstacleHitServices& Services() const;
};

}  // namespace tovanest
