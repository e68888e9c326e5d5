/*
 * Describes the juice box, a two-by-two obstacle whose hit points, cover and doors live in an
 * area.JuiceBoxs record. The callbacks find the record from a cell, report its anchor and hit
 * points, and decide whether a hit is refused. Both hit stages then go to the container, which
 * owns the changing state.
 */
#include "board/kinds/ObstacleKind.h"

#include "board/GameArea.h"
#include "board/hits/GridEatingCommand.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest {

const ObstacleKind& JuiceBoxKind() {
    // The reported hit points include one extra while firstHitted is false. A record with hp 10
    // reports 11 at first and 10 once firstHitted is set, even if hp itself has not changed.
    static const ObstacleKind kind{
        .element = GameElements::JuiceBox,
        .name = "JuiceBox",
        .maxHp = 10,
        .layer = 7,
        .sideMatch = true,
        .underGround = true,
        .neverGenBlock = false,
        .fixedColour = false,
        .neverFixed = false,
        .reachedBy = KindStrength::AnyHit,
        .destroyedBy = KindStrength::AnyHit,
        .hp = KindHp::Record,
        .anchor = KindAnchor::RecordUnlessLogic,
        .target = KindTarget::WhileHpLeft,
        .hitStart = HitRoute::Container,
        .hitEnd = HitRoute::Container,
        .refusal = KindRefusal::Record,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::Piece,
        .queuesAfterLatest = false,
        .eatTime = [](int) { return 0.01f; },
        .records = {
            .anchor = [](const GameArea& area, int x, int y, bool logic) -> std::optional<Position> {
                // A logic query gets its own cell back before any lookup, so it has an answer even
                // where no record exists. Other queries get the record's point.
                if (logic) return Position(x, y);
                if (const auto* record = area.JuiceBoxs.GetBlock(x, y)) return record->point;
                return std::nullopt;
            },
            .hp = [](const GameArea& area, int x, int y, bool) -> std::optional<int> {
                // The shut cover takes one hit of its own.
                if (const auto* record = area.JuiceBoxs.GetBlock(x, y)) return record->hp + (record->firstHitted ? 0 : 1);
                return std::nullopt;
            },
            .refuses = [](GameArea& area, const GridEatingCommand& command) -> std::optional<bool> {
                // Two positions matter here: the eaten cell finds the box, and the action position
                // chooses the door.
                const Position cell = command.GetEatPos();
                // True means the hit is refused, hence the negation: an open door for the action
                // position lets the hit through.
                if (auto* record = area.JuiceBoxs.GetBlock(cell.x, cell.y)) return !record->HasOpenDoor(command.GetActionPos());
                // With no record there is no verdict, which is not the same as answering false.
                return std::nullopt;
            },
            .start = [](GameArea& area, stage::ObstacleHitServices& services, const GridEatingCommand&, int x,
                        int y) { area.JuiceBoxs.EatBlockStart(area, services, x, y); },
            .end = [](GameArea& area, stage::ObstacleHitServices& services, int x, int y) {
                area.JuiceBoxs.EatBlockEnd(area, services, x, y);
            },
        },
        .flyBombScore = 80,
        .footprint = KindFootprint::Square2,
        .snapshotAnchor = KindSnapshotAnchor::Record,
        .collect = CollectEffectType::BySelf,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::JuiceBox,
        .view = "juicebox",
        .image = KindImage::GoalView,
        .prefab = "JuiceBoxPrefab",
    };
    return kind;
}

}  // namespace tovanest
