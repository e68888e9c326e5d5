/*
 * Describes the GameAreaSeed element, with hp in the slot and hits on the Slot route. Its effect
 * name follows the hp, and its own count is worked out from the seed boxes in area.SeedBoxData.
 * The goal count is set to Records, without the board part that the Foam and Fruit kinds name in
 * theirs.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

#include "board/GameArea.h"

namespace tovanest {

const ObstacleKind& GameAreaSeedKind() {
    // An hp of 2 gives "Effect_carpet_broken_p2" and 1 gives "Effect_carpet_broken_p1", so raising
    // maxHp calls for an effect under the new number as well. The own count multiplies by the
    // number of entries: four seed boxes give 3 * 4 = 12, and none gives 0. It ignores the colour
    // and looks at nothing inside an entry, so a box counts in full for as long as it stays in
    // SeedBoxData.
    static const ObstacleKind kind{
        .element = GameElements::GameAreaSeed,
        .name = "GameAreaSeed",
        .maxHp = 2,
        .layer = 4,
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
        .flyBombScore = 4,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::IdleEffect,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = true,
        .layerView = UseLayerType::GameAreaSeed,
        .view = "seed",
        .image = KindImage::ViewAndHp,
        .eatEffect = [](TBlockColor, int hp) -> std::string { return "Effect_carpet_broken_p" + std::to_string(hp); },
        .prefab = "CarpetopenPrefab",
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
        .pieceIcon = KindPieceIcon::Untouched,
        .hitShow = KindHitShow::Plain,
        .eatEffectOnLayer = false,
        .cagesPiece = false,
        .exitsBoard = false,
        .neverSwapped = false,
        .weakSideMatch = false,
        .goalCount = KindGoalCount::Records,
        .goalColour = KindGoalColour::Ignored,
        .recountedGoal = false,
        // Each seed box still makes three.
        .ownCount = [](const GameArea& area, TBlockColor) { return 3 * static_cast<int>(area.SeedBoxData.size()); },
    };
    // The area is an argument of the count lambda, so this shared table holds no reference to a
    // particular board.
    return kind;
}

}  // namespace tovanest
