/*
 * Runs the flower obstacles: one cell each, with a set of distinct colours that hits fill one at a
 * time. Set-up draws the colours at random and marks some as filled when hp is below the full
 * number. EatBlockStart fills a colour and asks for a goal credit each time, and EatBlockEnd
 * removes the flower once no colour is open. Progress lives in the flags of hitColors, while the
 * hp field keeps its starting value, so the remaining need must be read through GetCurrentHP.
 */
#include "board/stage/FourFlower.h"

#include <algorithm>
#include <vector>

#include "board/GameArea.h"
#include "board/GameRule.h"
#include "board/hits/GameUitil.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest::stage {

void FourFlower::InitBlock(GameArea& area) {
    if (area.HasGridDatas(point.x, point.y, false)) area.SetLayer(point.x, point.y, GameElements::FourFlower, hp, TBlockColor::None);
    // With fewer board colours than a flower needs, the map stays empty. CanHit then refuses every
    // colour and CollectAllColor is true, so the next EatBlockEnd on the cell removes the flower.
    hitColors = RandomColorOnInit(area, hp).value_or(ColorMap{});
}

bool FourFlower::SetData(GameArea& area, int x, int y, int hpValue) {
    if (!area.HasGridDatas(x, y, false) || area.ColorCount < Colours) return false;
    // Setting the hp the cell already shows is refused, so the colours are not drawn anew for
    // nothing.
    if (area.HasGridElement(x, y, GameElements::FourFlower) && area.GetGridElementHp(x, y, GameElements::FourFlower, false) == hpValue) {
        return false;
    }
    hitColors = RandomColorOnInit(area, hpValue).value_or(ColorMap{});
    point = Position(x, y);
    hp = hpValue;
    return true;
}

std::optional<FourFlower::ColorMap> FourFlower::RandomColorOnInit(GameArea& area, int hpValue) {
    // The loop below collects distinct colours until it has enough; with too few on the board it
    // would never end.
    if (area.ColorCount < Colours) return std::nullopt;
    ColorMap colours;
    // The number of colours that start filled. An hp of Colours - 1 gives 1, so the first colour
    // drawn is filled and the others are open; an hp of Colours gives 0 and all are open.
    int filled = Colours - hpValue;
    while (static_cast<int>(colours.size()) < Colours) {
        const auto c = static_cast<TBlockColor>(area.m_gameRandom.Range(1, area.ColorCount + 1));
        // A colour already drawn is thrown away and drawn again, so the number of random draws
        // varies from flower to flower.
        if (std::any_of(colours.begin(), colours.end(), [c](const auto& entry) { return entry.first == c; })) continue;
        colours.emplace_back(c, filled >= 1);
        if (filled >= 1) --filled;
    }
    return colours;
}

bool FourFlower::CanHit(TBlockColor color) const {
    return std::any_of(hitColors.begin(), hitColors.end(), [color](const auto& e) { return e.first == color && !e.second; });
}

bool FourFlower::CollectAllColor() const {
    // True for an empty map as well.
    return std::all_of(hitColors.begin(), hitColors.end(), [](const auto& e) { return e.second; });
}

int FourFlower::GetCurrentHP() const {
    return static_cast<int>(std::count_if(hitColors.begin(), hitColors.end(), [](const auto& e) { return !e.second; }));
}

TBlockColor FourFlower::HitRandomColor(GameArea& area) const {
    // Each open colour appears once, so all have the same chance. A full flower returns None
    // without drawing from the random source.
    std::array<TBlockColor, Colours> open{};
    int count = 0;
    for (const auto& [colour, filled] : hitColors)
        if (!filled && count < Colours) open[static_cast<std::size_t>(count++)] = colour;
    if (count == 0) return TBlockColor::None;
    return open[static_cast<std::size_t>(area.m_gameRandom.Range(0, count))];
}

void FourFlower::EatBlockStart(GameArea& area, ObstacleHitServices& services, HitType hitType, TBlockColor color) {
    if (GameRule::IsPowerfulHitType(hitType) || (hitType == HitType::None && color == TBlockColor::None)) {
        color = HitRandomColor(area);
    }
    // Ends the hit for a colour the flower lacks or has already filled, and for the None that
    // HitRandomColor returns when nothing is open. Without it such a hit would credit the goal
    // again.
    if (!CanHit(color)) return;
    for (auto& entry : hitColors)
        if (entry.first == color) entry.second = true;
    // Redrawn after the flag is set, so the view can show the newly filled colour.
    services.ProcessGridSprites(point.x, point.y);
    // The icon flies only if the credit was accepted.
    if (services.AddCollect(point.x, point.y, GameElements::FourFlower, TBlockColor::None, -1.0f)) {
        PlayCollectEffect(services, color);
    }
}

void FourFlower::DestroyBlock(GameArea& area, ObstacleHitServices& services) const {
    if (area.HasGridDatas(point.x, point.y, false)) area.ClearLayer(point.x, point.y, GameElements::FourFlower);
    services.ProcessGridSprites(point.x, point.y);
}

void FourFlower::PlayCollectEffect(ObstacleHitServices& services, TBlockColor color) const {
    // The icon leaves from the flower of the cell's view that shows that colour.
    const int slot = services.GetCollectTargetIndex(GameElements::FourFlower, TBlockColor::None);
    services.FlyToGoal(slot, "CollectElement", GameUitil::GetCollectIcon(GameElements::FourFlower, color), point.x, point.y);
}

void ListFourFlower::InitData(GameArea& area) {
    for (auto& block : fourFlowers) block.InitBlock(area);
}

void ListFourFlower::AddBlock(GameArea& area, ObstacleHitServices& services, const FourFlower& block) {
    // Keeps one record per cell; the lookups below stop at the first match, so an older record
    // would hide the new one.
    std::erase_if(fourFlowers, [&](const FourFlower& f) { return f.point == block.point; });
    fourFlowers.push_back(block);
    // InitBlock draws the colours afresh, so those that SetData drew for the passed record are not
    // the ones on the board.
    fourFlowers.back().InitBlock(area);
    services.ProcessGridSprites(block.point.x, block.point.y);
}

void ListFourFlower::DestroyBlock(GameArea& area, ObstacleHitServices& services, int x, int y) {
    for (auto it = fourFlowers.begin(); it != fourFlowers.end(); ++it) {
        if (it->point != Position(x, y)) continue;
        // The cell is cleared through the record, so this has to precede the erase.
        it->DestroyBlock(area, services);
        fourFlowers.erase(it);
        return;
    }
}

void ListFourFlower::EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y, HitType hitType,
                                   TBlockColor color) {
    if (auto* block = GetBlock(x, y)) block->EatBlockStart(area, services, hitType, color);
}

void ListFourFlower::EatBlockEnd(GameArea& area, ObstacleHitServices& services, int x, int y) {
    for (auto it = fourFlowers.begin(); it != fourFlowers.end(); ++it) {
        if (it->point != Position(x, y)) continue;
        // A flower with open colours outlives the hit; only a full one goes on to be removed.
        if (!it->CollectAllColor()) return;
        it->EatBlockEnd(area, services);
        // The erase invalidates the iterator, hence the return right after it.
        fourFlowers.erase(it);
        return;
    }
}

FourFlower* ListFourFlower::GetBlock(int x, int y) { return const_cast<FourFlower*>(std::as_const(*this).GetBlock(x, y)); }

const FourFlower* ListFourFlower::GetBlock(int x, int y) const {
    for (const auto& block : fourFlowers)
        if (block.point == Position(x, y)) return &block;
    return nullptr;
}

int ListFourFlower::GetCurrentHP() const {
    // Sums open colours, not flowers: two flowers with 3 and 1 still open give 4.
    int open = 0;
    for (const auto& block : fourFlowers) open += block.GetCurrentHP();
    return open;
}

}  // namespace tovanest::stage
