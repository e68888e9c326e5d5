#pragma once

#include <cstdint>

namespace platform {

class Clocks;

// The frame clocks of the current runtime (values sampled at the start of the frame). With no
// clocks installed (a unit test without a runtime) it reads a private idle set whose frame
// values stay 0 and whose wall clock is the system clock.
class Time {
public:
    // The runtime installs its clocks in its constructor and clears them (nullptr) in its
    // destructor. Installing also makes the clocks the source of DateTime::utcNow() and of the
    // default seed of SystemRandom (tickCount).
    static void install(Clocks* clocks);
    static Clocks& clocks();

    static float deltaTime();
    static float time();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float realTimeSinceStart();
    static float timeSinceSceneLoad();
    static int64_t frameCount();
    static float timeScale();
    static void setTimeScale(float scale);

    static double deltaTimeAsDouble();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static double unscaledDeltaTimeAsDouble();
    static double realTimeSinceStartAsDouble();
    static double timeSinceSceneLoadAsDouble();
};

}  // namespace platform
