/*
 * Runs a 2x2 obstacle from set-up to removal. The list finds the box covering a cell and passes
 * the hit on. EatBlockStart takes one hp; at zero it chooses board pieces into genPos and sends
 * each a fruit hit. EatBlockEnd has to come later, since it reads genPos to credit the goal with
 * the fruit that found no piece. In between, the broken box stays in the list.
 */
#include "board/stage/FruitBox.h"

#include <algorithm>
#include <string>
#include <utility>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameRule.h"
#include "board/HitType.h"
#include "board/hits/GridEatingCommand.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest::stage {

int FruitBox::DefaultHp() { return GameRule::GetElementMaxHp(GameElements::FruitBox); }

void FruitBox::InitBlock(GameArea& area) const {
    for (int x = point.x; x < point.x + Size; ++x)
        for (int y = point.y; y < point.y + Size; ++y) area.SetLayer(x, y, GameElements::FruitBox, 1, TBlockColor::None);
}

// Checks all four cells before writing a field, so a refused call leaves the record as it was. The
// board's slots are not touched here; ListFruitBox::AddBlock writes them through InitBlock.
bool FruitBox::SetData(GameArea& area, int x, int y, int hpValue) {
    for (int cx = x; cx < x + Size; ++cx)
        for (int cy = y; cy < y + Size; ++cy)
            if (!area.HasGridDatas(cx, cy, false) || area.FruitBoxs.InRange(cx, cy)) return false;
    point = Position(x, y);
    hp = hpValue;
    return true;
}

// Half-open on both axes: a box at (3, 4) covers x 3 to 4 and y 4 to 5.
bool FruitBox::InRange(int x, int y) const {
    return point.x <= x && x < point.x + Size && point.y <= y && y < point.y + Size;
}

void FruitBox::EatBlockStart(GameArea& area, ObstacleHitServices& services) {
    // A broken box can still be found until its hit ends, so a further hit has to stop here or hp
    // would go below zero.
    if (hp < 1) return;
    // Effect and sound go by the hp before the hit, the shake below by the hp left: from hp 2 the
    // effect is Effect_Flowerbed2 and the clip name is "1".
    services.PlayBoardEffect("Effect_Flowerbed" + std::to_string(hp), point.x, point.y, Size, Size);
    services.PlaySound(hp == 1 ? "sound_fruitbox_remove" : "sound_fruitbox_hit");
    --hp;
    services.ProcessGridSprites(point.x, point.y);
    if (hp == 0) {
        services.AddCollect(point.x, point.y, GameElements::FruitBox, TBlockColor::None, -1.0f);
        area.SetLayer(point.x, point.y, GameElements::FruitBox, 0, TBlockColor::None);
        GenFruitStart(area);
        return;
    }
    // The flowerbed's view shakes whatever clip name it is given.
    services.PlayCellAnimation(point.x, point.y, std::to_string(hp));
}

void FruitBox::EatBlockEnd(GameArea& area, ObstacleHitServices& services) {
    if (hp >= 1) return;
    DestroyBlock(area);
    GenFruitEnd(area, services);
}

void FruitBox::DestroyBlock(GameArea& area) const {
    for (int x = point.x; x < point.x + Size; ++x)
        for (int y = point.y; y < point.y + Size; ++y)
            if (area.HasGridDatas(x, y, false)) area.ClearLayer(x, y, GameElements::FruitBox);
}

const std::vector<Position>& FruitBox::FindRandomPos(GameArea& area, int) {
    genPos.clear();
    // Both ends are inclusive and are cut to the board's size, because they index m_blocks
    // directly.
    const int top = std::max(BoardGeometry::BlockYStart, 0);
    const int bottom = std::min(BoardGeometry::BlockYEnd, GameArea::Height - 1);
    const int left = std::max(BoardGeometry::BlockXStart, 0);
    const int right = std::min(BoardGeometry::BlockXEnd, GameArea::Width - 1);
    for (int y = top; y <= bottom; ++y) {
        tmpContainer.clear();
        for (int x = left; x <= right; ++x) {
            const GameBlock* piece = area.m_blocks[x][y];
            if (piece != nullptr && piece->Element() == GameElements::Block && piece->ExchangeAble(x, y)) {
                tmpContainer.emplace_back(x, y);
            }
        }
        // Draws without replacement and moves down only when the row is used up. With two
        // candidates in the top row and four in the next, both of the top row are taken and one of
        // the four. Erasing keeps the rest in x order, so equal random numbers give equal cells.
        while (!tmpContainer.empty()) {
            const int index = area.m_gameRandom.Range(0, static_cast<int>(tmpContainer.size()));
            // The clamp keeps the index on a candidate even if the source returned its upper
            // bound.
            const auto at = tmpContainer.begin() + std::clamp(index, 0, static_cast<int>(tmpContainer.size()) - 1);
            genPos.push_back(*at);
            tmpContainer.erase(at);
            if (static_cast<int>(genPos.size()) == GenFruitCount) return genPos;
        }
    }
    return genPos;
}

void FruitBox::GenFruitStart(GameArea& area) {
    FindRandomPos(area, GenFruitCount);
    for (const Position& cell : genPos) {
        if (area.m_blocks[cell.x][cell.y] == nullptr) continue;
        area.CreateEatCommand(cell, point, GameElements::None)->SetHitBy(HitType::FruitBox)->Start();
    }
}

void FruitBox::GenFruitEnd(GameArea& area, ObstacleHitServices& services) const {
    // The shortfall is counted from the cells chosen at the breaking hit: one cell in genPos means
    // two credits, three cells mean none.
    if (static_cast<int>(genPos.size()) >= GenFruitCount) return;
    const int slot = area.GetCollectTargetIndex(GameElements::Fruit, TBlockColor::None);
    if (slot < 0) return;
    auto& goal = area.CollectTargets[static_cast<std::size_t>(slot)];
    if (!goal) return;
    // Credited straight to the goal, also when it is already complete.
    for (int missing = GenFruitCount - static_cast<int>(genPos.size()); missing > 0; --missing) {
        ++goal->currentNum;
        services.OnAddCollectEnd(slot);
        services.RefreshCollectTarget(slot, true);
    }
}

void ListFruitBox::InitData(GameArea& area) const {
    for (const auto& block : fruitBoxs) block.InitBlock(area);
}

void ListFruitBox::AddBlock(GameArea& area, ObstacleHitServices& services, const FruitBox& block) {
    fruitBoxs.push_back(block);
    fruitBoxs.back().InitBlock(area);
    services.ProcessGridSprites(block.point.x, block.point.y);
}

void ListFruitBox::DestroyBlock(GameArea& area, int x, int y) {
    auto it = std::find_if(fruitBoxs.begin(), fruitBoxs.end(), [&](const FruitBox& b) { return b.InRange(x, y); });
    if (it == fruitBoxs.end()) return;
    // The slots go first, because erasing destroys the record that knows the footprint.
    it->DestroyBlock(area);
    fruitBoxs.erase(it);
}

void ListFruitBox::EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y) {
    if (auto* block = GetBlock(x, y)) block->EatBlockStart(area, services);
}

void ListFruitBox::EatBlockEnd(GameArea& area, ObstacleHitServices& services, int x, int y) {
    auto it = std::find_if(fruitBoxs.begin(), fruitBoxs.end(), [&](const FruitBox& b) { return b.InRange(x, y); });
    if (it == fruitBoxs.end() || it->hp >= 1) return;
    // The end step runs on a local copy, since the erase below destroys the record that `it`
    // points to.
    FruitBox removed = *it;
    // The copy constructor leaves genPos empty. Without this line GenFruitEnd would see no chosen
    // cells and credit all three fruit.
    removed.genPos = it->genPos;
    fruitBoxs.erase(it);
    removed.EatBlockEnd(area, services);
}

// Shares the const search; the cast only gives back the write access this non-const list already
// has.
FruitBox* ListFruitBox::GetBlock(int x, int y) { return const_cast<FruitBox*>(std::as_const(*this).GetBlock(x, y)); }

const FruitBox* ListFruitBox::GetBlock(int x, int y) const {
    for (const auto& block : fruitBoxs)
        if (block.InRange(x, y)) return &block;
    return nullptr;
}

}  // namespace tovanest::stage
