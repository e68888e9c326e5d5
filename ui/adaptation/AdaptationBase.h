#pragma once

#include "platform/scene/Behaviour.h"

namespace tovanest {

// The base of the screen-adaptation components that templates put on cameras, canvases, UI
// rectangles, room pictures and backgrounds. Each applies one layout rule (OnScreenChange) when
// it first wakes, whenever it is enabled and whenever ScreenAdaption recomputes the aspect; a
// disabled component stays subscribed and is still re-applied. It stops listening when
// destroyed.
class AdaptationBase : public platform::Behaviour {
public:
    void awake() override;
    void onEnable() override;
    void onDestroy() override;

protected:
    // Takes what the rule works on (its camera, canvas scaler, rectangle, sprite).
    virtual void DoAwake() {}
    virtual void DoDestroy() {}
    // Re-applies the rule for the current aspect.
    virtual void OnScreenChange() = 0;

private:
    bool m_listening = false;
};

}  // namespace tovanest
