/*
 * Takes hits on a 2x2 obstacle, one hp each, until it breaks and leaves the board. List calls look
 * up the first machine covering the cell. The start of a hit lowers hp and plays effects named
 * after the hp before it; the last hit also credits the goal. The end of that hit erases the
 * record and clears the slots, so it has to follow the start. Slots mark presence only: the hp
 * left lives in the record.
 */
#include "board/stage/HardMachine.h"

#include <algorithm>
#include <string>
#include <utility>

#include "board/GameArea.h"
#include "board/GameRule.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest::stage {

int HardMachine::DefaultHp() { return GameRule::GetElementMaxHp(GameElements::HardMachine); }

// Writes 1 whatever hp is, and does not check the cells: the whole footprint must lie on the
// board, which SetData ensures for the machines it places.
void HardMachine::InitBlock(GameArea& area) const {
    for (int x = point.x; x < point.x + Size; ++x)
        for (int y = point.y; y < point.y + Size; ++y) area.SetLayer(x, y, GameElements::HardMachine, 1, TBlockColor::None);
}

bool HardMachine::SetData(GameArea& area, int x, int y, int hpValue) {
    for (int cx = x; cx < x + Size; ++cx)
        for (int cy = y; cy < y + Size; ++cy)
            if (!area.HasGridDatas(cx, cy, false) || area.HardMachines.InRange(cx, cy)) return false;
    // Reached only when all four cells passed, so a refusal changes neither field.
    point = Position(x, y);
    hp = hpValue;
    return true;
}

bool HardMachine::InRange(int x, int y) const {
    return point.x <= x && x < point.x + Size && point.y <= y && y < point.y + Size;
}

void HardMachine::EatBlockStart(GameArea& area, ObstacleHitServices& services, HitType) {
    // Tested before the decrement: hp 1 means this hit breaks the machine. Once broken it has hp
    // 0, so a repeated hit adds no credit and returns below.
    if (hp == 1) services.AddCollect(point.x, point.y, GameElements::HardMachine, TBlockColor::None, -1.0f);
    if (hp < 1) return;
    --hp;
    // Has to follow the decrement, because PlayEatEffect takes hp as the hits left and adds 1 to
    // get the value before the hit.
    PlayEatEffect(services);
    if (hp == 0) {
        // Only the anchor's slot drops to 0 now; DestroyBlock clears the whole footprint when the
        // hit ends.
        area.SetLayer(point.x, point.y, GameElements::HardMachine, 0, TBlockColor::None);
        services.ProcessGridSprites(point.x, point.y);
    }
}

void HardMachine::EatBlockEnd(GameArea& area, ObstacleHitServices& services) {
    if (hp > 0) {
        // A standing machine only redraws its anchor after the hit.
        services.ProcessGridSprites(point.x, point.y);
        return;
    }
    DestroyBlock(area);
}

void HardMachine::DestroyBlock(GameArea& area) const {
    for (int x = point.x; x < point.x + Size; ++x)
        for (int y = point.y; y < point.y + Size; ++y) area.ClearLayer(x, y, GameElements::HardMachine);
}

void HardMachine::PlayCollectEffect(ObstacleHitServices& services) const {
    const int slot = services.GetCollectTargetIndex(GameElements::HardMachine, TBlockColor::None);
    // A negative slot means there is no goal to update.
    if (slot < 0) return;
    services.OnAddCollectEnd(slot);
    services.RefreshCollectTarget(slot, true);
}

void HardMachine::PlayEatEffect(ObstacleHitServices& services) const {
    // The hp left after the hit. Going from 5 to 4 gives n = 4, so Effect_HardMachine5 and
    // Ani_HardMachine5 play, then the Door5 effect. Going from 2 to 1 plays the Door2 effect; from
    // 4 or 3 no door effect plays.
    const int n = hp;
    services.PlayBoardEffect("Effect_HardMachine" + std::to_string(n + 1), point.x, point.y, Size, Size);
    if (n == 0) {
        services.PlaySound("sound_hardmachine_break");
        PlayCollectEffect(services);
    } else {
        services.PlayCellAnimation(point.x, point.y, "Ani_HardMachine" + std::to_string(n + 1));
    }
    if (n == 1) {
        services.PlayBoardEffect("Effect_HardMachineDoor2", point.x, point.y, Size, Size);
        services.PlaySound("sound_hardmachine_hit2");
    } else if (n == 4) {
        services.PlayBoardEffect("Effect_HardMachineDoor5", point.x, point.y, Size, Size);
        services.PlaySound("sound_hardmachine_hit");
    } else {
        services.PlaySound("sound_hardmachine_hit2");
    }
}

void ListHardMachine::InitData(GameArea& area) const {
    for (const auto& block : hardMachines) block.InitBlock(area);
}

void ListHardMachine::AddBlock(GameArea& area, ObstacleHitServices& services, const HardMachine& block) {
    hardMachines.push_back(block);
    hardMachines.back().InitBlock(area);
    services.ProcessGridSprites(block.point.x, block.point.y);
}

bool ListHardMachine::InRange(int x, int y) const { return GetBlock(x, y) != nullptr; }

void ListHardMachine::DestroyBlock(GameArea& area, int x, int y) {
    auto it = std::find_if(hardMachines.begin(), hardMachines.end(), [&](const HardMachine& b) { return b.InRange(x, y); });
    if (it == hardMachines.end()) return;
    // Has to come before the erase, which destroys the record holding the anchor.
    it->DestroyBlock(area);
    hardMachines.erase(it);
}

void ListHardMachine::EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y, HitType hitType) {
    if (auto* block = GetBlock(x, y)) block->EatBlockStart(area, services, hitType);
}

void ListHardMachine::EatBlockEnd(GameArea& area, ObstacleHitServices& services, int x, int y) {
    auto it = std::find_if(hardMachines.begin(), hardMachines.end(), [&](const HardMachine& b) { return b.InRange(x, y); });
    // A machine with hp left stays in the list; only a broken one goes on to removal.
    if (it == hardMachines.end() || it->hp >= 1) return;
    // The copy keeps the anchor and hp that EatBlockEnd needs after the record is erased.
    HardMachine removed = *it;
    hardMachines.erase(it);
    removed.EatBlockEnd(area, services);
}

HardMachine* ListHardMachine::GetBlock(int x, int y) {
    return const_cast<HardMachine*>(std::as_const(*this).GetBlock(x, y));
}

// The pointer refers into the vector, so adding or erasing a machine can invalidate it.
const HardMachine* ListHardMachine::GetBlock(int x, int y) const {
    for (const auto& block : hardMachines)
        if (block.InRange(x, y)) return &block;
    return nullptr;
}

}  // namespace tovanest::stage
