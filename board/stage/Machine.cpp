/*
 * Carries a 2x2 machine from its placement to the foam it leaves behind. The record holds the
 * remaining hits, while the board holds a slot in each footprint cell. A hit runs in two steps, in
 * this order: EatBlockStart takes the hit and, at the last one, books the credits; EatBlockEnd
 * then drops the broken record, empties its cells and lays foam. The list finds the record by cell
 * and passes both steps on to it.
 */
#include "board/stage/Machine.h"

#include <array>
#include <utility>

#include "board/GameArea.h"
#include "board/hits/GameUitil.h"
#include "board/stage/ObstacleHitServices.h"
#include "board/stage/SquareFootprint.h"

namespace tovanest::stage {

// Foam itself is in the list, so a cell that already has foam is passed over and does not raise
// the goal twice. The vector is built on the first call and shared afterwards.
const std::vector<GameElements>& Machine::FoamUnEffectRule() {
    using E = GameElements;
    static const std::vector<GameElements> rule{
        E::Machine,  E::ExplodeBox, E::IceBox,  E::HardMachine, E::ColorMachine, E::BlueBasket, E::Curtain,
        E::Box,      E::GlassBox,   E::GrowGrass, E::Palette,   E::FourFlower,   E::Link,       E::Susliks,
        E::Statue,   E::JuiceBox,   E::Foam,    E::Hat,         E::BandTape,     E::CupsGroup,  E::Rocket,
        E::NeonBox,  E::HardPipe,   E::Crucible, E::HardTiles,  E::SeedBox,      E::Emitter,    E::MoleBox};
    return rule;
}

void Machine::EatBlockStart(ObstacleHitServices& services, GameArea& area) {
    if (hp == 1) {
        if (services.AddCollect(point.x, point.y, GameElements::Machine, TBlockColor::None, -1.0f)) PlayCollectEffect(services);
        PlayEatEffect(services);
        // Four foam credits, one per footprint cell, column by column.
        static constexpr std::array<float, 4> kDelays{0.0f, 0.2f, 0.4f, 0.6f};
        // n counts cells across both loops, so for an anchor at (3, 3) the cells (3, 3), (3, 4),
        // (4, 3) and (4, 4) get 0.0, 0.2, 0.4 and 0.6. The table needs Size * Size entries, so a
        // larger Size needs a longer table.
        int n = 0;
        for (int x = point.x; x < point.x + Size; ++x)
            for (int y = point.y; y < point.y + Size; ++y)
                services.AddCollect(x, y, GameElements::Foam, TBlockColor::None, kDelays[static_cast<std::size_t>(n++)]);
    }
    // Between the breaking hit and its end the machine is still listed with hp 0; a further hit in
    // that time stops here and books nothing again.
    if (hp < 1) return;
    if (--hp == 0) area.SetLayer(point.x, point.y, GameElements::Machine, 0, TBlockColor::None);
    services.ProcessGridSprites(point.x, point.y);
}

void Machine::PlayCollectEffect(ObstacleHitServices& services) const {
    const int slot = services.GetCollectTargetIndex(GameElements::Machine, TBlockColor::None);
    services.FlyToGoal(slot, "MachineCollect", GameUitil::GetElementImgStr(GameElements::Machine, TBlockColor::None, 1), point.x, point.y);
}

void Machine::PlayEatEffect(ObstacleHitServices& services) const {
    services.PlayBoardEffect("Effect_Machine", point.x, point.y, 1, 1);
    services.PlaySound("sound_eatmachine");
}

void Machine::GenerateFoam(GameArea& area, ObstacleHitServices& services) const {
    const int slot = area.GetCollectTargetIndex(GameElements::Foam, TBlockColor::None);
    // The range runs from one cell before the anchor to one past the 2x2 footprint: an anchor at
    // (3, 3) covers 2 to 5 on both axes, footprint included.
    for (int x = point.x - 1; x <= point.x + 2; ++x) {
        for (int y = point.y - 1; y <= point.y + 2; ++y) {
            if (!area.HasGridDatas(x, y, false)) continue;
            bool kept = false;
            for (GameElements element : FoamUnEffectRule()) kept = kept || area.HasGridElement(x, y, element);
            if (kept) continue;
            area.SetLayer(x, y, GameElements::Foam, 1, TBlockColor::None);
            services.ProcessGridSprites(x, y);
            services.PlayCellAnimation(x, y, "Bubble1Move");
            // Without a foam goal the slot is negative, and the foam is laid without raising a
            // count.
            if (slot >= 0 && area.CollectTargets[static_cast<std::size_t>(slot)]) {
                ++area.CollectTargets[static_cast<std::size_t>(slot)]->targetNum;
                services.RefreshCollectTarget(slot, false);
            }
        }
    }
}

void Machine::InitBlock(GameArea& area) const {
    for (int x = point.x; x < point.x + Size; ++x)
        for (int y = point.y; y < point.y + Size; ++y)
            if (area.HasGridDatas(x, y, false)) area.SetLayer(x, y, GameElements::Machine, 1, TBlockColor::None);
}

bool Machine::SetData(const GameArea& area, int x, int y, int hpValue) {
    const auto& others = area.Machines;
    // The whole footprint is tested before a field is written, so a refused record keeps its old
    // anchor and hp.
    if (!SquareFootprint::Free(area, x, y, Size, [&](int cx, int cy) { return others.GetBlock(cx, cy) != nullptr; })) return false;
    point = Position(x, y);
    hp = hpValue;
    return true;
}

bool Machine::InRange(int x, int y) const {
    return point.x <= x && x < point.x + Size && point.y <= y && y < point.y + Size;
}

void Machine::EatBlockEnd(GameArea& area, ObstacleHitServices& services) const {
    if (hp >= 1) return;
    // Clearing comes first because a remaining Machine slot would keep foam off the footprint.
    DestroyBlock(area);
    GenerateFoam(area, services);
}

void Machine::DestroyBlock(GameArea& area) const {
    for (int x = point.x; x < point.x + Size; ++x)
        for (int y = point.y; y < point.y + Size; ++y)
            if (area.HasGridDatas(x, y, false)) area.ClearLayer(x, y, GameElements::Machine);
}

void ListMachine::InitData(GameArea& area) const {
    for (const auto& block : machines) block.InitBlock(area);
}

void ListMachine::AddBlock(GameArea& area, ObstacleHitServices& services, const Machine& block) {
    machines.push_back(block);
    machines.back().InitBlock(area);
    services.ProcessGridSprites(block.point.x, block.point.y);
}

void ListMachine::DestroyBlock(GameArea& area, int x, int y) {
    for (auto it = machines.begin(); it != machines.end(); ++it) {
        if (!it->InRange(x, y)) continue;
        it->DestroyBlock(area);
        machines.erase(it);
        return;
    }
}

void ListMachine::EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y) {
    if (auto* block = GetBlock(x, y)) block->EatBlockStart(services, area);
}

void ListMachine::EatBlockEnd(GameArea& area, ObstacleHitServices& services, int x, int y) {
    for (auto it = machines.begin(); it != machines.end(); ++it) {
        if (!it->InRange(x, y)) continue;
        if (it->hp >= 1) return;
        // The record is copied because erase invalidates the iterator; the copy then clears and
        // lays foam with the record already out of the list.
        const Machine removed = *it;
        machines.erase(it);
        removed.EatBlockEnd(area, services);
        return;
    }
}

Machine* ListMachine::GetBlock(int x, int y) { return const_cast<Machine*>(std::as_const(*this).GetBlock(x, y)); }

const Machine* ListMachine::GetBlock(int x, int y) const {
    for (const auto& block : machines)
        if (block.InRange(x, y)) return &block;
    return nullptr;
}

}  // namespace tovanest::stage
