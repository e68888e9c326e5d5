#include "level/ObstacleContainers.h"

#include "board/GameArea.h"
#include "board/GameLogic.h"
#include "board/hits/GridEatingCommand.h"
#include "level/obstacles/ObstacleHitServices.h"

namespace tovanest {

void ObstacleContainers::CopyFromLevel(GameArea& area, const StageData& level) {
    area.HardMachines = StageData::ListHardMachine(level.HardMachines);
    area.HardMachines.InitData(area);
    area.Curtains = StageData::ListCurtain(level.Curtains);
    area.Curtains.InitData(area);
    area.Rockets = StageData::ListRocket(level.Rockets);
    area.Rockets.InitData(area);
}

Position ObstacleContainers::GetVaildPosition(const GameArea& area, GameElements element, const Position& cell) {
    return area.GetVaildPosition(cell.x, cell.y, element, true);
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

stage::ObstacleHitServices& ObstacleContainers::Services() const {
    return m_services != nullptr ? *m_services : GameLogic::ObstacleServices();
}

void ObstacleContainers::EatBlockStart(const GridEatingCommand& command, int x, int y) {
    GameArea* area = GridEatingCommand::Area;
    if (area != nullptr && command.GetElement() == GameElements::HardMachine) {
        area->HardMachines.EatBlockStart(*area, Services(), x, y, command.GetHitBy());
        return;
    }
    HitCommandBoard::EatBlockStart(command, x, y);
}

void ObstacleContainers::EatBlockEnd(GameElements element, int x, int y) {
    GameArea* area = GridEatingCommand::Area;
    if (area != nullptr && element == GameElements::HardMachine) {
        area->HardMachines.EatBlockEnd(*area, Services(), x, y);
        return;
    }
    HitCommandBoard::EatBlockEnd(element, x, y);
}

}  // namespace tovanest
