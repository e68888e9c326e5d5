#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/anim/AnimationCurve.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"

namespace platform {

class SequenceCore;
class TweenEngine;

// How a tween with several loops plays them: every loop from start to end, or forward and back.
enum class LoopType { Restart, Yoyo };

// The state of one tween or sequence, shared between the engine (which owns top-level tweens), a
// sequence (which owns its children) and the user's Tween handles (which only observe it).
//
// Time model: after the delay, the play position runs from 0 to duration * loops (endless for
// infinite loops). Each loop maps its local time to a normalised time (reversed on the backward
// loops of a Yoyo tween), the ease turns it into a ratio, and apply() shows that ratio. Loop ends
// are applied exactly (Exact::End or Exact::Start), never through the ease.
class TweenCore : public std::enable_shared_from_this<TweenCore> {
public:
    enum class Exact { None, Start, End };

    explicit TweenCore(float duration);
    virtual ~TweenCore();
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // --- options ---------------------------------------------------------------------------
    void setDelay(float seconds);
    void setLoops(int loops, LoopType type);
    void setEase(Ease ease);
    void setEase(const AnimationCurve& curve);
    void setIgnoreTimeScale(bool ignore) { m_ignoreTimeScale = ignore; }
    void setAutoKill(bool autoKill) { m_autoKill = autoKill; }
    void setTarget(Ref<Object> target);

    // --- callbacks -------------------------------------------------------------------------
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // --- controls (ignored on a tween nested in a sequence: the sequence drives it) -----------
    void play();
    void pause();
    void restart();
    void complete();
    void kill(bool complete);

    // --- queries ---------------------------------------------------------------------------
    bool isActive() const { return m_active; }
    bool isComplete() const { return m_complete; }
    bool isPlaying() const { return m_active && m_playing && !m_complete; }
    bool isNested() const { return m_parent != nullptr; }
    bool hasStarted() const { return m_startupDone; }
    bool ignoresTimeScale() const { return m_ignoreTimeScale; }
    int loops() const { return m_loops; }
    bool infinite() const { return m_loops < 0; }
    LoopType loopType() const { return m_loopType; }
    int completedLoops() const { return m_completedLoops; }
    float delay() const { return m_delay; }
    double loopDuration() const { return m_duration; }
    // Position after the delay: over all loops, or within the current loop.
    double elapsed(bool includeLoops) const;
    // duration * loops (infinity for infinite loops), or one loop.
    double duration(bool includeLoops) const;
    // The set target, or none (also when never set).
    const Ref<Object>& target() const { return m_target; }
    bool hasTarget() const { return m_hasTarget; }

    // --- engine and sequence side -------------------------------------------------------------
    // One frame for a top-level tween: the delay, then the start (start values, onStart), then
    // the play position moves on by dt.
    void step(double dt);
    // Kills without completing and runs onKill (and the children's, for a sequence).
    void killNow();
    // True when the target (or, for a sequence, a child's target) has been destroyed.
    virtual bool targetsDead() const;

protected:
    friend class SequenceCore;

    // Reads the start values (once, when play first begins after the delay).
    virtual void startup() = 0;
    // Shows the tween at an eased ratio, or exactly at its start or end.
    virtual void apply(double ratio, Exact exact) = 0;
    // A Restart loop begins again (a sequence rewinds its children).
    virtual void rewindLoop() {}
    // Shows the start values again, with no callbacks (restart, or a rewound parent).
    virtual void rewindToStart() { apply(0.0, Exact::Start); }
    // Extra work of kill (a sequence kills its children).
    virtual void killChildren() {}

    // Moves the play position forward to newPosition, applying the value and running the
    // update, loop and completion callbacks. Stops early when a callback interrupts.
    void advanceTo(double newPosition);
    // Moves the play position back (a Yoyo sequence or a rewound parent), with no loop or
    // completion callbacks.
    void retreatTo(double newPosition);
    // Back to the very start: position 0, loops 0, the start values shown when started.
    void resetToStart();

    // Runs startup() once and then onStart once.
    bool ensureStarted();
    void finish();
    void fire(const std::function<void()>& callback);
    // Interruption: a control call (kill, complete, restart) since `epoch` was read, on this
    // tween's outermost sequence.
    TweenCore& root();
    uint64_t epoch() { return root().m_epoch; }
    bool interrupted(uint64_t since) { return root().m_epoch != since || !root().m_active; }
    void bumpEpoch() { ++root().m_epoch; }
    bool loopForward(int loopIndex) const { return m_loopType == LoopType::Restart || loopIndex % 2 == 0; }
    double easeRatio(double t) const;

    // Options.
    double m_duration;
    float m_delay = 0.0f;
    int m_loops = 1;
    LoopType m_loopType = LoopType::Restart;
    Ease m_ease = Eases::defaultEase;
    std::shared_ptr<const AnimationCurve> m_curve;  // set: the ease is this curve
    bool m_ignoreTimeScale = false;
    bool m_autoKill = true;
    Ref<Object> m_target;
    bool m_hasTarget = false;

    // State.
    bool m_active = true;
    bool m_playing = true;
    bool m_complete = false;
    bool m_delayDone = false;
    bool m_startupDone = false;
    bool m_startFired = false;
    double m_delayElapsed = 0.0;
    double m_position = 0.0;
    int m_completedLoops = 0;
    uint64_t m_epoch = 0;
    SequenceCore* m_parent = nullptr;  // non-owning: the sequence that owns this tween
};

}  // namespace platform
