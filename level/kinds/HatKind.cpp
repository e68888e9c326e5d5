/*
 * Describes the hat, an endless obstacle that handles both hit stages with its own callbacks. The
 * start of a hit credits the hat goal through the current BoardHost. The end of a hit checks
 * whether that goal is still open and, if not, clears the snapshot of every hat cell on the board.
 * The two stages share no local state; they meet through the host's goal progress.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/BoardHost.h"
#include "board/hits/GridEatingCommand.h"
#include "board/hits/HitCommandBoard.h"

namespace tovanest {

const ObstacleKind& HatKind() {
    static const ObstacleKind kind{
        .element = GameElements::Hat,
        .name = "Hat",
        .maxHp = 1,
        .layer = 6,
        .sideMatch = true,
        .underGround = true,
        .neverGenBlock = true,
        .fixedColour = false,
        .neverFixed = false,
        .reachedBy = KindStrength::AnyHit,
        .destroyedBy = KindStrength::AnyHit,
        .hp = KindHp::Endless,
        .anchor = KindAnchor::Cell,
        .target = KindTarget::UnlessHatsClosed,
        .hitStart = HitRoute::Own,
        .hitEnd = HitRoute::Own,
        .onHitStart = [](GameArea&, GridEatingCommand&, int x, int y) {
            // A hat is never used up: it only credits its goal.
            BoardHost* logic = BoardHost::Current();
            // Without a host nothing is credited. AddHatCollect runs only after AddCollect has
            // returned true, so a refused credit does not reach the hat's own count.
            if (logic != nullptr && logic->AddCollect(x, y, GameElements::Hat, TBlockColor::None, -1.0f, nullptr)) {
                logic->AddHatCollect(x, y);
            }
        },
        .onHitEnd = [](GameArea& area, GridEatingCommand&, int, int) {
            BoardHost* logic = BoardHost::Current();
            // Uses the same element and colour pair that the start callback credits, so both
            // stages refer to one goal.
            const int goal = area.GetCollectTargetIndex(GameElements::Hat, TBlockColor::None);
            // The index is tested first, so CollectItemIsFinished never gets a negative one. Index
            // -1 counts as closed; index 2 is open when there is no host or the host says it is
            // unfinished.
            const bool goalOpen = goal >= 0 && (logic == nullptr || !logic->CollectItemIsFinished(goal));
            if (goalOpen) return;
            // Nothing more to gain from hats: the fly bombs stop aiming at them.
            HitCommandBoard& services = GridEatingCommand::Services();
            // Both bounds are inclusive. The sweep covers the whole board rather than the cell
            // that was hit, because a closed goal concerns all hats at once.
            for (int cx = BoardGeometry::BlockXStart; cx <= BoardGeometry::BlockXEnd; ++cx)
                for (int cy = BoardGeometry::BlockYStart; cy <= BoardGeometry::BlockYEnd; ++cy)
                    if (area.HasGridElement(cx, cy, GameElements::Hat)) services.ClearGridSnapshot(cx, cy);
        },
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
        .layerView = UseLayerType::Hat,
        .view = "papercrane_bottle",
        .image = KindImage::View,
        .goalIcon = [](TBlockColor) -> std::string { return "co_bird"; },
        .eatEffect = [](TBlockColor, int) -> std::string { return "Effect_Bird"; },
        .prefab = "HatPrefab",
    };
    return kind;
}

}  // namespace tovanest
