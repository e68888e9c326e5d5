/*
 * Describes the band tape obstacle as one constant record of settings and callbacks. Its state
 * lives in the area's BandTapes container, so both halves of a hit are routed there, and the
 * anchor and hit points are looked up by cell. The start and end callbacks only pass the call on
 * with the area and the services.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

#include "board/GameArea.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest {

const ObstacleKind& BandTapeKind() {
    // Built on the first call and shared by all later ones, so callers may keep the reference.
    // Designated initializers must follow the declaration order of ObstacleKind, so a new field
    // cannot be put just anywhere.
    static const ObstacleKind kind{
        .element = GameElements::BandTape,
        .name = "BandTape",
        .maxHp = 1,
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
        .clear = KindClear::Replace,
        .duration = KindDuration::One,
        .queuesAfterLatest = true,
        .eatTime = [](int) { return 0.475f; },
        .records = {
            .anchor = [](const GameArea& area, int x, int y, bool) -> std::optional<Position> {
                // The anchor is the record's own point, which need not be the cell asked about; a
                // cell without a record yields nothing.
                if (const auto* record = area.BandTapes.GetOrginalBlock(x, y)) return record->point;
                return std::nullopt;
            },
            .hp = [](const GameArea& area, int x, int y, bool) -> std::optional<int> {
                // The record's coverLength is handed out as its hit points, so a tape with
                // coverLength 3 reports 3 although maxHp is 1.
                if (const auto* record = area.BandTapes.GetOrginalBlock(x, y)) return record->coverLength;
                return std::nullopt;
            },
            .start = [](GameArea& area, stage::ObstacleHitServices& services, const GridEatingCommand&, int x,
                        int y) { area.BandTapes.EatBlockStart(area, services, x, y); },
            .end = [](GameArea& area, stage::ObstacleHitServices& services, int x, int y) {
                area.BandTapes.EatBlockEnd(area, services, x, y);
            },
        },
        .flyBombScore = 15,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::IdleEffect,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::BandTape,
        .view = "tapeline_1",
        .image = KindImage::View,
        .eatSound = [](int) -> std::string { return "sound_bandtape_hit"; },
        .prefab = "BandTapePrefab",
    };
    return kind;
}

}  // namespace tovanest
