#pragma once

#include <string>

#include "ui/animation/AnimationData.h"

namespace tovanest {

// A step of an agile: an animation step with an optional clip animation played while it runs.
class AgileData : public AnimationData {
public:
    std::string clipName;  // empty: no clip

    // The channel's use flag is set, its record is attached and the record is not hanging.
    bool CanPlayPos() const { return usePos && posData && !posData->hanging; }
    bool CanPlayScale() const { return useScale && scaleData && !scaleData->hanging; }
    bool CanPlayRotate() const { return useRotation && rotateData && !rotateData->hanging; }
    bool CanPlayAlpha() const { return useAlpha && alphaData && !alphaData->hanging; }
    bool CanPlayColor() const { return useColor && colorData && !colorData->hanging; }

    static constexpr auto jsonFields = platform::json::concatFields(AnimationData::baseFields, platform::json::Fields{PJ_FIELD(clipName)});
};

}  // namespace tovanest
