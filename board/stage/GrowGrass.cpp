/*
 * Grows and cuts vines whose extent lives in coverLength, not in the board's slots. Set-up writes
 * grass slots for the starting reach; after that EatBlockStart and Grow change coverLength and ask
 * for a redraw. The two are linked by hitInStep: a cut sets it, and the next Grow clears it
 * instead of growing. CanGrow tests the cell after the tip and, if a free-cell list holds it,
 * takes it off that list.
 */
#include "board/stage/GrowGrass.h"

#include "board/GameArea.h"
#include "board/stage/ObstacleHitServices.h"
#include "board/stage/StripGeometry.h"

namespace tovanest::stage {

void GrowGrass::InitBlock(GameArea& area) const {
    for (const Position& cell : GetAllCoverPos())
        if (area.HasGridDatas(cell.x, cell.y, false)) area.SetLayer(cell.x, cell.y, GameElements::GrowGrass, 1, TBlockColor::None);
}

// Only the anchor cell is checked. The reach may run over holes, which InitBlock skips.
bool GrowGrass::SetData(const GameArea& area, int x, int y, int length, TDirection dir) {
    if (!area.HasGridDatas(x, y, false) || area.HasGridElement(x, y, GameElements::GrowGrass)) return false;
    point = Position(x, y);
    growDir = dir;
    coverLength = length;
    return true;
}

void GrowGrass::DestoryBlock(GameArea& area, ObstacleHitServices& services) const {
    if (area.HasGridDatas(point.x, point.y, false)) area.ClearLayer(point.x, point.y, GameElements::GrowGrass);
    services.ProcessGridSprites(point.x, point.y);
}

bool GrowGrass::InRange(int x, int y) const { return StripGeometry::Covers(point, growDir, coverLength, x, y); }

std::vector<Position> GrowGrass::GetAllCoverPos() const { return StripGeometry::Cells(point, growDir, coverLength); }

const char* GrowGrass::CutEffect() const {
    switch (growDir) {
        case TDirection::EDir_Up: return "Effect_VineTop";
        case TDirection::EDir_Down: return "Effect_VineUnder";
        case TDirection::EDir_Left: return "Effect_VineLeft";
        default: return "Effect_VineRight";
    }
}

void GrowGrass::EatBlockStart(ObstacleHitServices& services) {
    // Starts at 1 so that the anchor, which is never cut, plays no effect. The loop reads
    // coverLength, so the reset has to follow it.
    for (int s = 1; s <= coverLength; ++s) {
        const Position cell = StripGeometry::Cell(point, growDir, s);
        services.PlayBoardEffect(CutEffect(), cell.x, cell.y, 1, 1);
    }
    coverLength = 0;
    services.ProcessGridSprites(point.x, point.y);
    // Set even when the reach was already 0, so a hit that finds nothing to cut still costs the
    // next growth.
    hitInStep = true;
}

void GrowGrass::Grow(GameArea& area, ObstacleHitServices& services) {
    // A vine cut from 3 to 0 stays at 0 in the next call and reaches 1 in the one after, if the
    // cell is free. Several cuts before one attempt cost just that attempt.
    if (hitInStep) {
        hitInStep = false;
        return;
    }
    // A true result may already have claimed the cell, so the growth has to follow it.
    if (!CanGrow(area)) return;
    ++coverLength;
    services.ProcessGridSprites(point.x, point.y);
}

bool GrowGrass::CanGrow(GameArea& area) const {
    // The board's edge and its holes stop the vine: the next cell must be a defined cell.
    const Position next = StripGeometry::Cell(point, growDir, coverLength + 1);
    if (!area.HasGridDatas(next.x, next.y, false)) return false;
    const int index = next.ToInt();
    // Erasing is test and claim in one: a non-zero count means the cell was listed as free, and it
    // no longer is.
    for (auto* list : {&area.m_normalPosList, &area.m_bombPosList, &area.m_specialBlockPosList}) {
        if (list->erase(index) != 0) return true;
    }
    // The free-cell lists leave out every cell with a grass slot, and the grass slots of the
    // vine's own set-up reach never go away: a cut vine could never grow back over them. A piece
    // with nothing above it but grass counts as free here.
    return FreeUnderGrass(area, next);
}

// Indexes the board arrays directly, so the caller must first have checked that the cell exists,
// as CanGrow does.
bool GrowGrass::FreeUnderGrass(const GameArea& area, const Position& cell) {
    if (area.m_blocks[cell.x][cell.y] == nullptr || !area.HasGridElement(cell.x, cell.y, GameElements::GrowGrass)) return false;
    const auto& grids = area.GridDatas[cell.x][cell.y]->Grids;
    // Starts one layer above the pieces, since the piece itself does not stop the vine. Layers of
    // None and GrowGrass give true; a single other element among them gives false.
    for (std::size_t layer = static_cast<std::size_t>(area.GetElementLayerIndex(GameElements::Block)) + 1; layer < grids.size(); ++layer) {
        const GameElements element = grids[layer].element;
        if (element != GameElements::None && element != GameElements::GrowGrass) return false;
    }
    return true;
}

void ListGrowGrass::InitData(GameArea& area) {
    for (auto& block : growGrasses) {
        // The flag is not a stored field. Clearing it lets each vine try to grow at the first Grow
        // call.
        block.hitInStep = false;
        block.InitBlock(area);
    }
}

void ListGrowGrass::AddBlock(GameArea& area, ObstacleHitServices& services, const GrowGrass& block) {
    growGrasses.push_back(block);
    growGrasses.back().hitInStep = false;
    growGrasses.back().InitBlock(area);
    services.ProcessGridSprites(block.point.x, block.point.y);
}

void ListGrowGrass::DestroyBlock(GameArea& area, ObstacleHitServices& services, int x, int y) {
    for (auto it = growGrasses.begin(); it != growGrasses.end(); ++it) {
        if (it->point != Position(x, y)) continue;
        // Copied before the erase, which destroys the record, because the anchor is still needed
        // to clear its slot.
        const GrowGrass removed = *it;
        growGrasses.erase(it);
        removed.DestoryBlock(area, services);
        return;
    }
}

void ListGrowGrass::EatBlockStart(ObstacleHitServices& services, int x, int y) {
    // Where vines overlap, one hit cuts just the first of them in the list.
    if (auto* block = StripGeometry::FirstCovering(growGrasses, x, y)) block->EatBlockStart(services);
}

void ListGrowGrass::Grow(GameArea& area, ObstacleHitServices& services) {
    // List order settles a contested cell: the earlier vine claims it in CanGrow.
    for (auto& block : growGrasses) block.Grow(area, services);
}

const GrowGrass* ListGrowGrass::GetBlock(int x, int y) const { return StripGeometry::FirstAnchored(growGrasses, x, y); }

const GrowGrass* ListGrowGrass::GetOrginalBlock(int x, int y) const {
    return StripGeometry::FirstCovering(growGrasses, x, y);
}

}  // namespace tovanest::stage
