/*
 * Keeps groups of cups that are hit one by one and leave together. The list passes a hit to the
 * first group with a cup on the cell; the group marks and credits that cup and starts the ripple.
 * The list then asks AllHitted and, after the last cup, takes the group out, plays the end effects
 * and clears its cells. Progress lives in the hited flags, which a move keeps and a copy drops.
 */
#include "board/stage/CupsGroup.h"

#include <cmath>
#include <string>
#include <utility>

#include "board/GameArea.h"
#include "framework/services/GameDebug.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest::stage {

namespace {

bool EdgeNeighbours(const Position& a, int x, int y) {
    // Only cells sharing an edge count: (3, 4) and (4, 4) do, while (4, 5) is diagonal to (3, 4)
    // and does not. A cell is not its own neighbour.
    return (a.y == y && std::abs(a.x - x) == 1) || (a.x == x && std::abs(a.y - y) == 1);
}

}  // namespace

CupsGroup::CupsGroup(const CupsGroup& other) {
    cupsList.reserve(other.cupsList.size());
    // Each cup is rebuilt from its point alone, so hited falls back to false.
    for (const auto& cup : other.cupsList) cupsList.emplace_back(cup.point);
}

CupsGroup& CupsGroup::operator=(const CupsGroup& other) {
    // Without this test, assigning a group to itself would wipe its hits. The copy is finished
    // before cupsList is replaced, so a failed allocation leaves the group unchanged.
    if (this != &other) {
        CupsGroup copy(other);
        cupsList = std::move(copy.cupsList);
    }
    return *this;
}

void CupsGroup::InitBlock(GameArea& area) const {
    for (const auto& cup : cupsList) area.SetLayer(cup.point.x, cup.point.y, GameElements::CupsGroup, 1, TBlockColor::None);
}

bool CupsGroup::AddData(GameArea& area, ObstacleHitServices& services, int x, int y) {
    if (!area.HasGridDatas(x, y, false)) return false;
    // A cell that already has a cup layer, from this group or another, counts as success and adds
    // nothing, so no cup is listed twice.
    if (area.HasGridElement(x, y, GameElements::CupsGroup)) return true;
    // The first cup may go anywhere on the board; the later ones must touch one already there.
    if (!cupsList.empty()) {
        bool beside = false;
        for (const auto& cup : cupsList) beside = beside || EdgeNeighbours(cup.point, x, y);
        if (!beside) return false;
    }
    cupsList.emplace_back(Position(x, y));
    area.SetLayer(x, y, GameElements::CupsGroup, 1, TBlockColor::None);
    // The whole group is redrawn, since a new cup changes how its neighbours join.
    for (const auto& cup : cupsList) services.ProcessGridSprites(cup.point.x, cup.point.y);
    return true;
}

const CupsGroupPoint* CupsGroup::Cup(int x, int y) const {
    for (const auto& cup : cupsList)
        if (cup.point.x == x && cup.point.y == y) return &cup;
    return nullptr;
}

// Negative coordinates are turned away before the search, which covers GetAllDirectionState asking
// beyond the top or left edge.
bool CupsGroup::InRange(int x, int y) const { return x >= 0 && y >= 0 && Cup(x, y) != nullptr; }

void CupsGroup::GetAllDirectionState(int x, int y, bool& hasUp, bool& hasDown, bool& hasLeft, bool& hasRight,
                                     bool& hasUpLeft, bool& hasUpRight, bool& hasDownLeft, bool& hasDownRight) const {
    // Rows grow downwards, so up is y - 1.
    hasUp = InRange(x, y - 1);
    hasDown = InRange(x, y + 1);
    hasLeft = InRange(x - 1, y);
    hasRight = InRange(x + 1, y);
    hasUpLeft = InRange(x - 1, y - 1);
    hasUpRight = InRange(x + 1, y - 1);
    hasDownLeft = InRange(x - 1, y + 1);
    hasDownRight = InRange(x + 1, y + 1);
}

bool CupsGroup::AllHitted() const {
    // A group with no cups answers true, but EatBlockStart in the list asks only after InRange has
    // found a cup.
    for (const auto& cup : cupsList)
        if (!cup.hited) return false;
    return true;
}

std::vector<Position> CupsGroup::GetAllPos() const {
    std::vector<Position> cells;
    cells.reserve(cupsList.size());
    for (const auto& cup : cupsList) cells.push_back(cup.point);
    return cells;
}

void CupsGroup::EatBlockStart(ObstacleHitServices& services, int x, int y) {
    auto* cup = const_cast<CupsGroupPoint*>(Cup(x, y));
    // A second hit on the same cup stops here, so it gives no second credit and no ripple.
    if (cup == nullptr || cup->hited) return;
    cup->hited = true;
    services.ProcessGridSprites(x, y);
    // Cups finish their own credit; the answer is not needed.
    services.AddCollect(x, y, GameElements::CupsGroup, TBlockColor::None, -1.0f);
    services.PlayBoardEffect("Effect_Cups", x, y, 1, 1);
    services.PlaySound("sound_cupsgroup1");
    // The ripple: every cup shakes, later the further it lies from the hit one (the hit cup
    // itself a twentieth of a second early, which the view plays at once).
    for (const auto& other : cupsList) {
        // A cup 3 across and 4 down lies at distance 5 and waits (5 - 1) / 20 = 0.2 seconds; a
        // direct neighbour waits 0.
        const float dx = static_cast<float>(other.point.x - x);
        const float dy = static_cast<float>(other.point.y - y);
        const float delay = (std::sqrt(dx * dx + dy * dy) - 1.0f) / 20.0f;
        GameDebug::Log("CupsGroup", "DelayTime" + std::to_string(delay));
        services.PlayLayerAnimation(other.point.x, other.point.y, GameElements::CupsGroup, delay, "Ani_Plate");
    }
}

void CupsGroup::PlayEatEffect(ObstacleHitServices& services) const {
    for (const auto& cup : cupsList) {
        services.PlayBoardEffect("Effect_CupsGroup", cup.point.x, cup.point.y, 1, 1);
        services.PlaySound("sound_cupsgroup2");
    }
}

void CupsGroup::DestroyBlock(GameArea& area, ObstacleHitServices& services) const {
    for (const auto& cup : cupsList) {
        area.ClearLayer(cup.point.x, cup.point.y, GameElements::CupsGroup);
        services.ProcessGridSprites(cup.point.x, cup.point.y);
    }
    // The drop comes once, after the loop, so pieces fall with all the cup cells already empty.
    area.DropDown(0.0f);
}

bool CupsGroup::IsHitted(int x, int y) const {
    const auto* cup = Cup(x, y);
    return cup == nullptr || cup->hited;
}

void ListCupsGroup::InitData(GameArea& area) const {
    for (const auto& group : cupsGroups) group.InitBlock(area);
}

void ListCupsGroup::AddBlock(GameArea& area, ObstacleHitServices& services, const CupsGroup& group) {
    cupsGroups.push_back(group);
    // The stored copy starts unhit, whatever the state of the group passed in.
    cupsGroups.back().InitBlock(area);
    for (const auto& cup : group.cupsList) services.ProcessGridSprites(cup.point.x, cup.point.y);
}

void ListCupsGroup::DestroyBlock(GameArea& area, ObstacleHitServices& services, int x, int y) {
    for (auto it = cupsGroups.begin(); it != cupsGroups.end(); ++it) {
        if (!it->InRange(x, y)) continue;
        // The erase destroys the list's element, so the record is moved out first to keep its cup
        // cells for clearing.
        const CupsGroup removed = std::move(*it);
        cupsGroups.erase(it);
        removed.DestroyBlock(area, services);
        return;
    }
}

void ListCupsGroup::EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y) {
    for (auto it = cupsGroups.begin(); it != cupsGroups.end(); ++it) {
        if (!it->InRange(x, y)) continue;
        it->EatBlockStart(services, x, y);
        // The group stays in the list, hit cups included, until its last cup is hit.
        if (!it->AllHitted()) return;
        const CupsGroup removed = std::move(*it);
        // The group leaves the list before its effects and the drop, so lookups made during them
        // no longer find it.
        cupsGroups.erase(it);
        removed.PlayEatEffect(services);
        removed.DestroyBlock(area, services);
        return;
    }
}

CupsGroup* ListCupsGroup::GetBlock(int x, int y) { return const_cast<CupsGroup*>(std::as_const(*this).GetBlock(x, y)); }

const CupsGroup* ListCupsGroup::GetBlock(int x, int y) const {
    for (const auto& group : cupsGroups)
        if (group.InRange(x, y)) return &group;
    return nullptr;
}

}  // namespace tovanest::stage
