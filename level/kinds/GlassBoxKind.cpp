/*
 * Describes the GlassBox element and carries out the start of a hit itself, while the end uses the
 * Slot route. The start lambda reports the collect on the last point, plays the effect, lowers the
 * hp, refreshes the sprites and then tells the command the new hp. The slot holds the hp, and
 * area.GlassBoxes lists the cells that still owe a collect.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

#include "board/GameArea.h"
#include "board/BoardHost.h"
#include "board/hits/GridEatingCommand.h"

namespace tovanest {

const ObstacleKind& GlassBoxKind() {
    static const ObstacleKind kind{
        .element = GameElements::GlassBox,
        .name = "GlassBox",
        .maxHp = 5,
        .layer = 6,
        .sideMatch = true,
        .underGround = true,
        .neverGenBlock = false,
        .fixedColour = true,
        .neverFixed = false,
        .reachedBy = KindStrength::AnyHit,
        .destroyedBy = KindStrength::AnyHit,
        .hp = KindHp::Slot,
        .anchor = KindAnchor::Cell,
        .target = KindTarget::WhileHpLeft,
        .hitStart = HitRoute::Own,
        .hitEnd = HitRoute::Slot,
        .onHitStart = [](GameArea& area, GridEatingCommand& command, int x, int y) {
            auto* slot = area.Slot(x, y, GameElements::GlassBox);
            // Without a glass box slot nothing is changed and the command's trigger isn't called.
            if (slot == nullptr) return;
            // The host may be null, so each use is guarded; the hp and the list still change
            // without it.
            BoardHost* logic = BoardHost::Current();
            // Cells are numbered row by row, so with a width of 9 the cell x = 2, y = 3 would be 2
            // + 9 * 3 = 29.
            const int index = x + GameArea::Width * y;
            // The test comes before the hp is lowered, so 1 means this hit takes the last point.
            if (slot->hp == 1 && area.GlassBoxes.count(index) != 0) {
                if (logic != nullptr) logic->AddCollect(x, y, GameElements::GlassBox, TBlockColor::None, -1.0f, nullptr);
                // Erasing the index keeps a later hit on the cell from collecting it again.
                area.GlassBoxes.erase(index);
            }
            // The effect gets the hp from before the hit: a box going from 5 to 4 plays with 5.
            if (logic != nullptr) logic->PlayEatEffect(GameElements::GlassBox, x, y, slot->hp, TBlockColor::None);
            // An hp of 0 stays at 0 and never turns negative.
            if (slot->hp > 0) {
                --slot->hp;
                if (logic != nullptr) logic->ProcessGridSprites(x, y);
            }
            // The trigger comes last, so it sees the lowered value: 0 after the last point.
            command.GridEatStartTrigger(slot->hp);
        },
        .refusal = KindRefusal::None,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::Piece,
        .queuesAfterLatest = false,
        .flyBombScore = 10,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::FlyEffect,
        .canBeGoal = false,
        .abandoned = true,
        .zeroCountGoal = false,
        .layerView = UseLayerType::GlassBox,
        .view = "glassbox",
        .image = KindImage::ViewAndHpWhileHit,
        .eatEffect = [](TBlockColor, int hp) -> std::string { return "Effect_Pudding" + std::to_string(hp); },
        .prefab = "GlassBoxPrefab",
    };
    return kind;
}

}  // namespace tovanest
