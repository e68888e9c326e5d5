// Match finding on the board: the shape analysis around one cell (runs, squares, crossings and the
// special they make), carrying a match out as hits, the cascade and landing scans, side hits, the
// ready-made-line test of new pieces and the checks of a swap.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/BoardHost.h"
#include "board/GameRule.h"
#include "board/hits/GameUitil.h"
#include "board/hits/GridEatingCommand.h"

namespace tovanest {

namespace {

constexpr TDirection kAxes[2][2] = {
    {TDirection::EDir_Up, TDirection::EDir_Down},    // vertical, walked first
    {TDirection::EDir_Right, TDirection::EDir_Left}, // horizontal
};

Position Step(const Position& from, TDirection dir) { return BoardGeometry::GoTo(from.x, from.y, dir, 1); }

// What GetBlockColor answers on the cell, or None, read from the piece alone: the cell's layers can
// only turn the piece's colour into None.
TBlockColor PieceColourHint(const GameArea& area, int x, int y) {
    if (!GameArea::CheckPosAvailable(x, y)) return TBlockColor::None;
    if (area.m_colourSnapshotOn) return area.GetBlockColor(x, y);
    const GameBlock* piece = area.m_blocks[x][y];
    return piece != nullptr && piece->MayMatch() ? piece->color : TBlockColor::None;
}

// Whether ValidateMatch3 may find a match through the cell on a board that shows the colours of
// the hint, or None: a run of three on either axis, or a 2 x 2 square.
bool MayMatchAt(const GameArea& area, int x, int y) {
    const TBlockColor k = PieceColourHint(area, x, y);
    if (k == TBlockColor::None || k == TBlockColor::MaxCount) return false;
    const auto same = [&](int cx, int cy) { return PieceColourHint(area, cx, cy) == k; };
    const bool up = same(x, y - 1);
    const bool down = same(x, y + 1);
    const bool left = same(x - 1, y);
    const bool right = same(x + 1, y);
    if ((up && (down || same(x, y - 2))) || (down && same(x, y + 2))) return true;
    if ((left && (right || same(x - 2, y))) || (right && same(x + 2, y))) return true;
    return (up && left && same(x - 1, y - 1)) || (down && left && same(x - 1, y + 1)) ||
           (up && right && same(x + 1, y - 1)) || (down && right && same(x + 1, y + 1));
}

// Marks every cell that stands in a line of three or a 2 x 2 square of one colour on a board
// showing those colours; true when any does. A cell ValidateMatch3 finds a match through on that
// board is marked.
static_assert(std::has_unique_object_representations_v<GameArea::Grid<TBlockColor>>, "colour grids are compared bytewise");

bool MarkMatchCells(const GameArea::Grid<TBlockColor>& colours, GameArea::Grid<bool>& marks) {
    constexpr int W = GameArea::Width;
    constexpr int H = GameArea::Height;
    marks = {};
    bool any = false;
    for (int x = 0; x < W; ++x) {
        for (int y = 0; y < H; ++y) {
            const TBlockColor k = colours[x][y];
            if (k == TBlockColor::None || k == TBlockColor::MaxCount) continue;
            const bool right = x + 1 < W && colours[x + 1][y] == k;
            const bool down = y + 1 < H && colours[x][y + 1] == k;
            if (down && y + 2 < H && colours[x][y + 2] == k) {
                marks[x][y] = marks[x][y + 1] = marks[x][y + 2] = true;
                any = true;
            }
            if (right && x + 2 < W && colours[x + 2][y] == k) {
                marks[x][y] = marks[x + 1][y] = marks[x + 2][y] = true;
                any = true;
            }
            if (right && down && colours[x + 1][y + 1] == k) {
                marks[x][y] = marks[x + 1][y] = marks[x][y + 1] = marks[x + 1][y + 1] = true;
                any = true;
            }
        }
    }
    return any;
}

}  // namespace

TBlockColor GameArea::GetBlockColor(int x, int y) const {
    if (!CheckPosAvailable(x, y)) return TBlockColor::None;
    if (m_colourSnapshotOn) return m_colourSnapshot[x][y];
    const GameBlock* piece = m_blocks[x][y];
    if (piece == nullptr || !piece->MatchAble(x, y)) return TBlockColor::None;
    return piece->color;
}

GameArea::ColourSnapshotHold::ColourSnapshotHold(GameArea& area) : m_area(area), m_took(!area.m_colourSnapshotOn) {
    if (!m_took) return;
    for (int x = 0; x < Width; ++x)
        for (int y = 0; y < Height; ++y) {
            m_area.m_colourSnapshot[x][y] = m_area.GetBlockColor(x, y);
            m_area.m_exchangeSnapshot[x][y] = m_area.ValidateBlockToExchange(x, y);
            m_area.m_prioritySnapshot[x][y] = m_area.GetElementPriority(x, y, GameLayer::Layer10, GameLayer::Layer1, true);
        }
    m_area.m_colourSnapshotOn = true;
}

GameArea::ColourSnapshotHold::~ColourSnapshotHold() {
    if (m_took) m_area.m_colourSnapshotOn = false;
}

TDirection GameArea::GetSquareCheckDir(int i, TDirection& dir1, TDirection& dir2) {
    switch (i) {
        case 0:
            dir1 = TDirection::EDir_Up;
            dir2 = TDirection::EDir_Left;
            return TDirection::EDir_LeftUp;
        case 1:
            dir1 = TDirection::EDir_Down;
            dir2 = TDirection::EDir_Left;
            return TDirection::EDir_LeftDown;
        case 2:
            dir1 = TDirection::EDir_Up;
            dir2 = TDirection::EDir_Right;
            return TDirection::EDir_RightUp;
        default:
            dir1 = TDirection::EDir_Down;
            dir2 = TDirection::EDir_Right;
            return TDirection::EDir_RightDown;
    }
}

MatchResult GameArea::ValidateMatch3(const Position& position) {
    return ValidateMatch3(position, Position::UnAvailablePos, TBlockColor::None);
}

MatchResult GameArea::ValidateMatch3(const Position& toPos, const Position& fromPos, TBlockColor fromColor) {
    eatBlockPos.Clear();
    allEatBlockPos.Clear();
    eatBlockPos.Add(toPos);
    allEatBlockPos.Add(toPos);
    MatchResult result = NoMatch();

    bool accept = false;
    TBlockColor color = TBlockColor::None;
    if (fromColor != TBlockColor::None && fromPos.IsRealAvailable()) {
        accept = ValidateBlockToExchange(toPos.x, toPos.y);
        color = accept ? fromColor : GetBlockColor(toPos.x, toPos.y);
    } else {
        color = GetBlockColor(toPos.x, toPos.y);
    }
    if (color == TBlockColor::None || color == TBlockColor::MaxCount) return result;
    // Past the effect time (the end of the level, a reshuffle) nothing matches.
    const BoardHost* logic = BoardHost::Current();
    if (logic != nullptr && logic->HostedArea() == this && logic->GetGameFlow() > TGameFlow::EGameState_EffectTime) {
        return result;
    }

    // The cell the swapped piece leaves takes the piece now on toPos.
    const bool swapped = accept && CheckPosAvailable(fromPos);
    const TBlockColor swappedColor = swapped ? GetBlockColor(toPos.x, toPos.y) : TBlockColor::None;
    const auto colourAt = [&](const Position& cell) {
        if (swapped && cell == fromPos) return swappedColor;
        return GetBlockColor(cell.x, cell.y);
    };

    // Runs through toPos on the vertical and then the horizontal axis.
    int run[2] = {1, 1};
    for (int axis = 0; axis < 2; ++axis) {
        eatBlockPos.Clear();
        eatBlockPos.Add(toPos);
        for (TDirection dir : kAxes[axis]) {
            for (Position cell = Step(toPos, dir); CheckPosAvailable(cell) && colourAt(cell) == color; cell = Step(cell, dir)) {
                eatBlockPos.Add(cell);
            }
        }
        run[axis] = static_cast<int>(eatBlockPos.size());
        if (run[axis] >= 3) {
            for (std::size_t i = 1; i < eatBlockPos.size(); ++i) allEatBlockPos.Add(eatBlockPos[i]);
        }
    }
    const bool vertical = !(run[1] > run[0]);
    const int longest = vertical ? run[0] : run[1];
    if (longest < 2) return result;

    if (longest >= 5) {
        result.genElement = GameElements::Rainbow;
    } else if (allEatBlockPos.size() >= 5) {
        result.genElement = GameElements::Bomb;
    } else if (longest == 4) {
        result.genElement = vertical ? GameElements::LineHorizontal : GameElements::LineVertical;
    } else {
        bool square = false;
        for (int i = 0; i < 4 && !square; ++i) {
            TDirection dir1 = TDirection::None;
            TDirection dir2 = TDirection::None;
            const TDirection diagonalDir = GetSquareCheckDir(i, dir1, dir2);
            const Position side1 = Step(toPos, dir1);
            const Position side2 = Step(toPos, dir2);
            const Position diagonal = Step(toPos, diagonalDir);
            TBlockColor c1 = GetBlockColor(side1.x, side1.y);
            TBlockColor c2 = GetBlockColor(side2.x, side2.y);
            TBlockColor cd = GetBlockColor(diagonal.x, diagonal.y);
            if (accept) {
                TBlockColor* moved = side1 == fromPos ? &c1 : side2 == fromPos ? &c2 : diagonal == fromPos ? &cd : nullptr;
                if (moved != nullptr && ValidateBlockToExchange(fromPos.x, fromPos.y)) *moved = GetBlockColor(toPos.x, toPos.y);
            }
            if (c1 != color || c2 != color || cd != color) continue;
            square = true;
            allEatBlockPos.Add(diagonal);
            if (longest == 2) {
                allEatBlockPos.Add(side1);
                allEatBlockPos.Add(side2);
            } else {
                allEatBlockPos.Add(vertical ? side2 : side1);
            }
        }
        if (square) {
            result.genElement = GameElements::FlyBomb;
        } else if (longest == 3) {
            result.reslut = true;
            result.totalSameColorCount = static_cast<int>(allEatBlockPos.size());
            return result;
        } else {
            return result;
        }
    }

    // The special stands on toPos, or on the first cell of the match that can take one.
    if (GameUitil::CanGenBomb(*this, toPos.x, toPos.y)) {
        result.genPos = toPos;
    } else {
        for (const Position& cell : allEatBlockPos) {
            if (GameUitil::CanGenBomb(*this, cell.x, cell.y)) {
                result.genPos = cell;
                break;
            }
        }
        if (result.genPos == Position::UnAvailablePos) result.genElement = GameElements::Block;
    }
    result.reslut = true;
    result.totalSameColorCount = static_cast<int>(allEatBlockPos.size());
    return result;
}

bool GameArea::Match3(int x, int y) {
    const Position centre(x, y);
    const MatchResult match = ValidateMatch3(centre);
    if (!match.reslut) return false;
    const bool special = match.genElement != GameElements::Block;
    const HitType hitType = special ? HitType::MergeBomb : HitType::Match;
    // Posting a hit never runs an analysis, so the cell set stays valid through the loop.
    for (std::size_t i = 0; i < allEatBlockPos.size(); ++i) {
        const Position cell = allEatBlockPos[i];
        GridEatingCommand* hit = CreateEatCommand(cell, centre, GameElements::None)->SetHitBy(hitType);
        if (special && cell == centre) hit->SetGen(match.genElement);
        hit->Start();
    }
    return true;
}

bool GameArea::MatchGameZone() {
    // Most scans find nothing. The colours of the whole board are read once, and a cell is analysed
    // only where they make a line of three or a square through it; a match posts hits, which may
    // change what other cells show, so the colours are read again after each one. The grids live
    // on the stack: a hit posted here may end at once and start a scan of its own.
    Grid<TBlockColor> colours;
    Grid<bool> marks;
    // The pieces' own colours first: a board without a line or square of them needs no look at
    // the cells' layers, and where it has one only its cells are asked.
    const auto readColours = [&] {
        if (m_colourSnapshotOn) {
            colours = m_colourSnapshot;
        } else {
            for (int x = 0; x < Width; ++x) {
                for (int y = 0; y < Height; ++y) {
                    const GameBlock* piece = m_blocks[x][y];
                    colours[x][y] = piece != nullptr && piece->MayMatch() ? piece->color : TBlockColor::None;
                }
            }
        }
        // Several hits often end on one frame with no piece changing its colour in between.
        if (m_lineFreeKept && std::memcmp(&colours, &m_lineFreeColours, sizeof colours) == 0) {
            marks = {};
            return false;
        }
        if (!MarkMatchCells(colours, marks)) {
            m_lineFreeColours = colours;
            m_lineFreeKept = true;
            return false;
        }
        for (int x = 0; x < Width; ++x)
            for (int y = 0; y < Height; ++y) colours[x][y] = marks[x][y] ? GetBlockColor(x, y) : TBlockColor::None;
        return MarkMatchCells(colours, marks);
    };
    if (!readColours()) return false;
    bool matched = false;
    const auto scanColumn = [&](int x) {
        if (x < 0 || x >= Width) return;
        for (int y = BoardGeometry::BlockYStart; y <= BoardGeometry::BlockYEnd; ++y) {
            if (!CheckPosAvailable(x, y) || !marks[x][y] || !GridDatas[x][y]) continue;
            const GameBlock* piece = m_blocks[x][y];
            if (piece == nullptr || piece->color == TBlockColor::None || piece->curState() != BlockState::Normal) continue;
            if (Match3(x, y)) {
                matched = true;
                readColours();
            }
        }
    };
    if (m_randomColunms.empty()) {
        for (int x = BoardGeometry::BlockXStart; x <= BoardGeometry::BlockXEnd; ++x) scanColumn(x);
    } else {
        for (int x : m_randomColunms) scanColumn(x);
    }
    return matched;
}

bool GameArea::BetterMatch3(int x, int y) {
    if (!CheckPosAvailable(x, y)) return false;
    const GameBlock* landed = m_blocks[x][y];
    if (landed == nullptr) return false;
    if (y > BoardGeometry::BlockYStart && CheckPosAvailable(x, y - 1)) {
        const GameBlock* above = m_blocks[x][y - 1];
        if (above != nullptr && above->color == landed->color) return false;
    }
    for (int row = y - 2; row <= y + 2; ++row) {
        if (!CheckPosAvailable(x, row) || !ValidateGridMoveAbleState(x, row)) continue;
        const GameBlock* piece = m_blocks[x][row];
        if (piece == nullptr || piece->IsDroping() || piece->IsChanging()) return false;
    }

    Position kept = Position::UnAvailablePos;
    int keptCount = 0;
    for (int row = BoardGeometry::BlockYEnd; row >= BoardGeometry::BlockYStart; --row) {
        if (!MayMatchAt(*this, x, row)) continue;
        const MatchResult match = ValidateMatch3(Position(x, row));
        if (match.reslut && match.totalSameColorCount > keptCount) {
            kept = Position(x, row);
            keptCount = match.totalSameColorCount;
        }
    }
    if (keptCount == 0) return false;

    // A member of the kept match may centre a larger one.
    ValidateMatch3(kept);
    m_keptMatchCells.Clear();
    for (const Position& cell : allEatBlockPos) m_keptMatchCells.Add(cell);
    for (std::size_t i = 1; i < m_keptMatchCells.size(); ++i) {
        const MatchResult match = ValidateMatch3(m_keptMatchCells[i]);
        if (match.reslut && match.totalSameColorCount > keptCount) {
            kept = m_keptMatchCells[i];
            keptCount = match.totalSameColorCount;
        }
    }
    return Match3(kept.x, kept.y);
}

void GameArea::SideMatch(int x, int y, const Position& actionPos, HitType hitBy, TBlockColor color, bool weakSideMatch) {
    const auto pieceLayer = static_cast<GameLayer>(GetElementLayerIndex(GameElements::Block));
    for (TDirection dir : {TDirection::EDir_Up, TDirection::EDir_Right, TDirection::EDir_Down, TDirection::EDir_Left}) {
        const Position side = BoardGeometry::GoTo(x, y, dir, 1);
        if (!side.IsRealAvailable() || !CheckPosAvailable(side)) continue;
        if (weakSideMatch && !HasGridElement(side.x, side.y, GameElements::GlassBox)) continue;
        const GameElements element = GetElementPriority(side.x, side.y, GameLayer::Layer10, pieceLayer, true);
        if (hitBy == HitType::Item || !GameRule::SideMatchAble(element)) continue;
        CreateEatCommand(side, actionPos, element)
            ->SetHitDir(dir)
            ->SetHitBy(HitType::SideMatch)
            ->SetHitByColor(color)
            ->Start();
    }
}

bool GameArea::IsHaveLine(int x, int y) const {
    const TBlockColor color = GetBlockColor(x, y);
    if (color == TBlockColor::None) return false;
    const auto same = [&](const Position& cell) { return GetBlockColor(cell.x, cell.y) == color; };
    const Position cell(x, y);
    for (const auto& axis : kAxes) {
        const Position a1 = Step(cell, axis[0]);
        const Position b1 = Step(cell, axis[1]);
        // The cell in the middle, or at either end.
        if (same(a1) && same(b1)) return true;
        if (same(a1) && same(Step(a1, axis[0]))) return true;
        if (same(b1) && same(Step(b1, axis[1]))) return true;
    }
    for (int i = 0; i < 4; ++i) {
        TDirection dir1 = TDirection::None;
        TDirection dir2 = TDirection::None;
        const TDirection diagonal = GetSquareCheckDir(i, dir1, dir2);
        if (same(Step(cell, diagonal)) && same(Step(cell, dir1)) && same(Step(cell, dir2))) return true;
    }
    return false;
}

MatchResult GameArea::NoMatch() {
    MatchResult result;
    result.genPos = Position::UnAvailablePos;
    result.genElement = GameElements::Block;
    result.totalSameColorCount = 1;
    result.reslut = false;
    return result;
}

bool GameArea::MayPairAfterSwap(const Position& toPos, const Position& fromPos, TBlockColor fromColor) const {
    // The colour and the moved cell exactly as ValidateMatch3 takes them.
    const bool accept = fromColor != TBlockColor::None && fromPos.IsRealAvailable() && ValidateBlockToExchange(toPos.x, toPos.y);
    const TBlockColor color = accept ? fromColor : GetBlockColor(toPos.x, toPos.y);
    if (color == TBlockColor::None || color == TBlockColor::MaxCount) return false;
    const bool swapped = accept && CheckPosAvailable(fromPos);
    const TBlockColor movedColour = GetBlockColor(toPos.x, toPos.y);
    // The hint search asks this for every swap: its snapshot is read in place.
    const auto colourOf = [this](const Position& cell) {
        if (m_colourSnapshotOn) return CheckPosAvailable(cell) ? m_colourSnapshot[cell.x][cell.y] : TBlockColor::None;
        return GetBlockColor(cell.x, cell.y);
    };
    const auto colourAt = [&](const Position& cell) { return swapped && cell == fromPos ? movedColour : colourOf(cell); };
    // The runs through toPos, walked as far as a match of three needs.
    int longest = 1;
    for (const auto& axis : kAxes) {
        int run = 1;
        for (TDirection dir : axis) {
            Position cell = Step(toPos, dir);
            for (int i = 0; i < 2 && CheckPosAvailable(cell) && colourAt(cell) == color; ++i, cell = Step(cell, dir)) ++run;
        }
        if (run >= 3) return true;
        longest = std::max(longest, run);
    }
    if (longest < 2) return false;
    // A pair makes a match only as part of a square; the cell the piece leaves may show either
    // colour there.
    const auto mayShow = [&](const Position& cell) {
        const TBlockColor own = colourOf(cell);
        return own == color || (accept && cell == fromPos && movedColour == color);
    };
    for (int i = 0; i < 4; ++i) {
        TDirection dir1 = TDirection::None;
        TDirection dir2 = TDirection::None;
        const TDirection diagonal = GetSquareCheckDir(i, dir1, dir2);
        if (mayShow(Step(toPos, dir1)) && mayShow(Step(toPos, dir2)) && mayShow(Step(toPos, diagonal))) return true;
    }
    return false;
}

ExchangeReslut GameArea::CanExchange(const Position& p1, const Position& p2, bool helpCheck) {
    ExchangeReslut r;
    r.p1 = p1;
    r.p2 = p2;
    const auto topElement = [this](const Position& cell) {
        if (!m_colourSnapshotOn) return GetElementPriority(cell.x, cell.y, GameLayer::Layer10, GameLayer::Layer1, true);
        return CheckPosAvailable(cell) ? m_prioritySnapshot[cell.x][cell.y] : GameElements::None;
    };
    const GameElements e1 = topElement(p1);
    const GameElements e2 = topElement(p2);
    r.p1Element = GameRule::IsGridElement(e1, ElementLayerIndex) ? GameElements::None : e1;
    r.p2Element = GameRule::IsGridElement(e2, ElementLayerIndex) ? GameElements::None : e2;
    const bool special1 = GameRule::IsBomb(r.p1Element);
    const bool special2 = GameRule::IsBomb(r.p2Element);

    if (r.p1Element == GameElements::None && r.p2Element == GameElements::None) return r;
    if (r.p1Element == GameElements::None && !HasGridDatas(p1.x, p1.y, false) && !special2) return r;
    if (r.p2Element == GameElements::None && !HasGridDatas(p2.x, p2.y, false) && !special1) return r;
    if (!special1 && !special2 &&
        !(GameRule::ExchangeAble(r.p1Element, ElementLayerIndex) && GameRule::ExchangeAble(r.p2Element, ElementLayerIndex))) {
        return r;
    }

    if (special1 || special2) {
        r.result = true;
        r.gen = GameElements::None;
        r.action = ExchangeReslut::ExchangeAction::P1_To_P2;
        if (special1 != special2) {
            const GameElements special = special1 ? r.p1Element : r.p2Element;
            const GameElements other = special1 ? r.p2Element : r.p1Element;
            if (special == GameElements::Rainbow && other != GameElements::Block) {
                r.action = ExchangeReslut::ExchangeAction::P1_Click;
            }
        }
        if (helpCheck) {
            r.helplist.push_back(p1);
            if (r.action != ExchangeReslut::ExchangeAction::P1_Click) r.helplist.push_back(p2);
        }
        return r;
    }

    const TBlockColor c1 = GetBlockColor(p1.x, p1.y);
    const TBlockColor c2 = GetBlockColor(p2.x, p2.y);
    // A side that cannot make even a pair is not analysed: its result is the analysis's "no
    // match" (and the cell lists of the other side are the ones read below).
    const MatchResult m1 = MayPairAfterSwap(p1, p2, c2) ? ValidateMatch3(p1, p2, c2) : NoMatch();
    // The first side's cells, kept while the second side is analysed; only a match wins.
    if (helpCheck && m1.reslut) {
        m_pairCells.Clear();
        for (const Position& cell : allEatBlockPos)
            if (cell != p1) m_pairCells.Add(cell);
    }
    const MatchResult m2 = MayPairAfterSwap(p2, p1, c1) ? ValidateMatch3(p2, p1, c1) : NoMatch();
    if (!m1.reslut && !m2.reslut) return r;
    r.result = true;
    if (m1.totalSameColorCount > m2.totalSameColorCount) {
        r.action = ExchangeReslut::ExchangeAction::P1_To_P2;
        r.gen = m1.genElement;
        if (helpCheck) {
            r.helplist.reserve(m_pairCells.size() + 1);
            r.helplist.push_back(p2);
            for (const Position& cell : m_pairCells) r.helplist.push_back(cell);
        }
    } else {
        r.action = ExchangeReslut::ExchangeAction::P2_To_P1;
        r.gen = m2.genElement;
        if (helpCheck) {
            r.helplist.reserve(allEatBlockPos.size() + 1);
            r.helplist.push_back(p1);
            for (const Position& cell : allEatBlockPos)
                if (cell != p2) r.helplist.push_back(cell);
        }
    }
    return r;
}

bool GameArea::CheckGridExchangeAble(int x, int y) {
    if (!HasGridDatas(x, y, false)) return false;
    const int pieceLayer = GetElementLayerIndex(GameElements::Block);
    if (GetElementPriority(x, y, GameLayer::Layer10, static_cast<GameLayer>(pieceLayer + 1), true) != GameElements::None) {
        return false;
    }
    const GameBlock* piece = m_blocks[x][y];
    if (!(Droping || Eating)) return piece == nullptr || piece->ExchangeAble(x, y);
    if (piece == nullptr) return y < m_slantDropingLock[static_cast<std::size_t>(x)];
    if (KeepDropDown(x, y) || !piece->ExchangeAble(x, y)) return false;
    const GameBlock* belowRight = CheckPosAvailable(x + 1, y + 1) ? m_blocks[x + 1][y + 1] : nullptr;
    if (belowRight != nullptr && belowRight->curState() != BlockState::Normal) return false;
    const GameBlock* belowLeft = CheckPosAvailable(x - 1, y + 1) ? m_blocks[x - 1][y + 1] : nullptr;
    if (belowLeft != nullptr) return belowLeft->curState() == BlockState::Normal;
    return true;
}

bool GameArea::ValidateBlockToExchange(int x, int y) const {
    if (m_colourSnapshotOn) return CheckPosAvailable(x, y) && m_exchangeSnapshot[x][y];
    if (!HasGridDatas(x, y, false)) return false;
    const GameBlock* piece = m_blocks[x][y];
    if (piece != nullptr) return piece->ExchangeAble(x, y);
    const auto& grids = GridDatas[x][y]->Grids;
    const int pieceLayer = GetElementLayerIndex(GameElements::Block);
    for (int layer = static_cast<int>(MaxLayer); layer > pieceLayer && layer >= static_cast<int>(MinLayer); --layer) {
        if (layer >= 0 && static_cast<std::size_t>(layer) < grids.size() &&
            grids[static_cast<std::size_t>(layer)].element != GameElements::None) {
            return false;
        }
    }
    return true;
}

void GameArea::TryExchange(const Position& p1, const Position& p2) {
    if (!CheckPosAvailable(p1) || !CheckPosAvailable(p2)) return;
    std::swap(m_blocks[p1.x][p1.y], m_blocks[p2.x][p2.y]);
}

}  // namespace tovanest
