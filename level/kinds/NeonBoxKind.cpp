/*
 * Describes the neon box, a three-by-three obstacle with up to nine hit points that accepts hits
 * by colour. Its state lives in an area.NeonBoxes record, which the callbacks find from a cell.
 * They report anchor and hit points, compare the box's current colour with the colour of the hit,
 * and forward both hit stages to the container.
 */
#include "board/kinds/ObstacleKind.h"

#include "board/GameArea.h"
#include "board/hits/GridEatingCommand.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest {

const ObstacleKind& NeonBoxKind() {
    static const ObstacleKind kind{
        .element = GameElements::NeonBox,
        .name = "NeonBox",
        .maxHp = 9,
        .layer = 7,
        .sideMatch = true,
        .underGround = true,
        .neverGenBlock = false,
        .fixedColour = false,
        .neverFixed = false,
        .reachedBy = KindStrength::AnyHit,
        .destroyedBy = KindStrength::AnyHit,
        .hp = KindHp::Record,
        .anchor = KindAnchor::Record,
        .target = KindTarget::WhileHpLeft,
        .hitStart = HitRoute::Container,
        .hitEnd = HitRoute::Container,
        .refusal = KindRefusal::RecordIfThereUnlessStrong,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::Piece,
        .queuesAfterLatest = false,
        .records = {
            .anchor = [](const GameArea& area, int x, int y, bool) -> std::optional<Position> {
                // Any cell that finds the record gets the record's point, so the nine cells can
                // share one anchor.
                if (const auto* record = area.NeonBoxes.GetBlock(x, y)) return record->point;
                return std::nullopt;
            },
            .hp = [](const GameArea& area, int x, int y, bool) -> std::optional<int> {
                if (const auto* record = area.NeonBoxes.GetBlock(x, y)) return record->hp;
                return std::nullopt;
            },
            .durationHp = [](const GameArea& area, int x, int y) -> std::optional<int> {
                // Reads the same field as hp above; keep the two in step so that timing and damage
                // work from one count.
                if (const auto* record = area.NeonBoxes.GetBlock(x, y)) return record->hp;
                return std::nullopt;
            },
            .refuses = [](GameArea& area, const GridEatingCommand& command) -> std::optional<bool> {
                // The box is looked up at the cell being eaten, and the colour is taken from the
                // same command.
                const Position cell = command.GetEatPos();
                if (const auto* record = area.NeonBoxes.GetBlock(cell.x, cell.y)) {
                    // True refuses the hit. A box now showing red refuses a blue hit and takes a
                    // red one; the colour is read at each call, so the verdict can change as the
                    // box does.
                    return record->GetCurrentColor() != command.GetHitByColor();
                }
                // Without a record there is no colour to compare, so the callback gives no verdict
                // instead of false.
                return std::nullopt;
            },
            .start = [](GameArea& area, stage::ObstacleHitServices& services, const GridEatingCommand&, int x,
                        int y) { area.NeonBoxes.EatBlockStart(area, services, x, y); },
            .end = [](GameArea& area, stage::ObstacleHitServices&, int x, int y) {
                // The end stage needs just the cell, so area serves here only to reach the
                // container.
                area.NeonBoxes.EatBlockEnd(x, y);
            },
        },
        .flyBombScore = 200,
        .footprint = KindFootprint::Square3,
        .snapshotAnchor = KindSnapshotAnchor::Record,
        .collect = CollectEffectType::BySelf,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::NeonBox,
        .view = "neonbox",
        .image = KindImage::GoalView,
        .prefab = "NeonBoxPrefab",
    };
    return kind;
}

}  // namespace tovanest
