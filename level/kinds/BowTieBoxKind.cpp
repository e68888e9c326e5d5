/*
 * Describes the bow tie box, an obstacle whose hit points sit in its cell slot. Both halves of a
 * hit take the slot route, so it needs no record callbacks and no access to the game area. What
 * changes with its hit points is expressed by small functions that map hp to an asset name.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

namespace tovanest {

// Hands out the one shared description; it is constant, so per-piece state must never be put here.
const ObstacleKind& BowTieBoxKind() {
    // The image follows hp: 2 gives "pearloyster_close", 1 gives "pearloyster_open", and any other
    // value gives an empty name. The explosion effect is named only for hp 1, so a hit at hp 2
    // names none, while the sound is the same at any hp. Raising maxHp above 2 would need a
    // further image name.
    static const ObstacleKind kind{
        .element = GameElements::BowTieBox,
        .name = "BowTieBox",
        .maxHp = 2,
        .layer = 5,
        .sideMatch = true,
        .underGround = false,
        .neverGenBlock = false,
        .fixedColour = false,
        .neverFixed = false,
        .reachedBy = KindStrength::AnyHit,
        .destroyedBy = KindStrength::NoHitAtPoint2,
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
        .collect = CollectEffectType::BySelf,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::Default,
        .view = "pearloyster",
        .image = KindImage::Own,
        .ownImage = [](TBlockColor, int hp) -> std::string { return hp == 1 ? "pearloyster_open" : hp == 2 ? "pearloyster_close" : ""; },
        .goalIcon = [](TBlockColor) -> std::string { return "co_bowtiebox"; },
        .eatSound = [](int) -> std::string { return "sound_pearloyster_broken"; },
        .eatEffect = [](TBlockColor, int hp) -> std::string { return hp == 1 ? "Effect_BowtieBoxExplode" : ""; },
        .prefab = "BowTieBoxPrefab",
        .unEliminateOrder = 0,
        .specialDropOrder = 11,
        .editorDropOrder = 12,
        .bigGridOrder = 0,
        .editorSpecial = false,
        .unEliminateCell = false,
        .matchColour = false,
        .presetColour = false,
        .specialSpot = KindSpecialSpot::Allowed,
        .pieceHit = KindPieceHit::CountsForBowTies,
        .eatsWhileCollected = true,
        .pieceIcon = KindPieceIcon::ShellClips,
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
