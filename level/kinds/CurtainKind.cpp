#include "board/kinds/ObstacleKind.h"

#include "board/GameArea.h"

namespace tovanest {

const ObstacleKind& CurtainKind() {
    static const ObstacleKind kind{
        .element = GameElements::Curtain,
        .name = "Curtain",
        .maxHp = 1,
        .layer = 10,
        .sideMatch = false,
        .underGround = true,
        .neverGenBlock = false,
        .hp = KindHp::Slot,
        .anchor = KindAnchor::Board,
        .boardAnchor = [](const GameArea& area, int x, int y) -> std::optional<Position> {
            if (const auto* record = area.Curtains.GetBlock(x, y)) return record->pointStart;
            return std::nullopt;
        },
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
        .view = "curtain_middle_3",
        .prefab = "CurtainPrefab",
    };
    return kind;
}

}  // namespace tovanest
