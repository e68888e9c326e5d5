/*
 * Describes ordinary ice, a one-cell obstacle on layer 4 with at most two hit points. It reads and
 * hits through the cell's slot, so it needs neither a container nor record callbacks. Its lambdas
 * are pure functions that give a fixed time and a fixed effect name.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

namespace tovanest {

const ObstacleKind& IceKind() {
    // Both lambdas ignore hp: the hit at 2 and the hit at 1 take the same 0.01f and use the same
    // Effect_Icecube, so one effect asset serves both. Unlike many kinds, this one sets
    // zeroCountGoal, so code that handles goals with a count of zero must keep ice in mind. The
    // object is built once, on the first call.
    static const ObstacleKind kind{
        .element = GameElements::Ice,
        .name = "Ice",
        .maxHp = 2,
        .layer = 4,
        .sideMatch = false,
        .underGround = true,
        .neverGenBlock = false,
        .fixedColour = false,
        .neverFixed = false,
        .reachedBy = KindStrength::AnyHit,
        .destroyedBy = KindStrength::AnyHit,
        .hp = KindHp::Slot,
        .anchor = KindAnchor::Cell,
        .target = KindTarget::WhileHpLeft,
        .hitStart = HitRoute::Slot,
        .hitEnd = HitRoute::Slot,
        .refusal = KindRefusal::None,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::Piece,
        .queuesAfterLatest = false,
        .eatTime = [](int) { return 0.01f; },
        .flyBombScore = 4,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::IdleEffect,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = true,
        .layerView = UseLayerType::Default,
        .view = "icecube",
        .image = KindImage::ViewAndHpWhileHit,
        .eatEffect = [](TBlockColor, int) -> std::string { return "Effect_Icecube"; },
        .prefab = kPrefabByLayer,
        .unEliminateOrder = 0,
        .specialDropOrder = 0,
        .editorDropOrder = 0,
        .bigGridOrder = 0,
        .editorSpecial = false,
        .unEliminateCell = false,
        .matchColour = false,
        .presetColour = false,
        .specialSpot = KindSpecialSpot::Allowed,
        .pieceHit = KindPieceHit::Plain,
        .eatsWhileCollected = false,
        .pieceIcon = KindPieceIcon::Sprite,
        .hitShow = KindHitShow::Plain,
        .eatEffectOnLayer = false,
        .cagesPiece = false,
        .exitsBoard = false,
        .neverSwapped = false,
        .weakSideMatch = false,
        .goalCount = KindGoalCount::DropsAndBoard,
        .goalColour = KindGoalColour::Ignored,
        .recountedGoal = false,
    };
    return kind;
}

}  // namespace tovanest
