/*
 * Describes the Duckling element almost wholly through fixed data, with its hp in the slot and
 * both hit routes set to Slot. It needs no record callbacks and no access to GameArea. The table
 * is created on first use and shared as a const reference.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

namespace tovanest {

const ObstacleKind& DucklingKind() {
    // With a maxHp of 4 and an image rule of ViewAndHp, this kind takes both its view name and its
    // hp into the picture choice. The animation lambda returns an empty string at each hp. No
    // sound or effect lambda is given, so those two keep the defaults of ObstacleKind, which is
    // not the same as returning an empty name here.
    static const ObstacleKind kind{
        .element = GameElements::Duckling,
        .name = "Duckling",
        .maxHp = 4,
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
        .view = "duckling",
        .image = KindImage::ViewAndHp,
        .eatAnim = [](int) -> std::string { return ""; },
        .prefab = kPrefabByLayer,
        .unEliminateOrder = 0,
        .specialDropOrder = 14,
        .editorDropOrder = 15,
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
    // The static object outlives each call, so returning it by reference leaves nothing dangling
    // and makes no copy.
    return kind;
}

}  // namespace tovanest
