/*
 * Applies hits and editor changes to the level's band tapes by finding the right strip and passing
 * the call on to it. A hit may land on any covered cell, so both hit phases search by coverage,
 * while removal in the editor searches by anchor. A strip used up by a hit stays listed until that
 * hit's end phase.
 */
#include "board/stage/BandTape.h"

#include <algorithm>
#include <string>

#include "board/GameArea.h"
#include "board/stage/ObstacleHitServices.h"
#include "board/stage/StripGeometry.h"

namespace tovanest::stage {

void ListBandTape::InitData(GameArea& area) const {
    for (const auto& block : bandTypes) block.InitBlock(area);
}

void ListBandTape::AddBlock(GameArea& area, ObstacleHitServices& services, const BandTape& block) {
    bandTypes.push_back(block);
    bandTypes.back().InitBlock(area);
    services.ProcessGridSprites(block.point.x, block.point.y);
}

void ListBandTape::DestroyBlock(GameArea& area, ObstacleHitServices& services, int x, int y) {
    for (auto it = bandTypes.begin(); it != bandTypes.end(); ++it) {
        if (it->point != Position(x, y)) continue;
        // Erasing invalidates the iterator, so a copy does the clean-up, which runs with the strip
        // already out of the list.
        const BandTape removed = *it;
        bandTypes.erase(it);
        removed.DestroyBlock(area, services);
        return;
    }
}

void ListBandTape::EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y) const {
    if (const auto* block = GetOrginalBlock(x, y)) block->EatBlockStart(area, services);
}

void ListBandTape::EatBlockEnd(GameArea& area, ObstacleHitServices& services, int x, int y) {
    auto* block = StripGeometry::FirstCovering(bandTypes, x, y);
    if (block == nullptr) return;
    block->EatBlockEnd(area, services);
    // The pointer's distance from the start of the vector is the index to erase: 2 for the third
    // strip. The block pointer must not be used after this.
    if (block->coverLength < 1) bandTypes.erase(bandTypes.begin() + (block - bandTypes.data()));
}

const BandTape* ListBandTape::GetBlock(int x, int y) const { return StripGeometry::FirstAnchored(bandTypes, x, y); }

const BandTape* ListBandTape::GetOrginalBlock(int x, int y) const { return StripGeometry::FirstCovering(bandTypes, x, y); }

}  // namespace tovanest::stage
