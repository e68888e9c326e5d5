#pragma once

#include <functional>
#include <memory>

#include "platform/anim/AnimationCurve.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenCore.h"

namespace platform {

// A handle to a tween or sequence made by the Tweens factories. Handles are cheap copies that do
// not keep the tween alive: once the tween has been killed (or auto-killed after completing) every
// handle reads inactive and its calls do nothing. A default handle refers to no tween.
//
// Options and callbacks return the handle for chaining; set them before the tween starts (the
// next tween step). Controls act at once.
class Tween {
public:
    Tween() = default;
    explicit Tween(const std::shared_ptr<TweenCore>& core) : m_core(core) {}

    // --- options ---------------------------------------------------------------------------
    Tween& setDelay(float seconds);
    // loops: -1 (or any negative) is endless, 0 counts as 1.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    Tween& setEase(Ease ease);
    Tween& setEase(const AnimationCurve& curve);
    // true: the tween runs on unscaled time, unaffected by the time scale.
    Tween& setUpdate(bool ignoreTimeScale);
    Tween& setAutoKill(bool autoKill = true);
    // The object the tween works on; when it is destroyed, the tween is killed silently (onKill
    // runs, onComplete does not). Transform factories set it to the transform.
    Tween& setTarget(Ref<Object> target);

    // --- callbacks (each replaces the previous one) -------------------------------------------
    Tween& onStart(std::function<void()> callback);         // after the delay, before the first value
    Tween& onUpdate(std::function<void()> callback);        // after each new value
    Tween& onStepComplete(std::function<void()> callback);  // at the end of every loop
    Tween& onComplete(std::function<void()> callback);      // after the last loop (never for endless loops)
    Tween& onKill(std::function<void()> callback);          // once, when the tween dies

    // --- controls --------------------------------------------------------------------------
    void play();
    void pause();
    void playForward();
    // Back to the start values; the delay and onStart come again.
    void restart();
    // Jumps to the end value and runs onComplete (then the auto-kill). Ignored for endless loops.
    void complete();
    void kill(bool complete = false);

    // --- queries ---------------------------------------------------------------------------
    bool isActive() const;
    bool isComplete() const;  // false once killed
    bool isPlaying() const;
    int loops() const;
    int completedLoops() const;
    // Seconds played after the delay: over all loops, or within the current loop.
    float elapsed(bool includeLoops = true) const;
    // One loop times the loop count (infinity when endless), or one loop.
    float duration(bool includeLoops = true) const;

    // The tween's state while it lives (for the engine and sequences).
    std::shared_ptr<TweenCore> core() const { return m_core.lock(); }

protected:
    std::weak_ptr<TweenCore> m_core;
};

}  // namespace platform
