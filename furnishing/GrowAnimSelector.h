#pragma once

#include <functional>
#include <string>

#include "platform/json/Record.h"
#include "platform/scene/Component.h"

namespace tovanest {

// One growing part of a furniture template: which channels of the grow preset it plays. The
// furniture's GrowAnimMaker finds every selector below it and plays them one after another.
class GrowAnimSelector : public platform::Component {
public:
    enum class SelectAgile : int { BasicAgile = 0 };
    using Callback = std::function<void()>;

    static constexpr const char* kBasicAgile = "GrowAnim";

    // Registers "GrowAnimSelector" (fields agile, alpha, scale, position, rotation, color).
    static void registerType();

    SelectAgile agile = SelectAgile::BasicAgile;
    bool alpha = true;
    bool scale = true;
    bool position = true;
    bool rotation = true;
    bool color = true;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(agile),    PJ_FIELD(alpha),    PJ_FIELD(scale),
                                                              PJ_FIELD(position), PJ_FIELD(rotation), PJ_FIELD(color)};

    // The preset of the family: "GrowAnim" for BasicAgile, else empty.
    std::string GetAgileName() const;
    // The channels the family's preset lacks (BasicAgile has no rotation and no colour).
    bool NoAlphaAgile() const { return false; }
    bool NoScaleAgile() const { return false; }
    bool NoPositionAgile() const { return false; }
    bool NoRotationAgile() const { return agile == SelectAgile::BasicAgile; }
    bool NoColorAgile() const { return agile == SelectAgile::BasicAgile; }
    // At least one ticked channel that the preset has.
    bool HasPlayingChannel() const;

    // Plays the preset in place on this part after `delay` seconds, leaving out the unticked
    // channels; `onStart` when it starts (the part is shown then), `callBack` when it has played.
    // A part without a playing channel logs "至少要勾选一个动画播放类型!" and plays anyway.
    void Play(float delay, Callback onStart, Callback callBack);
};

}  // namespace tovanest
