/*
 * Resets the board's drop state from the level: old generators are cleared first, and budget slots
 * beyond the level's list are overwritten, so no counts survive from an earlier run.
 */
#include "board/stage/RefillConfig.h"

#include <cstddef>

#include "board/GameArea.h"
#include "board/stage/StageData.h"

namespace tovanest {

void RefillConfig::CopyFromLevel(GameArea& area, const StageData& level) {
    area.DropData.clear();
    for (const auto& [cell, drop] : level.dropData.target) area.DropData.emplace(cell, drop.FreshCopy());
    for (std::size_t i = 0; i < area.DropCountData.size(); ++i) {
        area.DropCountData[i] = i < level.dropCount.size() ? level.dropCount[i] : StageData::TotalDropCount{};
    }
}

}  // namespace tovanest
