/*
 * Describes the ice cage, a one-cell obstacle on layer 5 that holds a piece inside it. Hit points
 * and both hit stages use the cell's slot, so no container callbacks are supplied. The remaining
 * flags set how the caged piece behaves: it is never swapped, its icon is hidden, and it still
 * takes part in colour matching.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

namespace tovanest {

const ObstacleKind& IceCageKind() {
    // The cage flags work as a set: cagesPiece, neverSwapped, HiddenInside and NotOnThePiece all
    // describe a piece that is present but locked in, so change them together. The effect name
    // follows the hp passed in, so 2 gives Effect_IceCage2 and 1 gives Effect_IceCage1, while the
    // animation name stays IceCage at any hp.
    static const ObstacleKind kind{
        .element = GameElements::IceCage,
        .name = "IceCage",
        .maxHp = 2,
        .layer = 5,
        .sideMatch = false,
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
        .view = "icecage",
        .image = KindImage::ViewAndHpWhileHit,
        .eatEffect = [](TBlockColor, int hp) -> std::string { return "Effect_IceCage" + std::to_string(hp); },
        .eatAnim = [](int) -> std::string { return "IceCage"; },
        .prefab = "IceCagePrefab",
        .unEliminateOrder = 0,
        .specialDropOrder = 4,
        .editorDropOrder = 4,
        .bigGridOrder = 0,
        .editorSpecial = true,
        .unEliminateCell = false,
        .matchColour = true,
        .presetColour = true,
        .specialSpot = KindSpecialSpot::NotOnThePiece,
        .pieceHit = KindPieceHit::Plain,
        .eatsWhileCollected = false,
        .pieceIcon = KindPieceIcon::HiddenInside,
        .hitShow = KindHitShow::Plain,
        .eatEffectOnLayer = false,
        .cagesPiece = true,
        .exitsBoard = false,
        .neverSwapped = true,
        .weakSideMatch = false,
        .goalCount = KindGoalCount::DropsAndBoard,
        .goalColour = KindGoalColour::Ignored,
        .recountedGoal = false,
    };
    return kind;
}

}  // namespace tovanest
