/*
 * Describes the ice box, a two-by-two obstacle with up to five hit points kept in an area.IceBoxes
 * record. The record callbacks find that record from a cell and supply its anchor and hit points,
 * while both hit stages are forwarded to the same container. The time a hit takes depends on the
 * hit points passed to eatTime.
 */
#include "board/kinds/ObstacleKind.h"

#include "board/GameArea.h"
#include "board/kinds/ObstacleKinds.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest {

const ObstacleKind& IceBoxKind() {
    static const ObstacleKind kind{
        .element = GameElements::IceBox,
        .name = "IceBox",
        .maxHp = 5,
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
        .refusal = KindRefusal::None,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::Piece,
        .queuesAfterLatest = false,
        .eatTime = [](int hp) {
        // This lambda declares no return type, so all its returns must have the same type;
        // dropping an f suffix here would stop it compiling.
        if (hp == 1) return 0.45f;
        if (hp == 2) return 0.767f;
        // The range ends at 5 to match maxHp, so raising maxHp alone would send the new values to
        // the configured time below. For example, 4 gives 0.667f, while 0 and 6 fall through.
        if (hp >= 3 && hp <= 5) return 0.667f;
        return ObstacleKinds::ConfiguredEatTime();
    },
        .records = {
            .anchor = [](const GameArea& area, int x, int y, bool) -> std::optional<Position> {
                // Returns the point the record holds, so different cells that find the same record
                // share one anchor.
                if (const auto* record = area.IceBoxes.GetBlock(x, y)) return record->point;
                return std::nullopt;
            },
            .hp = [](const GameArea& area, int x, int y, bool) -> std::optional<int> {
                if (const auto* record = area.IceBoxes.GetBlock(x, y)) return record->hp;
                // No record gives an empty optional rather than 0, so the caller can tell a
                // missing box from a used-up one.
                return std::nullopt;
            },
            .start = [](GameArea& area, stage::ObstacleHitServices& services, const GridEatingCommand&, int x,
                        int y) { area.IceBoxes.EatBlockStart(area, services, x, y); },
            .end = [](GameArea& area, stage::ObstacleHitServices& services, int x, int y) {
                area.IceBoxes.EatBlockEnd(area, services, x, y);
            },
        },
        .flyBombScore = 100,
        .footprint = KindFootprint::Square2,
        .snapshotAnchor = KindSnapshotAnchor::Record,
        .collect = CollectEffectType::BySelf,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::IceBox,
        .view = "icebox",
        .image = KindImage::GoalView,
        .prefab = "IceBoxPrefab",
    };
    return kind;
}

}  // namespace tovanest
