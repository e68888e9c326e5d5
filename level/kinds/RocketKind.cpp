/*
 * Describes the Rocket obstacle, whose hp and anchor are read from the board's Rockets container
 * and not from the cell's slot. One callback gives the hp and another maps a cell to the rocket's
 * anchor point. The hp answer depends on who asks: board logic gets 0, and a view gets 1 at the
 * anchor cell. This agrees with the target setting, which is Never.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

#include "board/GameArea.h"

namespace tovanest {

// The two board callbacks are used with the Board settings of hp and anchor, so each pair should
// be changed together.
const ObstacleKind& RocketKind() {
    static const ObstacleKind kind{
        .element = GameElements::Rocket,
        .name = "Rocket",
        .maxHp = 1,
        .layer = 7,
        .sideMatch = false,
        .underGround = true,
        .neverGenBlock = false,
        .fixedColour = false,
        .neverFixed = false,
        .reachedBy = KindStrength::AnyHit,
        .destroyedBy = KindStrength::AnyHit,
        .hp = KindHp::Board,
        .boardHp = [](const GameArea& area, int x, int y, bool forLogic) {
            // The rocket takes its one hit as a view; the board logic never aims at it.
            if (forLogic) return 0;
            // The lookup can return a record whose point is another cell, so finding a record is
            // not enough to report hp.
            const auto* record = area.Rockets.GetBlock(x, y);
            // Just the anchor cell counts, so a rocket is not counted twice. With a point of (3,
            // 4), asking at (3, 4) gives 1, while asking at (4, 4) gives 0 even if the lookup
            // finds the same rocket.
            return record != nullptr && record->point == Position(x, y) ? 1 : 0;
        },
        .anchor = KindAnchor::Board,
        .boardAnchor = [](const GameArea& area, int x, int y) -> std::optional<Position> {
            // Unlike the hp callback, this answers for any cell where the lookup finds a rocket.
            if (const auto* record = area.Rockets.GetBlock(x, y)) return record->point;
            // No rocket here means no anchor, not a default position.
            return std::nullopt;
        },
        .target = KindTarget::Never,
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
        .canBeGoal = false,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::Rocket,
        .view = "rocket",
        .image = KindImage::Own,
        .ownImage = [](TBlockColor, int) -> std::string { return "rocket1"; },
        .prefab = "RocketPrefab",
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
    // One row describes all rockets; what differs between them is in their records.
    return kind;
}

}  // namespace tovanest
