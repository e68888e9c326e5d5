/*
 * Describes the SeedBox obstacle, whose hp is kept in the board's SeedBoxData map. The kind is
 * Endless, and a shared flag can close it: both its target and its refusal setting refer to that
 * closed state. A hit starts in the box's record but ends on the slot route, which is why there is
 * a start callback and no end callback.
 */
#include "board/kinds/ObstacleKind.h"

#include "board/GameArea.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest {

// The callbacks that look up a box use the same key, x + Width * y, so a change to the key must be
// made in each of them and wherever the map is filled.
const ObstacleKind& SeedBoxKind() {
    static const ObstacleKind kind{
        .element = GameElements::SeedBox,
        .name = "SeedBox",
        .maxHp = 3,
        .layer = 6,
        .sideMatch = true,
        .underGround = true,
        .neverGenBlock = false,
        .fixedColour = false,
        .neverFixed = false,
        .reachedBy = KindStrength::AnyHit,
        .destroyedBy = KindStrength::AnyHit,
        .hp = KindHp::Endless,
        .anchor = KindAnchor::Cell,
        .target = KindTarget::UnlessKindClosed,
        .hitStart = HitRoute::Container,
        .hitEnd = HitRoute::Slot,
        .refusal = KindRefusal::KindClosed,
        .clear = KindClear::SpawnerToOne,
        .duration = KindDuration::Record,
        .queuesAfterLatest = false,
        .records = {
            .durationHp = [](const GameArea& area, int x, int y) -> std::optional<int> {
                // Cell (2, 3) has the key 2 + 3 * Width. Using find avoids adding an empty box,
                // which the map's index operator would do.
                if (const auto it = area.SeedBoxData.find(x + GameArea::Width * y); it != area.SeedBoxData.end()) return it->second.hp;
                return std::nullopt;
            },
            .closed = [] { return StageData::SeedBoxData::IsClose; },
            .setHpToOne = [](GameArea& area, const Position& cell) {
                // This clear sets hp to 1, not 0, so the box stays in the map; false tells the
                // caller that the cell has no box.
                const auto it = area.SeedBoxData.find(cell.x + GameArea::Width * cell.y);
                if (it == area.SeedBoxData.end()) return false;
                it->second.hp = 1;
                return true;
            },
            .start = [](GameArea& area, stage::ObstacleHitServices& services, const GridEatingCommand&, int x, int y) {
                // A cell without a box is skipped silently.
                if (const auto it = area.SeedBoxData.find(x + GameArea::Width * y); it != area.SeedBoxData.end()) {
                    it->second.EatBlockStart(area, services);
                }
            },
        },
        .flyBombScore = 15,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::FlyEffect,
        .canBeGoal = false,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::SeedBox,
        .view = "seedbox",
        .image = KindImage::View,
        .prefab = "CarpetPrefab",
    };
    // The closed flag is static, so it holds for all boxes at once and is not part of this row.
    return kind;
}

}  // namespace tovanest
