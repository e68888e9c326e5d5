/*
 * Describes the bowling box, a two-by-two obstacle whose state lives in the area's Bowlings
 * container. The callbacks turn a cell into its box record to read the anchor, the hit points and
 * the door, and they forward both halves of a hit. A closed door is what makes the record refuse a
 * hit.
 */
#include "board/kinds/ObstacleKind.h"

#include "board/GameArea.h"
#include "board/hits/GridEatingCommand.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest {

const ObstacleKind& BowlingBoxKind() {
    // Created once, on first use. The lambdas capture nothing and get the area on each call, so
    // the description is not tied to one board.
    static const ObstacleKind kind{
        .element = GameElements::BowlingBox,
        .name = "BowlingBox",
        .maxHp = 7,
        .layer = 7,
        .sideMatch = true,
        .underGround = true,
        .neverGenBlock = false,
        .fixedColour = false,
        .neverFixed = false,
        .reachedBy = KindStrength::AnyHit,
        .destroyedBy = KindStrength::AnyHit,
        .hp = KindHp::Record,
        .anchor = KindAnchor::Record,
        .target = KindTarget::WhileHpLeft,
        .hitStart = HitRoute::Container,
        .hitEnd = HitRoute::Container,
        .refusal = KindRefusal::DoorUnlessStrong,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::Piece,
        .queuesAfterLatest = false,
        .records = {
            .anchor = [](const GameArea& area, int x, int y, bool) -> std::optional<Position> {
                // The box's own position is returned whichever cell was asked about, so cells that
                // find the same record share one anchor.
                if (const auto* record = area.Bowlings.GetBowlingBox(x, y)) return record->boxPosition;
                return std::nullopt;
            },
            .hp = [](const GameArea& area, int x, int y, bool) -> std::optional<int> {
                // The current hp comes from the record, while maxHp above is a fixed setting of
                // the kind.
                if (const auto* record = area.Bowlings.GetBowlingBox(x, y)) return record->hp;
                return std::nullopt;
            },
            .hasRecord = [](const GameArea& area, int x, int y) { return area.Bowlings.IsRange(x, y); },
            .refuses = [](GameArea& area, const GridEatingCommand& command) -> std::optional<bool> {
                // Has three outcomes: true for a closed door, false for an open one, and nothing
                // when no box is found at the target cell, which leaves the decision to the
                // caller.
                const Position cell = command.GetEatPos();
                if (const auto* record = area.Bowlings.GetBowlingBox(cell.x, cell.y)) return !record->IsOpenBowlingDoor();
                return std::nullopt;
            },
            .start = [](GameArea& area, stage::ObstacleHitServices& services, const GridEatingCommand& command, int x,
                        int y) { area.Bowlings.EatBlockStart(area, services, x, y, command.GetHitBy()); },
            .end = [](GameArea& area, stage::ObstacleHitServices& services, int x, int y) {
                // Unlike the start, the end is not told what made the hit.
                area.Bowlings.EatBloackEnd(area, services, x, y);
            },
        },
        .flyBombScore = 150,
        .footprint = KindFootprint::Square2,
        .snapshotAnchor = KindSnapshotAnchor::Record,
        .collect = CollectEffectType::BySelf,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::BowlingBox,
        .view = "wardrobe",
        .image = KindImage::View,
        .prefab = "WardrobePrefab",
    };
    return kind;
}

}  // namespace tovanest
