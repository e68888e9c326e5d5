/*
 * Steps the top-level tweens from a hook in the runtime's tween phase, giving each scaled or
 * unscaled frame time. Tween callbacks can add tweens, kill them or step the engine again while a
 * loop is running. Stepping therefore goes by index up to a fixed count, the kill methods work on
 * a copy of the list, and dead or nested entries are erased only when no step is running.
 */
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/device/Log.h"
#include "platform/time/Clocks.h"
#include "platform/tween/TweenCore.h"

namespace platform {

TweenEngine::TweenEngine(Runtime& runtime) : m_runtime(runtime) {
    m_hook = m_runtime.registerPhaseHook(Phase::Tweens, [this] {
        Clocks& clocks = m_runtime.clocks();
        step(clocks.deltaTime(), clocks.unscaledDeltaTime());
    });
}

// The hook captures this, so it must not outlive the engine.
TweenEngine::~TweenEngine() { m_runtime.unregisterPhaseHook(m_hook); }

TweenEngine& TweenEngine::current() { return Runtime::current().service<TweenEngine>(); }

void TweenEngine::add(std::shared_ptr<TweenCore> tween) {
    if (tween) m_tweens.push_back(std::move(tween));
}

void TweenEngine::step(double scaledDt, double unscaledDt) {
    // A step called from a callback leaves the cleanup to the outer one, whose indexes would break
    // if entries were erased.
    const bool outer = !m_stepping;
    m_stepping = true;
    // Only the tweens that existed when the step began; the list may grow while it runs.
    const size_t count = m_tweens.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, not a reference: a callback that adds a tween may reallocate the list.
        std::shared_ptr<TweenCore> tween = m_tweens[i];
        if (!tween->isActive() || tween->isNested()) continue;
        // A callback that throws stops only its own tween's step, not the other tweens.
        try {
            tween->step(tween->ignoresTimeScale() ? unscaledDt : scaledDt);
        } catch (const std::exception& e) {
            Log::error(std::string("Exception in a tween callback: ") + e.what());
        } catch (...) {
            Log::error("Exception in a tween callback: unknown exception");
        }
    }
    if (outer) {
        m_stepping = false;
        compact();
    }
}

void TweenEngine::compact() {
    std::erase_if(m_tweens, [](const std::shared_ptr<TweenCore>& t) { return !t->isActive() || t->isNested(); });
}

int TweenEngine::killAll(bool complete) {
    const auto snapshot = m_tweens;
    int killed = 0;
    for (const auto& tween : snapshot) {
        // The onKill of an earlier tween may have killed this one already; it is then not counted.
        if (!tween->isActive() || tween->isNested()) continue;
        tween->kill(complete);
        ++killed;
    }
    if (!m_stepping) compact();
    return killed;
}

int TweenEngine::kill(const Ref<Object>& target, bool complete) {
    // Without this, an empty target could be compared with the targets of real tweens.
    if (target.identity() == nullptr) return 0;
    const auto snapshot = m_tweens;
    int killed = 0;
    for (const auto& tween : snapshot) {
        if (!tween->isActive() || tween->isNested() || !tween->hasTarget()) continue;
        if (!(tween->target() == target)) continue;
        tween->kill(complete);
        ++killed;
    }
    if (!m_stepping) compact();
    return killed;
}

size_t TweenEngine::activeCount() const {
    return static_cast<size_t>(std::count_if(m_tweens.begin(), m_tweens.end(), [](const std::shared_ptr<TweenCore>& t) {
        return t->isActive() && !t->isNested();
    }));
}

}  // namespace platform
