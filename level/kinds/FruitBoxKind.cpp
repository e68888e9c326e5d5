/*
 * Describes the FruitBox element, a two-by-two obstacle whose hp and anchor are read from
 * area.FruitBoxs through board callbacks. Hits go to the same container, first through a start
 * call and then through an end call. The table holds the rules and the container holds the
 * changing state.
 */
#include "board/kinds/ObstacleKind.h"

#include "board/GameArea.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest {

const ObstacleKind& FruitBoxKind() {
    // The Board settings for hp and anchor match the boardHp and boardAnchor lambdas, while the
    // Container routes match the records entries.
    static const ObstacleKind kind{
        .element = GameElements::FruitBox,
        .name = "FruitBox",
        .maxHp = 5,
        .layer = 7,
        .sideMatch = true,
        .underGround = true,
        .neverGenBlock = false,
        .fixedColour = false,
        .neverFixed = false,
        .reachedBy = KindStrength::AnyHit,
        .destroyedBy = KindStrength::AnyHit,
        .hp = KindHp::Board,
        .boardHp = [](const GameArea& area, int x, int y, bool) {
            // The pointer is used at once and not kept, so later changes to the container can't
            // leave a stale one in the table.
            const auto* record = area.FruitBoxs.GetBlock(x, y);
            // A missing record gives 0, because this callback returns a plain int and can't report
            // "none" in another way.
            return record != nullptr ? record->hp : 0;
        },
        .anchor = KindAnchor::Board,
        .boardAnchor = [](const GameArea& area, int x, int y) -> std::optional<Position> {
            // Here a missing box is an empty optional, unlike the hp above, since a made-up
            // position could be taken for a real cell.
            if (const auto* record = area.FruitBoxs.GetBlock(x, y)) return record->point;
            return std::nullopt;
        },
        .target = KindTarget::WhileHpLeft,
        .hitStart = HitRoute::Container,
        .hitEnd = HitRoute::Container,
        .refusal = KindRefusal::None,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::Piece,
        .queuesAfterLatest = false,
        .records = {
            .start = [](GameArea& area, stage::ObstacleHitServices& services, const GridEatingCommand&, int x, int y) {
                // The command is ignored, so the container isn't told the source or colour of the
                // hit.
                area.FruitBoxs.EatBlockStart(area, services, x, y);
            },
            .end = [](GameArea& area, stage::ObstacleHitServices& services, int x, int y) {
                // The box list matters beyond this kind: FruitKind counts three fruits for each
                // entry in it, so removing a box also lowers that count.
                area.FruitBoxs.EatBlockEnd(area, services, x, y);
            },
        },
        .flyBombScore = 80,
        .footprint = KindFootprint::Square2,
        .snapshotAnchor = KindSnapshotAnchor::Record,
        .collect = CollectEffectType::IdleEffect,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::FruitBox,
        .view = "fruitbox",
        .image = KindImage::GoalView,
        .prefab = "FruitBoxPrefab",
    };
    return kind;
}

}  // namespace tovanest
