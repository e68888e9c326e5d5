/*
 * Runs a 3x3 box that breaks fragment by fragment while its shown colour steps through a cycle.
 * InitBlock must come before hits and colour steps, since it builds the run-time cycle that the
 * colour getters read. A hit lowers hp and plays the fragment's effect; the last one also clears
 * the cells, after which the list erases the record. Colour steps come from the list:
 * SetChangeColor starts a shared clock, and Update moves the boxes on once the delay is over.
 */
#include "board/stage/NeonBox.h"

#include <string>
#include <utility>

#include "board/GameArea.h"
#include "board/stage/ObstacleHitServices.h"
#include "board/stage/SquareFootprint.h"

namespace tovanest::stage {

namespace {

std::string ColorNumber(TBlockColor color) { return std::to_string(static_cast<int>(color)); }

}  // namespace

void NeonBox::InitBlock(GameArea& area) {
    for (int x = point.x; x < point.x + Size; ++x)
        for (int y = point.y; y < point.y + Size; ++y)
            if (area.HasGridDatas(x, y, false)) area.SetLayer(x, y, GameElements::NeonBox, 1, TBlockColor::None);
    colorListRunTime.clear();
    // One colour cannot form a cycle, so a list of one is ignored just like an empty one. With
    // ColorCount 4 the cycle becomes colours 1, 2, 3, 4.
    if (colorList.size() < 2) {
        for (int c = 1; c <= area.ColorCount; ++c) colorListRunTime.push_back(static_cast<TBlockColor>(c));
    } else {
        colorListRunTime = colorList;
    }
    ColorIndex = 0;
}

bool NeonBox::SetData(const GameArea& area, int x, int y, int hpValue) {
    const auto& others = area.NeonBoxes;
    if (!SquareFootprint::Free(area, x, y, Size, [&](int cx, int cy) { return others.GetBlock(cx, cy) != nullptr; })) return false;
    point = Position(x, y);
    hp = hpValue;
    return true;
}

bool NeonBox::InRange(int x, int y) const {
    return point.x <= x && x < point.x + Size && point.y <= y && y < point.y + Size;
}

TBlockColor NeonBox::GetCurrentColor() const {
    if (ColorIndex < 0 || static_cast<std::size_t>(ColorIndex) >= colorListRunTime.size()) return TBlockColor::None;
    return colorListRunTime[static_cast<std::size_t>(ColorIndex)];
}

TBlockColor NeonBox::GetLastColor() const {
    if (colorListRunTime.empty()) return TBlockColor::None;
    // At index 0 the previous colour is the last of the cycle, since ChangeColor wraps from there.
    return ColorIndex == 0 ? colorListRunTime.back() : colorListRunTime[static_cast<std::size_t>(ColorIndex - 1)];
}

void NeonBox::ChangeColor(ObstacleHitServices& services) {
    if (colorListRunTime.empty()) return;
    if (static_cast<std::size_t>(++ColorIndex) >= colorListRunTime.size()) ColorIndex = 0;
    services.ProcessGridSprites(point.x, point.y);
}

int NeonBox::TranslateNum(int m) {
    static constexpr int kOrder[] = {4, 5, 2, 3, 6, 9, 1, 7, 8};
    return m >= 1 && m <= 9 ? kOrder[m - 1] : 0;
}

void NeonBox::EatBlockStart(GameArea& area, ObstacleHitServices& services) {
    const int before = hp;
    // The box finishes its own credit with the flight of its icon; the count is all asked here.
    if (before == 1) services.AddCollect(point.x, point.y, GameElements::NeonBox, TBlockColor::None, -1.0f);
    if (before < 1) return;
    hp = before - 1;
    PlayEatEffect(services, hp);
    if (hp == 0) {
        PlayCollectEffect(services);
        DestroyBlock(area);
    }
    services.ProcessGridSprites(point.x, point.y);
}

void NeonBox::PlayEatEffect(ObstacleHitServices& services, int n) const {
    // The first hit on a full box leaves 8, so TranslateNum(1) gives fragment 4, at (point.x,
    // point.y + 1); the last leaves 0 and gives fragment 8, at (point.x + 1, point.y + 2). An n of
    // 9 or more takes the fixed cell, because TranslateNum would return 0 and FragmentCell(0) lies
    // one column left of the box.
    const Position cell = n >= 0 && n <= 8 ? FragmentCell(TranslateNum(9 - n)) : Position{point.x + 2, point.y};
    services.PlayBoardEffect("Effect_NeonBoxFragmentSmall" + ColorNumber(GetCurrentColor()), cell.x, cell.y, 1, 1);
    services.PlaySound("sound_neonboxhit");
}

void NeonBox::PlayCollectEffect(ObstacleHitServices& services) const {
    const std::string color = ColorNumber(GetCurrentColor());
    services.PlayBoardEffect("Effect_NeonBoxFragmentBg" + color, point.x, point.y, Size, Size);
    const int slot = services.GetCollectTargetIndex(GameElements::NeonBox, TBlockColor::None);
    // Without such a goal the background effect has still played, but the sound and the flight are
    // skipped.
    if (slot < 0) return;
    services.PlaySound("sound_neonboxcollect");
    services.FlyToGoal(slot, "NotebookCollectVerBig", "neonbox_target_" + color, point.x + 1, point.y + 1);
}

void NeonBox::DestroyBlock(GameArea& area) const {
    for (int x = point.x; x < point.x + Size; ++x)
        for (int y = point.y; y < point.y + Size; ++y)
            if (area.HasGridDatas(x, y, false)) area.ClearLayer(x, y, GameElements::NeonBox);
    // The fall starts after the loops, when the box's slots are gone from the whole footprint.
    area.DropDown(0.0f);
}

void ListNeonBox::InitData(GameArea& area) {
    for (auto& block : neonBoxs) block.InitBlock(area);
}

void ListNeonBox::AddBlock(GameArea& area, ObstacleHitServices& services, const NeonBox& block) {
    // Only the stored fields are taken over; InitBlock gives the copy its own cycle, starting at
    // index 0.
    NeonBox copy;
    copy.point = block.point;
    copy.hp = block.hp;
    copy.colorList = block.colorList;
    copy.InitBlock(area);
    neonBoxs.push_back(std::move(copy));
    services.ProcessGridSprites(block.point.x, block.point.y);
}

NeonBox* ListNeonBox::GetBlock(int x, int y) { return const_cast<NeonBox*>(std::as_const(*this).GetBlock(x, y)); }

const NeonBox* ListNeonBox::GetBlock(int x, int y) const {
    for (const auto& block : neonBoxs)
        if (block.InRange(x, y)) return &block;
    return nullptr;
}

void ListNeonBox::EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y) {
    for (auto it = neonBoxs.begin(); it != neonBoxs.end(); ++it) {
        if (!it->InRange(x, y)) continue;
        it->EatBlockStart(area, services);
        if (it->hp < 1) neonBoxs.erase(it);
        return;
    }
}

void ListNeonBox::SetChangeColor(GameArea& area, float realNow) {
    if (neonBoxs.empty()) return;
    // Another swap before the delay is over restarts the clock, so the two together give one
    // colour step.
    m_startTime = realNow;
    area.waitChangeNeonBoxColor = true;
}

void ListNeonBox::Update(GameArea& area, ObstacleHitServices& services, float realNow) {
    // With a start of 10.0 and the delay of 0.35, nothing happens before 10.35. The waiting flag
    // is not tested here, so that is up to the caller.
    if (realNow < m_startTime + m_delay) return;
    ChangeColor(services);
    area.waitChangeNeonBoxColor = false;
}

void ListNeonBox::ChangeColor(ObstacleHitServices& services) {
    for (auto& block : neonBoxs) block.ChangeColor(services);
}

}  // namespace tovanest::stage
