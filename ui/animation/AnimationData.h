#pragma once

#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "ui/animation/TweenerData_Alpha.h"
#include "ui/animation/TweenerData_Color.h"
#include "ui/animation/TweenerData_Pos.h"
#include "ui/animation/TweenerData_Rotation.h"
#include "ui/animation/TweenerData_Scale.h"

namespace tovanest {

// One step of a UI animation: which channels it plays, and the triggers fired when it starts and
// ends. The channel records are not stored with the step: they are attached at load from the
// channel tables by the step's name (shared, owned by the database; none when no record has it).
class AnimationData {
public:
    std::string name;
    std::vector<std::string> endTriggerObj;
    std::vector<std::string> endTrigger;
    int endTriggerCount = 0;
    std::vector<std::string> startTriggerObj;
    std::vector<std::string> startTrigger;
    int startTriggerCount = 0;
    bool usePos = false;
    bool useScale = false;
    bool useAlpha = false;
    bool useRotation = false;
    bool useColor = false;

    const TweenerData_Pos* posData = nullptr;
    const TweenerData_Scale* scaleData = nullptr;
    const TweenerData_Alpha* alphaData = nullptr;
    const TweenerData_Rotation* rotateData = nullptr;
    const TweenerData_Color* colorData = nullptr;

    // Attaches this step's channel records from the loaded database.
    void FillData();
    // Whether the step is playable.
    bool Valid() const;

    // Largest duration / delay among the used channels that have a record (0 when none).
    float GetMaxPlayTime() const;
    float GetMaxDelyTime() const;
    // Largest delay + duration among the used channels with a record; with skiploop a Loop
    // channel counts only its delay. A PingPong channel counts one duration.
    float GetMaxTime(bool skiploop = true) const;

    static constexpr auto baseFields =
        platform::json::Fields{PJ_FIELD(name),          PJ_FIELD(endTriggerObj),   PJ_FIELD(endTrigger),
                   PJ_FIELD(endTriggerCount), PJ_FIELD(startTriggerObj), PJ_FIELD(startTrigger),
                   PJ_FIELD(startTriggerCount), PJ_FIELD(usePos),       PJ_FIELD(useScale),
                   PJ_FIELD(useAlpha),      PJ_FIELD(useRotation),     PJ_FIELD(useColor)};
    static constexpr auto jsonFields = baseFields;

protected:
    // The used channels that have a record, in the order position, scale, alpha, rotation, colour.
    template <class F>
    void forEachUsedChannel(F&& fn) const {
        if (usePos && posData) fn(static_cast<const TweenerData&>(*posData));
        if (useScale && scaleData) fn(static_cast<const TweenerData&>(*scaleData));
        if (useAlpha && alphaData) fn(static_cast<const TweenerData&>(*alphaData));
        if (useRotation && rotateData) fn(static_cast<const TweenerData&>(*rotateData));
        if (useColor && colorData) fn(static_cast<const TweenerData&>(*colorData));
    }
};

}  // namespace tovanest
