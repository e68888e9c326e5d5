#pragma once

#include "platform/scene/Component.h"

namespace platform {

class SceneGraph;

// A component with the lifecycle: the scene graph calls these on the main thread.
//  - awake once, when the object first becomes active in the hierarchy (even when disabled);
//  - onEnable / onDisable whenever the behaviour becomes / stops being enabled on an active object;
//  - start once, in the start pass of the first frame after it became enabled and active;
//  - update / lateUpdate every frame while started, enabled and active;
//  - onDestroy in the teardown phase, for awoken behaviours.
class Behaviour : public Component {
public:
    Behaviour() = default;
    ~Behaviour() override = default;

    bool enabled() const { return m_enabled; }
    // Enabling on an active object calls onEnable at once; disabling calls onDisable at once.
    void setEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and onEnable has run.
    bool isActiveAndEnabled() const { return m_onEnableCalled && !isDestroyed(); }

    bool hasAwoken() const { return m_awoken; }
    bool hasStarted() const { return m_started; }
    // From the component registry (0 when not registered); lower updates first.
    int executionOrder() const { return m_executionOrder; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationFocus(bool /*focus*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}

private:
    friend class SceneGraph;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_onEnableCalled = false;  // onEnable ran and onDisable has not since
    bool m_started = false;
    bool m_destroyHandled = false;  // torn down already
    int m_executionOrder = 0;
};

}  // namespace platform
