/*
 * Describes the hard machine, a two-by-two obstacle whose state lives in records held by
 * area.HardMachines. The callbacks look a record up by cell to answer for hit points, anchor and
 * duration, and pass both hit stages on to the same container. The entry itself stays constant;
 * what changes during play is the GameArea handed to the callbacks.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

#include "board/GameArea.h"
#include "board/hits/GridEatingCommand.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest {

// The start callback also passes on command.GetHitBy(), so the container learns what caused the
// hit as well as where it landed.
const ObstacleKind& HardMachineKind() {
    static const ObstacleKind kind{
        .element = GameElements::HardMachine,
        .name = "HardMachine",
        .maxHp = 5,
        .layer = 7,
        .sideMatch = false,
        .underGround = true,
        .neverGenBlock = false,
        .fixedColour = false,
        .neverFixed = false,
        .reachedBy = KindStrength::AnyHit,
        .destroyedBy = KindStrength::AnyHit,
        .hp = KindHp::Board,
        .boardHp = [](const GameArea& area, int x, int y, bool) {
            const auto* record = area.HardMachines.GetBlock(x, y);
            // A cell without a record reads as 0 hit points, since this callback returns a plain
            // int and cannot report absence the way the optional ones below do.
            return record != nullptr ? record->hp : 0;
        },
        .anchor = KindAnchor::Board,
        .boardAnchor = [](const GameArea& area, int x, int y) -> std::optional<Position> {
            // The answer is the record's own point, which may differ from the cell asked about
            // because the obstacle covers four cells.
            if (const auto* record = area.HardMachines.GetBlock(x, y)) return record->point;
            return std::nullopt;
        },
        .target = KindTarget::WhileHpLeft,
        .hitStart = HitRoute::Container,
        .hitEnd = HitRoute::Container,
        .refusal = KindRefusal::UnlessStrong,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::Record,
        .queuesAfterLatest = false,
        .eatTime = [](int) { return 0.01f; },
        .records = {
            .durationHp = [](const GameArea& area, int x, int y) -> std::optional<int> {
                // Feeds the duration rule from the record. The eatTime above ignores its argument,
                // so hp 5 and hp 1 both give 0.01f.
                if (const auto* record = area.HardMachines.GetBlock(x, y)) return record->hp;
                return std::nullopt;
            },
            .start = [](GameArea& area, stage::ObstacleHitServices& services, const GridEatingCommand& command, int x,
                        int y) { area.HardMachines.EatBlockStart(area, services, x, y, command.GetHitBy()); },
            .end = [](GameArea& area, stage::ObstacleHitServices& services, int x, int y) {
                area.HardMachines.EatBlockEnd(area, services, x, y);
            },
        },
        .flyBombScore = 150,
        .footprint = KindFootprint::Square2,
        .snapshotAnchor = KindSnapshotAnchor::Board,
        .collect = CollectEffectType::BySelf,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::HardMachine,
        .view = "co_hardmachine",
        .image = KindImage::View,
        .goalIcon = [](TBlockColor) -> std::string { return "co_hardmachine"; },
        .eatEffect = [](TBlockColor, int hp) -> std::string { return "Effect_HardMachine" + std::to_string(hp); },
        .prefab = "HardMachinePrefab",
    };
    return kind;
}

}  // namespace tovanest
