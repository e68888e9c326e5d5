#pragma once

#include "level/StageData.h"

namespace tovanest {

// The move tuning of league levels and of vanguard players (a static class). Not there yet: its
// tables and the vanguard test; nobody is a vanguard player and both tunings keep the moves.
class DynamicStage {
public:
    DynamicStage() = delete;

    static inline bool isOpenUser = false;

    static int GetLeagueStep(StageData::StageDifficuty /*difficulty*/, int totalStep) { return totalStep; }
    static int GetVanguardUserStep(int /*stageNum*/, int totalStep) { return totalStep; }
};

}  // namespace tovanest
