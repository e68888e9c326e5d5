/*
 * Describes the cake, a layered obstacle on layer 5 with up to three hit points held in its cell
 * slot. Hits take the slot route at both ends, so no record callbacks are supplied. The effect and
 * the animation share the work between them according to hp.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

namespace tovanest {

const ObstacleKind& CakeKind() {
    // The two hp functions complement each other: hp 3 gives "Ani_Cake3" and hp 2 gives
    // "Ani_Cake2" with no effect, while hp 1 gives "Effect_Cake1" with no animation. Keep them in
    // step, or one hp value could show both or neither. The sound is the same for every hp.
    static const ObstacleKind kind{
        .element = GameElements::Cake,
        .name = "Cake",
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
        .collect = CollectEffectType::FlyEffect,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::Default,
        .view = "cake",
        .image = KindImage::ViewAndHpWhileHit,
        .eatSound = [](int) -> std::string { return "sound_fourflowerhpdown"; },
        .eatEffect = [](TBlockColor, int hp) -> std::string { return hp == 1 ? "Effect_Cake1" : ""; },
        .eatAnim = [](int hp) -> std::string { return hp >= 2 ? "Ani_Cake" + std::to_string(hp) : ""; },
        .prefab = "CakePrefab",
        .unEliminateOrder = 0,
        .specialDropOrder = 1,
        .editorDropOrder = 1,
        .bigGridOrder = 0,
        .editorSpecial = false,
        .unEliminateCell = false,
        .matchColour = false,
        .presetColour = false,
        .specialSpot = KindSpecialSpot::Allowed,
        .pieceHit = KindPieceHit::Plain,
        .eatsWhileCollected = true,
        .pieceIcon = KindPieceIcon::CakeLayers,
        .hitShow = KindHitShow::HpDownSound,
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
