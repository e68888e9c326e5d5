/*
 * Builds one constant ObstacleKind table for the Crystal element and hands out a reference to it.
 * Most of it is plain data that says how hits, goals, drops and views treat the element; the small
 * lambdas answer what depends on hp at the time of a hit. Nothing here changes a board, so the
 * same table serves each caller.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

namespace tovanest {

// The table is built on the first call and lives until the program ends, so the returned reference
// can be kept. It is const, and per-cell state such as the hp left has no place in it.
const ObstacleKind& CrystalKind() {
    // Designated initializers must follow the order in which ObstacleKind declares its members, so
    // a new entry has to go in its declared place. The sound depends on hp: 1 gives
    // "sound_crystal2", while 2 or another value gives "sound_crystal". The effect name ignores
    // both colour and hp, and the animation name is always empty.
    static const ObstacleKind kind{
        .element = GameElements::Crystal,
        .name = "Crystal",
        .maxHp = 2,
        .layer = 5,
        .sideMatch = true,
        .underGround = false,
        .neverGenBlock = false,
        .fixedColour = false,
        .neverFixed = false,
        .reachedBy = KindStrength::StrongOnlyAbovePoint1,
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
        .flyBombScore = 15,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::FlyEffect,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::Default,
        .view = "crystal",
        .image = KindImage::ViewAndHpWhileHit,
        .eatSound = [](int hp) -> std::string { return hp == 1 ? "sound_crystal2" : "sound_crystal"; },
        .eatEffect = [](TBlockColor, int) -> std::string { return "Effect_Crystal"; },
        .eatAnim = [](int) -> std::string { return ""; },
        .prefab = kPrefabByLayer,
        .unEliminateOrder = 0,
        .specialDropOrder = 9,
        .editorDropOrder = 8,
        .bigGridOrder = 0,
        .editorSpecial = false,
        .unEliminateCell = false,
        .matchColour = false,
        .presetColour = false,
        .specialSpot = KindSpecialSpot::Allowed,
        .pieceHit = KindPieceHit::Plain,
        .eatsWhileCollected = true,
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
