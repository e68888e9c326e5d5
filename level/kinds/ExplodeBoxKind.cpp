/*
 * Describes the ExplodeBox element, a two-by-two obstacle whose state lives in area.ExplodeBoxs.
 * Each record lambda looks up the record again by cell, then reads its anchor, its hp or whether
 * it accepts the hit. Accepted work goes to the container through separate start and end calls.
 * The lookups answer with an empty optional when no record is found, which keeps "no box" apart
 * from a real value.
 */
#include "board/kinds/ObstacleKind.h"

#include "board/GameArea.h"
#include "board/hits/GridEatingCommand.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest {

const ObstacleKind& ExplodeBoxKind() {
    // The eat time depends on hp: 1 gives 0.7f, and another value, such as 2, gives 0.01f.
    static const ObstacleKind kind{
        .element = GameElements::ExplodeBox,
        .name = "ExplodeBox",
        .maxHp = 1,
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
        .refusal = KindRefusal::RecordUnlessStrong,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::OneOrTwo,
        .queuesAfterLatest = false,
        .eatTime = [](int hp) { return hp == 1 ? 0.7f : 0.01f; },
        .records = {
            .anchor = [](const GameArea& area, int x, int y, bool) -> std::optional<Position> {
                // The anchor comes from the record and not from x and y, so the cell asked about
                // need not be the anchor itself.
                if (const auto* record = area.ExplodeBoxs.GetBlock(x, y)) return record->point;
                return std::nullopt;
            },
            .hp = [](const GameArea& area, int x, int y, bool) -> std::optional<int> {
                // This hp is read from the record on each call, so the table never holds a stale
                // copy.
                if (const auto* record = area.ExplodeBoxs.GetBlock(x, y)) return record->GetCurrentHp();
                return std::nullopt;
            },
            .durationHp = [](const GameArea& area, int x, int y) -> std::optional<int> {
                // Reads the same source as the hp lambda above, so the two agree for a given
                // record; change them together.
                if (const auto* record = area.ExplodeBoxs.GetBlock(x, y)) return record->GetCurrentHp();
                return std::nullopt;
            },
            .refuses = [](GameArea& area, const GridEatingCommand& command) -> std::optional<bool> {
                // The refusal callback gets no x and y, so the cell has to come from the command.
                const Position cell = command.GetEatPos();
                // The result is inverted: CanHit returning true gives false here, meaning the hit
                // is not refused. The colour of the hit decides the matter together with the
                // record's state.
                if (const auto* record = area.ExplodeBoxs.GetBlock(cell.x, cell.y)) return !record->CanHit(command.GetHitByColor());
                return std::nullopt;
            },
            .start = [](GameArea& area, stage::ObstacleHitServices& services, const GridEatingCommand& command, int x,
                        int y) { area.ExplodeBoxs.EatBlockStart(area, services, x, y, command.GetHitBy(), command.GetHitByColor()); },
            .end = [](GameArea& area, stage::ObstacleHitServices& services, int x, int y) {
                // The start call also takes what made the hit and its colour; the end call gets
                // just the cell and services, so those details aren't passed a second time.
                area.ExplodeBoxs.EatBlockEnd(area, services, x, y);
            },
        },
        .flyBombScore = 150,
        .footprint = KindFootprint::Square2,
        .snapshotAnchor = KindSnapshotAnchor::Record,
        .collect = CollectEffectType::IdleEffect,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::ExplodeBox,
        .view = "explodebox",
        .image = KindImage::GoalView,
        .prefab = "ExplodeBoxPrefab",
    };
    return kind;
}

}  // namespace tovanest
