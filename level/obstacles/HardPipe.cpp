/*
 * Runs pipe strips that are worn down from the far end toward the anchor, keeping the strip
 * records and the board's layers in step. Level set-up writes the layers through InitData. A hit
 * goes through the list to the first strip covering the cell, clearing a layer at its start and
 * lowering the length at its end, so the start has to run while the old length still stands.
 */
#include "level/obstacles/HardPipe.h"

#include <algorithm>
#include <string>

#include "board/GameArea.h"
#include "level/obstacles/ObstacleHitServices.h"
#include "level/obstacles/StripGeometry.h"

namespace tovanest::stage {

// Cells of the strip that are not on the board are skipped, so a strip may reach over a gap or
// edge.
void HardPipe::InitBlock(GameArea& area) const {
    for (const Position& cell : GetAllCoverPos())
        if (area.HasGridDatas(cell.x, cell.y, false)) area.SetLayer(cell.x, cell.y, GameElements::HardPipe, 1, TBlockColor::None);
}

// Checks the anchor alone and writes no layers, so an accepted record still needs InitBlock. When
// refused, the record keeps its earlier values.
bool HardPipe::SetData(const GameArea& area, int x, int y, int length, TDirection dir) {
    if (!area.HasGridDatas(x, y, false) || area.HasGridElement(x, y, GameElements::HardPipe)) return false;
    point = Position(x, y);
    growDir = dir;
    coverLength = length;
    return true;
}

bool HardPipe::InRange(int x, int y) const { return StripGeometry::Covers(point, growDir, coverLength, x, y); }

std::vector<Position> HardPipe::GetAllCoverPos() const { return StripGeometry::Cells(point, growDir, coverLength); }

void HardPipe::EatBlockStart(GameArea& area, ObstacleHitServices& services) const {
    services.PlayCellAnimation(point.x, point.y, std::to_string(coverLength));
    // The length is also the offset of the last cell: a pipe of length 2 holds three cells, and
    // this picks the one two steps from the anchor.
    const Position farEnd = StripGeometry::Cell(point, growDir, coverLength);
    if (area.HasGridDatas(farEnd.x, farEnd.y, false)) area.ClearLayer(farEnd.x, farEnd.y, GameElements::HardPipe);
    services.PlayBoardEffect("Effect_PencilShavings", point.x, point.y, 1, 1);
    services.PlaySound("sound_hradpipe1");
}

void HardPipe::EatBlockEnd(GameArea& area, ObstacleHitServices& services) {
    // Keeps the old length to spot the last hit. A pipe of length 2 ends its first hit at 1 and is
    // only redrawn; its second hit finds 1, leaves 0 and goes on to the goal credit and removal.
    const int before = coverLength--;
    if (before != 1) {
        services.ProcessGridSprites(point.x, point.y);
        return;
    }
    services.AddCollect(point.x, point.y, GameElements::HardPipe, TBlockColor::None, -1.0f);
    PlayCollectEffect(services);
    DestroyBlock(area, services);
}

void HardPipe::PlayCollectEffect(ObstacleHitServices& services) const {
    services.PlayBoardEffect("Effect_PencilSharpener", point.x, point.y, 1, 1);
    services.PlaySound("sound_hradpipe2");
}

void HardPipe::DestroyBlock(GameArea& area, ObstacleHitServices& services) const {
    if (area.HasGridDatas(point.x, point.y, false)) area.ClearLayer(point.x, point.y, GameElements::HardPipe);
    services.ProcessGridSprites(point.x, point.y);
}

void ListHardPipe::InitData(GameArea& area) const {
    for (const auto& block : hardPipes) block.InitBlock(area);
}

void ListHardPipe::AddBlock(GameArea& area, ObstacleHitServices& services, const HardPipe& block) {
    hardPipes.push_back(block);
    hardPipes.back().InitBlock(area);
    services.ProcessGridSprites(block.point.x, block.point.y);
}

void ListHardPipe::DestroyBlock(GameArea& area, ObstacleHitServices& services, int x, int y) {
    for (auto it = hardPipes.begin(); it != hardPipes.end(); ++it) {
        if (it->point != Position(x, y)) continue;
        // The copy outlives the erase, so the redraw runs when the list no longer holds this pipe.
        const HardPipe removed = *it;
        hardPipes.erase(it);
        removed.DestroyBlock(area, services);
        return;
    }
}

void ListHardPipe::EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y) const {
    if (const auto* block = GetOrginalBlock(x, y)) block->EatBlockStart(area, services);
}

void ListHardPipe::EatBlockEnd(GameArea& area, ObstacleHitServices& services, int x, int y) {
    auto* block = StripGeometry::FirstCovering(hardPipes, x, y);
    if (block == nullptr) return;
    block->EatBlockEnd(area, services);
    // The pointer becomes an index into the vector, which requires that nothing called by the hit
    // has resized hardPipes.
    if (block->coverLength < 1) hardPipes.erase(hardPipes.begin() + (block - hardPipes.data()));
}

const HardPipe* ListHardPipe::GetBlock(int x, int y) const { return StripGeometry::FirstAnchored(hardPipes, x, y); }

const HardPipe* ListHardPipe::GetOrginalBlock(int x, int y) const { return StripGeometry::FirstCovering(hardPipes, x, y); }

}  // namespace tovanest::stage
