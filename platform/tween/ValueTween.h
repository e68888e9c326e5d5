#pragma once

#include <functional>
#include <utility>

#include "platform/tween/TweenCore.h"

namespace platform {

// A tween that shows a value through two functions: `startup` reads the start values when play
// begins, `apply` shows a ratio (0 at the start, 1 at the end; eases may overshoot) or the exact
// start or end. Nothing is applied once the tween's target has been destroyed.
class ValueTween final : public TweenCore {
public:
    using Startup = std::function<void()>;
    using Apply = std::function<void(double ratio, Exact exact)>;

    ValueTween(float duration, Startup startup, Apply apply)
        : TweenCore(duration), m_startupFn(std::move(startup)), m_applyFn(std::move(apply)) {}

protected:
    void startup() override {
        if (m_startupFn && !targetsDead()) m_startupFn();
    }
    void apply(double ratio, Exact exact) override {
        if (m_applyFn && !targetsDead()) m_applyFn(ratio, exact);
    }

private:
    Startup m_startupFn;
    Apply m_applyFn;
};

}  // namespace platform
