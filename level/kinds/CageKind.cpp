/*
 * Describes the cage, an obstacle on layer 7 whose hit points are held in the cell slot. Both
 * halves of a hit go through the slot, so there are no container callbacks. It has side matching
 * switched off, and its image and effect are chosen by hp.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

namespace tovanest {

// Returns the same constant object on every call, so a reference to it stays valid while the
// program runs.
const ObstacleKind& CageKind() {
    // The image and effect functions know only hp 1 and 2, matching maxHp, and answer an empty
    // name for any other value. A larger maxHp would need new cases in both. The colour argument
    // is unnamed because it plays no part, and the sound ignores hp as well.
    static const ObstacleKind kind{
        .element = GameElements::Cage,
        .name = "Cage",
        .maxHp = 2,
        .layer = 7,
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
        .flyBombScore = 10,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::FlyEffect,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::Cage,
        .view = kNoViewYet,
        .image = KindImage::Own,
        .ownImage = [](TBlockColor, int hp) -> std::string { return hp == 1 ? "chainright" : hp == 2 ? "chainleft" : ""; },
        .eatSound = [](int) -> std::string { return "sound_chaincollect"; },
        .eatEffect = [](TBlockColor, int hp) -> std::string { return hp == 1 ? "Effect_ChainLeft" : hp == 2 ? "Effect_ChainRight" : ""; },
        .prefab = "ChainPrefab",
        .unEliminateOrder = 0,
        .specialDropOrder = 0,
        .editorDropOrder = 0,
        .bigGridOrder = 0,
        .editorSpecial = false,
        .unEliminateCell = false,
        .matchColour = false,
        .presetColour = false,
        .specialSpot = KindSpecialSpot::NotOnItsCell,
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
