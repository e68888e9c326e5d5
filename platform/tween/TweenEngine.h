#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/tween/Oscillation.h"

namespace platform {

class TweenCore;

// The runtime service that owns and steps every top-level tween in the tween phase, in creation
// order. Tweens created during a step wait for the next one; killed tweens drop out at once (and
// are released after the step). Sequences own their children, so nested tweens are not stepped
// here.
class TweenEngine {
public:
    explicit TweenEngine(Runtime& runtime);
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    // The engine of the current runtime (created on first use).
    static TweenEngine& current();

    void add(std::shared_ptr<TweenCore> tween);
    // One step: every tween advances by the scaled frame time, or the unscaled one when it ignores
    // the time scale.
    void step(double scaledDt, double unscaledDt);

    // Kills every top-level tween (completing each first when asked); returns how many.
    int killAll(bool complete);
    // Kills the top-level tweens whose target is `target`; returns how many.
    int kill(const Ref<Object>& target, bool complete);
    // Top-level tweens still alive (playing, paused or complete without auto-kill).
    size_t activeCount() const;

    ShakeRandom& random() { return m_random; }

private:
    void compact();

    Runtime& m_runtime;
    Runtime::HookId m_hook = 0;
    std::vector<std::shared_ptr<TweenCore>> m_tweens;
    bool m_stepping = false;
    ShakeRandom m_random;
};

}  // namespace platform
