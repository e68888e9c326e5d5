#pragma once

#include <utility>

#include "board/GameElements.h"
#include "board/TBlockColor.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// One goal of a level (also the goal of a curtain): collect `targetNum` of `target` (of `color`
// for coloured pieces). `target` None marks an empty slot. The counts below the stored members
// are run-time state: `currentNum` is what has been collected, the temp pair is what the top bar
// shows while collected things are still flying.
class CollectItem {
public:
    int targetNum = 0;
    TBlockColor color = TBlockColor::None;
    GameElements target = GameElements::None;

    int currentNum = 0;
    int temp_currentNum = 0;
    int temp_targetNum = 0;

    CollectItem() = default;
    // A goal copied for a board: the stored members and the collected count; the shown pair
    // starts at the collected and the target count.
    CollectItem(const CollectItem& data)
        : targetNum(data.targetNum), color(data.color), target(data.target), currentNum(data.currentNum),
          temp_currentNum(data.currentNum), temp_targetNum(data.targetNum) {}
    CollectItem(CollectItem&&) = default;
    CollectItem& operator=(const CollectItem& data) {
        CollectItem copy(data);
        *this = std::move(copy);
        return *this;
    }
    CollectItem& operator=(CollectItem&&) = default;

    // An empty slot is never finished; a goal without a count never either.
    bool IsFinished() const { return target != GameElements::None && targetNum > 0 && currentNum >= targetNum; }
    bool IsTempFinished() const {
        return target != GameElements::None && temp_targetNum > 0 && temp_currentNum >= temp_targetNum;
    }

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(targetNum), PJ_FIELD(color), PJ_FIELD(target)};
};

}  // namespace tovanest::stage
