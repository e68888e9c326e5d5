/*
 * Runs a 2x2 box that loses hits when struck and regains them between moves. HasBlow ties the
 * steps together: EatBlockStart sets it, CheckMoleState heals only while it is clear and then sets
 * it, and ChangeState clears it for the next move. Clearing it between a hit and the check would
 * let the box win that hit back at once. The board slots only mark presence; the remaining hits
 * live in the record.
 */
#include "board/stage/MoleBox.h"

#include <algorithm>
#include <utility>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameRule.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest::stage {

int MoleBox::DefaultHp() { return GameRule::GetElementMaxHp(GameElements::MoleBox); }

void MoleBox::InitBlock(GameArea& area) {
    for (int x = position.x; x < position.x + Size; ++x)
        for (int y = position.y; y < position.y + Size; ++y) area.SetLayer(x, y, GameElements::MoleBox, 1, TBlockColor::None);
    HasBlow = false;
}

bool MoleBox::IsRange(int x, int y) const {
    return position.x <= x && x < position.x + Size && position.y <= y && y < position.y + Size;
}

bool MoleBox::SetData(GameArea& area, int x, int y, int hpValue) {
    for (int cx = x; cx < x + Size; ++cx)
        for (int cy = y; cy < y + Size; ++cy)
            if (!area.HasGridDatas(cx, cy, false) || area.moleBox.IsRange(cx, cy)) return false;
    position = Position(x, y);
    hp = hpValue;
    return true;
}

void MoleBox::EatBlockStart(GameArea& area, ObstacleHitServices& services) {
    // Tested before the decrement, so the goal is credited on the breaking hit; a box already at
    // hp 0 skips both this and the block below.
    if (hp == 1) services.AddCollect(position.x, position.y, GameElements::MoleBox, TBlockColor::None, -1.0f);
    if (hp >= 1) {
        --hp;
        if (hp == 0) {
            area.SetLayer(position.x, position.y, GameElements::MoleBox, 0, TBlockColor::None);
            services.ProcessGridSprites(position.x, position.y);
            // The breaking hit frees the cells at once: pieces may fall in while its time runs.
            DestroyBlock(area);
        }
    }
    services.ProcessGridSprites(position.x, position.y);
    HasBlow = true;
}

void MoleBox::CheckMoleState(const GameArea& area, ObstacleHitServices& services) {
    // A broken box holds no cell any more: it never comes back.
    if (hp >= DefaultHp() || hp < 1) return;
    for (int x = position.x; x < position.x + Size; ++x) {
        for (int y = position.y; y < position.y + Size; ++y) {
            // m_blocks is indexed directly, so the position has to be checked first.
            if (!GameArea::CheckPosAvailable(x, y)) continue;
            const GameBlock* piece = area.m_blocks[x][y];
            if (piece == nullptr) continue;
            // The first piece found decides for the whole box: if it is being eaten, or the box
            // was already hit or healed in this move, the scan ends. A footprint without pieces
            // does not get this far and does not heal.
            if (piece->curState() == BlockState::Eating || HasBlow) return;
            // With a maximum of 4, a box at 2 goes to 3 and then waits for ChangeState, however
            // often the check runs.
            ++hp;
            services.ProcessGridSprites(position.x, position.y);
            HasBlow = true;
            return;
        }
    }
}

void MoleBox::DestroyBlock(GameArea& area) const {
    for (int x = position.x; x < position.x + Size; ++x)
        for (int y = position.y; y < position.y + Size; ++y)
            if (area.HasGridDatas(x, y, false)) area.ClearLayer(x, y, GameElements::MoleBox);
}

void ListMoleBox::InitData(GameArea& area) {
    for (auto& block : moleBox) block.InitBlock(area);
}

void ListMoleBox::AddBlock(GameArea& area, ObstacleHitServices& services, const MoleBox& block) {
    moleBox.push_back(block);
    moleBox.back().InitBlock(area);
    services.ProcessGridSprites(block.position.x, block.position.y);
}

void ListMoleBox::EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y) {
    if (auto* block = GetBlock(x, y)) block->EatBlockStart(area, services);
}

void ListMoleBox::CheckMoleBox(const GameArea& area, ObstacleHitServices& services) {
    for (auto& block : moleBox) block.CheckMoleState(area, services);
}

void ListMoleBox::ChangeMoleBox() {
    for (auto& block : moleBox) block.ChangeState();
}

void ListMoleBox::DestroyBlock(GameArea& area, int x, int y) {
    auto it = std::find_if(moleBox.begin(), moleBox.end(), [&](const MoleBox& b) { return b.IsRange(x, y); });
    // erase must not be given the end iterator, so a cell without a box returns first.
    if (it == moleBox.end()) return;
    it->DestroyBlock(area);
    moleBox.erase(it);
}

MoleBox* ListMoleBox::GetBlock(int x, int y) { return const_cast<MoleBox*>(std::as_const(*this).GetBlock(x, y)); }

// The pointer goes stale when the list grows or loses a record, so it should not be kept.
const MoleBox* ListMoleBox::GetBlock(int x, int y) const {
    for (const auto& block : moleBox)
        if (block.IsRange(x, y)) return &block;
    return nullptr;
}

}  // namespace tovanest::stage
