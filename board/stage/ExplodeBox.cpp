/*
 * Runs the explode boxes of a board: placing them, putting out their candles and blowing them up.
 * A hit comes in two steps. EatBlockStart puts out a candle and credits the goal when none is
 * left, but the box stays in the list; EatBlockEnd then removes an empty box, bombs the board and
 * clears its cells. The candle array is the only record of progress, with None standing for a
 * candle that is out, so code that compares colours has to keep None apart from real ones.
 */
#include "board/stage/ExplodeBox.h"

#include <string>
#include <utility>

#include "board/GameArea.h"
#include "board/GameRule.h"
#include "board/stage/ObstacleHitServices.h"
#include "board/stage/SquareFootprint.h"

namespace tovanest::stage {

void ExplodeBox::InitBlock(GameArea& area) {
    for (int x = point.x; x < point.x + Size; ++x)
        for (int y = point.y; y < point.y + Size; ++y)
            if (area.HasGridDatas(x, y, false)) area.SetLayer(x, y, GameElements::ExplodeBox, 1, TBlockColor::None);
    // The candles are lit again on each call, even if some cells of the footprint were skipped.
    InitColor();
}

void ExplodeBox::InitColor() {
    color = {TBlockColor::Color1, TBlockColor::Color1, TBlockColor::Color2, TBlockColor::Color2,
             TBlockColor::Color3, TBlockColor::Color3, TBlockColor::Color4, TBlockColor::Color4};
}

bool ExplodeBox::SetData(const GameArea& area, int x, int y, int) {
    const auto& others = area.ExplodeBoxs;
    if (!SquareFootprint::Free(area, x, y, Size, [&](int cx, int cy) { return others.GetBlock(cx, cy) != nullptr; })) return false;
    // The anchor is written only once the place is accepted, so a refused box keeps its old one.
    point = Position(x, y);
    return true;
}

bool ExplodeBox::InRange(int x, int y) const {
    // A box at (3, 4) covers columns 3 and 4 and rows 4 and 5.
    return point.x <= x && x < point.x + Size && point.y <= y && y < point.y + Size;
}

bool ExplodeBox::CanHit(TBlockColor hitColor) const {
    // Put-out candles hold None, so without this test a colourless hit would match them.
    if (hitColor == TBlockColor::None) return false;
    for (TBlockColor candle : color)
        if (candle == hitColor) return true;
    return false;
}

bool ExplodeBox::CollectAllColor() const { return GetCurrentHp() == 0; }

int ExplodeBox::GetCurrentHp() const {
    int left = 0;
    for (TBlockColor candle : color)
        if (candle != TBlockColor::None) ++left;
    return left;
}

TBlockColor ExplodeBox::GetRandomColor(GameArea& area) const {
    // Gathers the indices of burning candles at the front. With slots 1, 2 and 5 left it holds 0,
    // 1, 4 and count is 3: drawing 0 or 1 gives Color1, drawing 2 gives Color3.
    std::array<int, CandleCount> burning{};
    int count = 0;
    for (int i = 0; i < CandleCount; ++i)
        if (color[static_cast<std::size_t>(i)] != TBlockColor::None) burning[static_cast<std::size_t>(count++)] = i;
    if (count == 0) return TBlockColor::None;
    const int drawn = area.m_gameRandom.Range(0, count);
    return color[static_cast<std::size_t>(burning[static_cast<std::size_t>(drawn)])];
}

void ExplodeBox::EatBlockStart(GameArea& area, ObstacleHitServices& services, HitType hitType, TBlockColor hitColor) {
    // An empty box stays listed until EatBlockEnd, so more hits can reach it; returning here keeps
    // the credit below to one per box.
    if (CollectAllColor()) return;
    if (GameRule::IsPowerfulHitType(hitType) || (hitType == HitType::None && hitColor == TBlockColor::None)) {
        hitColor = GetRandomColor(area);
    }
    // The colour can still be None, for a hit type that is neither powerful nor None. It would
    // match a slot that is already out and replay its animation.
    if (hitColor != TBlockColor::None) {
        // For Color2 slot 4 goes out first, then slot 3. A colour with no candle left changes
        // nothing.
        for (int slot = CandleCount; slot >= 1; --slot) {
            TBlockColor& candle = color[static_cast<std::size_t>(slot - 1)];
            if (candle != hitColor) continue;
            // This must come before PlayEatAnim, which looks at the candles to tell whether this
            // was the last one.
            candle = TBlockColor::None;
            PlayEatAnim(services, slot);
            break;
        }
    }
    // An idle credit: the logic counts it and finishes it by itself.
    if (CollectAllColor()) services.AddCollect(point.x, point.y, GameElements::ExplodeBox, TBlockColor::None, -1.0f);
}

void ExplodeBox::PlayEatAnim(ObstacleHitServices& services, int n) const {
    services.PlayCellAnimation(point.x, point.y, std::to_string(n));
    if (!CollectAllColor()) {
        services.PlaySound("sound_explorebox_hit");
        return;
    }
    services.PlayCellAnimation(point.x, point.y, "Ani_ExplodeBox_BombBefore");
    services.PlayBoardEffect("Effect_ExplodeBox1", point.x, point.y, Size, Size);
    services.PlayBoardEffect("Effect_ExplodeBox_Bomb", point.x, point.y, Size, Size);
    services.PlaySound("sound_explorebox_break");
}

void ExplodeBox::Explode(GameArea& area, ObstacleHitServices& services) const {
    // Reach 12 covers the whole 9 x 11 board from any anchor; no effect name, so no bomb sound.
    area.BombSquare("", point, point, 12, 12, 0.0f, 0.0f, true, true);
    services.PlayBoardAgile("ExplodeBoxShake");
}

void ExplodeBox::DestroyBlock(GameArea& area, ObstacleHitServices& services) const {
    for (int x = point.x; x < point.x + Size; ++x)
        for (int y = point.y; y < point.y + Size; ++y)
            if (area.HasGridDatas(x, y, false)) area.ClearLayer(x, y, GameElements::ExplodeBox);
    services.ProcessGridSprites(point.x, point.y);
}

void ListExplodeBox::InitData(GameArea& area) {
    for (auto& block : explodeBoxs) block.InitBlock(area);
}

void ListExplodeBox::AddBlock(GameArea& area, ObstacleHitServices& services, const ExplodeBox& block) {
    ExplodeBox copy;
    // Only the anchor is taken over; InitBlock lights all eight candles, whatever the source had
    // left.
    copy.point = block.point;
    copy.InitBlock(area);
    explodeBoxs.push_back(copy);
    services.ProcessGridSprites(copy.point.x, copy.point.y);
}

ExplodeBox* ListExplodeBox::GetBlock(int x, int y) {
    return const_cast<ExplodeBox*>(std::as_const(*this).GetBlock(x, y));
}

const ExplodeBox* ListExplodeBox::GetBlock(int x, int y) const {
    for (const auto& block : explodeBoxs)
        if (block.InRange(x, y)) return &block;
    return nullptr;
}

void ListExplodeBox::EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y, HitType hitType,
                                   TBlockColor hitColor) {
    if (auto* block = GetBlock(x, y)) block->EatBlockStart(area, services, hitType, hitColor);
}

void ListExplodeBox::EatBlockEnd(GameArea& area, ObstacleHitServices& services, int x, int y) {
    for (auto it = explodeBoxs.begin(); it != explodeBoxs.end(); ++it) {
        if (!it->InRange(x, y)) continue;
        if (!it->CollectAllColor()) return;
        // The erase below destroys the record, while Explode and DestroyBlock still need its
        // anchor. Erasing first also means the blast, which covers the box's own cells, no longer
        // finds this box in the list.
        const ExplodeBox removed = *it;
        explodeBoxs.erase(it);
        removed.Explode(area, services);
        removed.DestroyBlock(area, services);
        return;
    }
}

}  // namespace tovanest::stage
