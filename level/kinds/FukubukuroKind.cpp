/*
 * Describes the Fukubukuro element, a slot-based obstacle with three points of hp that looks
 * different at each stage. The effect and animation lambdas divide those stages between them,
 * while the sound stays the same. The piece rules OpensOnLastPoint and BagByHp also tie its
 * behaviour and icon to hp.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

namespace tovanest {

const ObstacleKind& FukubukuroKind() {
    // For the three hp values in range, exactly one of the two lambdas gives a name. At 3 the
    // effect is "Effect_LuckbagBadge", at 2 the animation is "Ani_Luckybag" and the effect is
    // empty, and at 1 the effect is "Effect_LuckbagExplode". A larger maxHp would need new cases,
    // because 4 gives an empty name from both. The two lambdas should be changed together so that
    // no stage is left without a name or given two.
    static const ObstacleKind kind{
        .element = GameElements::Fukubukuro,
        .name = "Fukubukuro",
        .maxHp = 3,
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
        .canBeGoal = false,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::Default,
        .view = "luckybag",
        .image = KindImage::ViewAndHp,
        .eatSound = [](int) -> std::string { return "sound_luckybagcollect"; },
        .eatEffect = [](TBlockColor, int hp) -> std::string { return hp == 1 ? "Effect_LuckbagExplode" : hp == 3 ? "Effect_LuckbagBadge" : ""; },
        .eatAnim = [](int hp) -> std::string { return hp == 2 ? "Ani_Luckybag" : ""; },
        .prefab = "LuckbagPrefab",
        .unEliminateOrder = 0,
        .specialDropOrder = 12,
        .editorDropOrder = 13,
        .bigGridOrder = 0,
        .editorSpecial = false,
        .unEliminateCell = false,
        .matchColour = false,
        .presetColour = false,
        .specialSpot = KindSpecialSpot::Allowed,
        .pieceHit = KindPieceHit::OpensOnLastPoint,
        .eatsWhileCollected = false,
        .pieceIcon = KindPieceIcon::BagByHp,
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
    // One const table serves all bags; the hp that picks a stage is passed to the lambdas and
    // isn't stored here.
    return kind;
}

}  // namespace tovanest
