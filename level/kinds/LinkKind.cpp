/*
 * Describes the link, a one-cell obstacle whose two hit stages take different routes. The start
 * goes to area.LinkGroups, while the end and the hit points stay with the cell's slot.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

#include "board/GameArea.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest {

const ObstacleKind& LinkKind() {
    // Only a start callback is supplied, in step with hitEnd being Slot; routing the end to the
    // container would need an end callback as well. The effect name carries the hp passed in, so 3
    // gives Effect_Button_line3, and with maxHp 5 the names run up to Effect_Button_line5.
    static const ObstacleKind kind{
        .element = GameElements::Link,
        .name = "Link",
        .maxHp = 5,
        .layer = 7,
        .sideMatch = true,
        .underGround = true,
        .neverGenBlock = false,
        .fixedColour = false,
        .neverFixed = false,
        .reachedBy = KindStrength::AnyHit,
        .destroyedBy = KindStrength::AnyHit,
        .hp = KindHp::Slot,
        .anchor = KindAnchor::Cell,
        .target = KindTarget::WhileHpLeft,
        .hitStart = HitRoute::Container,
        .hitEnd = HitRoute::Slot,
        .refusal = KindRefusal::None,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::Piece,
        .queuesAfterLatest = false,
        .records = {
            .start = [](GameArea& area, stage::ObstacleHitServices& services, const GridEatingCommand&, int x,
                        int y) { area.LinkGroups.EatBlockStart(area, services, x, y); },
        },
        .flyBombScore = 15,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::IdleEffect,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::Link,
        .view = "button",
        .image = KindImage::GoalView,
        .eatSound = [](int) -> std::string { return "sound_link"; },
        .eatEffect = [](TBlockColor, int hp) -> std::string { return "Effect_Button_line" + std::to_string(hp); },
        .prefab = "LinkPrefab",
    };
    return kind;
}

}  // namespace tovanest
