/*
 * Covers a rectangle of cells with a curtain that opens once its own collect goal is met. IsTarget
 * and the element form of GetBlock tell whether a piece counts for a curtain; OnCollect raises the
 * count and, at the target, calls Open. Open only plays the effects: the record and its cells stay
 * until the closing preset has played. Its callback then finds the record again and runs
 * DestroyBlock, which has the list erase it before the pieces drop and matches are sought.
 */
#include "board/stage/Curtain.h"


#include "board/GameArea.h"
#include "board/BoardHost.h"
#include "board/GameRule.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest::stage {

void Curtain::InitBlock(GameArea& area) const {
    // Both corners belong to the curtain: (2, 3) to (4, 4) covers six cells.
    for (int x = pointStart.x; x <= pointEnd.x; ++x) {
        for (int y = pointStart.y; y <= pointEnd.y; ++y) {
            // Cells off the board or without grid data are skipped, so the rectangle may lie over
            // gaps.
            if (!GameArea::CheckPosAvailable(x, y) || !area.HasGridDatas(x, y, false)) continue;
            area.SetLayer(x, y, GameElements::Curtain, 1, TBlockColor::None);
        }
    }
}

bool Curtain::InRange(int x, int y) const {
    return pointStart.x <= x && x <= pointEnd.x && pointStart.y <= y && y <= pointEnd.y;
}

bool Curtain::IsTarget(GameElements element, TBlockColor color) const {
    if (collectItem.target == GameElements::None || collectItem.target != element || collectItem.IsFinished()) return false;
    // A goal without a colour takes every colour of a match element; otherwise the colours must be
    // equal.
    if (GameRule::IsMatchElement(element)) return collectItem.color == TBlockColor::None || collectItem.color == color;
    if (element == GameElements::Box) {
        // For boxes the colour only separates coloured from colourless: a goal with a colour takes
        // a box of any colour, a goal without one takes only colourless boxes.
        return collectItem.color != TBlockColor::None ? color != TBlockColor::None : color == TBlockColor::None;
    }
    return true;
}

void Curtain::OnCollect(GameArea& area, ObstacleHitServices& services) {
    // A collect that arrives after the curtain has left the list is ignored.
    if (!area.Curtains.InRange(pointStart.x, pointStart.y)) return;
    services.PlaySound("sound_curtaincollect");
    ++collectItem.temp_currentNum;
    needProcessCollect = true;
    services.ProcessGridSprites(pointStart.x, pointStart.y);
    // The count is raised first, so the collect that reaches the target is the one that opens the
    // curtain.
    if (NeedDestory()) Open(area, services);
}

void Curtain::Open(GameArea& area, ObstacleHitServices& services) const {
    // The corners are inclusive, hence the + 1. From (2, 3) to (4, 4) the curtain is 3 wide and 2
    // high, and toMiddle is (110, -55).
    const int width = pointEnd.x - pointStart.x + 1;
    const int height = pointEnd.y - pointStart.y + 1;
    // The hide effect covers the rectangle: from the view (on the top-left cell) to the middle,
    // in whole half cells, at a third of its size per cell; every "Ring<n>" node of the view plays
    // its ring effect where it stands.
    const platform::Vector3 toMiddle{static_cast<float>((pointEnd.x - pointStart.x) * 55),
                                     static_cast<float>((pointStart.y - pointEnd.y) * 55), 0.0f};
    // A width of 3 gives a scale of 100 and a height of 2 about 66.7.
    const platform::Vector3 scale{static_cast<float>(width) / 3.0f * 100.0f, static_cast<float>(height) / 3.0f * 100.0f, 0.0f};
    services.PlayViewEffect("Effect_CurtainPrefabHide", pointStart.x, pointStart.y, GameElements::Curtain, width, height,
                            toMiddle, scale);
    services.PlaySound("sound_curtainopen");
    services.PlayEffectsOnMarkedNodes(pointStart.x, pointStart.y, GameElements::Curtain, "Ring", "Effect_CurtainRing");
    services.PlayViewAgile(pointStart.x, pointStart.y, GameElements::Curtain, "", "Curtain_Bar_Destory", nullptr);
    // The callback gets copies of the anchor and the two pointers instead of this, because the
    // record may be erased or moved within the list before it runs.
    const Position anchor = pointStart;
    GameArea* board = &area;
    ObstacleHitServices* hitServices = &services;
    // The record is looked up again when the preset has played: it may have left meanwhile.
    // A preset played for the running level acts only while that level's board still runs.
    const bool ofRunningLevel = BoardHost::Current() != nullptr && BoardHost::Current()->HostedArea() == &area;
    services.PlayViewAgile(pointStart.x, pointStart.y, GameElements::Curtain, "Close", "Curtain_Destory",
                           [board, hitServices, anchor, ofRunningLevel] {
                               // The board pointer is compared with the hosted area before it is
                               // used, so a level that has ended meanwhile is not touched through
                               // it.
                               if (ofRunningLevel && (BoardHost::Current() == nullptr || BoardHost::Current()->HostedArea() != board)) return;
                               const Curtain* curtain = board->Curtains.GetBlock(anchor.x, anchor.y);
                               // GetBlock matches any covered cell, so the corner is compared as
                               // well; otherwise a different curtain lying over that cell could be
                               // removed.
                               if (curtain != nullptr && curtain->pointStart == anchor) curtain->DestroyBlock(*board, *hitServices);
                           });
}

void Curtain::DestroyBlock(GameArea& area, ObstacleHitServices& services) const {
    // RemoveBlock erases the element this method runs on, so the anchor is copied out first and no
    // member may be read afterwards.
    const Position anchor = pointStart;
    area.Curtains.RemoveBlock(area, services, anchor.x, anchor.y);  // this record is gone from here on
    area.DropDown(0.0f);
    area.MatchGameZone();
}

void Curtain::RemoveBlock(GameArea& area) const {
    for (int x = pointStart.x; x <= pointEnd.x; ++x) {
        for (int y = pointStart.y; y <= pointEnd.y; ++y) {
            // The same test as in InitBlock, so the same cells are visited when the layers are
            // cleared.
            if (!GameArea::CheckPosAvailable(x, y) || !area.HasGridDatas(x, y, false)) continue;
            area.ClearLayer(x, y, GameElements::Curtain);
        }
    }
}

bool Curtain::NeedDestory() const {
    // The test is for equality: with a target of 5 the fifth collect opens the curtain, and a
    // sixth would not open it again.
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

// The cast lets both forms share one search, which changes nothing in the list.
const Curtain* ListCurtain::GetBlock(int x, int y) const { return const_cast<ListCurtain*>(this)->GetBlock(x, y); }

Curtain* ListCurtain::GetBlock(GameElements element, TBlockColor color) {
    for (Curtain& curtain : curtains) {
        const CollectItem& goal = curtain.collectItem;
        if (goal.IsFinished() || goal.target != element) continue;
        // Elements that are not match elements are found by element alone, without looking at the
        // colour.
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

void ListCurtain::RemoveBlock(GameArea& area, ObstacleHitServices& services, int x, int y) {
    for (auto it = curtains.begin(); it != curtains.end(); ++it) {
        if (!it->InRange(x, y)) continue;
        // The copy keeps the rectangle for the steps after the erase. The erase comes first, so
        // the redraw and the colour refresh work on a list without this curtain.
        const Curtain removed = *it;
        curtains.erase(it);
        removed.RemoveBlock(area);
        services.ProcessGridSprites(removed.pointStart.x, removed.pointStart.y);
        area.RefreshCollectBlockColors();
        return;
    }
}

}  // namespace tovanest::stage
