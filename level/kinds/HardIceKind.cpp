/*
 * Builds the constant rule entry for the hard ice element, a one-cell obstacle on layer 4 with at
 * most two hit points. Hit points and both hit stages are set to the cell's slot, so the entry
 * supplies no record callbacks. Its two lambdas turn a hit into a sound name and an effect name
 * without touching board state.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

namespace tovanest {

const ObstacleKind& HardIceKind() {
    // Built on the first call and then shared, so callers do not depend on the start-up order of
    // other source files. Designated initialisers must follow the order in which ObstacleKind
    // declares its fields, so a new entry goes in its declared place. The effect name ends in the
    // hp passed in: 2 gives Effect_Hardice2.
    static const ObstacleKind kind{
        .element = GameElements::HardIce,
        .name = "HardIce",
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
        .refusal = KindRefusal::LastPointUnlessStrong,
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
        .view = "hardice",
        .image = KindImage::ViewAndHpWhileHit,
        .eatSound = [](int) -> std::string { return "sound_hardice"; },
        .eatEffect = [](TBlockColor, int hp) -> std::string { return "Effect_Hardice" + std::to_string(hp); },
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
