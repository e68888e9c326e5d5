/*
 * Picks the cells that planes fly to, from the live board and two grids kept here: the hits each
 * obstacle can still take and the planes aiming at each cell. Plain planes go through GetPos,
 * which weighs scored pieces against obstacles and then falls back to plainer targets; planes with
 * a special go through GetSpecialPos, which looks for the spot that covers most candidates. The
 * lists hold packed cell indices, and Draw picks one entry evenly, so a repeated entry has a
 * higher chance. These scratch lists are shared and refilled by the searches, so no list survives
 * from one search to the next.
 */
#include "board/FlyBombSnapshot.h"

#include <algorithm>
#include <cstdlib>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameLayer.h"
#include "board/BoardGeometry.h"
#include "board/BoardHost.h"
#include "board/GameRule.h"
#include "board/TDirection.h"
#include "board/hits/GridEatingCommand.h"
#include "board/hits/HitCommandBoard.h"
#include "board/kinds/ObstacleKinds.h"

namespace tovanest {

namespace {

constexpr int kCells = BoardGeometry::BlockCountX * BoardGeometry::BlockCountY;

// The level's window cut to the grid, so the loops over it can index the arrays without a check of
// their own.
int FirstColumn() { return std::max(BoardGeometry::BlockXStart, 0); }
int LastColumn() { return std::min(BoardGeometry::BlockXEnd, BoardGeometry::BlockCountX - 1); }
int TopRow() { return std::max(BoardGeometry::BlockYStart, 0); }
int BottomRow() { return std::min(BoardGeometry::BlockYEnd, BoardGeometry::BlockCountY - 1); }

// Defined by the level, on the board and not under a curtain.
bool IsLive(const GameArea& area, int x, int y) {
    return area.HasGridDatas(x, y, false) && !area.Curtains.InRange(x, y);
}

// Callers pass the piece layer plus or minus one, which the clamp keeps within 0 to
// GameLayerCount.
GameLayer LayerAt(int index) { return static_cast<GameLayer>(std::clamp(index, 0, GameLayerCount)); }

// Removable by a hit and not in the middle of turning into something else.
bool Hittable(const GameBlock* piece) { return piece != nullptr && piece->curState() <= BlockState::Eating; }

}  // namespace

// Looked up anew by each search rather than stored; it is null when no host is current, and the
// searches then yield no target.
GameArea* FlyBombSnapshot::Board() {
    BoardHost* logic = BoardHost::Current();
    return logic != nullptr ? logic->HostedArea() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Obstacle targets

void FlyBombSnapshot::TakeAllGridSnapshot() {
    ClearGridArray();
    for (int x = FirstColumn(); x <= LastColumn(); ++x)
        for (int y = TopRow(); y <= BottomRow(); ++y) RefreshGridSnapshot(x, y);
}

void FlyBombSnapshot::RefreshGridSnapshot(int x, int y) {
    if (!GameArea::CheckPosAvailable(x, y)) return;
    GridSnapShot& cell = gridSnapshot[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    GameArea* area = Board();
    if (area == nullptr || !IsLive(*area, x, y)) {
        cell.canHitCount = 0;
        return;
    }
    // Layers above the piece are searched first and those below it second, so an obstacle covering
    // the piece wins over one beneath it. The piece layer itself is left out, as GetBlockFirstPos
    // scores the pieces.
    const int pieceLayer = area->GetElementLayerIndex(GameElements::Block);
    GameElements element = area->GetElementPriority(x, y, GameLayer::Layer10, LayerAt(pieceLayer + 1), false);
    if (element == GameElements::None) {
        element = area->GetElementPriority(x, y, LayerAt(pieceLayer - 1), GameLayer::Layer1, false);
    }
    // A multi-cell obstacle offers its hits once, at its anchor.
    if (element != GameElements::None && GameRule::IsGridElement(element, area->ElementLayerIndex) &&
        area->GetVaildPosition(x, y, element, true) == Position(x, y)) {
        // The remaining hp limits how many planes may aim here at once: with hp 3 the cell is
        // still open while two planes aim at it and closes with the third.
        cell.canHitCount = area->GetGridElementHp(x, y, element, true);
        cell.percent = area->GetElementFlyBombScore(element);
    } else {
        cell.canHitCount = 0;
    }
}

void FlyBombSnapshot::ClearGridSnapshot(int x, int y) {
    if (!GameArea::CheckPosAvailable(x, y)) return;
    // Only the hit count is zeroed; percent keeps its old value until a refresh finds an obstacle
    // here again.
    gridSnapshot[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].canHitCount = 0;
}

void FlyBombSnapshot::ClearGridArray() {
    for (int x = FirstColumn(); x <= LastColumn(); ++x)
        for (int y = TopRow(); y <= BottomRow(); ++y) ClearGridSnapshot(x, y);
}

void FlyBombSnapshot::ClearAimingPos() {
    for (int x = FirstColumn(); x <= LastColumn(); ++x)
        for (int y = TopRow(); y <= BottomRow(); ++y) aimingPosCount[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = 0;
}

// Takes one hit off the stored count without reading the board again. The hits of a multi-cell
// obstacle are stored at its anchor, so for a JuiceBox the given cell is translated first; for
// other elements the count of the given cell itself goes down.
void FlyBombSnapshot::ReduceGridSnapshot(int x, int y, GameElements element) {
    Position cell(x, y);
    if (element == GameElements::JuiceBox) cell = GetBigBlockRealPos(x, y, element);
    if (!GameArea::CheckPosAvailable(cell)) return;
    --gridSnapshot[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)].canHitCount;
}

// The kind decides where its anchor is looked up: worked out from the board by the kind's own
// function, or read from a record. A kind with neither source, or a lookup that finds nothing,
// gives UnAvailablePos.
Position FlyBombSnapshot::GetBigBlockRealPos(int x, int y, GameElements element) const {
    const ObstacleKind& kind = ObstacleKinds::Of(element);
    switch (kind.snapshotAnchor) {
        case KindSnapshotAnchor::Board: {
            const GameArea* area = Board();
            if (area == nullptr || kind.boardAnchor == nullptr) return Position::UnAvailablePos;
            return kind.boardAnchor(*area, x, y).value_or(Position::UnAvailablePos);
        }
        case KindSnapshotAnchor::Record:
            return GridEatingCommand::Services().GetRecordAnchor(element, Position(x, y), false).value_or(Position::UnAvailablePos);
        default: return Position::UnAvailablePos;
    }
}

// ---------------------------------------------------------------------------------------------
// Aims

void FlyBombSnapshot::AddAimingPos(int index) {
    // Ignores indices off the grid, such as the -1 of a failed draw. A packed index holds x as the
    // remainder by GRID_COUNT and y as the quotient.
    if (index < 0 || index >= kCells) return;
    ++aimingPosCount[static_cast<std::size_t>(index % Position::GRID_COUNT)][static_cast<std::size_t>(index / Position::GRID_COUNT)];
}

// The count is not held at 0, so each call has to pair with an earlier AddAimingPos on the same
// index.
void FlyBombSnapshot::ReduceAimingPos(int index) {
    if (index < 0 || index >= kCells) return;
    --aimingPosCount[static_cast<std::size_t>(index % Position::GRID_COUNT)][static_cast<std::size_t>(index / Position::GRID_COUNT)];
}

int FlyBombSnapshot::AimingCount(const Position& cell) const {
    if (!GameArea::CheckPosAvailable(cell)) return 0;
    return aimingPosCount[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)];
}

// ---------------------------------------------------------------------------------------------
// The obstacle draw

int FlyBombSnapshot::GetGridListAvaliableCount() const {
    // Counts cells, not scores or hits: an obstacle with score 5 and three hits left adds 1.
    // GetPos uses the result as the obstacles' share against the pieces.
    int count = 0;
    for (int x = FirstColumn(); x <= LastColumn(); ++x) {
        for (int y = TopRow(); y <= BottomRow(); ++y) {
            const GridSnapShot& cell = gridSnapshot[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            // A cell whose score is 0 can never be drawn: counting it would let it win the
            // competition with the pieces and then leave the plane without a target.
            if (cell.percent > 0 && aimingPosCount[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] < cell.canHitCount) ++count;
        }
    }
    return count;
}

int FlyBombSnapshot::GetGridListRandomAvaliablePos() {
    m_list.clear();
    for (int x = FirstColumn(); x <= LastColumn(); ++x) {
        for (int y = TopRow(); y <= BottomRow(); ++y) {
            const GridSnapShot& cell = gridSnapshot[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            // The exact opposite of the test in GetGridListAvaliableCount. The two must change
            // together, or a positive count could lead to an empty draw.
            if (aimingPosCount[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] >= cell.canHitCount || cell.percent <= 0) continue;
            // Scores of 1 and 3 give four entries, so the second cell is drawn three times in
            // four.
            m_list.insert(m_list.end(), static_cast<std::size_t>(cell.percent), Position::ToInt(x, y));
        }
    }
    return Draw(m_list);
}

// Gives -1 for an empty list, which callers take as the sign to try their next tier; no random
// number is spent then. The index relies on Range leaving out its upper bound.
int FlyBombSnapshot::Draw(const std::vector<int>& list) {
    GameArea* area = Board();
    if (list.empty() || area == nullptr) return -1;
    return list[static_cast<std::size_t>(area->m_gameRandom.Range(0, static_cast<int>(list.size())))];
}

// ---------------------------------------------------------------------------------------------
// Plain planes

Position FlyBombSnapshot::GetPos() {
    GameArea* area = Board();
    if (area == nullptr) return Position::UnAvailablePos;
    // This call also sets blockFirstPriorityCount, which the weighing below reads, so it has to
    // come first. Its random number is spent even when an obstacle wins afterwards.
    int found = GetBlockFirstPos();
    const int obstacles = GetGridListAvaliableCount();
    if (found >= 0 && obstacles > 0) {
        // The first piece tier and the obstacles compete with their weights.
        const int r = area->m_gameRandom.Range(0, obstacles + blockFirstPriorityCount);
        // With a piece count of 3 and 2 obstacles, r runs from 0 to 4: 0 to 2 keep the piece, 3
        // and 4 switch to an obstacle.
        if (r >= blockFirstPriorityCount) found = GetGridListRandomAvaliablePos();
    }
    if (found < 0) {
        // Without a first-tier piece, an open obstacle takes the plane outright. The lower tiers
        // run only when there is none, each after the one before it found nothing.
        if (obstacles > 0) {
            found = GetGridListRandomAvaliablePos();
        } else {
            found = GetBlockSecondPos();
            if (found < 0) found = GetBlockThirdPos();
            if (found < 0) found = GetBlockNormalPos();
        }
    }
    return found < 0 ? Position::UnAvailablePos : Position::FromInt(found);
}

int FlyBombSnapshot::GetBlockFirstPos() {
    GameArea* area = Board();
    m_list.clear();
    if (area == nullptr) {
        // Reset on both failing exits, so that the count of an earlier call does not linger.
        blockFirstPriorityCount = 0;
        return -1;
    }
    int surplus = 0;
    for (int x = FirstColumn(); x <= LastColumn(); ++x) {
        for (int y = TopRow(); y <= BottomRow(); ++y) {
            if (!IsLive(*area, x, y)) continue;
            const GameBlock* piece = area->m_blocks[x][y];
            if (!Hittable(piece) || GameRule::InvincibleBlock(piece->Element(), piece->hp)) continue;
            const GameElements element = piece->Element();
            // Plain pieces are left to the later tiers, and bombs are no target of this one.
            if (element == GameElements::Block || GameRule::IsBomb(element)) continue;
            const int score = area->GetElementFlyBombScore(element);
            if (score <= 0) continue;
            m_list.insert(m_list.end(), static_cast<std::size_t>(score), Position::ToInt(x, y));
            // Keeps a high score from raising the pieces' share against the obstacles; it only
            // shifts the draw among the pieces. Scores of 3 and 1 give four entries and a surplus
            // of 2, so the count is 4 - 2 = 2.
            if (score > 1) surplus += score - 1;
        }
    }
    // Each plane aiming at a cell takes one of its entries.
    for (int x = 0; x < BoardGeometry::BlockCountX; ++x) {
        for (int y = 0; y < BoardGeometry::BlockCountY; ++y) {
            const int index = Position::ToInt(x, y);
            // A cell with score 3 and one aim keeps two entries. When no entry is left, or the
            // cell never had one, the first failed find ends its loop.
            for (int aims = aimingPosCount[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]; aims > 0; --aims) {
                const auto entry = std::find(m_list.begin(), m_list.end(), index);
                if (entry == m_list.end()) break;
                m_list.erase(entry);
            }
        }
    }
    if (m_list.empty()) {
        blockFirstPriorityCount = 0;
        return -1;
    }
    blockFirstPriorityCount = static_cast<int>(m_list.size()) - surplus;
    return Draw(m_list);
}

int FlyBombSnapshot::GetBlockSecondPos() {
    GameArea* area = Board();
    // With no colour to collect this tier is empty, and GetPos goes on to the pieces under fruits.
    if (area == nullptr || area->needCollectBlockColor.empty()) return -1;
    m_list.clear();
    for (int x = FirstColumn(); x <= LastColumn(); ++x) {
        for (int y = TopRow(); y <= BottomRow(); ++y) {
            // A single aim closes a cell here, unlike an obstacle, which stays open while it has
            // more hits than aims.
            if (!IsLive(*area, x, y) || aimingPosCount[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] > 0) continue;
            const GameBlock* piece = area->m_blocks[x][y];
            if (!Hittable(piece) || piece->Element() != GameElements::Block || !area->IsCollectBlockColor(piece->color)) continue;
            m_list.push_back(Position::ToInt(x, y));
        }
    }
    return Draw(m_list);
}

// Refills the shared m_fruits and returns a reference to it, so the result holds only until the
// next call. Fruit and Chess are treated alike, and only those in the four states listed below are
// taken.
const std::vector<int>& FlyBombSnapshot::GetFruitList() {
    m_fruits.clear();
    GameArea* area = Board();
    if (area == nullptr) return m_fruits;
    for (int x = FirstColumn(); x <= LastColumn(); ++x) {
        for (int y = TopRow(); y <= BottomRow(); ++y) {
            if (!IsLive(*area, x, y)) continue;
            const GameBlock* piece = area->m_blocks[x][y];
            if (piece == nullptr || (piece->Element() != GameElements::Fruit && piece->Element() != GameElements::Chess)) continue;
            switch (piece->curState()) {
                case BlockState::Normal:
                case BlockState::Moving:
                case BlockState::MovingEnd:
                case BlockState::ChangingElement: m_fruits.push_back(Position::ToInt(x, y)); break;
                default: break;
            }
        }
    }
    return m_fruits;
}

// Collects the pieces lying below each fruit. Colour and score play no part, so a plain piece of
// any colour can be drawn here.
int FlyBombSnapshot::GetBlockThirdPos() {
    GameArea* area = Board();
    if (area == nullptr) return -1;
    m_list.clear();
    for (const int fruit : GetFruitList()) {
        Position cell = Position::FromInt(fruit);
        // The walk has no step limit: it ends at a cell that is not live, or at a hittable fruit,
        // Chess or bomb. Stopping at a lower fruit keeps the pieces under it from being listed
        // twice, as that fruit has a walk of its own.
        for (;;) {
            cell = BoardGeometry::GoTo(cell.x, cell.y, TDirection::EDir_Down, 1);
            if (!IsLive(*area, cell.x, cell.y)) break;
            const GameBlock* piece = area->m_blocks[cell.x][cell.y];
            if (!Hittable(piece)) continue;  // passed over
            const GameElements element = piece->Element();
            if (element == GameElements::Fruit || element == GameElements::Chess || GameRule::IsBomb(element)) break;
            // A piece some plane already aims at is left out, but the walk goes on below it.
            if (AimingCount(cell) == 0) m_list.push_back(cell.ToInt());
        }
    }
    return Draw(m_list);
}

// The last resort for plain planes and for those with a special: the piece only has to be
// hittable, not invincible and free of aims. If this fails too, the caller returns UnAvailablePos.
int FlyBombSnapshot::GetBlockNormalPos() {
    GameArea* area = Board();
    if (area == nullptr) return -1;
    m_list.clear();
    for (int x = FirstColumn(); x <= LastColumn(); ++x) {
        for (int y = TopRow(); y <= BottomRow(); ++y) {
            if (!IsLive(*area, x, y) || aimingPosCount[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] > 0) continue;
            const GameBlock* piece = area->m_blocks[x][y];
            if (!Hittable(piece) || GameRule::InvincibleBlock(piece->Element(), piece->hp)) continue;
            m_list.push_back(Position::ToInt(x, y));
        }
    }
    return Draw(m_list);
}

// ---------------------------------------------------------------------------------------------
// Planes that carry a special

void FlyBombSnapshot::CollectSpecialCandidates(GameArea& area) {
    // Aims are not looked at here, so planes with a special may settle on the same spot; the aim
    // counts matter to them only in GetBlockThirdPos and GetBlockNormalPos.
    m_candidates.clear();
    const int pieceLayer = area.GetElementLayerIndex(GameElements::Block);
    for (int x = FirstColumn(); x <= LastColumn(); ++x) {
        for (int y = TopRow(); y <= BottomRow(); ++y) {
            if (!IsLive(area, x, y)) continue;
            GameElements element = area.GetElementPriority(x, y, GameLayer::Layer10, GameLayer::Layer1, false);
            if (element == GameElements::None) continue;
            if (element == GameElements::Block) {
                const GameBlock* piece = area.m_blocks[x][y];
                if (piece != nullptr && area.needCollectBlockColor.count(piece->color) > 0) {
                    m_candidates.push_back(Position::ToInt(x, y));
                    continue;
                }
                // A piece of no use counts for what lies under it.
                element = area.GetElementPriority(x, y, LayerAt(pieceLayer - 1), GameLayer::Layer1, false);
                if (element == GameElements::None) continue;
            }
            // Comes after the swap above, so it tests either the topmost element or the one found
            // under a plain piece.
            if (GameRule::IsBomb(element)) continue;
            if (GameRule::IsGridElement(element, area.ElementLayerIndex)) {
                // A big obstacle counts once, at its anchor, and only with hp left; one covering 2
                // x 2 cells adds one candidate rather than four.
                if (area.GetVaildPosition(x, y, element, true) != Position(x, y) || area.GetGridElementHp(x, y, element, true) <= 0) {
                    continue;
                }
            }
            m_candidates.push_back(Position::ToInt(x, y));
        }
    }
}

// The target is the fruit's own cell, not a piece below it: the fruit with the most hittable
// pieces beneath wins, and ties are drawn. A piece that can't be hit is passed over without
// counting, while an invincible one ends the walk.
int FlyBombSnapshot::GetMostCoveredFruitPos(GameArea& area) {
    m_best.clear();
    int best = 0;
    for (const int fruit : GetFruitList()) {
        int count = 0;
        Position cell = Position::FromInt(fruit);
        for (;;) {
            cell = BoardGeometry::GoTo(cell.x, cell.y, TDirection::EDir_Down, 1);
            if (!IsLive(area, cell.x, cell.y)) break;
            const GameBlock* piece = area.m_blocks[cell.x][cell.y];
            if (piece != nullptr && GameRule::InvincibleBlock(piece->Element(), 1)) break;
            if (Hittable(piece)) ++count;
        }
        if (count > best) {
            best = count;
            // A new best drops the earlier ties. The test for 0 in the next branch keeps out
            // fruits with nothing to hit below them, so if all are like that the list stays empty
            // and the draw gives -1.
            m_best.assign(1, fruit);
        } else if (count == best && count != 0) {
            m_best.push_back(fruit);
        }
    }
    return Draw(m_best);
}

Position FlyBombSnapshot::GetSpecialPos(GameElements special) {
    GameArea* area = Board();
    if (area == nullptr) return Position::UnAvailablePos;
    CollectSpecialCandidates(*area);
    int found = -1;
    switch (special) {
        case GameElements::Bomb: {
            // The cells whose 5 x 5 square holds most candidates.
            m_best.clear();
            int best = 0;
            // Each centre counts itself, so a count is at least 1. Candidates at (2,2), (4,4) and
            // (5,5) count 2, 3 and 2, because 5 - 2 is more than 2, and (4,4) is chosen.
            for (const int centre : m_candidates) {
                const Position c = Position::FromInt(centre);
                int count = 0;
                for (const int other : m_candidates) {
                    const Position o = Position::FromInt(other);
                    if (std::abs(o.x - c.x) <= 2 && std::abs(o.y - c.y) <= 2) ++count;
                }
                if (count > best) {
                    best = count;
                    m_best.assign(1, centre);
                } else if (count == best) {
                    m_best.push_back(centre);
                }
            }
            found = Draw(m_best);
            break;
        }
        case GameElements::LineVertical:
        case GameElements::LineHorizontal: {
            // The columns (rows) holding most candidates; while every count is 0 all of them.
            const bool vertical = special == GameElements::LineVertical;
            const int first = vertical ? FirstColumn() : TopRow();
            const int last = vertical ? LastColumn() : BottomRow();
            // Lets one loop serve both directions: a candidate belongs to its column for a
            // vertical line and to its row for a horizontal one.
            auto lineOf = [vertical](int index) {
                const Position cell = Position::FromInt(index);
                return vertical ? cell.x : cell.y;
            };
            m_best.clear();
            int best = 0;
            for (int line = first; line <= last; ++line) {
                const int count = static_cast<int>(
                    std::count_if(m_candidates.begin(), m_candidates.end(), [&](int index) { return lineOf(index) == line; }));
                if (count > best) {
                    best = count;
                    m_best.assign(1, line);
                } else if (count == best) {
                    m_best.push_back(line);
                }
            }
            // Without candidates a line is still drawn here, but the list of its cells then stays
            // empty, so found remains -1 and the fallbacks take over.
            const int line = Draw(m_best);
            if (line < 0) break;
            m_list.clear();
            // The count belongs to the whole line, so each candidate on it serves equally well as
            // the target.
            for (const int index : m_candidates)
                if (lineOf(index) == line) m_list.push_back(index);
            found = Draw(m_list);
            break;
        }
        default: break;
    }
    // Reached when the candidates gave no target. A line then looks for a piece below a fruit, a
    // bomb for the fruit with most pieces below it; another value of special goes straight to
    // GetBlockNormalPos.
    if (found < 0) {
        if (special == GameElements::LineHorizontal || special == GameElements::LineVertical) {
            found = GetBlockThirdPos();
        } else if (special == GameElements::Bomb) {
            found = GetMostCoveredFruitPos(*area);
        }
    }
    if (found < 0) found = GetBlockNormalPos();
    return found < 0 ? Position::UnAvailablePos : Position::FromInt(found);
}

}  // namespace tovanest
