#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Component.h"

namespace tovanest {

class GrowAnimSelector;

// On the root of a furniture template: grows the template's parts one after another (the parts
// drawn further back first, 0.25 s apart) and, when asked, closes with the end effect.
class GrowAnimMaker : public platform::Component {
public:
    using Callback = std::function<void()>;
    // The gap between two parts' starts.
    static constexpr float kPartGap = 0.25f;

    // Registers "GrowAnimMaker".
    static void registerType();

    // One part's turn: when it starts and whether it carries the start or the completion.
    struct Turn {
        GrowAnimSelector* selector = nullptr;
        float delay = 0.0f;
        bool start = false;
        bool complete = false;
    };
    // The order in which the parts of `root` grow: every selector of the object and its
    // descendants (inactive ones included), by the sorting order of the sprite renderer on the
    // part (equal orders keep hierarchy order); the first takes the start, the last the completion.
    static std::vector<Turn> PlayOrder(const platform::SceneObject& root, float delay);

    // Hides every part and grows them; `onStart` when the first starts, `onComplete` when the last
    // has grown, then the end effect with `needEndEffect`. Without selectors nothing plays and no
    // callback runs.
    void PlayGrowAgile(float delay, Callback onStart, Callback onComplete, bool needEndEffect);
    // The closing particle effect "Effect_RoomBuildEnd" on the object.
    void PlayEndEffect();
};

}  // namespace tovanest
