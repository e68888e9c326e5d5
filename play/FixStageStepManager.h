#pragma once

namespace tovanest {

// The dynamic fixed move counts of stages (a static class). Not there yet: its tables; every
// stage answers DynFixStep, 0 (no dynamic count) unless a caller sets it.
class FixStageStepManager {
public:
    FixStageStepManager() = delete;

    // The dynamic move count of the stage in the level variant; below 1 when it has none.
    static int GetDynFixStageStep(int /*stageNum*/, int /*dimension*/) { return DynFixStep; }

    static inline int DynFixStep = 0;
};

}  // namespace tovanest
