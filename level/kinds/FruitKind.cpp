/*
 * Describes the Fruit element, which any hit can reach but, by its destroyedBy setting, no hit
 * destroys. It is marked as leaving the board instead through exitsBoard. Besides the fixed data,
 * one lambda names its sound and another counts the fruit that boxes still stand for. That count
 * depends on area.FruitBoxs, the container FruitBoxKind passes its hits to.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

#include "board/GameArea.h"

namespace tovanest {

const ObstacleKind& FruitKind() {
    // reachedBy and destroyedBy differ on purpose of the rules here, so they must not be merged
    // into one strength. For the own count, two boxes give 3 * 2 = 6 and no boxes give 0, whatever
    // the colour. The count goes by the number of boxes and doesn't look at the hp of each, so a
    // box that is partly used up still counts in full while it is listed.
    static const ObstacleKind kind{
        .element = GameElements::Fruit,
        .name = "Fruit",
        .maxHp = 1,
        .layer = 5,
        .sideMatch = false,
        .underGround = false,
        .neverGenBlock = false,
        .fixedColour = false,
        .neverFixed = false,
        .reachedBy = KindStrength::AnyHit,
        .destroyedBy = KindStrength::NoHit,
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
        .view = "fruit",
        .image = KindImage::View,
        .eatSound = [](int) -> std::string { return "sound_fruit"; },
        .prefab = kPrefabByLayer,
        .unEliminateOrder = 0,
        .specialDropOrder = 5,
        .editorDropOrder = 5,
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
        .exitsBoard = true,
        .neverSwapped = false,
        .weakSideMatch = false,
        .goalCount = KindGoalCount::RecordsAndBoard,
        .goalColour = KindGoalColour::Ignored,
        .recountedGoal = false,
        // Each flowerbed still makes three.
        .ownCount = [](const GameArea& area, TBlockColor) { return 3 * static_cast<int>(area.FruitBoxs.fruitBoxs.size()); },
    };
    return kind;
}

}  // namespace tovanest
