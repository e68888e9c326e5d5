/*
 * Describes the chess piece, a slot obstacle on layer 5 with a single hit point. Any hit may reach
 * it, yet its destroying strength is set to NoHit, and side matching is off.
 */
#include "board/kinds/ObstacleKind.h"

namespace tovanest {

const ObstacleKind& ChessKind() {
    // The fields reachedBy and destroyedBy are separate settings, so being reachable does not
    // imply being destroyable. Fields not named here, such as goalCount and the sound and effect
    // functions, take the defaults of ObstacleKind, so changing a default there changes this kind
    // too.
    static const ObstacleKind kind{
        .element = GameElements::Chess,
        .name = "Chess",
        .maxHp = 1,
        .layer = 5,
        .sideMatch = false,
        .underGround = false,
        .neverGenBlock = false,
        .fixedColour = false,
        .neverFixed = false,
        .reachedBy = KindStrength::AnyHit,
        .destroyedBy = KindStrength::NoHit,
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
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::Default,
        .view = "chess",
        .image = KindImage::View,
        .prefab = kPrefabByLayer,
        .unEliminateOrder = 0,
        .specialDropOrder = 10,
        .editorDropOrder = 11,
        .bigGridOrder = 0,
        .editorSpecial = false,
        .matchColour = false,
        .presetColour = false,
        .specialSpot = KindSpecialSpot::Allowed,
        .pieceHit = KindPieceHit::Plain,
        .eatsWhileCollected = false,
        .pieceIcon = KindPieceIcon::Sprite,
        .hitShow = KindHitShow::Plain,
        .eatEffectOnLayer = false,
    };
    return kind;
}

}  // namespace tovanest
