#include "board/hits/HitCommandBoard.h"

#include "board/GameArea.h"
#include "board/hits/GridEatingCommand.h"

namespace tovanest {

int HitCommandBoard::GetGridElementHp(const Position& cell, GameElements element) {
    GameArea* area = GridEatingCommand::Area;
    if (area == nullptr || !GameArea::CheckPosAvailable(cell)) return 0;
    const auto& data = area->GridDatas[cell.x][cell.y];
    const int layer = area->GetElementLayerIndex(element);
    if (!data || layer <= 0 || static_cast<std::size_t>(layer) >= data->Grids.size()) return 0;
    const auto& slot = data->Grids[static_cast<std::size_t>(layer)];
    return slot.element == element ? slot.hp : 0;
}

GridEatingCommand* HitCommandBoard::CreateEatCommand(const Position&, const Position&, GameElements) {
    return GridEatingCommand::UnAvailableCommand();
}

std::optional<int> HitCommandBoard::RecordHpForDuration(GameElements, const Position&) { return std::nullopt; }
bool HitCommandBoard::RecordRefuses(const GridEatingCommand&) { return false; }
bool HitCommandBoard::HasRecord(GameElements, const Position&) { return false; }
bool HitCommandBoard::IsKindClosed(GameElements) { return false; }
bool HitCommandBoard::SetSpawnerHpToOne(GameElements, const Position&) { return false; }
void HitCommandBoard::ListenActionPos(const Position&, GameElements, TBlockColor) {}
void HitCommandBoard::OnHittingSome(GameElements) {}
void HitCommandBoard::EatLineHorizontal(const Position&, const Position&, float) {}
void HitCommandBoard::EatLineVertical(const Position&, const Position&, float) {}
void HitCommandBoard::BombSquare(const Position&, const Position&, int, int, float, float) {}
void HitCommandBoard::RainbowEat(const Position&, float) {}
void HitCommandBoard::StartFlyBombs(const Position&, float, bool) {}

}  // namespace tovanest
