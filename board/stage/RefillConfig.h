#pragma once

namespace tovanest {

class GameArea;
class StageData;

// What falls in at the level's generators, as the running board holds it: one configuration per
// generator cell (GameArea::DropData, keyed by cell index) and the level-wide budgets of special
// drops (GameArea::DropCountData). The board gets fresh copies at every set-up, so the counters
// start again on every retry and the loaded level is never counted.
class RefillConfig {
public:
    RefillConfig() = delete;

    // The board's generators become unused copies of the level's, under the same cell indexes;
    // each budget slot a copy of the level's slot, or an empty budget (element None, 0) for a slot
    // the level does not have.
    static void CopyFromLevel(GameArea& area, const StageData& level);
};

}  // namespace tovanest
