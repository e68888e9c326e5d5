/*
 * Plays one tween: a step uses up the delay, reads the start values, moves the position through
 * the loops and finishes, which normally kills the tween. User callbacks run in the middle of this
 * and may kill, restart or complete the same tween. Those controls raise a counter on the
 * outermost sequence, and the playing code compares it after each callback and returns if it
 * changed. Subclasses supply the values through startup() and apply(), and startup() has to run
 * before the first apply().
 */
#include "platform/tween/TweenCore.h"

#include <cmath>
#include <limits>

#include "platform/device/Log.h"
#include "platform/tween/SequenceCore.h"

namespace platform {

namespace {

// NaN, infinity, zero and negatives become 0, so later arithmetic sees a finite duration and
// delay.
double sanitizeSeconds(double seconds) { return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0; }

}  // namespace

TweenCore::TweenCore(float duration) : m_duration(sanitizeSeconds(duration)) {}

TweenCore::~TweenCore() = default;

void TweenCore::setDelay(float seconds) { m_delay = static_cast<float>(sanitizeSeconds(seconds)); }

void TweenCore::setLoops(int loops, LoopType type) {
    m_loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    m_loopType = type;
}

void TweenCore::setEase(Ease ease) {
    m_ease = ease;
    m_curve.reset();
}

void TweenCore::setEase(const AnimationCurve& curve) { m_curve = std::make_shared<const AnimationCurve>(curve); }

void TweenCore::setTarget(Ref<Object> target) {
    m_target = std::move(target);
    // Remembers that a target was given, so that targetsDead() can tell a destroyed target from
    // one that was never set.
    m_hasTarget = m_target.identity() != nullptr;
}

double TweenCore::elapsed(bool includeLoops) const {
    if (includeLoops) return m_position;
    // Once complete, the subtraction below would give 0: with 3 loops of 2 seconds it is 6 - 3 *
    // 2. A finished tween reports the full 2 seconds instead.
    if (m_complete) return m_duration;
    return m_position - m_completedLoops * m_duration;
}

double TweenCore::duration(bool includeLoops) const {
    if (!includeLoops) return m_duration;
    if (infinite()) return std::numeric_limits<double>::infinity();
    return m_duration * m_loops;
}

bool TweenCore::targetsDead() const { return m_hasTarget && m_target == nullptr; }

// Nested tweens share the outermost counter, so killing the sequence from a child's callback also
// stops the child's own loop.
TweenCore& TweenCore::root() {
    TweenCore* t = this;
    while (t->m_parent) t = t->m_parent;
    return *t;
}

double TweenCore::easeRatio(double t) const {
    const auto f = static_cast<float>(t);
    return m_curve ? Eases::evaluate(*m_curve, f) : Eases::evaluate(m_ease, f);
}

void TweenCore::fire(const std::function<void()>& callback) {
    if (!callback) return;
    // A copy, so the callback may replace or clear itself while it runs.
    auto run = callback;
    run();
}

// --- controls --------------------------------------------------------------------------------

void TweenCore::play() {
    // A completed tween does not resume here; restart() clears m_complete first.
    if (!m_active || m_parent || m_complete) return;
    m_playing = true;
}

void TweenCore::pause() {
    if (!m_active || m_parent) return;
    m_playing = false;
}

void TweenCore::restart() {
    if (!m_active) return;
    if (m_parent) {
        Log::warning("Tween: restart() on a tween inside a sequence is ignored (the sequence drives it)");
        return;
    }
    auto keep = shared_from_this();
    // If a callback called restart(), the advanceTo() still on the stack sees the new count and
    // returns instead of writing its old position over the reset one.
    bumpEpoch();
    resetToStart();
    m_delayElapsed = 0.0;
    m_delayDone = false;
    // m_startupDone stays set, so onStart runs again but the start values are not read a second
    // time.
    m_startFired = false;
    m_playing = true;
}

void TweenCore::complete() {
    if (!m_active || m_complete || infinite()) return;
    if (m_parent) {
        Log::warning("Tween: complete() on a tween inside a sequence is ignored (the sequence drives it)");
        return;
    }
    // Callbacks may make the owner drop its pointer; this one keeps the object alive until the
    // method returns.
    auto keep = shared_from_this();
    bumpEpoch();
    if (targetsDead()) {
        killNow();
        return;
    }
    // Read after the bump above, so that this call does not count as its own interruption.
    const uint64_t since = epoch();
    if (!m_startupDone) {
        // Jumping to the end needs the start values (a Yoyo tween may end on them); onStart is
        // left out: the tween never played.
        startup();
        m_startupDone = true;
    }
    m_delayDone = true;
    const int lastLoop = m_loops - 1;
    m_completedLoops = m_loops;
    m_position = m_duration * m_loops;
    // Complete from here on, so a callback that calls complete() again does nothing.
    m_complete = true;
    m_playing = false;
    // Where the tween ends depends on its last loop: with 2 Yoyo loops, loop 1 runs backward, so
    // the tween ends exactly on its start values.
    apply(loopForward(lastLoop) ? 1.0 : 0.0, loopForward(lastLoop) ? Exact::End : Exact::Start);
    if (interrupted(since)) return;
    fire(onUpdate);
    if (interrupted(since)) return;
    finish();
}

void TweenCore::kill(bool complete) {
    if (!m_active) return;
    if (m_parent) {
        Log::warning("Tween: kill() on a tween inside a sequence is ignored (kill the sequence)");
        return;
    }
    auto keep = shared_from_this();
    if (complete) this->complete();
    // complete() may already have auto-killed the tween, and then this returns at once and onKill
    // is not run twice. An endless tween ignores complete() and is just killed.
    killNow();
}

void TweenCore::killNow() {
    if (!m_active) return;
    auto keep = shared_from_this();
    // Cleared before onKill runs, so a kill() from inside that callback returns at its first
    // check.
    m_active = false;
    m_playing = false;
    bumpEpoch();
    fire(onKill);
    killChildren();
}

// --- playing ---------------------------------------------------------------------------------

void TweenCore::step(double dt) {
    if (!m_active || !m_playing || m_complete || m_parent) return;
    auto keep = shared_from_this();
    if (targetsDead()) {
        killNow();
        return;
    }
    double remaining = dt;
    if (!m_delayDone) {
        m_delayElapsed += dt;
        if (m_delayElapsed < m_delay) return;
        // Time beyond the delay is played in the same step: with a delay of 0.5, 0.4 already
        // waited and a dt of 0.2, the position moves by 0.1.
        remaining = m_delayElapsed - m_delay;
        m_delayDone = true;
    }
    if (!ensureStarted()) return;
    // Checked again because onStart may have destroyed the target, and apply() must not run on it.
    if (targetsDead()) {
        killNow();
        return;
    }
    advanceTo(m_position + remaining);
}

bool TweenCore::ensureStarted() {
    const uint64_t since = epoch();
    if (!m_startupDone) {
        startup();
        m_startupDone = true;
    }
    if (!m_startFired) {
        // Set before the call, so an onStart that throws is not run again on the next step.
        m_startFired = true;
        fire(onStart);
    }
    return !interrupted(since);
}

void TweenCore::advanceTo(double newPosition) {
    const uint64_t since = epoch();
    if (m_duration <= 0.0) {
        // Zero duration: every remaining loop ends now (an endless one ends one loop per step).
        const int loopsNow = infinite() ? 1 : m_loops - m_completedLoops;
        if (loopsNow <= 0) return;
        const int lastLoop = m_completedLoops + loopsNow - 1;
        m_completedLoops += loopsNow;
        m_position = 0.0;
        if (!infinite()) {
            m_complete = true;
            m_playing = false;
        }
        apply(loopForward(lastLoop) ? 1.0 : 0.0, loopForward(lastLoop) ? Exact::End : Exact::Start);
        if (interrupted(since)) return;
        fire(onUpdate);
        // The value and onUpdate came once for the whole batch, but the loop callback runs per
        // loop: 3 loops give one onUpdate and three onStepComplete.
        for (int i = 0; i < loopsNow; ++i) {
            if (interrupted(since)) return;
            fire(onStepComplete);
        }
        if (interrupted(since)) return;
        if (!infinite()) finish();
        return;
    }

    const double full = duration(true);
    if (newPosition > full) newPosition = full;
    // One pass per loop touched, so a long step skips no loop end. With a duration of 1, going
    // from 0.8 to 2.3 ends loops 0 and 1, then shows loop 2 at 0.3.
    for (;;) {
        const int loop = m_completedLoops;
        const double loopStart = loop * m_duration;
        const double loopEnd = loopStart + m_duration;
        if (newPosition < loopEnd) {
            m_position = newPosition;
            double t = (newPosition - loopStart) / m_duration;
            // On a backward loop a local time of 0.25 shows the value at 0.75.
            if (!loopForward(loop)) t = 1.0 - t;
            if (t <= 0.0)
                apply(0.0, Exact::Start);
            else
                apply(easeRatio(t), Exact::None);
            if (interrupted(since)) return;
            fire(onUpdate);
            return;
        }
        // This loop ends: its exact end value, then the loop callbacks.
        m_position = loopEnd;
        const bool forward = loopForward(loop);
        apply(forward ? 1.0 : 0.0, forward ? Exact::End : Exact::Start);
        if (interrupted(since)) return;
        m_completedLoops = loop + 1;
        if (!infinite() && m_completedLoops >= m_loops) {
            m_complete = true;
            m_playing = false;
            fire(onUpdate);
            if (interrupted(since)) return;
            fire(onStepComplete);
            if (interrupted(since)) return;
            finish();
            return;
        }
        // onUpdate is not run at a loop end between loops; it follows when the rest of the step
        // lands inside a later loop or ends the last one.
        fire(onStepComplete);
        if (interrupted(since)) return;
        // A Yoyo tween needs no rewind, as its next loop starts where this one ended.
        if (m_loopType == LoopType::Restart) rewindLoop();
        if (interrupted(since)) return;
    }
}

void TweenCore::retreatTo(double newPosition) {
    // Written as a negation so that NaN also becomes 0.
    if (!(newPosition > 0.0)) newPosition = 0.0;
    const double full = duration(true);
    if (newPosition > full) newPosition = full;
    m_complete = false;
    if (m_duration <= 0.0 || newPosition == 0.0) {
        m_completedLoops = 0;
        m_position = 0.0;
        apply(0.0, Exact::Start);
    } else {
        int loop = static_cast<int>(std::floor(newPosition / m_duration));
        // The very end belongs to the last loop: 3 loops of 2 seconds at position 6 give loop 3,
        // which becomes 2, with t at 1.
        if (!infinite() && loop >= m_loops) loop = m_loops - 1;
        m_completedLoops = loop;
        m_position = newPosition;
        double t = (newPosition - loop * m_duration) / m_duration;
        if (!loopForward(loop)) t = 1.0 - t;
        if (t >= 1.0)
            apply(1.0, Exact::End);
        else if (t <= 0.0)
            apply(0.0, Exact::Start);
        else
            apply(easeRatio(t), Exact::None);
    }
    fire(onUpdate);
}

void TweenCore::resetToStart() {
    m_position = 0.0;
    m_completedLoops = 0;
    m_complete = false;
    // Before startup() there are no start values to show.
    if (m_startupDone) rewindToStart();
}

void TweenCore::finish() {
    if (targetsDead()) {
        // A destroyed target ends the tween silently: no onComplete.
        root().killNow();
        return;
    }
    const uint64_t since = epoch();
    m_complete = true;
    m_playing = false;
    fire(onComplete);
    // onComplete may restart the tween; the changed count then keeps the auto-kill from ending the
    // new run.
    if (interrupted(since)) return;
    // A nested tween stays alive after finishing, because its sequence may rewind and play it
    // again.
    if (m_autoKill && !m_parent) killNow();
}

}  // namespace platform
