/*
 * Describes the UnderCreamCan obstacle, a can that takes two hits through the cell's slot. The
 * callbacks split on the hp passed in: 2 is the hit that opens the can, and 1 is the hit that
 * empties it. Time, sound, animation and effect delay each choose by that number, so they must
 * agree on what it means.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

#include "board/kinds/ObstacleKinds.h"

namespace tovanest {

// The configured eat time is fetched inside its callback, so building this row does not need that
// setting to be ready.
const ObstacleKind& UnderCreamCanKind() {
    // At hp 2 the can uses the configured time, "CreamCanOpen" and a delay of 0.25; at hp 1 it
    // uses 0.33, "CreamCanOil" and no delay. The time tests for 2 while the others test for 1,
    // which matches just for these two values: with maxHp 3, hp 3 would get the short time
    // together with the opening animation. The own image is the open can at any hp.
    static const ObstacleKind kind{
        .element = GameElements::UnderCreamCan,
        .name = "UnderCreamCan",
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
        .eatTime = [](int hp) { return hp == 2 ? ObstacleKinds::ConfiguredEatTime() : 0.33f; },
        .flyBombScore = 15,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::IdleEffect,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::Default,
        .view = "undercreamcan",
        .image = KindImage::Own,
        .ownImage = [](TBlockColor, int) -> std::string { return "paintcan_open"; },
        .eatSound = [](int hp) -> std::string { return hp == 1 ? "sound_undercreamcaneat" : "sound_undercreamcanhpdown"; },
        .eatEffect = [](TBlockColor, int hp) -> std::string { return hp == 1 ? "Effect_CanOil" : ""; },
        .eatAnim = [](int hp) -> std::string { return hp == 1 ? "CreamCanOil" : "CreamCanOpen"; },
        .prefab = "UnderCreamCanPrefab",
        .unEliminateOrder = 0,
        .specialDropOrder = 7,
        .editorDropOrder = 10,
        .bigGridOrder = 0,
        .editorSpecial = false,
        .unEliminateCell = false,
        .matchColour = false,
        .presetColour = false,
        .specialSpot = KindSpecialSpot::Allowed,
        .pieceHit = KindPieceHit::SpreadsCream,
        .eatsWhileCollected = false,
        .pieceIcon = KindPieceIcon::OpenOrShut,
        .hitShow = KindHitShow::OnTopAtLastPoint,
        .eatEffectDelay = [](int hp) { return hp != 1 ? 0.25f : 0.0f; },
        .eatEffectOnLayer = false,
        .cagesPiece = false,
        .exitsBoard = false,
        .neverSwapped = false,
        .weakSideMatch = false,
        .goalCount = KindGoalCount::DropsAndBoard,
        .goalColour = KindGoalColour::Ignored,
        .recountedGoal = false,
    };
    // Which stage a can is in is not stored here; it reaches the callbacks as hp.
    return kind;
}

}  // namespace tovanest
