// GameArea: the refill along the designer drop paths, the motion of pieces along them and their
// landing clips, and the path lists and effect data built at level start.
//
// A path record belongs to a cell: toGrid is the next cell, fromGrids the feeders in order of
// preference. While a piece flows into a cell, that cell's record keeps where the flow started,
// the cell the piece has reached and the distance covered up to it; the piece keeps its start time
// and the cell its flow is measured from (droppingFrom).

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/BoardGeometry.h"
#include "board/BoardHost.h"
#include "board/GridSprites.h"
#include "board/MatchConfig.h"
#include "framework/services/GameDebug.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "GameArea";
constexpr float W = BoardGeometry::BLOCKWIDTH;

bool IsBoardIndex(int index) { return index >= 0 && index < GameArea::Width * GameArea::Height; }

// The record's first feeder, or -1 (a record without slots has none).
int FirstFrom(const StageData::PathData& path) { return path.fromGrids.empty() ? -1 : path.fromGrids.front(); }

// The turn passes to the next feeder slot, back to the first after the last or at an empty slot.
void AdvanceFromIndex(StageData::PathData& path) {
    const int next = path.CurFromIndex() + 1;
    const bool wrap = next < 0 || static_cast<std::size_t>(next) >= path.fromGrids.size() ||
                      path.fromGrids[static_cast<std::size_t>(next)] == -1;
    path.CurFromIndex(wrap ? 0 : next);
}

// Where the board's views show the cell: its anchor; without one (no views drawn), the cell centre
// its anchor stands at (board-local, rows drawn downwards).
platform::Vector3 CellViewPosition(const GameArea& area, int x, int y) {
    BoardHost* logic = BoardHost::Current();
    if (logic != nullptr && logic->HostedArea() == &area) {
        if (platform::SceneObject* node = logic->CellSprites(x, y).trans.get())
            return node->transform().position();
    }
    return {BoardGeometry::GetXPos(static_cast<float>(x)), -BoardGeometry::GetYPos(static_cast<float>(y)), 0.0f};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Path cells

StageData::PathData* GameArea::PathAt(const Position& cell) const {
    if (!HasGridDatas(cell.x, cell.y, false)) return nullptr;
    return GridDatas[cell.x][cell.y]->Path.get();
}

Position GameArea::NextPathCell(const Position& cell) const {
    const StageData::PathData* path = PathAt(cell);
    if (path == nullptr || !IsBoardIndex(path->toGrid)) return Position::UnAvailablePos;
    return Position::FromInt(path->toGrid);
}

bool GameArea::PathCanReceive(const Position& cell) const {
    // Most path cells hold a piece: that test first.
    return CheckPosAvailable(cell) && m_blocks[cell.x][cell.y] == nullptr && PathAt(cell) != nullptr &&
           CheckPosCanDropDown(cell.x, cell.y);
}

Position GameArea::WalkPath(const Position& cell, int& stepsLeft) {
    const Position next = NextPathCell(cell);
    if (next == Position::UnAvailablePos) return next;
    if (stepsLeft <= 0) {
        PathWalkCut(cell);
        return Position::UnAvailablePos;
    }
    --stepsLeft;
    return next;
}

void GameArea::PathWalkCut(const Position& from) {
    if (m_pathWalkCutLogged) return;
    m_pathWalkCutLogged = true;
    GameDebug::LogError(kTag, "掉落路径在" + from.ToString() + "走了" + std::to_string(MaxPathSteps) +
                                  "步还没有走完,请检查路径是否成环！");
}

// ---------------------------------------------------------------------------------------------
// Refill

bool GameArea::PathDropDown() {
    bool any = false;
    bool portal = false;
    for (;;) {
        // Falls and new pieces until a whole pass changes nothing.
        for (;;) {
            bool changed = false;
            for (const Position& end : m_dropPathEnds) changed = DropDownByPath(end.x, end.y) || changed;
            if (!changed) break;
            any = true;
        }
        bool moved = false;
        for (const Position& start : m_dropPathStarts) {
            if (DropDownPortalByPath(start.x, start.y)) {
                moved = portal = true;
                break;
            }
        }
        // After a portal transfer the shortcuts wait for the next pass.
        if (!moved && !portal) {
            for (const Position& start : m_dropPathStarts) {
                if (DropDownSlantByPath(start.x, start.y)) {
                    moved = true;
                    break;
                }
            }
        }
        if (!moved) return any;
        any = true;
    }
}

bool GameArea::DropDownByPath(int x, int y) {
    int visitsLeft = MaxPathSteps;
    return DropDownByPath(x, y, visitsLeft);
}

bool GameArea::DropDownByPath(int x, int y, int& visitsLeft) {
    const Position cell(x, y);
    StageData::PathData* path = PathAt(cell);
    if (path == nullptr) return false;
    if (visitsLeft <= 0) {
        PathWalkCut(cell);
        return false;
    }
    --visitsLeft;
    const Position next = NextPathCell(cell);

    // The piece here flows on to the last of the free cells ahead.
    GameBlock* piece = m_blocks[x][y];
    if (piece != nullptr && PathCanReceive(next) && piece->DropDownAble(x, y)) {
        int steps = MaxPathSteps - 1;
        Position target = next;
        for (Position ahead = WalkPath(target, steps); PathCanReceive(ahead); ahead = WalkPath(target, steps)) target = ahead;
        StageData::PathData& arrival = *PathAt(target);
        m_blocks[target.x][target.y] = piece;
        m_blocks[x][y] = nullptr;
        if (!piece->IsDroping()) AdvanceFromIndex(arrival);
        piece->dropingStartTime = CurTime;
        piece->droppingFrom = cell;
        arrival.ResetDropData();
        arrival.DropType(StageData::PathDropType::Path);
        piece->curState(BlockState::Moving);
        ProcessBlockOffsetMove(target.x, target.y);
        return true;
    }

    // A free generator fills the free run of its path; the new pieces enter from the cell behind
    // it, the one furthest along first and the one on the generator last.
    if (HasBirth(x, y) && PathCanReceive(cell)) {
        const Position behind = next != Position::UnAvailablePos ? Position(2 * x - next.x, 2 * y - next.y) : Position(x, y - 1);
        std::array<GameBlock*, MaxPathSteps + 1> made{};
        std::size_t count = 0;
        int steps = MaxPathSteps;
        for (Position b = cell; count < made.size();) {
            if (CreateBlock(b.x, b.y, x, y, false, false)) {
                GameBlock* created = m_blocks[b.x][b.y];
                created->droppingFrom = behind;
                created->y_move = -100000;  // out of sight until its flow begins
                created->curState(BlockState::Moving);
                StageData::PathData& arrival = *PathAt(b);
                arrival.ResetDropData();
                arrival.DropStartPos(cell);
                arrival.DropType(StageData::PathDropType::Path);
                made[count++] = created;
            } else {
                GameDebug::LogError(kTag, "坐标(" + std::to_string(b.x) + "," + std::to_string(b.y) + ")无法生成块,请检查掉落配置！");
            }
            const Position ahead = WalkPath(b, steps);
            if (!PathCanReceive(ahead)) break;
            b = ahead;
        }
        const float space = MatchConfig::Instance().DropSpace;
        for (std::size_t k = 0; k < count; ++k) made[k]->dropingStartTime = CurTime + space * static_cast<float>(count - 1 - k);
        if (count > 0) return true;
    }

    // Otherwise the feeders, in turn from the one whose turn it is.
    if (FirstFrom(*path) == -1) return false;
    const std::vector<int>& feeders = path->fromGrids;
    const int slots = static_cast<int>(feeders.size());
    const int turn = path->CurFromIndex() >= 0 && path->CurFromIndex() < slots ? path->CurFromIndex() : 0;
    for (int i = 0; i < slots; ++i) {
        const int index = feeders[static_cast<std::size_t>((turn + i) % slots)];
        if (!IsBoardIndex(index)) continue;
        const Position feeder = Position::FromInt(index);
        if (DropDownByPath(feeder.x, feeder.y, visitsLeft)) return true;
    }
    return false;
}

bool GameArea::DropDownPortalByPath(int x, int y) {
    StageData::PathData* path = PathAt(Position(x, y));
    if (path == nullptr || !CheckPosCanDropDown(x, y) || !HasFlag(x, y, GridFlag::Portal)) return false;
    const auto portal = PortalMap.find(x + Width * y);
    if (portal == PortalMap.end()) return false;
    const Position from = portal->second.from;
    if (from == Position::UnAvailablePos || !CheckPosAvailable(from)) return false;
    GameBlock* piece = m_blocks[from.x][from.y];
    if (piece == nullptr || !piece->DropDownAble(from.x, from.y)) return false;

    // It enters from outside the board: the one side of the start the level leaves open, else
    // the cell behind the start, against the path's direction.
    Position entry = Position::UnAvailablePos;
    int open = 0;
    for (const Position side : {Position(x, y - 1), Position(x + 1, y), Position(x, y + 1), Position(x - 1, y)}) {
        if (HasGridDatas(side.x, side.y, false)) continue;
        entry = side;
        ++open;
    }
    if (open != 1) {
        const Position next = NextPathCell(Position(x, y));
        if (next == Position::UnAvailablePos || next.x == x) {
            entry = next != Position::UnAvailablePos && next.y < y ? Position(x, y + 1) : Position(x, y - 1);
        } else {
            entry = next.x > x ? Position(x - 1, y) : Position(x + 1, y);
        }
    }

    m_blocks[x][y] = piece;
    m_blocks[from.x][from.y] = nullptr;
    piece->droppingFrom = entry;
    piece->CreateMirror();
    piece->dropingStartTime = CurTime;
    path->ResetDropData();
    path->DropType(StageData::PathDropType::Portal);
    piece->curState(BlockState::Moving);
    ProcessBlockOffsetMove(x, y);
    return true;
}

bool GameArea::DropDownSlantByPath(int x, int y) {
    int steps = MaxPathSteps;
    for (Position p(x, y); p != Position::UnAvailablePos; p = WalkPath(p, steps)) {
        StageData::PathData* path = PathAt(p);
        if (path == nullptr) return false;
        if (!IsBoardIndex(FirstFrom(*path)) || !CheckPosCanDropDown(p.x, p.y)) continue;
        // Upper left, upper right, lower left, lower right: a piece that can flow and whose own
        // next path cell is one of the two cells between it and p.
        std::array<Position, 4> candidates{};
        int count = 0;
        for (const Position side : {Position(-1, -1), Position(1, -1), Position(-1, 1), Position(1, 1)}) {
            const Position c(p.x + side.x, p.y + side.y);
            const GameBlock* piece = GetBlock(c);
            if (piece == nullptr || !piece->DropDownAble(c.x, c.y)) continue;
            const Position next = NextPathCell(c);
            if (next != Position(p.x, c.y) && next != Position(c.x, p.y)) continue;
            candidates[static_cast<std::size_t>(count++)] = c;
        }
        if (count == 0) continue;
        if (path->CurSlantIndex() < 0 || path->CurSlantIndex() >= count) path->CurSlantIndex(0);
        const Position from = candidates[static_cast<std::size_t>(path->CurSlantIndex())];
        GameBlock* piece = m_blocks[from.x][from.y];
        m_blocks[p.x][p.y] = piece;
        m_blocks[from.x][from.y] = nullptr;
        piece->dropingStartTime = CurTime;
        piece->droppingFrom = from;
        piece->curState(BlockState::Moving);
        path->ResetDropData();
        path->DropType(StageData::PathDropType::Slant);
        path->CurSlantIndex(path->CurSlantIndex() + 1);
        ProcessBlockOffsetMove(p.x, p.y);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Motion, falling on and landing

void GameArea::PathBlockOffsetMove(int x, int y) {
    const Position cell(x, y);
    GameBlock* piece = GetBlock(cell);
    if (piece == nullptr) return;
    const float t = CurTime - piece->dropingStartTime;
    if (t < 0.0f) return;
    const MatchConfig& config = MatchConfig::Instance();
    const float d = W * (config.DropAcc * t * t + config.DropSpeed * t);
    const Position from = piece->droppingFrom;
    StageData::PathData* path = PathAt(cell);
    const auto land = [&] {
        piece->x_move = 0;
        piece->y_move = 0;
        piece->SetTransScale(GameBlock::BLOCK_SCALE);
        piece->curState(BlockState::MovingEnd);
        piece->droppingFrom = Position::UnAvailablePos;
        if (path != nullptr) path->ResetDropData();
    };
    // A fall no path move started (its record was reset under it, or the cell has none) has
    // nothing to follow: it ends here rather than keeping the board busy for ever.
    if (path == nullptr || path->DropType() == StageData::PathDropType::None) {
        land();
        return;
    }
    // Away from the cell it comes from, towards the cell: W - d, or d - W.
    const auto closing = [&](int fromCoord, int coord) { return fromCoord > coord ? W - d : d - W; };

    switch (path->DropType()) {
        case StageData::PathDropType::Slant:
            if (d >= W) return land();
            piece->x_move = static_cast<int>(closing(from.x, x));
            piece->y_move = static_cast<int>(closing(from.y, y));
            return;
        case StageData::PathDropType::Portal:
            if (d >= W) return land();
            piece->x_move = from.x == x ? 0 : static_cast<int>(closing(from.x, x));
            piece->y_move = from.x == x ? static_cast<int>(closing(from.y, y)) : 0;
            return;
        case StageData::PathDropType::Path: break;
        case StageData::PathDropType::None: return;
    }

    // The cells to cover: from the entry cell along the path to this one, and one more into the
    // entry cell. A course that does not reach this cell ends the flow at once.
    const Position start = path->DropStartPos();
    const bool hasStart = CheckPosAvailable(start);
    int cells = 1;
    int steps = MaxPathSteps;
    for (Position walk = hasStart ? start : NextPathCell(from); walk != cell; ++cells) {
        if (!CheckPosAvailable(walk)) return land();
        walk = WalkPath(walk, steps);
    }
    if (d >= W * static_cast<float>(cells)) return land();

    // The segment the piece is on: it leaves C for N and has covered D of it.
    Position c = CheckPosAvailable(path->DropCurPos()) ? path->DropCurPos() : from;
    Position n = c == from && hasStart ? start : NextPathCell(c);
    float covered = d - path->DropOffset();
    while (covered > W) {
        path->DropOffset(path->DropOffset() + W);
        path->DropCurPos(n);
        c = n;
        n = NextPathCell(n);
        covered = d - path->DropOffset();
    }
    const float baseX = W * static_cast<float>(c.x - x);
    const float baseY = W * static_cast<float>(c.y - y);
    if (n.x != c.x) {
        piece->x_move = static_cast<int>(baseX + (n.x > c.x ? covered : -covered));
        piece->y_move = static_cast<int>(baseY);
    } else {
        piece->x_move = static_cast<int>(baseX);
        piece->y_move = static_cast<int>(baseY + (n.y > c.y ? covered : -covered));
    }
}

bool GameArea::PathKeepDropDown(int x, int y) const { return PathCanReceive(NextPathCell(Position(x, y))); }

const char* GameArea::PathLandingClip(int x, int y) const {
    const StageData::PathData* path = PathAt(Position(x, y));
    if (path == nullptr) return "DropDown";
    const int feeder = FirstFrom(*path);
    if (!IsBoardIndex(feeder)) {
        // A start: the way it leads.
        const Position next = NextPathCell(Position(x, y));
        if (next == Position::UnAvailablePos) return "DropDown";
        if (next.x == x) return next.y > y ? "DropDown" : "DropUp";
        return next.x > x ? "DropRight" : "DropLeft";
    }
    // The way in from its first feeder.
    const Position from = Position::FromInt(feeder);
    if (from.x == x) return from.y > y ? "DropUp" : "DropDown";
    return from.x > x ? "DropLeft" : "DropRight";
}

// ---------------------------------------------------------------------------------------------
// Lists and effect data

void GameArea::RefreshDropPath() {
    m_dropPathStarts.clear();
    m_dropPathEnds.clear();
    m_pathWalkCutLogged = false;
    for (int x = 0; x < Width; ++x) {
        for (int y = 0; y < Height; ++y) {
            const StageData::PathData* path = PathAt(Position(x, y));
            if (path == nullptr) continue;
            const int from = FirstFrom(*path);
            if (from == -1 && path->toGrid != -1) m_dropPathStarts.emplace_back(x, y);
            if (path->toGrid == -1 && from != -1) m_dropPathEnds.emplace_back(x, y);
        }
    }
}

void GameArea::InitPathDropEffectData() {
    m_pathEffectData.clear();
    maxPathLength = 0;
    for (const Position& start : m_dropPathStarts) {
        std::vector<platform::Vector3> course;
        int steps = MaxPathSteps;
        for (Position cell = start; PathAt(cell) != nullptr; cell = WalkPath(cell, steps))
            course.push_back(CellViewPosition(*this, cell.x, cell.y));
        maxPathLength = std::max(maxPathLength, static_cast<int>(course.size()));
        m_pathEffectData[start.ToInt()] = std::move(course);
    }
}

}  // namespace tovanest
