/*
 * Runs the palette obstacle through a hit in two phases. The start phase finds the palette on the
 * cell and fills one colour slot; the end phase does nothing until every slot is filled, then
 * drops the record from the list, credits the goal and clears the cell. Progress lives in
 * hitColors alone: the cell's layer keeps hp 1 throughout, so it tells that a palette is there,
 * not how far it has come.
 */
#include "board/stage/Palette.h"

#include <array>
#include <utility>

#include "board/GameArea.h"
#include "board/GameRule.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest::stage {

void Palette::InitBlock(GameArea& area) {
    // Missing slots are added as open and surplus ones are cut off; the flags already stored keep
    // their values.
    hitColors.resize(Colours, false);
    if (area.HasGridDatas(point.x, point.y, false)) area.SetLayer(point.x, point.y, GameElements::Palette, 1, TBlockColor::None);
}

bool Palette::SetData(const GameArea& area, int x, int y) {
    if (!area.HasGridDatas(x, y, false) || area.HasGridElement(x, y, GameElements::Palette)) return false;
    point = Position(x, y);
    return true;
}

bool Palette::CollectAllColor() const { return GetCurrentHP() == 0; }

// The hp is the number of open slots. Filled treats an index past the end as open, so a record
// with just {true, false} has hp 4 even before InitBlock pads it.
int Palette::GetCurrentHP() const {
    int open = 0;
    for (int i = 0; i < Colours; ++i) open += Filled(i) ? 0 : 1;
    return open;
}

TBlockColor Palette::GetRandomColor(GameArea& area) const {
    // Packs the open colour numbers at the front, so one draw is enough. With colours 2 and 4
    // filled, open starts 1, 3, 5 and count is 3; a draw of 1 gives colour 3.
    std::array<int, Colours> open{};
    int count = 0;
    for (int i = 0; i < Colours; ++i)
        if (!Filled(i)) open[static_cast<std::size_t>(count++)] = i + 1;
    if (count == 0) return TBlockColor::Color1;
    return static_cast<TBlockColor>(open[static_cast<std::size_t>(area.m_gameRandom.Range(0, count))]);
}

void Palette::EatBlockStart(GameArea& area, ObstacleHitServices& services, HitType hitType, TBlockColor color) {
    if (CollectAllColor()) return;
    // A powerful hit loses its own colour here, so it cannot be wasted on a slot that is already
    // filled. A plain hit that carries a colour keeps it.
    if (GameRule::IsPowerfulHitType(hitType) || (hitType == HitType::None && color == TBlockColor::None)) {
        color = GetRandomColor(area);
    }
    // Only colours 1 .. 5 have a slot (a Color6 hit fills nothing).
    const int colour = static_cast<int>(color);
    if (colour < 1 || colour > Colours || Filled(colour - 1)) return;
    // Filled also answers false for a slot beyond a short vector, so the vector must reach full
    // size before the write.
    hitColors.resize(Colours, false);
    hitColors[static_cast<std::size_t>(colour - 1)] = true;
    services.ProcessGridSprites(point.x, point.y);
}

void Palette::EatBlockEnd(GameArea& area, ObstacleHitServices& services) const {
    if (!services.AddCollect(point.x, point.y, GameElements::Palette, TBlockColor::None, -1.0f)) PlayEatEffect(services);
    DestoryBlock(area, services);
}

void Palette::DestoryBlock(GameArea& area, ObstacleHitServices& services) const {
    if (area.HasGridDatas(point.x, point.y, false)) area.ClearLayer(point.x, point.y, GameElements::Palette);
    services.ProcessGridSprites(point.x, point.y);
}

void Palette::PlayEatEffect(ObstacleHitServices& services) const {
    services.PlayCellAnimation(point.x, point.y, "Palette_Hide");
}

void ListPalette::InitData(GameArea& area) {
    for (auto& block : palettes) block.InitBlock(area);
}

void ListPalette::AddBlock(GameArea& area, ObstacleHitServices& services, const Palette& block) {
    palettes.push_back(block);
    palettes.back().InitBlock(area);
    services.ProcessGridSprites(block.point.x, block.point.y);
}

void ListPalette::DestroyBlock(GameArea& area, ObstacleHitServices& services, int x, int y) {
    for (auto it = palettes.begin(); it != palettes.end(); ++it) {
        if (it->point != Position(x, y)) continue;
        // The copy is needed because erase ends the life of the element behind the iterator, and
        // the cell is cleared afterwards from the copy's point.
        const Palette removed = *it;
        palettes.erase(it);
        removed.DestoryBlock(area, services);
        return;
    }
}

void ListPalette::EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y, HitType hitType,
                                TBlockColor color) {
    if (auto* block = GetBlock(x, y)) block->EatBlockStart(area, services, hitType, color);
}

void ListPalette::EatBlockEnd(GameArea& area, ObstacleHitServices& services, int x, int y) {
    for (auto it = palettes.begin(); it != palettes.end(); ++it) {
        if (it->point != Position(x, y)) continue;
        // Slots are still open, so the palette stays for further hits.
        if (!it->CollectAllColor()) return;
        const Palette removed = *it;
        palettes.erase(it);
        removed.EatBlockEnd(area, services);
        return;
    }
}

// as_const picks the const overload; without it this would call itself without end.
Palette* ListPalette::GetBlock(int x, int y) { return const_cast<Palette*>(std::as_const(*this).GetBlock(x, y)); }

const Palette* ListPalette::GetBlock(int x, int y) const {
    for (const auto& block : palettes)
        if (block.point == Position(x, y)) return &block;
    return nullptr;
}

}  // namespace tovanest::stage
