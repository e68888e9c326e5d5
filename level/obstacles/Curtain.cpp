/*
 * Lays curtains over rectangles of cells and counts collected items toward each curtain's own
 * goal. The list answers which curtain covers a cell and which one wants an item; OnCollect then
 * raises that curtain's count, and NeedDestory tells when the goal is reached.
 */
#include "level/obstacles/Curtain.h"

#include "board/GameArea.h"
#include "board/GameRule.h"
#include "level/obstacles/ObstacleHitServices.h"

namespace tovanest::stage {

// Both corners are included, so (1,1) to (3,2) covers six cells. An end corner before the start
// covers none.
void Curtain::InitBlock(GameArea& area) const {
    for (int x = pointStart.x; x <= pointEnd.x; ++x) {
        for (int y = pointStart.y; y <= pointEnd.y; ++y) {
            if (!GameArea::CheckPosAvailable(x, y) || !area.HasGridDatas(x, y, false)) continue;
            area.SetLayer(x, y, GameElements::Curtain, 1, TBlockColor::None);
        }
    }
}

bool Curtain::InRange(int x, int y) const {
    return pointStart.x <= x && x <= pointEnd.x && pointStart.y <= y && y <= pointEnd.y;
}

// For match elements, a goal colour of None accepts any colour.
bool Curtain::IsTarget(GameElements element, TBlockColor color) const {
    if (collectItem.target == GameElements::None || collectItem.target != element || collectItem.IsFinished()) return false;
    if (GameRule::IsMatchElement(element)) return collectItem.color == TBlockColor::None || collectItem.color == color;
    if (element == GameElements::Box) {
        // A box goal compares only whether there is a colour, not which: a coloured goal takes a
        // box of any colour, and a goal without one takes only colourless boxes.
        return collectItem.color != TBlockColor::None ? color != TBlockColor::None : color == TBlockColor::None;
    }
    return true;
}

void Curtain::OnCollect(GameArea& area, ObstacleHitServices& services) {
    // Nothing is counted once no curtain in the board's list covers the start cell.
    if (!area.Curtains.InRange(pointStart.x, pointStart.y)) return;
    services.PlaySound("sound_curtaincollect");
    // Raised before the sprite refresh, so a redraw sees the new count.
    ++collectItem.temp_currentNum;
    needProcessCollect = true;
    services.ProcessGridSprites(pointStart.x, pointStart.y);
    // The opening (hide and ring effects, the two destroy presets, then the removal with a refill
    // and a cascade check) is the curtain's own presentation work; it starts here once
    // NeedDestory() holds.
}

bool Curtain::NeedDestory() const {
    return collectItem.target != GameElements::None && collectItem.targetNum == collectItem.temp_currentNum;
}

void ListCurtain::InitData(GameArea& area) const {
    for (const Curtain& curtain : curtains) curtain.InitBlock(area);
}

bool ListCurtain::InRange(int x, int y) const { return GetBlock(x, y) != nullptr; }

Curtain* ListCurtain::GetBlock(int x, int y) {
    for (Curtain& curtain : curtains) {
        if (curtain.InRange(x, y)) return &curtain;
    }
    return nullptr;
}

// The non-const search changes nothing, so the cast merely shares its loop.
const Curtain* ListCurtain::GetBlock(int x, int y) const { return const_cast<ListCurtain*>(this)->GetBlock(x, y); }

// Takes the first unfinished curtain in list order; colour matters here only for match elements.
Curtain* ListCurtain::GetBlock(GameElements element, TBlockColor color) {
    for (Curtain& curtain : curtains) {
        const CollectItem& goal = curtain.collectItem;
        if (goal.IsFinished() || goal.target != element) continue;
        if (!GameRule::IsMatchElement(element)) return &curtain;
        if (goal.color == TBlockColor::None || goal.color == color) return &curtain;
    }
    return nullptr;
}

bool ListCurtain::IsTarget(GameElements element, TBlockColor color) const {
    for (const Curtain& curtain : curtains) {
        if (curtain.IsTarget(element, color)) return true;
    }
    return false;
}

}  // namespace tovanest::stage
