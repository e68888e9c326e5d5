/*
 * Describes the Statue obstacle, a three-hit row held in the cell's slot. Like the nut, it needs a
 * strong hit to be reached but lists any hit as able to destroy it. It differs in its layer, its
 * score of 20 and its neverGenBlock setting, which is true. Sound and effect names come from small
 * callbacks without state.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

namespace tovanest {

// The function needs no board header because none of its callbacks reads the board.
const ObstacleKind& StatueKind() {
    // The effect name follows the hp passed in: 3 gives "Effect_Statue3" and 1 gives
    // "Effect_Statue1". The sound ignores hp, so each hit has the same one. The colour argument is
    // unused, so the effect does not vary by colour.
    static const ObstacleKind kind{
        .element = GameElements::Statue,
        .name = "Statue",
        .maxHp = 3,
        .layer = 6,
        .sideMatch = false,
        .underGround = true,
        .neverGenBlock = true,
        .fixedColour = false,
        .neverFixed = false,
        .reachedBy = KindStrength::StrongOnly,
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
        .flyBombScore = 20,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::IdleEffect,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::Default,
        .view = "statue",
        .image = KindImage::ViewAndHpWhileHit,
        .eatSound = [](int) -> std::string { return "sound_wall"; },
        .eatEffect = [](TBlockColor, int hp) -> std::string { return "Effect_Statue" + std::to_string(hp); },
        .prefab = kPrefabByLayer,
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
    // Being static, the row is still alive when the board's table reads it long after this call.
    return kind;
}

}  // namespace tovanest
