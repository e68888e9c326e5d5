/*
 * Describes the vase obstacle as one constant record of rules, drop orders, asset names and goal
 * settings. The entries are plain values except eatSound, eatEffect and eatAnim, which are small
 * functions picking a name from the hit points. Nothing about a particular vase on the board is
 * kept here.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

namespace tovanest {

// The record is built on the first call, and every later call returns the same object, so callers
// may hold on to the reference.
const ObstacleKind& VaseKind() {
    // Entries must follow the member order of ObstacleKind, or the initialiser does not compile.
    // The asset functions fit maxHp 2: hp 2 gives Effect_Vase2 and Ani_Vase2, hp 1 gives
    // Effect_Vase1. With a higher maxHp, hp 3 would reuse Effect_Vase2 and name no animation.
    static const ObstacleKind kind{
        .element = GameElements::Vase,
        .name = "Vase",
        .maxHp = 2,
        .layer = 5,
        .sideMatch = true,
        .underGround = false,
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
        .flyBombScore = 10,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::IdleEffect,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::Default,
        .view = "vase",
        .image = KindImage::ViewAndHpWhileHit,
        .eatSound = [](int) -> std::string { return "sound_hardice"; },
        .eatEffect = [](TBlockColor, int hp) -> std::string { return hp == 1 ? "Effect_Vase1" : "Effect_Vase2"; },
        .eatAnim = [](int hp) -> std::string { return hp == 2 ? "Ani_Vase2" : ""; },
        .prefab = "VasePrefab",
        .unEliminateOrder = 0,
        .specialDropOrder = 2,
        .editorDropOrder = 2,
        .bigGridOrder = 0,
        .editorSpecial = false,
        .unEliminateCell = false,
        .matchColour = false,
        .presetColour = false,
        .specialSpot = KindSpecialSpot::Allowed,
        .pieceHit = KindPieceHit::Plain,
        .eatsWhileCollected = false,
        .pieceIcon = KindPieceIcon::HpChildren,
        .hpChildren = "Sprite",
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
