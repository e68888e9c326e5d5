/*
 * Supplies the default answers that hit commands get from the rest of the board, each of which a
 * derived board can override. Hits left and follow-up commands come from GridEatingCommand::Area,
 * the static board pointer the commands share, so both need it set and have a fallback when it is
 * null. The two collection-event notices pass straight to BoardHooks. The other queries return
 * empty or false and the other notices do nothing, which lets a command call them with no fuller
 * board installed.
 */
#include "board/hits/HitCommandBoard.h"

#include "board/BoardHooks.h"
#include "board/GameArea.h"
#include "board/hits/GridEatingCommand.h"

namespace tovanest {

int HitCommandBoard::GetGridElementHp(const Position& cell, GameElements element) {
    GameArea* area = GridEatingCommand::Area;
    // An unavailable cell stops here, before its coordinates reach the board lookup, and reads as
    // 0 hits left.
    if (area == nullptr || !GameArea::CheckPosAvailable(cell)) return 0;
    return area->GetGridElementHp(cell.x, cell.y, element, true);
}

GridEatingCommand* HitCommandBoard::CreateEatCommand(const Position& eatCell, const Position& actionCell,
                                                     GameElements element) {
    GameArea* area = GridEatingCommand::Area;
    // The refusal is a shared object, not null, so callers must compare with UnAvailableCommand().
    if (area == nullptr) return GridEatingCommand::UnAvailableCommand();
    return area->CreateEatCommand(eatCell, actionCell, element);
}

std::optional<Position> HitCommandBoard::GetRecordAnchor(GameElements, const Position&, bool) { return std::nullopt; }
// Empty keeps "no record" distinct from a record with 0 hits left.
std::optional<int> HitCommandBoard::GetRecordHp(GameElements, const Position&, bool) { return std::nullopt; }
void HitCommandBoard::EatBlockStart(const GridEatingCommand&, int, int) {}
void HitCommandBoard::EatBlockEnd(GameElements, int, int) {}
void HitCommandBoard::EatDogFoodStart(int, int) {}
void HitCommandBoard::EatDogFoodEnd() {}
void HitCommandBoard::EatEmitterStart(int, int) {}
void HitCommandBoard::EatEmitterEnd() {}
void HitCommandBoard::SideMatch(int, int, const Position&, HitType, TBlockColor, bool) {}
void HitCommandBoard::PlayGenSpecialAnimation(GridEatingCommand*) {}
void HitCommandBoard::PlayLineBombShakeWake(GridEatingCommand*) {}
void HitCommandBoard::PlayBasketJetAnimation(GridEatingCommand*) {}
void HitCommandBoard::PlayGenFruit(GridEatingCommand*) {}
void HitCommandBoard::ProcessUnderCreamCan(const Position&) {}
bool HitCommandBoard::TryEatFruit(int, int) { return false; }
void HitCommandBoard::MatchGameZone() {}
bool HitCommandBoard::BlueBasketCheckMatch() { return false; }
bool HitCommandBoard::CrucibleCheckMatch() { return false; }
void HitCommandBoard::ReduceGridSnapshot(int, int, GameElements) {}
void HitCommandBoard::ClearGridSnapshot(int, int) {}
void HitCommandBoard::PlayCollectElementEffect(const Position& cell) {
    BoardHooks::PlayCollectElementEffect(cell);
}

// Without a value, KindDuration::Record reads 1 point and OneOrTwo reads 2.
std::optional<int> HitCommandBoard::RecordHpForDuration(GameElements, const Position&) { return std::nullopt; }
bool HitCommandBoard::RecordRefuses(const GridEatingCommand&) { return false; }
bool HitCommandBoard::HasRecord(GameElements, const Position&) { return false; }
// False keeps UnlessKindClosed kinds targetable and stops KindRefusal::KindClosed from refusing
// hits.
bool HitCommandBoard::IsKindClosed(GameElements) { return false; }
bool HitCommandBoard::SetSpawnerHpToOne(GameElements, const Position&) { return false; }
void HitCommandBoard::ListenActionPos(const Position& cell, GameElements element, TBlockColor color) {
    BoardHooks::ListenActionPos(cell, element, color);
}
void HitCommandBoard::OnHittingSome(GameElements) {}
void HitCommandBoard::EatLineHorizontal(const Position&, const Position&, float) {}
void HitCommandBoard::EatLineVertical(const Position&, const Position&, float) {}
void HitCommandBoard::BombSquare(const Position&, const Position&, int, int, float, float) {}
void HitCommandBoard::RainbowEat(const Position&, float) {}
void HitCommandBoard::StartFlyBombs(const Position&, float, bool) {}

}  // namespace tovanest
