/*
 * Describes the Curtain element, which sets both hit routes to NoHits and supplies no hit
 * callbacks. Its one lambda finds the anchor of a curtain by looking up the record in
 * area.Curtains. The rest is fixed data for layers, scoring, goals and views, built once and
 * shared by reference.
 */
#include "board/kinds/ObstacleKind.h"

#include "board/GameArea.h"

namespace tovanest {

// Returns the same object on each call; the lookup lambda captures nothing and takes the area as
// an argument, so one table can serve several boards.
const ObstacleKind& CurtainKind() {
    // The anchor is KindAnchor::Board, and boardAnchor is the function supplied for it, so the two
    // entries belong together. The hp source is still Slot, with a maxHp of 1, although the hit
    // routes are NoHits. The kind also can't be a goal, as canBeGoal is false.
    static const ObstacleKind kind{
        .element = GameElements::Curtain,
        .name = "Curtain",
        .maxHp = 1,
        .layer = 10,
        .sideMatch = false,
        .underGround = true,
        .neverGenBlock = false,
        .fixedColour = false,
        .neverFixed = false,
        .reachedBy = KindStrength::AnyHit,
        .destroyedBy = KindStrength::AnyHit,
        .hp = KindHp::Slot,
        .anchor = KindAnchor::Board,
        .boardAnchor = [](const GameArea& area, int x, int y) -> std::optional<Position> {
            // The answer is the start point held in the record, which may differ from the cell
            // asked about. A cell without a curtain gives an empty optional, so callers must check
            // before using the position.
            if (const auto* record = area.Curtains.GetBlock(x, y)) return record->pointStart;
            return std::nullopt;
        },
        .target = KindTarget::WhileHpLeft,
        .hitStart = HitRoute::NoHits,
        .hitEnd = HitRoute::NoHits,
        .refusal = KindRefusal::None,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::Piece,
        .queuesAfterLatest = false,
        .flyBombScore = 10,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::FlyEffect,
        .canBeGoal = false,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::Curtain,
        .view = "curtain_middle_3",
        .image = KindImage::View,
        .prefab = "CurtainPrefab",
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
