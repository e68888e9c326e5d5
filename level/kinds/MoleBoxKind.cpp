/*
 * Describes the mole box, a two-by-two obstacle with up to four hit points held in area.moleBox.
 * Hit points and anchor come through the board callbacks rather than the record ones, and both hit
 * stages are forwarded to the container.
 */
#include "board/kinds/ObstacleKind.h"

#include "board/GameArea.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest {

const ObstacleKind& MoleBoxKind() {
    // The end callback passes neither cell nor area on, since EatBlockEnd takes no arguments here;
    // that stage cannot tell the container which box was hit.
    static const ObstacleKind kind{
        .element = GameElements::MoleBox,
        .name = "MoleBox",
        .maxHp = 4,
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
            const auto* record = area.moleBox.GetBlock(x, y);
            // The null check turns a missing record into 0, so an empty cell and a used-up box
            // look alike to callers of boardHp.
            return record != nullptr ? record->hp : 0;
        },
        .anchor = KindAnchor::Board,
        .boardAnchor = [](const GameArea& area, int x, int y) -> std::optional<Position> {
            // The stored field is called position in this record type. Unlike boardHp, this
            // callback keeps a missing record distinct by returning an empty optional.
            if (const auto* record = area.moleBox.GetBlock(x, y)) return record->position;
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
                area.moleBox.EatBlockStart(area, services, x, y);
            },
            .end = [](GameArea& area, stage::ObstacleHitServices&, int, int) { area.moleBox.EatBlockEnd(); },
        },
        .flyBombScore = 10,
        .footprint = KindFootprint::Square2,
        .snapshotAnchor = KindSnapshotAnchor::Record,
        .collect = CollectEffectType::FlyEffect,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::MoleBox,
        .view = "molebox",
        .image = KindImage::ViewAndHp,
        .prefab = "GridPrefab",
    };
    return kind;
}

}  // namespace tovanest
