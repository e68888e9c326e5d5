#include "level/ObstacleContainers.h"

#include "board/GameArea.h"
#include "board/hits/GridEatingCommand.h"

namespace tovanest {

void ObstacleContainers::CopyFromLevel(GameArea& area, const StageData& level) {
    area.HardMachines = StageData::ListHardMachine(level.HardMachines);
    area.HardMachines.InitData(area);
}

Position ObstacleContainers::GetVaildPosition(const GameArea& area, GameElements element, const Position& cell) {
    if (element == GameElements::HardMachine) {
        if (const auto* block = area.HardMachines.GetBlock(cell.x, cell.y)) return block->point;
    }
    return cell;
}

int ObstacleContainers::GetGridElementHp(const Position& cell, GameElements element) {
    if (element == GameElements::HardMachine) {
        if (auto hp = RecordHpForDuration(element, cell)) return *hp;
    }
    return HitCommandBoard::GetGridElementHp(cell, element);
}

std::optional<int> ObstacleContainers::RecordHpForDuration(GameElements element, const Position& eatCell) {
    const GameArea* area = GridEatingCommand::Area;
    if (area == nullptr || element != GameElements::HardMachine) return std::nullopt;
    if (const auto* block = area->HardMachines.GetBlock(eatCell.x, eatCell.y)) return block->hp;
    return std::nullopt;
}

bool ObstacleContainers::HasRecord(GameElements element, const Position& eatCell) {
    return RecordHpForDuration(element, eatCell).has_value();
}

}  // namespace tovanest
