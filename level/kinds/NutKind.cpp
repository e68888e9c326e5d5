/*
 * Describes the Nut obstacle to the board as one constant row of settings and small callbacks. The
 * board table takes the row by address, so NutKind() hands out the same object for the whole run.
 * Hits go through the cell's slot at both start and end, and no record callbacks are set.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

namespace tovanest {

// Builds the row on the first call and returns that same object afterwards; the language makes
// this first build thread-safe.
const ObstacleKind& NutKind() {
    // Reach and destruction are set apart: reachedBy is StrongOnly while destroyedBy is AnyHit, so
    // changing one does not change the other. The effect name is made from the hp passed in, so hp
    // 3 gives "Effect_Nut3" and hp 1 gives "Effect_Nut1"; raising maxHp needs an effect for each
    // new number.
    static const ObstacleKind kind{
        .element = GameElements::Nut,
        .name = "Nut",
        .maxHp = 3,
        .layer = 5,
        .sideMatch = false,
        .underGround = false,
        .neverGenBlock = false,
        .fixedColour = false,
        .neverFixed = false,
        .reachedBy = KindStrength::StrongOnly,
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
        .flyBombScore = 10,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::FlyEffect,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::Default,
        .view = "nut",
        .image = KindImage::ViewAndHpWhileHit,
        .eatEffect = [](TBlockColor, int hp) -> std::string { return "Effect_Nut" + std::to_string(hp); },
        .eatAnim = [](int) -> std::string { return ""; },
        .prefab = kPrefabByLayer,
        .unEliminateOrder = 0,
        .specialDropOrder = 6,
        .editorDropOrder = 6,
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
    // Callers may keep this reference or its address, since a function-local static lives until
    // the program exits.
    return kind;
}

}  // namespace tovanest
