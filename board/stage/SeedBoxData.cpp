/*
 * Runs the seed boxes, which wear down under hits and then throw seeds onto random free cells. A
 * production writes its seeds to the board at once and lets flights show them arriving. Boxes stop
 * producing when the seed goal is met or enough seeds have been made; IsClose is shared by the
 * whole class, so closing one box closes them all. A last landing that finds the boxes closed
 * plays the closing animations. The animation callbacks run later, so they find their box again by
 * its cell index in the board's map.
 */
#include "board/stage/SeedBoxData.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/hits/GridCommandContainer.h"
#include "board/hits/GridEatingCommand.h"
#include "board/hits/HitCommandBoard.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest::stage {

namespace {

constexpr int kFullHp = 3;

int SeedSlot(const GameArea& area) { return area.GetCollectTargetIndex(GameElements::GameAreaSeed, TBlockColor::None); }

// Gives 0 when the level has no seed goal, a target that NeedClose takes as already reached.
int SeedTarget(const GameArea& area) {
    const int slot = SeedSlot(area);
    if (slot < 0 || !area.CollectTargets[static_cast<std::size_t>(slot)]) return 0;
    return area.CollectTargets[static_cast<std::size_t>(slot)]->targetNum;
}

// Row by row, the same numbering as the keys of the board's SeedBoxData map and the candidates of
// FindRandomPos.
int CellIndex(const Position& p) { return p.x + GameArea::Width * p.y; }

// The seed's layer slot of a defined cell holds another element (ice shares it): sowing there
// would overwrite it, and with it a goal that counts it.
bool SeedSlotTaken(const GameArea& area, int x, int y) {
    // The cell must be defined, since its grid data is read without a check. A layer that is 0 or
    // beyond the cell's slots counts as taken, so nothing is sown where there is no slot to write.
    const int layer = area.GetElementLayerIndex(GameElements::GameAreaSeed);
    const auto& grids = area.GridDatas[x][y]->Grids;
    if (layer <= 0 || static_cast<std::size_t>(layer) >= grids.size()) return true;
    return grids[static_cast<std::size_t>(layer)].element != GameElements::None;
}

}  // namespace

void SeedBoxData::InitBlock(GameArea& area) {
    ResetClassState();
    IsNeedGen = false;
    IsPlayClose = false;
    area.SetLayer(position.x, position.y, GameElements::SeedBox, hp, TBlockColor::None);
}

void SeedBoxData::EatBlockStart(GameArea& area, ObstacleHitServices& services) {
    // A box stored without hits left refills and sows at its first hit.
    if (IsNeedGen || IsClose) return;
    // From hp 3, two hits leave 2 and 1; the third reaches 0, refills the box to 3 and starts a
    // production.
    --hp;
    if (hp < 1) {
        hp = kFullHp;
        IsNeedGen = true;
        area.SetLayer(position.x, position.y, GameElements::SeedBox, hp, TBlockColor::None);
        if (!IsClose) GenBlockStart(area, services);
        return;
    }
    const Position cell = position;
    GameArea* board = &area;
    ObstacleHitServices* hitServices = &services;
    services.PlayCellAnimationThen(cell.x, cell.y, "Carpet_close", [board, hitServices, cell] {
        // The boxes may have closed, or this one may have left the map, while the clip played;
        // opening it again would then show a box that no longer works. The board and the services
        // are held by pointer and must outlive the clip.
        if (IsClose || board->SeedBoxData.count(CellIndex(cell)) == 0) return;
        hitServices->ProcessGridSprites(cell.x, cell.y);
        hitServices->PlayCellAnimation(cell.x, cell.y, "Carpet_open");
        hitServices->PlaySound("sound_seedbox");
    });
    area.SetLayer(position.x, position.y, GameElements::SeedBox, hp, TBlockColor::None);
}

void SeedBoxData::GenBlock(GameArea& area, ObstacleHitServices& services) {
    if (!IsClose && IsNeedGen) GenBlockStart(area, services);
}

void SeedBoxData::GenBlockStart(GameArea& area, ObstacleHitServices& services) {
    IsNeedGen = false;
    if (NeedClose(area) || SeedSlot(area) < 0) {
        Close();
        return;
    }
    // Every production sows up to three, whatever is still missing.
    const int count = std::min(SeedTarget(area), GenSeedCount);
    if (count < 1) {
        Close();
        return;
    }
    const std::vector<int> chosen = FindRandomPos(area, count);
    if (static_cast<int>(chosen.size()) < count) {
        // No room for every seed: the missing ones count at once, from the box.
        for (int missing = static_cast<int>(chosen.size()); missing < count; ++missing) {
            // With room for two seeds out of three, the third is credited here without ever lying
            // on the board, so a crowded board cannot stall the goal.
            ++m_TotalGenCount;
            services.AddCollect(position.x, position.y, GameElements::GameAreaSeed, TBlockColor::None, -1.0f);
        }
        if (NeedClose(area)) Close();
    }
    services.PlayCellAnimation(position.x, position.y, "Carpet_launch");
    services.PlaySound("sound_seedbox_gen");
    const Position box = position;
    GameArea* board = &area;
    ObstacleHitServices* hitServices = &services;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const Position cell = GameArea::GetGamePos(chosen[i]);
        // The seed is on the board at once; the flight only shows it arriving.
        area.SetLayer(cell.x, cell.y, GameElements::GameAreaSeed, SeedHp, TBlockColor::None);
        // Marks the seed launched last; its landing alone decides whether the box opens again or
        // the closing begins.
        const bool last = i + 1 == chosen.size();
        services.FlySeed(box.x, box.y, cell.x, cell.y, [board, hitServices, box, cell, last] {
            ++m_FinishedCound;
            hitServices->ProcessGridSprites(cell.x, cell.y);
            hitServices->PlayBoardEffect("Effcet_ditanglow", cell.x, cell.y, 1, 1);
            if (!last) return;
            const auto it = board->SeedBoxData.find(CellIndex(box));
            if (it == board->SeedBoxData.end()) return;
            if (IsClose) {
                it->second.AllClose(*board, *hitServices);
            } else {
                hitServices->ProcessGridSprites(box.x, box.y);
                hitServices->PlayCellAnimation(box.x, box.y, "Carpet_open");
            }
        });
        ++m_TotalGenCount;
        // Closing in mid-loop does not cut the production short. With a goal of 10 and 9 made, the
        // first seed closes the boxes, and the other two chosen cells are still sown.
        if (NeedClose(area)) Close();
    }
}

// Lists the free cells row by row and draws distinct ones from them. The result is shorter than
// count when too few cells qualify, which GenBlockStart makes up for with direct credits.
std::vector<int> SeedBoxData::FindRandomPos(GameArea& area, int count) const {
    std::vector<int> candidates;
    for (int y = BoardGeometry::BlockYStart; y <= BoardGeometry::BlockYEnd; ++y) {
        for (int x = BoardGeometry::BlockXStart; x <= BoardGeometry::BlockXEnd; ++x) {
            if (!area.HasGridDatas(x, y, false)) continue;
            if (area.HasGridElement(x, y, GameElements::UnderCream) || area.HasUnEliminateElement(x, y) ||
                area.HasGridElement(x, y, GameElements::GameAreaSeed)) {
                continue;
            }
            // The seed's slot is shared (with ice): a cell whose slot holds something else keeps it.
            if (SeedSlotTaken(area, x, y)) continue;
            // A cell with a valid block command is already being hit, so a seed put there could be
            // caught up in that hit.
            if (GameArea::m_gridCommand[x][y].GetValidBlockCommand() != nullptr) continue;
            candidates.push_back(x + GameArea::Width * y);
        }
    }
    return area.m_gameRandom.PickDistinct(std::move(candidates), count);
}

// Two things end production: the goal has been credited in full, or as many seeds have been made
// as it asks for. The second usually comes first, as sown seeds still have to be collected: with a
// target of 10, 10 made and 4 credited, no more are needed.
bool SeedBoxData::NeedClose(const GameArea& area) {
    const int slot = SeedSlot(area);
    if (slot >= 0 && area.CollectTargets[static_cast<std::size_t>(slot)]) {
        const auto& goal = *area.CollectTargets[static_cast<std::size_t>(slot)];
        if (goal.target != GameElements::None && goal.targetNum > 0 && goal.currentNum >= goal.targetNum) return true;
    }
    return m_TotalGenCount >= SeedTarget(area);
}

void SeedBoxData::Close() { IsClose = true; }

void SeedBoxData::AllClose(GameArea& area, ObstacleHitServices& services) {
    // The flag lets the closing run once; InitBlock clears it for the next set-up.
    if (IsPlayClose) return;
    IsPlayClose = true;
    for (const auto& [index, box] : area.SeedBoxData) {
        GridEatingCommand::Services().ClearGridSnapshot(box.position.x, box.position.y);
        // The box that starts the closing is told apart by address, so this must be called on the
        // record inside the map, as the landing does. A copy would match none of them, and its own
        // cell would play the clip too.
        if (&box != this) services.PlayCellAnimation(box.position.x, box.position.y, "Carpet_close");
    }
}

}  // namespace tovanest::stage
