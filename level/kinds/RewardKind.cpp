/*
 * Describes the Reward obstacle, a one-hit row kept in the cell's slot. Hits start and end on the
 * slot route, and its goal count comes from DropsAndBoard, so it needs neither a container nor
 * record callbacks. It has a place in both drop orders, with a different number in each.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

namespace tovanest {

// Takes no board and has no side effects beyond building the row once, so it can be called before
// any board exists.
const ObstacleKind& RewardKind() {
    // specialDropOrder is 15 and editorDropOrder is 9; they are separate settings, so moving the
    // kind in one order leaves the other as it was. The initialisers must stay in the order in
    // which ObstacleKind declares its fields, or the code does not compile.
    static const ObstacleKind kind{
        .element = GameElements::Reward,
        .name = "Reward",
        .maxHp = 1,
        .layer = 5,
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
        .view = "reward",
        .image = KindImage::ViewAndHpWhileHit,
        .eatSound = [](int) -> std::string { return "sound_eatblock"; },
        .prefab = "Reward",
        .unEliminateOrder = 0,
        .specialDropOrder = 15,
        .editorDropOrder = 9,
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
    // Returned by reference to avoid copying the row.
    return kind;
}

}  // namespace tovanest
