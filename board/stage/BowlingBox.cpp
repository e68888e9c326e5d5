/*
 * Carries 2x2 boxes through their hits, from opening the door to taking the pins and removing the
 * empty box. The real count lives in the box record, while the board slots under it only mark the
 * cells as occupied. The start of a hit changes the count and plays the effects; the end of the
 * hit removes a box that has reached 0. The list finds the box from whichever of its cells is
 * given.
 */
#include "board/stage/BowlingBox.h"

#include <string>
#include <utility>

#include "board/GameArea.h"
#include "board/stage/ObstacleHitServices.h"
#include "board/stage/SquareFootprint.h"

namespace tovanest::stage {

// Each slot gets 1 whatever the box's own count is, and cells without grid data are skipped.
void BowlingBox::InitBlock(GameArea& area) const {
    for (int x = boxPosition.x; x < boxPosition.x + Size; ++x)
        for (int y = boxPosition.y; y < boxPosition.y + Size; ++y)
            if (area.HasGridDatas(x, y, false)) area.SetLayer(x, y, GameElements::BowlingBox, 1, TBlockColor::None);
}

bool BowlingBox::SetData(const GameArea& area, int x, int y, int hpValue) {
    const auto& others = area.Bowlings;
    // The check comes before any assignment, so a refused box keeps its old position and count.
    if (!SquareFootprint::Free(area, x, y, Size, [&](int cx, int cy) { return others.GetBowlingBox(cx, cy) != nullptr; })) return false;
    boxPosition = Position(x, y);
    hp = hpValue;
    return true;
}

bool BowlingBox::IsRange(int x, int y) const {
    // The upper bounds are exclusive: an anchor at (3, 4) covers x 3 to 4 and y 4 to 5.
    return boxPosition.x <= x && x < boxPosition.x + Size && boxPosition.y <= y && y < boxPosition.y + Size;
}

// A shut box takes seven hits: the first goes from 7 to 6 and credits nothing, the next six each
// take a pin. At 0 a further hit only redraws. The hit type is not looked at here.
void BowlingBox::EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y, HitType) {
    if (hp == ShutHp) {
        hp = ShutHp - 1;
        PlayEatEffect(services);
        PlayOpenBoxEffect(services);
        services.PlaySound("sound_bowlingbox");
    } else if (hp >= 1 && hp < ShutHp) {
        // Only the effects depend on the credit being accepted; the pin is taken either way. The
        // effect needs the count before the decrement below.
        if (services.AddCollect(x, y, GameElements::BowlingBox, TBlockColor::None, -1.0f)) {
            PlayEatEffect(services);
            PlayCollectEffect(services, hp);
        }
        if (--hp == 0) {
            // Only the anchor's slot drops to 0 here; the other three keep their 1 until the end
            // of the hit clears the whole footprint.
            area.SetLayer(boxPosition.x, boxPosition.y, GameElements::BowlingBox, 0, TBlockColor::None);
            services.PlaySound("sound_bowlingbox");
        }
    }
    // The view shows the door only while shut and hides the marks of the pins taken.
    services.ProcessGridSprites(boxPosition.x, boxPosition.y);
}

void BowlingBox::EatBlockEnd(GameArea& area, ObstacleHitServices& services) const {
    if (hp >= 1) return;
    DestroyBlock(area);
    services.ProcessGridSprites(boxPosition.x, boxPosition.y);
    services.PlayBoardEffect("Effect_wardrobe_Broken", boxPosition.x, boxPosition.y, Size, Size);
}

const char* BowlingBox::PinSprite(int hpBefore) {
    static constexpr const char* kPins[] = {"skirt_pink", "skirt_green", "skirt_bai", "skirt_huang", "skirt_pink", "skirt_green"};
    // The range test guards the index: 6 pins left reads the last entry, 1 reads the first, and 0
    // or 7 gives an empty name.
    return hpBefore >= 1 && hpBefore <= 6 ? kPins[hpBefore - 1] : "";
}

void BowlingBox::PlayCollectEffect(ObstacleHitServices& services, int hpBefore) const {
    // Only the flight is started here; the pin was already credited by AddCollect before this
    // call.
    const int slot = services.GetCollectTargetIndex(GameElements::BowlingBox, TBlockColor::None);
    // The pin leaves from its mark "hp1" (the first pin) .. "hp6" (the last); the board view
    // places the marks, the flight starts from the box's cell.
    services.FlyToGoal(slot, "CollectElement", PinSprite(hpBefore), boxPosition.x, boxPosition.y);
}

void BowlingBox::PlayOpenBoxEffect(ObstacleHitServices& services) const {
    services.PlayBoardEffect("Effect_wardrobe_open", boxPosition.x, boxPosition.y, Size, Size);
}

void BowlingBox::PlayEatEffect(ObstacleHitServices& services) const {
    services.PlayCellAnimation(boxPosition.x, boxPosition.y, "Ani_WardrobeShake");
}

// Clears the same cells that InitBlock wrote, with the same skip for cells without grid data. The
// record itself stays in its list.
void BowlingBox::DestroyBlock(GameArea& area) const {
    for (int x = boxPosition.x; x < boxPosition.x + Size; ++x)
        for (int y = boxPosition.y; y < boxPosition.y + Size; ++y)
            if (area.HasGridDatas(x, y, false)) area.ClearLayer(x, y, GameElements::BowlingBox);
}

void ListBowlingBox::InitData(GameArea& area) const {
    for (const auto& block : Bowlings) block.InitBlock(area);
}

void ListBowlingBox::AddBlock(GameArea& area, ObstacleHitServices& services, const BowlingBox& block) {
    Bowlings.push_back(block);
    Bowlings.back().InitBlock(area);
    services.ProcessGridSprites(block.boxPosition.x, block.boxPosition.y);
}

void ListBowlingBox::DestroyBlock(GameArea& area, int x, int y) {
    for (auto it = Bowlings.begin(); it != Bowlings.end(); ++it) {
        if (!it->IsRange(x, y)) continue;
        // The cells are cleared first because the iterator is invalid once the record is erased.
        // Pins left in the box do not prevent removal.
        it->DestroyBlock(area);
        Bowlings.erase(it);
        return;
    }
}

void ListBowlingBox::EatBlockStart(GameArea& area, ObstacleHitServices& services, int x, int y, HitType hitType) {
    if (auto* block = GetBowlingBox(x, y)) block->EatBlockStart(area, services, x, y, hitType);
}

void ListBowlingBox::EatBloackEnd(GameArea& area, ObstacleHitServices& services, int x, int y) {
    for (auto it = Bowlings.begin(); it != Bowlings.end(); ++it) {
        if (!it->IsRange(x, y)) continue;
        // The first box covering the cell decides: if it still has pins, the search stops without
        // trying later records.
        if (it->hp >= 1) return;
        // The copy outlives the erase, so the cells are cleared and redrawn when lookups no longer
        // find this box.
        const BowlingBox removed = *it;
        Bowlings.erase(it);
        removed.EatBlockEnd(area, services);
        return;
    }
}

BowlingBox* ListBowlingBox::GetBowlingBox(int x, int y) {
    // The cast to const selects the other overload; without it this method would call itself
    // without end. Removing const again is valid because the list is not const here.
    return const_cast<BowlingBox*>(std::as_const(*this).GetBowlingBox(x, y));
}

// The pointer leads into the vector, so adding or removing a box can leave it dangling; use it
// before the list changes.
const BowlingBox* ListBowlingBox::GetBowlingBox(int x, int y) const {
    for (const auto& block : Bowlings)
        if (block.IsRange(x, y)) return &block;
    return nullptr;
}

}  // namespace tovanest::stage
