/*
 * Describes the Emitter element, whose hits are handled by the callbacks in this table and not by
 * a slot or container route. The start and end lambdas both forward to the services object reached
 * through GridEatingCommand. The kind has endless hp, so its target rule rests on
 * UnlessEmittersGone where many other kinds use WhileHpLeft.
 */
#include "board/kinds/ObstacleKind.h"

#include "board/hits/GridEatingCommand.h"
#include "board/hits/HitCommandBoard.h"

namespace tovanest {

// Building the table doesn't call Services(); that happens inside the lambdas when a hit runs, so
// the table can be created before the services are needed.
const ObstacleKind& EmitterKind() {
    // HitRoute::Own goes with onHitStart and onHitEnd, so a change of route must be matched by a
    // change of callbacks. The start passes the cell on, while the end passes nothing. Neither
    // lambda touches the area or the command it is given, so any board change from a hit is left
    // to the services.
    static const ObstacleKind kind{
        .element = GameElements::Emitter,
        .name = "Emitter",
        .maxHp = 1,
        .layer = 6,
        .sideMatch = false,
        .underGround = true,
        .neverGenBlock = true,
        .fixedColour = false,
        .neverFixed = false,
        .reachedBy = KindStrength::AnyHit,
        .destroyedBy = KindStrength::AnyHit,
        .hp = KindHp::Endless,
        .anchor = KindAnchor::Cell,
        .target = KindTarget::UnlessEmittersGone,
        .hitStart = HitRoute::Own,
        .hitEnd = HitRoute::Own,
        .onHitStart = [](GameArea&, GridEatingCommand&, int x, int y) { GridEatingCommand::Services().EatEmitterStart(x, y); },
        .onHitEnd = [](GameArea&, GridEatingCommand&, int, int) { GridEatingCommand::Services().EatEmitterEnd(); },
        .refusal = KindRefusal::None,
        .clear = KindClear::Replace,
        .duration = KindDuration::Piece,
        .queuesAfterLatest = false,
        .flyBombScore = 4,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::BySelf,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::Emitter,
        .view = "emitter",
        .image = KindImage::GoalView,
        .prefab = "MagichatPrefab",
        .unEliminateOrder = 6,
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
