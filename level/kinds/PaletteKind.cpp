/*
 * Describes the Palette obstacle, whose state lives in the board's Palettes container. Both hit
 * routes are Container, and the record callbacks look up or forward by cell to that container. The
 * row itself holds no board state, so one row serves any number of boards.
 */
#include "board/kinds/ObstacleKind.h"

#include "board/GameArea.h"
#include "board/hits/GridEatingCommand.h"
#include "board/kinds/ObstacleKinds.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest {

// Each callback gets the area as an argument and captures nothing, which keeps the shared row free
// of links to one board.
const ObstacleKind& PaletteKind() {
    // The eat time depends on the hp passed in: hp 1 gives 0.6, any other value gives the
    // configured time. That time is read when the callback runs, not when the row is built.
    static const ObstacleKind kind{
        .element = GameElements::Palette,
        .name = "Palette",
        .maxHp = 1,
        .layer = 6,
        .sideMatch = true,
        .underGround = true,
        .neverGenBlock = false,
        .fixedColour = false,
        .neverFixed = false,
        .reachedBy = KindStrength::AnyHit,
        .destroyedBy = KindStrength::AnyHit,
        .hp = KindHp::Slot,
        .anchor = KindAnchor::Cell,
        .target = KindTarget::WhileHpLeft,
        .hitStart = HitRoute::Container,
        .hitEnd = HitRoute::Container,
        .refusal = KindRefusal::None,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::Record,
        .queuesAfterLatest = false,
        .eatTime = [](int hp) { return hp == 1 ? 0.6f : ObstacleKinds::ConfiguredEatTime(); },
        .records = {
            .durationHp = [](const GameArea& area, int x, int y) -> std::optional<int> {
                // A cell with no palette gives an empty result, which is distinct from a record
                // whose hp is 0.
                if (const auto* record = area.Palettes.GetBlock(x, y)) return record->GetCurrentHP();
                return std::nullopt;
            },
            .start = [](GameArea& area, stage::ObstacleHitServices& services, const GridEatingCommand& command, int x,
                        int y) { area.Palettes.EatBlockStart(area, services, x, y, command.GetHitBy(), command.GetHitByColor()); },
            .end = [](GameArea& area, stage::ObstacleHitServices& services, int x, int y) {
                // The end of a hit carries no command, so what hit the palette and its colour are
                // handed over at the start alone.
                area.Palettes.EatBlockEnd(area, services, x, y);
            },
        },
        .flyBombScore = 10,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::FlyEffect,
        .canBeGoal = false,
        .abandoned = true,
        .zeroCountGoal = false,
        .layerView = UseLayerType::Palette,
        .view = "palette",
        .image = KindImage::View,
        .prefab = "PalettePrefab",
    };
    // The row is const, so changes during play belong in the Palettes container.
    return kind;
}

}  // namespace tovanest
