#include "board/kinds/ObstacleKind.h"

namespace tovanest {

const ObstacleKind& RewardKind() {
    static const ObstacleKind kind{
        .element = GameElements::Reward,
        .name = "Reward",
        .maxHp = 1,
        .layer = 5,
        .sideMatch = true,
        .underGround = true,
        .neverGenBlock = false,
        .hp = KindHp::Slot,
        .anchor = KindAnchor::Cell,
        .target = KindTarget::WhileHpLeft,
        .hitStart = HitRoute::Slot,
        .hitEnd = HitRoute::Slot,
        .refusal = KindRefusal::None,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::Piece,
        .queuesAfterLatest = false,
        .flyBombScore = 10,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::FlyEffect,
        .view = "reward",
        .prefab = "Reward",
    };
    return kind;
}

}  // namespace tovanest
