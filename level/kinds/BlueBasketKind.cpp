/*
 * Describes the blue basket, whose state is kept in the area's BlueBaskets map, one entry per
 * cell. The callbacks find the entry and forward the start and end of a hit to it. Hit points are
 * declared endless, and whether baskets are closed is a single static flag shared by the whole
 * kind, not a property of one basket.
 */
#include "board/kinds/ObstacleKind.h"

#include "board/GameArea.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest {

const ObstacleKind& BlueBasketKind() {
    static const ObstacleKind kind{
        .element = GameElements::BlueBasket,
        .name = "BlueBasket",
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
        .hitEnd = HitRoute::Container,
        .refusal = KindRefusal::KindClosed,
        .clear = KindClear::SpawnerToOne,
        .duration = KindDuration::Record,
        .queuesAfterLatest = false,
        .eatTime = [](int hp) { return hp == 1 ? 0.5f : 0.64f; },
        .records = {
            .durationHp = [](const GameArea& area, int x, int y) -> std::optional<int> {
                // The map key is x plus the board width times y, so with a width of 9 the cell at
                // x 2, y 3 has key 29. All the callbacks here must build it the same way. The hp
                // found can feed eatTime, which gives 0.5 for hp 1 and 0.64 for any other.
                if (const auto it = area.BlueBaskets.find(x + GameArea::Width * y); it != area.BlueBaskets.end()) return it->second.hp;
                return std::nullopt;
            },
            .closed = [] { return StageData::BlueBasket::IsClose; },
            .setHpToOne = [](GameArea& area, const Position& cell) {
                // Writes to the live entry and reports whether there was one, so false means that
                // nothing changed.
                const auto it = area.BlueBaskets.find(cell.x + GameArea::Width * cell.y);
                if (it == area.BlueBaskets.end()) return false;
                it->second.hp = 1;
                return true;
            },
            .start = [](GameArea& area, stage::ObstacleHitServices& services, const GridEatingCommand&, int x, int y) {
                // Uses find and not the index operator, which would insert a new basket at an
                // empty cell.
                if (const auto it = area.BlueBaskets.find(x + GameArea::Width * y); it != area.BlueBaskets.end()) {
                    it->second.EatBlockStart(area, services);
                }
            },
            .end = [](GameArea& area, stage::ObstacleHitServices& services, int x, int y) {
                // Looked up afresh because nothing is carried over from the start; if the entry
                // has gone by now, the end of the hit does nothing.
                if (const auto it = area.BlueBaskets.find(x + GameArea::Width * y); it != area.BlueBaskets.end()) {
                    it->second.EatBlockEnd(area, services);
                }
            },
        },
        .flyBombScore = 4,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::FlyEffect,
        .canBeGoal = false,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::BlueBasket,
        .view = "basket",
        .image = KindImage::View,
        .prefab = "BlueBasketPrefab",
    };
    return kind;
}

}  // namespace tovanest
