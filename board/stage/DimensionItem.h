#pragma once

#include <string>

#include "platform/json/Record.h"

namespace tovanest::stage {

// One player group of the level-variant table and the variant its players play. A player joins
// at the available stage `startStage` (once, remembered under "Dimension" + analyticsTag) when the
// group's campaign, else its media source, else its install kind fits, and stays in it until the
// available stage passes `endStage`.
class DimensionItem {
public:
    int dimension = 1;
    std::string analyticsTag;
    int startStage = 0;
    int endStage = 0;
    std::string mediaSource;
    std::string campaign;
    int install = 0;  // 0 or below: anyone; 1: new installs; 2: upgrades
    int activeToAll = 0;  // not 0: joining sends no analytics event

    // The stored latch key of the group.
    std::string LatchKey() const { return "Dimension" + analyticsTag; }
    // Whether the player belongs to the group; firstIn is true only on the call that joins.
    bool IsActive(bool& firstIn) const;

    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(dimension), PJ_FIELD(analyticsTag), PJ_FIELD(startStage), PJ_FIELD(endStage),
                               PJ_FIELD(mediaSource), PJ_FIELD(campaign), PJ_FIELD(install), PJ_FIELD(activeToAll)};
};

}  // namespace tovanest::stage
