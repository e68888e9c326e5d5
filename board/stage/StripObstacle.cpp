/*
 * Keeps a strip's board slots in step with its remaining length. InitBlock puts a slot on the
 * covered cells, then each hit runs EatBlockStart followed by EatBlockEnd. That order matters: the
 * start finds the far end from `coverLength`, and the end lowers that count. When the count
 * reaches zero, the strip is credited, its break effect plays and the anchor is cleared.
 */
#include "board/stage/StripObstacle.h"

#include <string>

#include "board/GameArea.h"
#include "board/stage/BandTape.h"
#include "board/stage/HardPipe.h"
#include "board/stage/ObstacleHitServices.h"
#include "board/stage/StripGeometry.h"

namespace tovanest::stage {

namespace {

void Play(ObstacleHitServices& services, std::string_view effect, std::string_view sound, const Position& at) {
    if (!effect.empty()) services.PlayBoardEffect(std::string(effect), at.x, at.y, 1, 1);
    if (!sound.empty()) services.PlaySound(std::string(sound));
}

}  // namespace

template <class Kind>
void StripObstacle<Kind>::InitBlock(GameArea& area) const {
    // Cells without board data are skipped, so a strip may run across a hole.
    for (const Position& cell : GetAllCoverPos())
        if (area.HasGridDatas(cell.x, cell.y, false)) area.SetLayer(cell.x, cell.y, Kind::look.element, 1, TBlockColor::None);
}

template <class Kind>
bool StripObstacle<Kind>::SetData(const GameArea& area, int x, int y, int length, TDirection dir) {
    // Only the anchor is tested here; a refusal leaves the record's fields as they were.
    if (!area.HasGridDatas(x, y, false) || area.HasGridElement(x, y, Kind::look.element)) return false;
    point = Position(x, y);
    growDir = dir;
    coverLength = length;
    return true;
}

template <class Kind>
bool StripObstacle<Kind>::InRange(int x, int y) const {
    return StripGeometry::Covers(point, growDir, coverLength, x, y);
}

template <class Kind>
std::vector<Position> StripObstacle<Kind>::GetAllCoverPos() const {
    return StripGeometry::Cells(point, growDir, coverLength);
}

template <class Kind>
void StripObstacle<Kind>::EatBlockStart(GameArea& area, ObstacleHitServices& services) const {
    services.PlayCellAnimation(point.x, point.y, std::to_string(coverLength));
    // With `coverLength` 3 this clears step 3; EatBlockEnd then makes it 2, so the next hit clears
    // step 2.
    const Position farEnd = StripGeometry::Cell(point, growDir, coverLength);
    if (area.HasGridDatas(farEnd.x, farEnd.y, false)) area.ClearLayer(farEnd.x, farEnd.y, Kind::look.element);
    Play(services, Kind::look.hitEffect, Kind::look.hitSound, point);
}

template <class Kind>
void StripObstacle<Kind>::EatBlockEnd(GameArea& area, ObstacleHitServices& services) {
    const int before = coverLength--;
    // 3 becomes 2 and only the anchor's sprites refresh; 1 becomes 0 and the strip is collected.
    if (before != 1) {
        services.ProcessGridSprites(point.x, point.y);
        return;
    }
    services.AddCollect(point.x, point.y, Kind::look.element, TBlockColor::None, -1.0f);
    PlayCollectEffect(services);
    DestroyBlock(area, services);
}

template <class Kind>
void StripObstacle<Kind>::PlayCollectEffect(ObstacleHitServices& services) const {
    Play(services, Kind::look.breakEffect, Kind::look.breakSound, point);
}

template <class Kind>
void StripObstacle<Kind>::DestroyBlock(GameArea& area, ObstacleHitServices& services) const {
    if (area.HasGridDatas(point.x, point.y, false)) area.ClearLayer(point.x, point.y, Kind::look.element);
    services.ProcessGridSprites(point.x, point.y);
}

// The member bodies are in this source file, so a kind used elsewhere needs its instantiation
// here.
template class StripObstacle<BandTape>;
template class StripObstacle<HardPipe>;

}  // namespace tovanest::stage
