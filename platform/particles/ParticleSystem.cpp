#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "platform/json/Record.h"
#include "platform/particles/ParticleService.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"

namespace platform {

namespace {

// Every system's draws start from the same seed, so a run replays exactly.
constexpr int kRandomSeed = 0x5EED;
// A cycle is never shorter than this, so a looping system always makes progress.
constexpr double kMinDuration = 0.05;
// Fractions this close below a whole particle count as one (frame times do not add up exactly).
constexpr double kCarryTolerance = 1e-6;
// A frame long enough to span more cycles than this only fires the bursts of its last cycles.
constexpr int64_t kMaxBurstCycles = 1000;

// Negative and NaN values count as 0.
double nonNegative(double v) { return v > 0.0 ? v : 0.0; }

// Live systems by instance id: creation order.
std::map<int32_t, ParticleSystem*>& systems() {
    static auto* all = new std::map<int32_t, ParticleSystem*>();  // never freed: outlives every system
    return *all;
}

}  // namespace

ParticleSystem::ParticleSystem() : m_random(kRandomSeed) { systems()[instanceId()] = this; }

ParticleSystem::~ParticleSystem() { systems().erase(instanceId()); }

void ParticleSystem::registerType() {
    ComponentRegistry::registerComponent<ParticleSystem>(
        "ParticleSystem", json::Fields{json::Field{"main", [](auto& s) -> auto& { return s.m_main; }},
                                     json::Field{"emission", [](auto& s) -> auto& { return s.m_emission; }},
                                     json::Field{"shape", [](auto& s) -> auto& { return s.m_shape; }}});
}

void ParticleSystem::simulateAll(float deltaTime) {
    if (!(deltaTime > 0.0f)) return;
    for (auto& [id, system] : systems()) {
        (void)id;
        if (system->m_state != State::Playing || !system->isActiveAndEnabled()) continue;
        system->simulate(static_cast<double>(deltaTime) * nonNegative(system->m_main.simulationSpeed));
    }
}

bool ParticleSystem::isEmitting() const {
    if (m_state != State::Playing || m_stopping) return false;
    return m_main.loop || m_time < startDelay() + cycleDuration();
}

std::vector<ParticleSystem*> ParticleSystem::targets(bool withChildren) {
    std::vector<ParticleSystem*> out{this};
    if (withChildren && isAttached()) {
        for (ParticleSystem* s : gameObject().getComponentsInChildren<ParticleSystem>(false)) {
            if (s != this) out.push_back(s);
        }
    }
    return out;
}

void ParticleSystem::play(bool withChildren) {
    for (ParticleSystem* s : targets(withChildren)) s->playSelf();
}

void ParticleSystem::pause(bool withChildren) {
    for (ParticleSystem* s : targets(withChildren)) s->pauseSelf();
}

void ParticleSystem::stop(bool withChildren, ParticleStopBehavior behavior) {
    for (ParticleSystem* s : targets(withChildren)) s->stopSelf(behavior);
}

void ParticleSystem::clear(bool withChildren) {
    for (ParticleSystem* s : targets(withChildren)) s->clearSelf();
}

void ParticleSystem::playSelf() {
    ParticleService::ensureRunning();
    if (!m_stopping) {
        if (m_state == State::Paused) {
            m_state = State::Playing;
            return;
        }
        if (m_state == State::Playing) return;
    }
    // A fresh run; particles still alive from a stopping run keep what is left of their lives
    // (their death times move to the new run's clock).
    if (!m_deaths.empty()) {
        std::vector<double> left;
        left.reserve(m_deaths.size());
        for (; !m_deaths.empty(); m_deaths.pop()) left.push_back(m_deaths.top() - m_time);
        for (double d : left) m_deaths.push(d);
    }
    m_state = State::Playing;
    m_stopping = false;
    m_time = 0.0;
    m_rateCarry = 0.0;
    m_random = SystemRandom(kRandomSeed);
}

void ParticleSystem::pauseSelf() {
    if (m_state == State::Playing) m_state = State::Paused;
}

void ParticleSystem::stopSelf(ParticleStopBehavior behavior) {
    if (behavior == ParticleStopBehavior::StopAndClear) {
        m_deaths = {};
        becomeStopped();
        return;
    }
    if (m_state == State::Stopped) return;
    m_stopping = true;
    settle();
}

void ParticleSystem::clearSelf() {
    m_deaths = {};
    settle();
}

void ParticleSystem::becomeStopped() {
    m_state = State::Stopped;
    m_stopping = false;
    m_time = 0.0;
    m_rateCarry = 0.0;
}

void ParticleSystem::settle() {
    if (m_state == State::Stopped || !m_deaths.empty()) return;
    const bool runOver = !m_main.loop && m_time >= startDelay() + cycleDuration();
    if (m_stopping || runOver) becomeStopped();
}

double ParticleSystem::cycleDuration() const {
    const double d = m_main.duration;
    return d >= kMinDuration ? d : kMinDuration;  // NaN too
}

double ParticleSystem::startDelay() const { return nonNegative(m_main.startDelay); }

void ParticleSystem::removeDeadUntil(double t) {
    while (!m_deaths.empty() && m_deaths.top() <= t) m_deaths.pop();
}

void ParticleSystem::emit(double at, int count) {
    removeDeadUntil(at);
    const int64_t room = static_cast<int64_t>(std::max(0, m_main.maxParticles)) - static_cast<int64_t>(m_deaths.size());
    const int64_t n = std::min<int64_t>(std::max(0, count), room);
    for (int64_t i = 0; i < n; ++i) {
        m_deaths.push(at + nonNegative(m_main.startLifetime.evaluate(m_random)));
    }
}

void ParticleSystem::simulate(double dt) {
    if (!(dt > 0.0) || !std::isfinite(dt)) return;
    const double t0 = m_time;
    const double t1 = t0 + dt;
    m_time = t1;

    // Births of this frame, as (system time, count), in time order.
    std::vector<std::pair<double, int>> births;
    const double delay = startDelay();
    const double cycle = cycleDuration();
    const double e0 = t0 - delay;  // emission time: seconds since the first cycle began
    const double e1 = t1 - delay;
    if (!m_stopping && m_emission.enabled && e1 > 0.0) {
        // This frame's share of the emission window (a non-looping run emits until its end).
        const double lo = std::max(e0, 0.0);
        const double hi = m_main.loop ? e1 : std::min(e1, cycle);
        // Rate: whole particles owed over (lo, hi]; each is born when its share filled up.
        const double rate = nonNegative(m_emission.rateOverTime);
        if (hi > lo && rate > 0.0 && std::isfinite(rate)) {
            m_rateCarry += rate * (hi - lo);
            double whole = std::floor(m_rateCarry + kCarryTolerance);
            const double cap = std::max(0, m_main.maxParticles);
            if (whole > cap) {  // more than could ever be alive at once: keep the latest births
                m_rateCarry -= whole - cap;
                whole = cap;
            }
            for (int64_t i = 0; i < static_cast<int64_t>(whole); ++i) {
                m_rateCarry -= 1.0;
                births.emplace_back(delay + hi - std::max(m_rateCarry, 0.0) / rate, 1);
            }
            m_rateCarry = std::max(m_rateCarry, 0.0);
        }
        // Bursts fire once per cycle, in the frame whose [lo, hi) holds their time.
        if (!m_emission.bursts.empty() && hi > lo) {
            int64_t first = static_cast<int64_t>(std::floor(lo / cycle));
            const int64_t last = static_cast<int64_t>(std::floor(hi / cycle));
            first = std::max(first, last - kMaxBurstCycles);
            for (int64_t k = first; k <= last; ++k) {
                for (const ParticleBurst& b : m_emission.bursts) {
                    if (!(b.time >= 0.0f) || b.time >= cycle) continue;
                    const double start = k == 0 ? 0.0 : static_cast<double>(k) * cycle;  // cycles may be endless
                    const double at = start + b.time;
                    if (at >= lo && at < hi) births.emplace_back(delay + at, b.count);
                }
            }
        }
    }
    std::stable_sort(births.begin(), births.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, count] : births) emit(at, count);
    removeDeadUntil(t1);
    settle();
}

void ParticleSystem::onEnable() {
    ParticleService::ensureRunning();
    if (m_main.playOnAwake) play(false);
}

void ParticleSystem::onDisable() { stopSelf(ParticleStopBehavior::StopAndClear); }

}  // namespace platform
