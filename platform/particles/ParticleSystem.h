#pragma once

#include <functional>
#include <queue>
#include <vector>

#include "platform/json/Record.h"
#include "platform/particles/ParticleMinMax.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Vector3.h"
#include "platform/text/SystemRandom.h"

namespace platform {

class ParticleService;

// A burst of `count` particles at `time` seconds into each cycle (after the start delay).
struct ParticleBurst {
    float time = 0.0f;
    int count = 30;

    static constexpr auto jsonFields = json::Fields{PJ_FIELD(time), PJ_FIELD(count)};
};

// How long a system plays, how long its particles live and how fast it runs.
struct ParticleMain {
    float duration = 5.0f;  // seconds of one cycle (at least 0.05)
    bool loop = true;
    float startDelay = 0.0f;
    ParticleMinMax startLifetime{5.0f};
    float simulationSpeed = 1.0f;
    bool playOnAwake = true;
    int maxParticles = 1000;

    static constexpr auto jsonFields = json::Fields{PJ_FIELD(duration),        PJ_FIELD(loop),
                                                  PJ_FIELD(startDelay),      PJ_FIELD(startLifetime),
                                                  PJ_FIELD(simulationSpeed), PJ_FIELD(playOnAwake),
                                                  PJ_FIELD(maxParticles)};
};

// Particles per second (fractions carry over between frames) plus bursts.
struct ParticleEmission {
    bool enabled = true;
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;

    static constexpr auto jsonFields = json::Fields{PJ_FIELD(enabled), PJ_FIELD(rateOverTime), PJ_FIELD(bursts)};
};

// Where particles start. Kept as data: the simulation only counts particles.
struct ParticleShape {
    bool enabled = true;
    Vector3 scale = Vector3::one();

    static constexpr auto jsonFields = json::Fields{PJ_FIELD(enabled), PJ_FIELD(scale)};
};

enum class ParticleStopBehavior {
    StopEmitting = 0,  // no new particles; the live ones finish their lives
    StopAndClear = 1,  // no new particles, and the live ones are removed at once
};

// A particle system as count bookkeeping: it emits particles by rate and bursts, gives each a
// lifetime, and counts the live ones; there are no positions and nothing is drawn. It advances
// in the animation phase by the scaled frame time times its simulation speed, while its object
// is active and it is enabled. With `playOnAwake` it starts whenever it becomes active;
// deactivating it stops and clears it.
//
// "With children" below means this system plus every system on an active object below it.
class ParticleSystem final : public Behaviour {
public:
    ParticleSystem();
    ~ParticleSystem() override;

    // Registers the component type "ParticleSystem" (template fields "main", "emission", "shape").
    static void registerType();

    ParticleMain& main() { return m_main; }
    const ParticleMain& main() const { return m_main; }
    ParticleEmission& emission() { return m_emission; }
    const ParticleEmission& emission() const { return m_emission; }
    ParticleShape& shape() { return m_shape; }
    const ParticleShape& shape() const { return m_shape; }

    // Resumes a paused system; restarts a stopped one (or one that is stopping, keeping its live
    // particles); a playing system goes on as it is.
    void play(bool withChildren = true);
    // Freezes a playing system: its time and particles stay until play.
    void pause(bool withChildren = true);
    void stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Removes every live particle; the playing state is unchanged.
    void clear(bool withChildren = true);

    // Playing (also while emitting has stopped but particles still live). A non-looping system
    // stops by itself once its duration is over and no particle is alive.
    bool isPlaying() const { return m_state == State::Playing; }
    // Playing and still due to emit (before the end of a non-looping duration, not stopping).
    bool isEmitting() const;
    bool isPaused() const { return m_state == State::Paused; }
    bool isStopped() const { return m_state == State::Stopped; }
    // Seconds simulated since the system last started, the start delay included; 0 when stopped.
    float time() const { return static_cast<float>(m_time); }
    int particleCount() const { return static_cast<int>(m_deaths.size()); }

    void onEnable() override;
    void onDisable() override;

private:
    friend class ParticleService;
    enum class State { Stopped, Playing, Paused };

    // Every system in creation order (the simulation order).
    static void simulateAll(float deltaTime);

    std::vector<ParticleSystem*> targets(bool withChildren);
    void playSelf();
    void pauseSelf();
    void stopSelf(ParticleStopBehavior behavior);
    void clearSelf();
    // Advances by `dt` seconds of system time.
    void simulate(double dt);
    void removeDeadUntil(double t);
    void emit(double at, int count);
    // Stops a system that is stopping, or whose non-looping run is over, once no particle lives.
    void settle();
    void becomeStopped();
    double cycleDuration() const;
    double startDelay() const;

    ParticleMain m_main;
    ParticleEmission m_emission;
    ParticleShape m_shape;

    State m_state = State::Stopped;
    bool m_stopping = false;  // emission stopped; waiting for the live particles
    double m_time = 0.0;
    double m_rateCarry = 0.0;  // the fraction of a particle owed by the rate
    // Death times (system time) of the live particles, earliest first.
    std::priority_queue<double, std::vector<double>, std::greater<double>> m_deaths;
    SystemRandom m_random;
};

}  // namespace platform
