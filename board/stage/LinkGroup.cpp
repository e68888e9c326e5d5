/*
 * Runs chains of linked cells that wear down singly and then explode together. Each link's hits
 * live in its cell's Link slot, not in the group. The first link to reach 0 makes EatAllBlock set
 * every slot to 1 and start one delayed eat command per link. Hits after that bring the links down
 * for good; the one that downs the last link credits the chain, and ListLink then drops it and
 * empties its cells. Apart from this, the group picks a decorative wave per cell and remembers it.
 */
#include "board/stage/LinkGroup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "board/GameArea.h"
#include "board/GameRule.h"
#include "board/hits/GridEatingCommand.h"
#include "board/stage/ObstacleHitServices.h"
#include "platform/text/SystemRandom.h"

namespace tovanest::stage {

namespace {

// The layer index is used only after the Link slot is known to exist. A cell without one reads as
// 0, which NeedDestory counts as down.
int LinkHp(const GameArea& area, const Position& p) {
    if (!area.HasGridElement(p.x, p.y, GameElements::Link)) return 0;
    return area.GridDatas[p.x][p.y]->Grids[static_cast<std::size_t>(area.GetElementLayerIndex(GameElements::Link))].hp;
}

}  // namespace

// Copies the cells alone, with the run state cleared; the self-check keeps a chain from wiping its
// own. The defaulted move keeps that state, which matters when erasing from the list shifts later
// chains down.
LinkGroup& LinkGroup::operator=(const LinkGroup& other) {
    if (this != &other) {
        links = other.links;
        hasSentCommand = false;
        useWave.clear();
    }
    return *this;
}

void LinkGroup::InitBlock(GameArea& area) const {
    const int hp = GameRule::GetElementMaxHp(GameElements::Link);
    for (const auto& link : links) area.SetLayer(link.x, link.y, GameElements::Link, hp, TBlockColor::None);
}

bool LinkGroup::AddData(GameArea& area, ObstacleHitServices& services, int x, int y) {
    if (!area.HasGridDatas(x, y, false)) return false;
    // Reports success without adding anything, even when the link there belongs to another chain.
    if (area.HasGridElement(x, y, GameElements::Link)) return true;
    if (!links.empty()) {
        // Only cells sharing a side count: next to a link at (2, 2), (3, 2) is accepted and (3, 3)
        // is refused. An empty chain may start on any board cell.
        const bool beside = std::any_of(links.begin(), links.end(), [&](const Position& p) {
            return (p.y == y && std::abs(p.x - x) == 1) || (p.x == x && std::abs(p.y - y) == 1);
        });
        if (!beside) return false;
    }
    links.emplace_back(x, y);
    area.SetLayer(x, y, GameElements::Link, GameRule::GetElementMaxHp(GameElements::Link), TBlockColor::None);
    // The new link changes what GetAllDirectionState reports for its neighbours, so the whole
    // chain is refreshed.
    for (const auto& link : links) services.ProcessGridSprites(link.x, link.y);
    return true;
}

bool LinkGroup::InRange(int x, int y) const {
    if (x < 0 || y < 0) return false;
    return std::find(links.begin(), links.end(), Position(x, y)) != links.end();
}

void LinkGroup::GetAllDirectionState(int x, int y, bool& hasUp, bool& hasDown, bool& hasLeft, bool& hasRight,
                                     bool& hasUpLeft, bool& hasUpRight, bool& hasDownLeft, bool& hasDownRight) const {
    hasUp = InRange(x, y - 1);
    hasDown = InRange(x, y + 1);
    hasLeft = InRange(x - 1, y);
    hasRight = InRange(x + 1, y);
    hasUpLeft = InRange(x - 1, y - 1);
    hasUpRight = InRange(x + 1, y - 1);
    hasDownLeft = InRange(x - 1, y + 1);
    hasDownRight = InRange(x + 1, y + 1);
}

void LinkGroup::EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y) {
    if (!area.HasGridElement(x, y, GameElements::Link)) return;
    auto& slot = area.GridDatas[x][y]->Grids[static_cast<std::size_t>(area.GetElementLayerIndex(GameElements::Link))];
    if (slot.hp > 0) --slot.hp;
    if (slot.hp < 1) {
        // First link to run out: EatAllBlock puts its slot back to 1 as well, so the chain is not
        // yet down and nothing is credited here.
        if (!hasSentCommand) {
            EatAllBlock(area, services, x, y);
            return;
        }
        services.ProcessGridSprites(x, y);
        // Reached only after the explosion. The credit is given once, since ListLink removes the
        // chain right after this call.
        if (NeedDestory(area)) OnCollectLink(services);
        return;
    }
    services.ProcessGridSprites(x, y);
    services.PlayBoardEffect("Effect_LinkEat", x, y, 1, 1);
    services.PlaySound("sound_link");
}

bool LinkGroup::NeedDestory(const GameArea& area) const {
    return std::all_of(links.begin(), links.end(), [&](const Position& p) { return LinkHp(area, p) <= 0; });
}

void LinkGroup::OnCollectLink(ObstacleHitServices& services) const {
    for (const auto& link : links) services.AddCollect(link.x, link.y, GameElements::Link, TBlockColor::None, -1.0f);
}

void LinkGroup::EatAllBlock(GameArea& area, ObstacleHitServices& services, int x, int y) {
    if (hasSentCommand) return;
    // Set before the commands start, so a hit that brings a link to 0 from now on takes the branch
    // that downs it instead of exploding the chain again.
    hasSentCommand = true;
    for (const auto& link : links) {
        // One hit left lets each link's command finish it, however worn or fresh the link was.
        area.SetLayer(link.x, link.y, GameElements::Link, 1, TBlockColor::None);
        const float dx = static_cast<float>(link.x - x);
        const float dy = static_cast<float>(link.y - y);
        // Straight-line distance sets the wave: from a broken link at (2, 2), the link at (5, 6)
        // is 5 cells away, so its effect waits 0.5 and its command 0.7.
        const float delay = kDelayPerCell * std::sqrt(dx * dx + dy * dy);
        area.CreateEatCommand(link, link, GameElements::Link)
            ->OnCompleteEnd([](GridEatingCommand*) {
                // The board is looked up when the command completes rather than captured, and
                // without one nothing drops.
                if (GameArea* board = GridEatingCommand::Area) board->DropDown(0.0f);
            })
            ->StartDelay(delay + kFirstDelay)
            ->Start();
        services.PlayBoardEffectAfter(delay, "Effect_LinkExplode", link.x, link.y);
        services.PlaySound("sound_linkbomb");
    }
}

void LinkGroup::DestroyBlock(GameArea& area, ObstacleHitServices& services) const {
    for (const auto& link : links) {
        area.ClearLayer(link.x, link.y, GameElements::Link);
        services.ProcessGridSprites(link.x, link.y);
    }
    // One drop after the loop, when all the chain's cells are empty.
    area.DropDown(0.0f);
}

platform::SystemRandom& LinkGroup::randomType() {
    static platform::SystemRandom generator;  // clock-seeded: the waves differ from run to run
    return generator;
}

// Returns -1 for a cell with no recorded wave, as 0 is a recorded result meaning none fitted.
// Using find keeps the lookup from adding entries.
int LinkGroup::RecordedWave(int x, int y) const {
    const auto it = useWave.find(Position(x, y));
    return it != useWave.end() ? it->second : -1;
}

int LinkGroup::GetWaveType(const Position& p) {
    // A cell asked again keeps the wave it was given.
    if (const int known = RecordedWave(p.x, p.y); known >= 0) return known;
    // Each refused type leaves the candidates, so there are at most three draws. With sides
    // holding 1 and 2 only 3 can be chosen; with 1, 2 and 3 around it the cell gets 0.
    std::vector<int> candidates{1, 2, 3};
    int type = 0;
    while (!candidates.empty()) {
        const int i = randomType().next(0, static_cast<int>(candidates.size()));
        const int candidate = candidates[static_cast<std::size_t>(i)];
        candidates.erase(candidates.begin() + i);
        if (CanUseWave(p, candidate)) {
            type = candidate;
            break;
        }
    }
    // Recorded even when 0, so later neighbours are compared with a settled value and this cell is
    // not drawn again.
    useWave[p] = type;
    return type;
}

bool LinkGroup::CanUseWave(const Position& p, int type) const {
    const Position sides[] = {{p.x, p.y - 1}, {p.x + 1, p.y}, {p.x, p.y + 1}, {p.x - 1, p.y}};
    // Unrecorded sides read as -1 and match no type, so the choice depends on which cells were
    // asked before.
    for (const auto& side : sides)
        if (RecordedWave(side.x, side.y) == type) return false;
    // No line alternating A B A B: three recorded cells to the left, then three above.
    for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{0, -1}}) {
        const int w1 = RecordedWave(p.x + dx, p.y + dy);
        const int w2 = RecordedWave(p.x + 2 * dx, p.y + 2 * dy);
        const int w3 = RecordedWave(p.x + 3 * dx, p.y + 3 * dy);
        // If the cells at distance 3, 2 and 1 hold 2, 1 and 2, type 1 is refused because the line
        // would read 2 1 2 1, while 3 is still allowed.
        if (w1 >= 0 && w2 >= 0 && w3 >= 0 && w1 == w3 && type == w2) return false;
    }
    return true;
}

void ListLink::InitData(GameArea& area) const {
    for (const auto& group : Links) group.InitBlock(area);
}

void ListLink::AddBlock(GameArea& area, ObstacleHitServices& services, const LinkGroup& group) {
    Links.push_back(group);
    Links.back().InitBlock(area);
    for (const auto& link : group.links) services.ProcessGridSprites(link.x, link.y);
}

void ListLink::DestroyBlock(GameArea& area, ObstacleHitServices& services, int x, int y) {
    for (auto it = Links.begin(); it != Links.end(); ++it) {
        if (!it->InRange(x, y)) continue;
        // The chain is moved out before the erase, so DropDown runs when the list no longer holds
        // it.
        const LinkGroup removed = std::move(*it);
        Links.erase(it);
        removed.DestroyBlock(area, services);
        return;
    }
}

void ListLink::EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y) {
    for (auto it = Links.begin(); it != Links.end(); ++it) {
        if (!it->InRange(x, y)) continue;
        it->EatBlockStart(area, services, x, y);
        // Checked after each hit: right after the explosion starts all slots stand at 1, so the
        // chain stays listed until its last link is down.
        if (!it->NeedDestory(area)) return;
        const LinkGroup removed = std::move(*it);
        Links.erase(it);
        removed.DestroyBlock(area, services);
        return;
    }
}

LinkGroup* ListLink::GetBlock(int x, int y) { return const_cast<LinkGroup*>(std::as_const(*this).GetBlock(x, y)); }

const LinkGroup* ListLink::GetBlock(int x, int y) const {
    for (const auto& group : Links)
        if (group.InRange(x, y)) return &group;
    return nullptr;
}

}  // namespace tovanest::stage
