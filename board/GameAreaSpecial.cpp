/*
 * Turns the effect of a special piece into delayed hits on cells: straight lines, bomb areas, the
 * clearing of one colour and the clearing of the whole board. Each effect picks the cells it
 * reaches, gives each a start delay that grows outward or along the target list, and posts a hit
 * through CreateEatCommand. Lines go through EatDirLine, which also raises the shared delay the
 * post-move checks wait for; a bomb returns its latest start to the caller; the rainbow effects
 * pass their end time to the host as a special effect state. Drawing and sound are requested apart
 * from the hits, so a board that is not shown still plays.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/BoardHooks.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/BoardHost.h"
#include "board/GameRule.h"
#include "board/LogicBlock.h"
#include "board/MatchConfig.h"
#include "board/TSpecialEffect.h"
#include "board/hits/GameUitil.h"
#include "board/hits/GridEatingCommand.h"

// The special pieces' effects on the board: each posts hits with start delays on the board clock.
// Their views (line and explosion effects, particles, grid flashes) are not drawn yet.

namespace tovanest {

namespace {

// Applies only to the hits along a line's arms; the centre hits that LineCross1 and EatALLDirLine
// post themselves set no end delay.
constexpr float kLineHitEndDelay = 0.2f;

// Counts the cells from the start to the board's limit, leaving out the start cell. With BlockXEnd
// at 8, a start at x 3 has 5 cells to its right. A start on the limit gives 0, and the loop in
// EatDirLine then posts nothing.
int LineSpan(const Position& from, TDirection dir) {
    switch (dir) {
        case TDirection::EDir_Up: return from.y - BoardGeometry::BlockYStart;
        case TDirection::EDir_Down: return BoardGeometry::BlockYEnd - from.y;
        case TDirection::EDir_Left: return from.x - BoardGeometry::BlockXStart;
        case TDirection::EDir_Right: return BoardGeometry::BlockXEnd - from.x;
        default: return 0;
    }
}

// Rows are numbered downward, so going up lowers y: two steps up from (4, 6) is (4, 4).
Position Step(const Position& from, TDirection dir, int steps) {
    switch (dir) {
        case TDirection::EDir_Up: return {from.x, from.y - steps};
        case TDirection::EDir_Down: return {from.x, from.y + steps};
        case TDirection::EDir_Left: return {from.x - steps, from.y};
        case TDirection::EDir_Right: return {from.x + steps, from.y};
        default: return from;
    }
}

bool OnBoard(const Position& cell) {
    return cell.x >= 0 && cell.x < GameArea::Width && cell.y >= 0 && cell.y < GameArea::Height;
}

}  // namespace

// The hit travels outward from eatPos, one interval per cell: with a start delay of 0.2 and an
// interval of 0.05 the third cell starts at 0.35. Counting begins at 1, so eatPos itself is not
// hit and a caller that wants it hit must post that separately.
void GameArea::EatDirLine(const Position& eatPos, const Position& actionPos, float startDelay, float intervalTime,
                          TDirection dir) {
    const int span = LineSpan(eatPos, dir);
    for (int i = 1; i <= span; ++i) {
        CreateEatCommand(Step(eatPos, dir, i), actionPos, GameElements::None)
            ->SetHitBy(HitType::LineBomb)
            ->SetFromPos(eatPos)
            ->StartDelay(startDelay + static_cast<float>(i) * intervalTime)
            ->EndDelay(kLineHitEndDelay)
            ->Start();
    }
    // The shared delay is only ever raised here, so of several lines in one move the latest
    // decides how long lanterns, bow-tie boxes and mole boxes wait. A line of span 0 still raises
    // it to startDelay.
    const float lastStart = startDelay + static_cast<float>(span) * intervalTime;
    if (m_bowTieDelayTime < lastStart) m_bowTieDelayTime = lastStart;
}

namespace {

// The running level's logic when this board is its board (it shows the board's effects).
BoardHost* ShowingLogic(const GameArea& area) {
    // Comparing the addresses keeps a board that the host does not hold from drawing its effects
    // on the one that is on show.
    BoardHost* logic = BoardHost::Current();
    return logic != nullptr && logic->HostedArea() == &area ? logic : nullptr;
}

void ShowLine(const GameArea& area, GameElements line, const Position& cell, float delay) {
    if (BoardHost* logic = ShowingLogic(area)) logic->LineBombEffect(line, GameUitil::GetEatAudioStr(line, 1), cell, delay);
}

}  // namespace

// Both arms get the same delay and so spread evenly from eatPos, whose own cell takes no hit from
// this method.
void GameArea::EatLineHorizontal(const Position& eatPos, const Position& actionPos, float delay) {
    const float interval = MatchConfig::Instance().EatLineEffectInterval;
    EatDirLine(eatPos, actionPos, delay, interval, TDirection::EDir_Left);
    EatDirLine(eatPos, actionPos, delay, interval, TDirection::EDir_Right);
    ShowLine(*this, GameElements::LineHorizontal, eatPos, delay);
}

void GameArea::EatLineVertical(const Position& eatPos, const Position& actionPos, float delay) {
    const float interval = MatchConfig::Instance().EatLineEffectInterval;
    EatDirLine(eatPos, actionPos, delay, interval, TDirection::EDir_Up);
    EatDirLine(eatPos, actionPos, delay, interval, TDirection::EDir_Down);
    ShowLine(*this, GameElements::LineVertical, eatPos, delay);
}

// Unlike the single lines, the cross also hits its own centre, at the plain delay and so one
// interval before the first cells of the arms.
void GameArea::LineCross1(const Position& startPos, float delay) {
    const float interval = MatchConfig::Instance().EatLineEffectInterval;
    for (TDirection dir : {TDirection::EDir_Right, TDirection::EDir_Left, TDirection::EDir_Up, TDirection::EDir_Down}) {
        EatDirLine(startPos, startPos, delay, interval, dir);
    }
    CreateEatCommand(startPos, startPos, GameElements::None)->SetHitBy(HitType::LineBomb)->StartDelay(delay)->Start();
    ShowLine(*this, GameElements::LineHorizontal, startPos, delay);
    ShowLine(*this, GameElements::LineVertical, startPos, delay);
}

// Clears three rows and three columns around eatPos, all starting together. Away from the edges,
// each of the eight cells next to the centre lies on both a row and a column and gets two hits,
// while the centre gets one.
void GameArea::EatALLDirLine(const Position& eatPos, float delay) {
    const MatchConfig& config = MatchConfig::Instance();
    const float d = config.Line_Bomb_EffectStartDelay + delay;
    const float interval = config.Line_Bomb_EffectInterval;
    for (int i = -1; i <= 1; ++i) {
        const Position row{eatPos.x, eatPos.y + i};
        // LineSpan looks only at x for a horizontal line, so without this test a row above or
        // below the board would still post hits outside the grid. At y 0 the row for i = -1 drops
        // out and two rows remain.
        if (OnBoard(row)) {
            if (BoardHost* logic = ShowingLogic(*this)) logic->AddGridFlash(row, d);
            EatDirLine(row, eatPos, d, interval, TDirection::EDir_Right);
            EatDirLine(row, eatPos, d, interval, TDirection::EDir_Left);
            // EatDirLine leaves out its start cell, so the hit there is posted here, with type
            // None where the arms carry LineBomb.
            CreateEatCommand(row, eatPos, GameElements::None)->SetHitBy(HitType::None)->StartDelay(d)->Start();
        }
        const Position column{eatPos.x + i, eatPos.y};
        if (OnBoard(column)) {
            if (BoardHost* logic = ShowingLogic(*this)) logic->AddGridFlash(column, d);
            EatDirLine(column, eatPos, d, interval, TDirection::EDir_Up);
            EatDirLine(column, eatPos, d, interval, TDirection::EDir_Down);
            // The centre took its hit with the row.
            if (i != 0) {
                CreateEatCommand(column, eatPos, GameElements::None)->SetHitBy(HitType::None)->StartDelay(d)->Start();
            }
        }
    }
}

// Hits the cells around eatPos ring by ring and returns the latest start delay among them, without
// endDelay, or 0 when nothing was posted. The square shape takes whole rings, 25 cells at range 2
// with the centre; the other shape is a diamond of 13. impactRange changes no hit and is only
// handed to the effect.
float GameArea::BombSquare(const std::string& effect, const Position& eatPos, const Position& actionPos, int eatRange,
                           int impactRange, float startDelay, float endDelay, bool eatSelf, bool square) {
    float latest = 0.0f;
    if (eatSelf) {
        CreateEatCommand(eatPos, actionPos, GameElements::None)
            ->SetHitBy(HitType::Bomb)
            ->StartDelay(startDelay)
            ->EndDelay(endDelay)
            ->Start();
        latest = startDelay;
    }
    const float interval = MatchConfig::Instance().BombEffectInterval;
    for (int x = eatPos.x - eatRange; x <= eatPos.x + eatRange; ++x) {
        for (int y = eatPos.y - eatRange; y <= eatPos.y + eatRange; ++y) {
            const Position cell{x, y};
            // The centre is left to eatSelf above, so that it is never hit twice and can be
            // spared.
            if (cell == eatPos || !BoardGeometry::InUsedRect(cell)) continue;
            const int dx = std::abs(x - eatPos.x);
            const int dy = std::abs(y - eatPos.y);
            // The ring sets both the reach and the delay. A cell 2 across and 1 down is ring 2 in
            // a square but ring 3 in a diamond, so a diamond of range 2 drops it.
            const int r = square ? std::max(dx, dy) : dx + dy;
            if (r > eatRange) continue;
            const float start = startDelay + interval * static_cast<float>(r);
            CreateEatCommand(cell, actionPos, GameElements::None)
                ->SetHitBy(HitType::Bomb)
                ->SetFromPos(eatPos)
                ->StartDelay(start)
                ->EndDelay(endDelay)
                ->Start();
            if (latest < start) latest = start;
        }
    }
    if (BoardHost* logic = ShowingLogic(*this)) {
        // The fly bombs' launch cross is silent here: their launcher plays "sound_bomb_fly" once
        // for the whole launch.
        const char* sound = effect == "Effect_DoubleBomb" ? "sound_bigbomb" : effect == "EatEffect_Bomb" ? "sound_bomb" : "";
        logic->BombExplodeEffect(effect, sound, eatPos, eatRange, impactRange, startDelay);
    }
    return latest;
}

// Gathers all targets before it changes any piece, so turning one into a special cannot alter
// which others are chosen. The list runs column by column, and the firing order follows it.
void GameArea::RainbowEat(TBlockColor color, const Position& startPos, GameElements special, float startDelay) {
    std::vector<Position> targets;
    for (int x = BoardGeometry::BlockXStart; x <= BoardGeometry::BlockXEnd; ++x) {
        for (int y = BoardGeometry::BlockYStart; y <= BoardGeometry::BlockYEnd; ++y) {
            const GameBlock* piece = m_blocks[x][y];
            if (piece != nullptr && piece->color == color && piece->MatchAble(x, y)) targets.emplace_back(x, y);
        }
    }
    const MatchConfig& config = MatchConfig::Instance();
    // With no targets n is 0, but the divisions by it stand inside loops that then never run.
    const float n = static_cast<float>(targets.size());
    // The line to each target, and how long the target's turn into the special lasts after it
    // (a board that is not drawn turns at once).
    BoardHost* shown = ShowingLogic(*this);
    const bool genSpecial = GameRule::IsBomb(special);
    std::vector<float> turned(targets.size(), config.RainbowEatDelayTime);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        // Spreads the lines over RainbowLineFireTime: four targets fire at 0, 1/4, 2/4 and 3/4 of
        // it, after the fixed delays.
        const float fire = config.RainbowLineFireDelay + config.RainbowLineFireTime / n * static_cast<float>(i) + startDelay;
        if (shown != nullptr) turned[i] += shown->PlayRainbowLineEffect(startPos, targets[i], genSpecial, fire, startDelay);
    }
    // The time of the last target in the list; specials that are to go off together all use it as
    // their delay.
    const float last = targets.empty() ? 0.0f : turned.back();
    bool vertical = true;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const float fi = static_cast<float>(i);
        const float fire = config.RainbowLineFireDelay + config.RainbowLineFireTime / n * fi + startDelay;
        const float collect = fire + config.RainbowLineFireDelay;
        // Either line kind asks for a mix: the targets become vertical and horizontal in turn,
        // beginning with vertical.
        if (special == GameElements::LineHorizontal || special == GameElements::LineVertical) {
            RainbowEatBlock(targets[i], startPos, vertical ? GameElements::LineVertical : GameElements::LineHorizontal,
                            turned[i] + config.RainbowToLineBombInterval * fi, collect);
            vertical = !vertical;
        } else if (special == GameElements::FlyBomb) {
            RainbowEatBlock(targets[i], startPos, special, turned[i] + config.RainbowToFlyBombInterval * fi, collect);
        } else {
            // Bombs and the plain colour clear are hit at one shared moment, not one after
            // another.
            RainbowEatBlock(targets[i], startPos, special, last, collect);
        }
    }
    // The state is set even when no piece matched; last is then 0 and the start delay and EatTime
    // remain.
    if (BoardHost::Current() != nullptr) {
        BoardHost::Current()->SetSpecialEffectState(TSpecialEffect::EEatAColor, last + startDelay + config.EatTime, 0.0f);
    }
}

// Turns the piece into the special at once, while the hit on it waits for delay. With special None
// the piece is left as it is and only the hit is posted.
void GameArea::RainbowEatBlock(const Position& pos, const Position& startPos, GameElements special, float delay,
                               float collectDelay) {
    Position action = pos;
    if (special != GameElements::None) {
        GameBlock* piece = m_blocks[pos.x][pos.y];
        if (piece != nullptr) {
            // A plain block is counted for the goals here, before SetElement, because afterwards
            // its element no longer says that it was a block.
            if (piece->Element() == GameElements::Block) {
                BoardHooks::CollectImmediate(pos.x, pos.y, 1, GameElements::Block, piece->color, delay);
                if (BoardHost::Current() != nullptr) {
                    BoardHost::Current()->AddCollect(pos.x, pos.y, GameElements::Block, piece->color, collectDelay, {});
                }
            }
            piece->SetElement(special, false);
        }
        // Only a bomb gets the rainbow's cell as its action position; the other specials act from
        // their own cell.
        if (special == GameElements::Bomb) action = startPos;
    }
    CreateEatCommand(pos, action, GameElements::None)
        ->SetHitBy(HitType::Rainbow)
        ->SetFromPos(startPos)
        ->StartDelay(delay)
        ->Start();
}

// Hits every existing cell in a circular wave, with or without a piece on it. The wave starts
// midway between the two swapped cells, (3.5, 4) for (3, 4) and (4, 4), or at startPos alone when
// doubleCauseSuper is set.
void GameArea::DoubleRainbowEat(const Position& startPos, const Position& exchangePos, bool doubleCauseSuper) {
    float cx = static_cast<float>(startPos.x);
    float cy = static_cast<float>(startPos.y);
    if (!doubleCauseSuper) {
        cx = (cx + static_cast<float>(exchangePos.x)) / 2.0f;
        cy = (cy + static_cast<float>(exchangePos.y)) / 2.0f;
    }
    const MatchConfig& config = MatchConfig::Instance();
    float latest = 0.0f;
    for (int x = BoardGeometry::BlockXStart; x <= BoardGeometry::BlockXEnd; ++x) {
        for (int y = BoardGeometry::BlockYStart; y <= BoardGeometry::BlockYEnd; ++y) {
            if (!GridDatas[x][y]) continue;
            // Straight-line distance makes the wave round: from the centre (3.5, 4), cell (3, 4)
            // waits half an interval and cell (3.5 + 2.5, 4) waits two and a half.
            const float distance = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy);
            const float start = config.DoubleRainbowEatDelay + distance * config.DoubleRainbowEatInterval;
            CreateEatCommand({x, y}, startPos, GameElements::None)
                ->SetHitBy(HitType::DoubleRainbow)
                ->StartDelay(start)
                ->Start();
            if (latest < start) latest = start;
        }
    }
    if (BoardHost::Current() != nullptr) {
        BoardHost::Current()->SetSpecialEffectState(TSpecialEffect::EEatAColor, latest + config.EatTime, 0.0f);
    }
}

// Finds the commonest colour among the pieces that can be matched, or None when none counts. The
// strict comparison lets the lower colour win a tie: three pieces each of colours 2 and 4 give
// colour 2.
TBlockColor GameArea::GetMaxColor() const {
    std::vector<int> counts(static_cast<std::size_t>(TBlockColor::Color6) + 1, 0);
    int color6 = 0;
    for (int x = BoardGeometry::BlockXStart; x <= BoardGeometry::BlockXEnd; ++x) {
        for (int y = BoardGeometry::BlockYStart; y <= BoardGeometry::BlockYEnd; ++y) {
            const GameBlock* piece = m_blocks[x][y];
            if (piece == nullptr || !piece->MatchAble(x, y)) continue;
            const int c = static_cast<int>(piece->color);
            // The range test also guards the index into counts, which ends at Color6.
            if (c >= 1 && c <= ColorCount && c <= static_cast<int>(TBlockColor::Color6)) ++counts[static_cast<std::size_t>(c)];
            // On boards of five colours or fewer the loop below never reaches Color6, so its
            // pieces are counted apart.
            if (ColorCount <= 5 && piece->color == TBlockColor::Color6) ++color6;
        }
    }
    TBlockColor best = TBlockColor::None;
    int bestCount = 0;
    for (int c = 1; c <= ColorCount && c <= static_cast<int>(TBlockColor::Color6); ++c) {
        if (counts[static_cast<std::size_t>(c)] > bestCount) {
            bestCount = counts[static_cast<std::size_t>(c)];
            best = static_cast<TBlockColor>(c);
        }
    }
    // Color6 must have strictly more pieces than the best regular colour; a tie stays with the
    // regular one.
    if (color6 > bestCount) return TBlockColor::Color6;
    return best;
}

}  // namespace tovanest
