/*
 * Runs the baskets' cycle of hits, refill and production of blue pieces. The start of a hit lowers
 * the count and, on the emptying hit, marks a production as due; the end of that hit refills the
 * basket and produces. Production recolours random pieces through eat commands and adds to totals
 * shared by all baskets, which are compared with the level's demand. Once the demand is met, one
 * call closes every basket of the area.
 */
#include "board/stage/BlueBasket.h"

#include <algorithm>
#include <string>
#include <utility>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/hits/GridCommandContainer.h"
#include "board/hits/GridEatingCommand.h"
#include "board/hits/HitCommandBoard.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest::stage {

namespace {

constexpr int kFullHp = 3;

// Row by row: with a width of 9, cell (4, 2) gives 4 + 9 * 2 = 22.
int CellIndex(const Position& p) { return p.x + GameArea::Width * p.y; }

// How many blue pieces the baskets must make: the blue goal's target and the rockets' demand.
int Needed(const GameArea& area) {
    // A negative slot or an empty entry counts as a goal of 0, leaving only the rockets' demand.
    const int slot = area.GetCollectTargetIndex(GameElements::Block, TBlockColor::Color6);
    const int goal = slot >= 0 && area.CollectTargets[static_cast<std::size_t>(slot)]
                         ? area.CollectTargets[static_cast<std::size_t>(slot)]->targetNum
                         : 0;
    return goal + area.Rockets.totalColor6Count;
}

}  // namespace

void BlueBasket::InitBlock(GameArea& area) const {
    // Resets the totals of all baskets, not just this one, so baskets must be set up before any of
    // them produces.
    ResetClassState();
    area.SetLayer(point.x, point.y, GameElements::BlueBasket, hp, TBlockColor::None);
}

void BlueBasket::EatBlockStart(GameArea& area, ObstacleHitServices& services) {
    // An emptied basket ignores further hits until its production starts, so one emptying cannot
    // be counted twice.
    if (IsNeedGen || IsClose || hp <= 0) return;
    --hp;
    if (hp < 1) {
        IsNeedGen = true;
        services.PlayCellAnimation(point.x, point.y, "Ani_BlueBasket_Before");
        services.PlaySound("sound_bluebasket_hit2");
    } else if (hp == 1) {
        services.PlayCellAnimation(point.x, point.y, "Ani_BlueBasket3");
        services.PlaySound("sound_bluebasket_hit2");
    } else if (hp == 2) {
        services.PlayCellAnimation(point.x, point.y, "Ani_BlueBasket2");
        services.PlaySound("sound_bluebasket_hit");
    }
    area.SetLayer(point.x, point.y, GameElements::BlueBasket, hp, TBlockColor::None);
    services.ProcessGridSprites(point.x, point.y);
}

void BlueBasket::EatBlockEnd(GameArea& area, ObstacleHitServices& services) {
    if (!IsNeedGen) return;
    // The refill comes before production, so if that production closes the baskets, this one
    // already counts as full when its closing clip is chosen.
    hp = kFullHp;
    area.SetLayer(point.x, point.y, GameElements::BlueBasket, hp, TBlockColor::None);
    services.ProcessGridSprites(point.x, point.y);
    if (!IsClose) GenBlockStart(area, services);
}

// Starts a production that is still due, without refilling; it does nothing once the due mark is
// cleared or the baskets are closed.
void BlueBasket::GenBlock(GameArea& area, ObstacleHitServices& services) {
    if (!IsClose && IsNeedGen) GenBlockStart(area, services);
}

void BlueBasket::GenBlockStart(GameArea& area, ObstacleHitServices& services) {
    IsNeedGen = false;
    services.PlayCellAnimation(point.x, point.y, "Ani_BlueBasket4_2");
    if (NeedClose(area)) {
        Close(area, services);
        return;
    }
    const int remaining = Needed(area) - m_totalGenCount;
    services.PlaySound("sound_bluebasket_hit3");
    if (remaining < 1) {
        Close(area, services);
        return;
    }
    // Never makes more than is still needed: with 25 needed and 23 made, this production makes 2
    // instead of 3.
    const int count = std::min(remaining, GenBlockCount);
    const std::vector<int> chosen = FindRandomPos(area, count);
    // With a count of 3 and only one cell found, two pieces are credited here and one is
    // recoloured below.
    if (static_cast<int>(chosen.size()) < count) {
        // No room for every piece: the missing ones count at once, flying from the basket.
        for (int missing = static_cast<int>(chosen.size()); missing < count; ++missing) {
            ++m_totalGenCount;
            services.AddCollect(point.x, point.y, GameElements::Block, TBlockColor::Color6, -1.0f);
        }
        // If the credits complete the demand, the production ends here and the chosen cells keep
        // their colour.
        if (NeedClose(area)) {
            Close(area, services);
            return;
        }
    }
    for (const int index : chosen) {
        const Position cell = GameArea::GetGamePos(index);
        area.CreateEatCommand(cell, point, GameElements::None)
            ->SetHitBy(HitType::Basket)
            ->OnCompleteEnd([](GridEatingCommand*) { ++m_finishedCount; })
            ->Start();
        ++m_totalGenCount;
        // Closing does not leave the loop: the cells already chosen are still recoloured, and
        // further calls to Close return at once.
        if (NeedClose(area)) Close(area, services);
    }
}

std::vector<int> BlueBasket::FindRandomPos(GameArea& area, int count) const {
    std::vector<int> candidates;
    for (int y = BoardGeometry::BlockYStart; y <= BoardGeometry::BlockYEnd; ++y) {
        for (int x = BoardGeometry::BlockXStart; x <= BoardGeometry::BlockXEnd; ++x) {
            const Position cell(x, y);
            const GameBlock* block = area.GetBlock(cell);
            if (block == nullptr || !block->ExchangeAble(x, y) || block->Element() != GameElements::Block) continue;
            if (block->color == TBlockColor::Color6) continue;
            // A cell that already holds a valid block command is passed over, so a second hit is
            // not started on it.
            if (GameArea::m_gridCommand[x][y].GetValidBlockCommand() != nullptr) continue;
            candidates.push_back(CellIndex(cell));
        }
    }
    return area.m_gameRandom.PickDistinct(std::move(candidates), count);
}

bool BlueBasket::NeedClose(const GameArea& area) {
    const int slot = area.GetCollectTargetIndex(GameElements::Block, TBlockColor::Color6);
    if (slot >= 0 && area.CollectTargets[static_cast<std::size_t>(slot)] &&
        area.CollectTargets[static_cast<std::size_t>(slot)]->IsFinished()) {
        return true;
    }
    // Without a blue goal or rocket demand this is 0 >= 0, so the first production closes the
    // baskets at once.
    return m_totalGenCount >= Needed(area);
}

void BlueBasket::Close(GameArea& area, ObstacleHitServices& services) {
    if (IsClose) return;
    // Set before the loop, so a repeated call cannot play the closing clips and sounds again.
    IsClose = true;
    for (const auto& [index, basket] : area.BlueBaskets) {
        const Position& cell = basket.point;
        GridEatingCommand::Services().ClearGridSnapshot(cell.x, cell.y);
        services.ProcessGridSprites(cell.x, cell.y);
        services.PlaySound("sound_bluebasket_close");
        // A basket closes showing how full it was.
        const char* clip = basket.hp < 1    ? nullptr
                           : basket.hp == 1 ? "Ani_BlueBasket4_5"
                           : basket.hp == 2 ? "Ani_BlueBasket3_5"
                           : basket.hp == 3 ? "Ani_BlueBasket2_5"
                                            : "";
        if (clip != nullptr) services.PlayCellAnimation(cell.x, cell.y, clip);
    }
}

}  // namespace tovanest::stage
