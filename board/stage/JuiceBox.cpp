/*
 * Runs the 2x2 juice boxes: a door gate, a cover to open, then bottles to take one at a time.
 * HasOpenDoor is the gate for a hit being sent, and EatBlockStart applies the hit that arrives;
 * they share firstActionPos, which opening the cover replaces. The last bottle leaves the record
 * in the list with hp 0, and EatBlockEnd then removes it, plays the break effect and empties the
 * cells.
 */
#include "board/stage/JuiceBox.h"

#include <string>
#include <utility>

#include "board/GameArea.h"
#include "board/stage/ObstacleHitServices.h"
#include "board/stage/SquareFootprint.h"

namespace tovanest::stage {

// The first action to ask is remembered and let through, and its further hits are dropped. If (4,
// 4) asks first, a second hit from (4, 4) gets false while one from (6, 2) gets true. Asking
// changes the state, so call it once per hit sent.
bool JuiceBox::HasOpenDoor(const Position& actionPos) {
    if (firstActionPos == Position::UnAvailablePos) {
        firstActionPos = actionPos;
        return true;
    }
    return firstActionPos != actionPos;
}

void JuiceBox::InitBlock(GameArea& area) const {
    for (int x = point.x; x < point.x + Size; ++x)
        for (int y = point.y; y < point.y + Size; ++y)
            if (area.HasGridDatas(x, y, false)) area.SetLayer(x, y, GameElements::JuiceBox, 1, TBlockColor::None);
}

bool JuiceBox::SetData(const GameArea& area, int x, int y, int hpValue) {
    const auto& others = area.JuiceBoxs;
    if (!SquareFootprint::Free(area, x, y, Size, [&](int cx, int cy) { return others.GetBlock(cx, cy) != nullptr; })) return false;
    point = Position(x, y);
    hp = hpValue;
    return true;
}

bool JuiceBox::InRange(int x, int y) const {
    return point.x <= x && x < point.x + Size && point.y <= y && y < point.y + Size;
}

void JuiceBox::EatBlockStart(GameArea& area, ObstacleHitServices& services) {
    // An emptied box stays listed until its end step, and hits arriving in between must not take
    // hp below 0.
    if (hp < 1) return;
    if (!firstHitted) {
        firstHitted = true;
        // The remembered action is swapped for a token that matches no action, so the gate stops
        // dropping hits of the action that opened the cover.
        firstActionPos = firstActionPos.GetMegaPosition();
        services.PlayCellAnimation(point.x, point.y, "Ani_Discbox");
        PlayOpenEffect(services);
    } else {
        // The opening hit takes no bottle, so a full box needs 11 hits: one for the cover and ten
        // for the bottles. A credit that is not accepted skips the bottle effect, but the bottle
        // is still taken.
        if (services.AddCollect(point.x, point.y, GameElements::JuiceBox, TBlockColor::None, -1.0f)) {
            PlayCollectEffect(services, MaxHp - hp);
        }
        // Only the anchor's slot goes to 0; the other three cells are cleared with the footprint
        // in DestroyBlock.
        if (--hp == 0) area.SetLayer(point.x, point.y, GameElements::JuiceBox, 0, TBlockColor::None);
        services.PlayCellAnimation(point.x, point.y, "Ani_Discbox");
    }
    // The cover shows while shut; bottle i ("Box" i + 1) while i >= 10 - hp.
    services.ProcessGridSprites(point.x, point.y);
}

void JuiceBox::EatBlockEnd(GameArea& area, ObstacleHitServices& services) const {
    PlayEatEffect(services);
    DestroyBlock(area);
}

void JuiceBox::DestroyBlock(GameArea& area) const {
    for (int x = point.x; x < point.x + Size; ++x)
        for (int y = point.y; y < point.y + Size; ++y)
            if (area.HasGridDatas(x, y, false)) area.ClearLayer(x, y, GameElements::JuiceBox);
}

void JuiceBox::PlayCollectEffect(ObstacleHitServices& services, int /*bottleIndex*/) const {
    const int slot = services.GetCollectTargetIndex(GameElements::JuiceBox, TBlockColor::None);
    // The bottle "Box" + (bottleIndex + 1) breaks in place; the goal is finished as it starts.
    services.PlayBoardEffect("Effect_DiscboxDiscBroken", point.x, point.y, 1, 1);
    // With no matching goal the bottle still breaks on screen, but there is no goal to finish or
    // refresh.
    if (slot < 0) return;
    services.OnAddCollectEnd(slot);
    services.RefreshCollectTarget(slot, true);
}

void JuiceBox::PlayEatEffect(ObstacleHitServices& services) const {
    services.PlayBoardEffect("Effect_DiscboxCupboardBroken", point.x, point.y, Size, Size);
    services.PlaySound("sound_juiceboxeat");
}

void JuiceBox::PlayOpenEffect(ObstacleHitServices& services) const {
    services.PlayBoardEffect("Effect_DiscboxDoorBroken", point.x, point.y, Size, Size);
    services.PlaySound("sound_eatmachine");
}

void ListJuiceBox::InitData(GameArea& area) {
    for (auto& block : juiceBoxs) {
        // These two fields are not in jsonFields, so loading does not set them. Resetting them
        // here shuts a box whose record was copied in an opened state.
        block.firstHitted = false;
        block.firstActionPos = Position::UnAvailablePos;
        block.InitBlock(area);
    }
}

// The cover state is copied along with the record; unlike InitData, this does not shut the box.
void ListJuiceBox::AddBlock(GameArea& area, ObstacleHitServices& services, const JuiceBox& block) {
    juiceBoxs.push_back(block);
    juiceBoxs.back().InitBlock(area);
    services.ProcessGridSprites(block.point.x, block.point.y);
}

void ListJuiceBox::DestroyBlock(GameArea& area, int x, int y) {
    for (auto it = juiceBoxs.begin(); it != juiceBoxs.end(); ++it) {
        if (!it->InRange(x, y)) continue;
        it->DestroyBlock(area);
        juiceBoxs.erase(it);
        return;
    }
}

void ListJuiceBox::EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y) {
    if (auto* block = GetBlock(x, y)) block->EatBlockStart(area, services);
}

void ListJuiceBox::EatBlockEnd(GameArea& area, ObstacleHitServices& services, int x, int y) {
    for (auto it = juiceBoxs.begin(); it != juiceBoxs.end(); ++it) {
        if (!it->InRange(x, y)) continue;
        // The end of the cover's hit, or of a hit that leaves bottles, stops here.
        if (it->hp > 0) return;
        // The record leaves the list before its effect and clearing run, so a copy has to carry
        // them out.
        const JuiceBox removed = *it;
        juiceBoxs.erase(it);
        removed.EatBlockEnd(area, services);
        return;
    }
}

// Shares the const lookup; the cast only gives back the write access this overload's object
// already has.
JuiceBox* ListJuiceBox::GetBlock(int x, int y) { return const_cast<JuiceBox*>(std::as_const(*this).GetBlock(x, y)); }

const JuiceBox* ListJuiceBox::GetBlock(int x, int y) const {
    for (const auto& block : juiceBoxs)
        if (block.InRange(x, y)) return &block;
    return nullptr;
}

}  // namespace tovanest::stage
