/*
 * Runs tape strips on the board, where a strip's length doubles as its hits left. The list finds
 * the strip covering the hit cell and passes the hit on in two steps: EatBlockStart clears the far
 * cell, then EatBlockEnd shortens the strip. The start must come first, because it locates the far
 * cell from the length that the end lowers.
 */
#include "level/obstacles/BandTape.h"

#include <algorithm>
#include <string>

#include "board/GameArea.h"
#include "board/hits/GameUitil.h"
#include "level/obstacles/ObstacleHitServices.h"
#include "level/obstacles/StripGeometry.h"

namespace tovanest::stage {

void BandTape::InitBlock(GameArea& area) const {
    for (const Position& cell : GetAllCoverPos())
        if (area.HasGridDatas(cell.x, cell.y, false)) area.SetLayer(cell.x, cell.y, GameElements::BandTape, 1, TBlockColor::None);
}

// Fills in the record only; the board's layers wait for InitBlock. A refusal leaves the old values
// untouched. The length is not checked against the board, and InitBlock skips cells that do not
// exist.
bool BandTape::SetData(const GameArea& area, int x, int y, int length, TDirection dir) {
    if (!area.HasGridDatas(x, y, false) || area.HasGridElement(x, y, GameElements::BandTape)) return false;
    point = Position(x, y);
    growDir = dir;
    coverLength = length;
    return true;
}

bool BandTape::InRange(int x, int y) const { return StripGeometry::Covers(point, growDir, coverLength, x, y); }

std::vector<Position> BandTape::GetAllCoverPos() const { return StripGeometry::Cells(point, growDir, coverLength); }

void BandTape::EatBlockStart(GameArea& area, ObstacleHitServices& services) const {
    services.PlayCellAnimation(point.x, point.y, std::to_string(coverLength));
    // With 3 hits left this is the cell three steps from the anchor; the next hit, with 2 left,
    // clears the one two steps away.
    const Position farEnd = StripGeometry::Cell(point, growDir, coverLength);
    if (area.HasGridDatas(farEnd.x, farEnd.y, false)) area.ClearLayer(farEnd.x, farEnd.y, GameElements::BandTape);
    services.PlaySound(GameUitil::GetEatAudioStr(GameElements::BandTape, 1));
}

void BandTape::EatBlockEnd(GameArea& area, ObstacleHitServices& services) {
    // The test below uses the length before the decrement: 2 becomes 1 and only the sprites are
    // refreshed, while 1 becomes 0, which credits the goal and clears the anchor.
    const int before = coverLength--;
    if (before != 1) {
        services.ProcessGridSprites(point.x, point.y);
        return;
    }
    services.AddCollect(point.x, point.y, GameElements::BandTape, TBlockColor::None, -1.0f);
    PlayCollectEffect(services);
    DestroyBlock(area, services);
}

void BandTape::PlayCollectEffect(ObstacleHitServices& services) const {
    services.PlayBoardEffect("Effect_BandTape1", point.x, point.y, 1, 1);
    services.PlaySound("sound_bandtape_break");
}

void BandTape::DestroyBlock(GameArea& area, ObstacleHitServices& services) const {
    if (area.HasGridDatas(point.x, point.y, false)) area.ClearLayer(point.x, point.y, GameElements::BandTape);
    services.ProcessGridSprites(point.x, point.y);
}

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
        // Copied out first because erase destroys the element, and the clearing still needs its
        // anchor.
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
    // Subtracting data() turns the pointer into an index, so the services called during the hit
    // must not add or remove strips.
    if (block->coverLength < 1) bandTypes.erase(bandTypes.begin() + (block - bandTypes.data()));
}

const BandTape* ListBandTape::GetBlock(int x, int y) const { return StripGeometry::FirstAnchored(bandTypes, x, y); }

const BandTape* ListBandTape::GetOrginalBlock(int x, int y) const { return StripGeometry::FirstCovering(bandTypes, x, y); }

}  // namespace tovanest::stage
