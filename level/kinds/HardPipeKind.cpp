/*
 * Describes the hard pipe, a one-cell obstacle whose hit points are the cover length kept in an
 * area.HardPipes record. Anchor, hit points and duration are read through the same lookup, and
 * both hit stages go to that container. The cover length therefore also picks how long a hit
 * takes.
 */
#include "board/kinds/ObstacleKind.h"

#include "board/GameArea.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest {

const ObstacleKind& HardPipeKind() {
    // The eatTime lambda has two outcomes: hp 1 gives 0.25f and every other value gives 0.475f.
    // With a coverLength of 3, durationHp returns 3 and eatTime(3) is 0.475f; at a coverLength of
    // 1 it drops to 0.25f.
    static const ObstacleKind kind{
        .element = GameElements::HardPipe,
        .name = "HardPipe",
        .maxHp = 1,
        .layer = 7,
        .sideMatch = false,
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
        .clear = KindClear::Replace,
        .duration = KindDuration::Record,
        .queuesAfterLatest = true,
        .eatTime = [](int hp) { return hp == 1 ? 0.25f : 0.475f; },
        .records = {
            .anchor = [](const GameArea& area, int x, int y, bool) -> std::optional<Position> {
                // The anchor is the point stored in the record, not the cell passed in, so the two
                // need not match.
                if (const auto* record = area.HardPipes.GetOrginalBlock(x, y)) return record->point;
                return std::nullopt;
            },
            .hp = [](const GameArea& area, int x, int y, bool) -> std::optional<int> {
                // Hit points come from coverLength, so whatever changes the cover length changes
                // the hit points reported here. An empty optional means no record was found, which
                // differs from a length of 0.
                if (const auto* record = area.HardPipes.GetOrginalBlock(x, y)) return record->coverLength;
                return std::nullopt;
            },
            .durationHp = [](const GameArea& area, int x, int y) -> std::optional<int> {
                // Must read the same field as hp above, or the timing would follow a different
                // count from the one used for hits.
                if (const auto* record = area.HardPipes.GetOrginalBlock(x, y)) return record->coverLength;
                return std::nullopt;
            },
            .start = [](GameArea& area, stage::ObstacleHitServices& services, const GridEatingCommand&, int x,
                        int y) { area.HardPipes.EatBlockStart(area, services, x, y); },
            .end = [](GameArea& area, stage::ObstacleHitServices& services, int x, int y) {
                area.HardPipes.EatBlockEnd(area, services, x, y);
            },
        },
        .flyBombScore = 15,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::IdleEffect,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::HardPipe,
        .view = "hardpipe",
        .image = KindImage::GoalView,
        .prefab = "HardPipePrefab",
    };
    return kind;
}

}  // namespace tovanest
