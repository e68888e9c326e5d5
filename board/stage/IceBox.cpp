/*
 * Runs the 2x2 ice boxes from placement to the ice they leave behind. The list finds the first
 * record covering a cell and forwards the hit. EatBlockStart takes one hp and credits the goal on
 * the breaking hit, but the record stays listed until EatBlockEnd, which removes it, empties its
 * cells and lays the ice. The hits left live in the record, while the cells' slots mark presence,
 * so both must be kept in step.
 */
#include "board/stage/IceBox.h"

#include <utility>

#include "board/GameArea.h"
#include "board/stage/ObstacleHitServices.h"
#include "board/stage/SquareFootprint.h"

namespace tovanest::stage {

// The footprint widened by one cell on each side: an anchor at (3, 3) gives 2 to 5 on both axes.
// GenerateIce walks the same bounds.
bool IceBox::InIceRange(int x, int y) const {
    return point.x - 1 <= x && x <= point.x + 2 && point.y - 1 <= y && y <= point.y + 2;
}

void IceBox::EatBlockStart(ObstacleHitServices& services, GameArea& area) {
    if (hp == 1) PlayEatEffect(services);
    // A box that is already broken but still listed takes no further hits, so it cannot be
    // credited twice.
    if (hp < 1) return;
    if (--hp == 0) {
        // When the credit is not accepted, only the goal update is skipped; the box still breaks.
        if (services.AddCollect(point.x, point.y, GameElements::IceBox, TBlockColor::None, -1.0f)) {
            const int slot = services.GetCollectTargetIndex(GameElements::IceBox, TBlockColor::None);
            if (slot >= 0) {
                services.OnAddCollectEnd(slot);
                services.RefreshCollectTarget(slot, true);
            }
        }
        // Only the anchor's slot drops to 0 here. The other three cells keep their slots until
        // DestroyBlock clears the footprint.
        area.SetLayer(point.x, point.y, GameElements::IceBox, 0, TBlockColor::None);
    }
    services.ProcessGridSprites(point.x, point.y);
}

void IceBox::PlayEatEffect(ObstacleHitServices& services) const {
    services.PlayBoardEffect("Effect_IceBox1", point.x, point.y, Size, Size);
    services.PlaySound("sound_icebox_eat");
}

void IceBox::GenerateIce(GameArea& area, ObstacleHitServices& services) const {
    const int slot = area.GetCollectTargetIndex(GameElements::Ice, TBlockColor::None);
    for (int x = point.x - 1; x <= point.x + 2; ++x) {
        for (int y = point.y - 1; y <= point.y + 2; ++y) {
            if (!area.HasGridDatas(x, y, false)) continue;
            // An emitter cell takes ice whatever the other two tests say; other cells must be
            // available and hold no uneliminable element.
            const bool taken = area.HasGridElement(x, y, GameElements::Emitter) ||
                               (GameArea::CheckPosAvailable(x, y) && !area.HasUnEliminateElement(x, y));
            if (!taken) continue;
            // This must be tested before SetLayer puts ice on the cell, or no cell would raise the
            // goal. A cell that already has ice is set to 2 layers without raising it, and a
            // negative slot leaves the goals alone.
            if (!area.HasGridElement(x, y, GameElements::Ice) && slot >= 0 &&
                area.CollectTargets[static_cast<std::size_t>(slot)]) {
                ++area.CollectTargets[static_cast<std::size_t>(slot)]->targetNum;
                services.RefreshCollectTarget(slot, false);
            }
            area.SetLayer(x, y, GameElements::Ice, 2, TBlockColor::None);
            services.ProcessGridSprites(x, y);
            services.ShowIceEffect(x, y);
            // The new ice view grows in ("IceBox_Grow").
            services.PlayCellAnimation(x, y, "IceBox_Grow");
        }
    }
}

void IceBox::InitBlock(GameArea& area) const {
    for (int x = point.x; x < point.x + Size; ++x)
        for (int y = point.y; y < point.y + Size; ++y)
            if (area.HasGridDatas(x, y, false)) area.SetLayer(x, y, GameElements::IceBox, 1, TBlockColor::None);
}

bool IceBox::SetData(const GameArea& area, int x, int y, int hpValue) {
    const auto& others = area.IceBoxes;
    // The test comes before the fields are written, so a refused placement leaves point and hp as
    // they were.
    if (!SquareFootprint::Free(area, x, y, Size, [&](int cx, int cy) { return others.GetBlock(cx, cy) != nullptr; })) return false;
    point = Position(x, y);
    hp = hpValue;
    return true;
}

bool IceBox::InRange(int x, int y) const {
    return point.x <= x && x < point.x + Size && point.y <= y && y < point.y + Size;
}

void IceBox::EatBlockEnd(GameArea& area, ObstacleHitServices& services) const {
    if (hp >= 1) return;
    // The box's own cells lie inside the ice area, so their IceBox slots are cleared before
    // GenerateIce examines them.
    DestroyBlock(area);
    GenerateIce(area, services);
}

void IceBox::DestroyBlock(GameArea& area) const {
    for (int x = point.x; x < point.x + Size; ++x)
        for (int y = point.y; y < point.y + Size; ++y)
            if (area.HasGridDatas(x, y, false)) area.ClearLayer(x, y, GameElements::IceBox);
}

void ListIceBox::InitData(GameArea& area) const {
    for (const auto& block : IceBoxs) block.InitBlock(area);
}

void ListIceBox::AddBlock(GameArea& area, ObstacleHitServices& services, const IceBox& block) {
    IceBoxs.push_back(block);
    IceBoxs.back().InitBlock(area);
    services.ProcessGridSprites(block.point.x, block.point.y);
}

// Removes the box whatever its hp, without crediting the goal or laying ice.
void ListIceBox::DestroyBlock(GameArea& area, int x, int y) {
    for (auto it = IceBoxs.begin(); it != IceBoxs.end(); ++it) {
        if (!it->InRange(x, y)) continue;
        it->DestroyBlock(area);
        IceBoxs.erase(it);
        return;
    }
}

void ListIceBox::EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y) {
    if (auto* block = GetBlock(x, y)) block->EatBlockStart(services, area);
}

void ListIceBox::EatBlockEnd(GameArea& area, ObstacleHitServices& services, int x, int y) {
    for (auto it = IceBoxs.begin(); it != IceBoxs.end(); ++it) {
        if (!it->InRange(x, y)) continue;
        // The end of a hit that did not break the box changes nothing.
        if (it->hp >= 1) return;
        // The copy is needed because the erase ends the iterator. Ice is then laid with the box no
        // longer found by GetBlock.
        const IceBox removed = *it;
        IceBoxs.erase(it);
        removed.EatBlockEnd(area, services);
        return;
    }
}

IceBox* ListIceBox::GetBlock(int x, int y) { return const_cast<IceBox*>(std::as_const(*this).GetBlock(x, y)); }

const IceBox* ListIceBox::GetBlock(int x, int y) const {
    for (const auto& block : IceBoxs)
        if (block.InRange(x, y)) return &block;
    return nullptr;
}

}  // namespace tovanest::stage
