#pragma once

#include "platform/json/Record.h"
#include "platform/scene/Vector3.h"
#include "ui/adaptation/AdaptationBase.h"

namespace tovanest {

// Scales an object with the aspect outside a band: above `maxAspect` the scale grows with the
// aspect, below `minAspect` it grows as the aspect shrinks, and inside the band it is the object's
// own scale as it woke (or as last set). Templates give both bounds above 0.
class AdaptationScale : public AdaptationBase {
public:
    // Registers "AdaptationScale" with the fields maxAspect and minAspect.
    static void registerType();

    float maxAspect = 0.0f;
    float minAspect = 0.0f;
    platform::Vector3 defaultScale = platform::Vector3::one();

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(maxAspect), PJ_FIELD(minAspect)};

    // A new own scale; a bound replaces the stored one only when it is above 0. Re-applies.
    void SetDefaultScale(platform::Vector3 scale, float maxAspect = 0.0f, float minAspect = 0.0f);

protected:
    // Takes the object's current scale as its own.
    void DoAwake() override;
    void OnScreenChange() override;
};

}  // namespace tovanest
