/*
 * Describes the Pumpkin obstacle, a two-hit row whose hits go through the cell's slot. Its goal
 * count differs from that of a plain slot kind: goalCount is Records, and ownCount works out a
 * number from the crucibles on the board. That ties this row to the Crucibles container, although
 * no pumpkin is stored there.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

#include "board/GameArea.h"

namespace tovanest {

// Building the row reads no board; the crucibles are counted each time ownCount is called, so the
// result follows the container's current size.
const ObstacleKind& PumpkinKind() {
    // The count is three for each crucible: two crucibles give 6 and an empty container gives 0.
    // The colour argument is ignored. The size is cast to int before multiplying, so the sum is
    // done in signed int. The eat sound is the same at any hp.
    static const ObstacleKind kind{
        .element = GameElements::Pumpkin,
        .name = "Pumpkin",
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
        .flyBombScore = 10,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::FlyEffect,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::Default,
        .view = "pumpkin",
        .image = KindImage::ViewAndHpWhileHit,
        .eatSound = [](int) -> std::string { return "sound_notecollect"; },
        .prefab = "PumpkinPrefab",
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
        .pieceIcon = KindPieceIcon::HpChildren,
        .hpChildren = "SpriteHp",
        .hitShow = KindHitShow::Plain,
        .eatEffectOnLayer = false,
        .cagesPiece = false,
        .exitsBoard = false,
        .neverSwapped = false,
        .weakSideMatch = false,
        .goalCount = KindGoalCount::Records,
        .goalColour = KindGoalColour::Ignored,
        .recountedGoal = false,
        // Each crucible still makes three.
        .ownCount = [](const GameArea& area, TBlockColor) { return 3 * static_cast<int>(area.Crucibles.size()); },
    };
    // The same object is returned on each call, so comparing addresses is enough to tell rows
    // apart.
    return kind;
}

}  // namespace tovanest
