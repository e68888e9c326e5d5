/*
 * Describes the Foam element, with hp kept in the slot and hits sent along the Slot route. Two
 * lambdas add what fixed data can't hold: an effect name built from hp, and a count of the foam
 * that machines on the board stand for. The count reads the area passed in, so the shared table
 * itself keeps no totals.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

#include "board/GameArea.h"

namespace tovanest {

const ObstacleKind& FoamKind() {
    // The effect name ends in the hp it is given, so 3 makes "Effect_BubbleEat3", and effects must
    // exist under those names for the hp values in use, up to the maxHp of 3. For the goal count,
    // two machines give 4 * 2 = 8 and an empty list gives 0; the colour plays no part. The size is
    // cast to int before the multiplication, which keeps the sum in signed arithmetic.
    static const ObstacleKind kind{
        .element = GameElements::Foam,
        .name = "Foam",
        .maxHp = 3,
        .layer = 8,
        .sideMatch = true,
        .underGround = true,
        .neverGenBlock = false,
        .fixedColour = false,
        .neverFixed = true,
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
        .zeroCountGoal = true,
        .layerView = UseLayerType::Foam,
        .view = "bubble",
        .image = KindImage::ViewAndHpWhileHit,
        .eatEffect = [](TBlockColor, int hp) -> std::string { return "Effect_BubbleEat" + std::to_string(hp); },
        .prefab = "FoamPrefab",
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
        .eatEffectOnLayer = true,
        .cagesPiece = false,
        .exitsBoard = false,
        .neverSwapped = false,
        .weakSideMatch = false,
        .goalCount = KindGoalCount::RecordsAndBoard,
        .goalColour = KindGoalColour::Ignored,
        .recountedGoal = true,
        // Each machine still makes four.
        .ownCount = [](const GameArea& area, TBlockColor) { return 4 * static_cast<int>(area.Machines.machines.size()); },
    };
    // The count lambda runs against the area at the time of the call, so returning a shared table
    // doesn't freeze the number of machines.
    return kind;
}

}  // namespace tovanest
