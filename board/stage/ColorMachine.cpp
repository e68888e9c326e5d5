/*
 * Runs 2x2 obstacles that are filled colour by colour: set-up writes the four cells and gives each
 * slot a colour, a hit fills one matching slot, and the end of a hit removes a machine with no
 * open slot left. The list finds a machine by its anchor for hits and removal, but by any covered
 * cell in GetBlock. InitBlock has to run before the first hit, because it gives runColors and hits
 * their starting values. EatBlockStart then changes hits, and the hp field keeps its starting
 * value.
 */
#include "board/stage/ColorMachine.h"

#include <string>
#include <vector>
#include <utility>

#include "board/GameArea.h"
#include "board/GameRule.h"
#include "board/stage/ObstacleHitServices.h"
#include "board/stage/SquareFootprint.h"

namespace tovanest::stage {

void ColorMachine::InitBlock(GameArea& area) {
    for (int x = point.x; x < point.x + Size; ++x)
        for (int y = point.y; y < point.y + Size; ++y)
            if (area.HasGridDatas(x, y, false)) area.SetLayer(x, y, GameElements::ColorMachine, 1, TBlockColor::None);
    for (int j = 0; j < Slots; ++j) {
        const auto index = static_cast<std::size_t>(j);
        const TBlockColor stored = index < dataColors.size() ? dataColors[index] : TBlockColor::None;
        // Range leaves out its upper bound, so a ColorCount of 5 draws 1 to 5. A slot that starts
        // filled draws too, so hp does not alter how many random numbers set-up uses.
        runColors[index] = stored != TBlockColor::None ? stored
                                                       : static_cast<TBlockColor>(area.m_gameRandom.Range(1, area.ColorCount + 1));
        // With hp 3, slots 0, 1 and 2 start open and slot 3 starts filled.
        hits[index] = j >= hp;
    }
}

bool ColorMachine::SetData(const GameArea& area, int x, int y, int hpValue, const std::vector<TBlockColor>& colours) {
    const auto& others = area.ColorMachines;
    // The test comes before any field is written, so a refused placement leaves the machine as it
    // was.
    if (!SquareFootprint::Free(area, x, y, Size, [&](int cx, int cy) { return others.GetBlock(cx, cy) != nullptr; })) return false;
    point = Position(x, y);
    hp = hpValue;
    dataColors = colours;
    return true;
}

bool ColorMachine::InRange(int x, int y) const {
    // The far edges are excluded: an anchor of (3, 4) covers x 3 to 4 and y 4 to 5.
    return point.x <= x && x < point.x + Size && point.y <= y && y < point.y + Size;
}

bool ColorMachine::CanHit(TBlockColor color) const {
    for (int j = 0; j < Slots; ++j)
        if (!hits[static_cast<std::size_t>(j)] && runColors[static_cast<std::size_t>(j)] == color) return true;
    return false;
}

bool ColorMachine::CollectAllColor() const { return GetCurrentHP() == 0; }

int ColorMachine::GetCurrentHP() const {
    int open = 0;
    // Counted afresh from hits, since hp is not lowered during play.
    for (bool filled : hits) open += filled ? 0 : 1;
    return open;
}

TBlockColor ColorMachine::HitRandomColor(GameArea& area) const {
    std::array<int, Slots> open{};
    int count = 0;
    for (int j = 0; j < Slots; ++j)
        if (!hits[static_cast<std::size_t>(j)]) open[static_cast<std::size_t>(count++)] = j;
    const int drawn = area.m_gameRandom.Range(0, count);
    // open lists the slot numbers without gaps: with slots 1 and 3 open, count is 2 and a draw of
    // 1 gives slot 3.
    const int slot = count > 0 ? open[static_cast<std::size_t>(drawn)] : 0;
    return runColors[static_cast<std::size_t>(slot)];
}

void ColorMachine::EatBlockStart(GameArea& area, ObstacleHitServices& services, HitType hitType, TBlockColor color) {
    // The draw yields a colour, not a slot. If slots 0 and 2 are open with the same colour and
    // slot 2 is drawn, the search below still fills slot 0.
    if (GameRule::IsPowerfulHitType(hitType) || (hitType == HitType::None && color == TBlockColor::None)) {
        color = HitRandomColor(area);
    }
    int j = 0;
    while (j < Slots && (hits[static_cast<std::size_t>(j)] || runColors[static_cast<std::size_t>(j)] != color)) ++j;
    // No open slot has the colour, so the hit ends with no credit and no effect. A powerful hit on
    // a full machine ends here too.
    if (j == Slots) return;
    hits[static_cast<std::size_t>(j)] = true;
    services.ProcessGridSprites(point.x, point.y);
    const bool credited = services.AddCollect(point.x, point.y, GameElements::ColorMachine, TBlockColor::None, -1.0f);
    PlayCollectEffect(services, j, credited);
    // Only the closing effect plays here; the cells and the record stay until EatBlockEnd makes
    // the same test.
    if (CollectAllColor()) {
        services.PlayBoardEffect("Effect_Colormachine", point.x, point.y, Size, Size);
        services.PlaySound("sound_colormachineeat");
    }
}

void ColorMachine::DestroyBlock(GameArea& area) const {
    for (int x = point.x; x < point.x + Size; ++x)
        for (int y = point.y; y < point.y + Size; ++y)
            if (area.HasGridDatas(x, y, false)) area.ClearLayer(x, y, GameElements::ColorMachine);
}

void ColorMachine::PlayCollectEffect(ObstacleHitServices& services, int slotIndex, bool credited) const {
    // Without a credit the goal display is left alone, but the slot's effect below still plays.
    if (credited) {
        const int slot = services.GetCollectTargetIndex(GameElements::ColorMachine, TBlockColor::None);
        if (slot >= 0) {
            services.OnAddCollectEnd(slot);
            services.RefreshCollectTarget(slot, true);
        }
    }
    const Position cell = SlotCell(slotIndex);
    const int colour = static_cast<int>(runColors[static_cast<std::size_t>(slotIndex)]);
    // The effect name ends in the colour's number, so colour 3 plays "Effect_Colormachine3". For
    // an anchor of (3, 4), slot 3 plays on (4, 5).
    services.PlayBoardEffect("Effect_Colormachine" + std::to_string(colour), cell.x, cell.y, 1, 1);
}

void ListColorMachine::InitData(GameArea& area) {
    for (auto& block : colorMachines) block.InitBlock(area);
}

void ListColorMachine::AddBlock(GameArea& area, ObstacleHitServices& services, const ColorMachine& block) {
    // An equal anchor means the same four cells, so the old layers need no clearing: InitBlock
    // writes them again.
    std::erase_if(colorMachines, [&](const ColorMachine& m) { return m.point == block.point; });
    colorMachines.push_back(block);
    // Set-up runs on the stored copy, because that is the one later hits read.
    colorMachines.back().InitBlock(area);
    services.ProcessGridSprites(block.point.x, block.point.y);
}

void ListColorMachine::DestroyBlock(GameArea& area, int x, int y) {
    for (auto it = colorMachines.begin(); it != colorMachines.end(); ++it) {
        if (it->point != Position(x, y)) continue;
        // The cells are cleared while the record still exists, as its point tells which ones. The
        // erase invalidates the iterator, hence the return.
        it->DestroyBlock(area);
        colorMachines.erase(it);
        return;
    }
}

void ListColorMachine::EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y, HitType hitType,
                                     TBlockColor color) {
    for (auto& block : colorMachines) {
        if (block.point != Position(x, y)) continue;
        block.EatBlockStart(area, services, hitType, color);
        return;
    }
}

void ListColorMachine::EatBlockEnd(GameArea& area, int x, int y) {
    for (auto it = colorMachines.begin(); it != colorMachines.end(); ++it) {
        if (it->point != Position(x, y)) continue;
        // Most hits leave a slot open, and then the machine stays.
        if (!it->CollectAllColor()) return;
        it->EatBlockEnd(area);
        colorMachines.erase(it);
        return;
    }
}

ColorMachine* ListColorMachine::GetBlock(int x, int y) {
    return const_cast<ColorMachine*>(std::as_const(*this).GetBlock(x, y));
}

const ColorMachine* ListColorMachine::GetBlock(int x, int y) const {
    for (const auto& block : colorMachines)
        if (block.InRange(x, y)) return &block;
    return nullptr;
}

int ListColorMachine::GetCurrentHP() const {
    int open = 0;
    for (const auto& block : colorMachines) open += block.GetCurrentHP();
    return open;
}

}  // namespace tovanest::stage
