/*
 * Describes the Susliks obstacle and plays its farewell when the last hit lands. The start of a
 * hit takes the kind's own route: onHitStart finds the slot, plays the last-hit show if hp is 1,
 * lowers hp and redraws the cell. The end of a hit goes back to the slot route. The game state
 * changes even when no board host is present.
 */
#include "board/kinds/ObstacleKind.h"

#include "board/GameArea.h"
#include "board/BoardHost.h"
#include "board/hits/GameUitil.h"
#include "board/hits/GridEatingCommand.h"
#include "framework/app/App.h"
#include "framework/app/State.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {

namespace {

// A susliks' last hit: a pooled copy of its board view, without its "Item" and "Close" parts,
// flies away from the cell ("Susliks_Hide"); the flight gives the copy back to the pool when done.
void PlaySusliksHide(BoardHost& logic, int x, int y) {
    // With no app or no current state there is no pool to draw from, so copy stays null.
    State* state = App::Instance != nullptr ? App::Instance->CurentState() : nullptr;
    platform::SceneObject* copy = nullptr;
    if (state != nullptr) {
        copy = state->Pool.CreatePrefab(GameUitil::GetElementStr(GameElements::Susliks), logic.ParticleNode());
    }
    // The parts are hidden on the copy, so the view on the board is not touched; a missing part is
    // skipped.
    if (copy != nullptr) {
        for (const char* part : {"Item", "Close"}) {
            if (platform::Transform* child = copy->transform().find(part)) child->gameObject().setActive(false);
        }
    }
    // The flight is set up even without a copy, with a start position but no object of its own.
    const platform::Vector3 from = logic.GetTransPos(x, y);
    AgileManager::Mode1Agile* flight = AgileManager::Mode1("Susliks_Hide");
    if (copy != nullptr) flight->Object(copy);
    flight->SetStartPos(from)->Play();
}

}  // namespace

// The hit callback takes area and cell as arguments, so the shared row keeps no state between
// hits.
const ObstacleKind& SusliksKind() {
    static const ObstacleKind kind{
        .element = GameElements::Susliks,
        .name = "Susliks",
        .maxHp = 2,
        .layer = 6,
        .sideMatch = true,
        .underGround = true,
        .neverGenBlock = true,
        .fixedColour = false,
        .neverFixed = false,
        .reachedBy = KindStrength::AnyHit,
        .destroyedBy = KindStrength::AnyHit,
        .hp = KindHp::Slot,
        .anchor = KindAnchor::Cell,
        .target = KindTarget::WhileHpLeft,
        .hitStart = HitRoute::Own,
        .hitEnd = HitRoute::Slot,
        .onHitStart = [](GameArea& area, GridEatingCommand&, int x, int y) {
            // The slot is looked up by element, and a cell without a susliks is left alone.
            auto* slot = area.Slot(x, y, GameElements::Susliks);
            if (slot == nullptr) return;
            BoardHost* logic = BoardHost::Current();
            // The test comes before hp is lowered, so 1 means this hit is the last. From hp 2, the
            // first hit skips this block and leaves 1; the second plays the show, adds the collect
            // and leaves 0.
            if (slot->hp == 1 && logic != nullptr) {
                logic->PlayEatEffect(GameElements::Susliks, x, y, 1, TBlockColor::None);
                PlaySusliksHide(*logic, x, y);
                logic->AddCollect(x, y, GameElements::Susliks, TBlockColor::None, -1.0f, nullptr);
            }
            // The guard keeps hp from going below zero if another hit arrives.
            if (slot->hp > 0) --slot->hp;
            // Redrawing comes last so that the sprites are processed with the new hp.
            if (logic != nullptr) logic->ProcessGridSprites(x, y);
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
        .layerView = UseLayerType::Susliks,
        .view = "susliks",
        .image = KindImage::ViewAndHpWhileHit,
        .prefab = "SusliksPrefab",
    };
    // The hp of each susliks is in its slot, not here.
    return kind;
}

}  // namespace tovanest
