/*
 * Keeps the list of pipe records and passes each hit to the record it concerns. Hits find a record
 * by a cell it covers, while DestroyBlock matches the anchor cell alone. A hit comes in two steps:
 * EatBlockStart leaves the list unchanged, and EatBlockEnd drops the record once its coverLength
 * is below 1.
 */
#include "board/stage/HardPipe.h"

#include <algorithm>
#include <string>

#include "board/GameArea.h"
#include "board/stage/ObstacleHitServices.h"
#include "board/stage/StripGeometry.h"

namespace tovanest::stage {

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
        // The erase ends the iterator, so a copy carries the record through its own DestroyBlock,
        // which then runs with the record already off the list.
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
    // FirstCovering points into the vector, so the distance from data() is the index to erase.
    if (block->coverLength < 1) hardPipes.erase(hardPipes.begin() + (block - hardPipes.data()));
}

const HardPipe* ListHardPipe::GetBlock(int x, int y) const { return StripGeometry::FirstAnchored(hardPipes, x, y); }

const HardPipe* ListHardPipe::GetOrginalBlock(int x, int y) const { return StripGeometry::FirstCovering(hardPipes, x, y); }

}  // namespace tovanest::stage
