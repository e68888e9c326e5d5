#include "platform/time/Time.h"

#include "platform/time/ClockSources.h"
#include "platform/time/Clocks.h"

namespace platform {

namespace {

Clocks* g_installed = nullptr;

Clocks& idleClocks() {
    static Clocks idle(false);  // reads the system wall clock
    return idle;
}

}  // namespace

void Time::install(Clocks* clocks) {
    g_installed = clocks;
    installClockSources(clocks);
}

Clocks& Time::clocks() { return g_installed ? *g_installed : idleClocks(); }

float Time::deltaTime() { return static_cast<float>(clocks().deltaTime()); }
float Time::time() { return static_cast<float>(clocks().time()); }
float Time::unscaledTime() { return static_cast<float>(clocks().unscaledTime()); }
float Time::unscaledDeltaTime() { return static_cast<float>(clocks().unscaledDeltaTime()); }
float Time::realTimeSinceStart() { return static_cast<float>(clocks().realTimeSinceStart()); }
float Time::timeSinceSceneLoad() { return static_cast<float>(clocks().timeSinceSceneLoad()); }
int64_t Time::frameCount() { return clocks().frameCount(); }
float Time::timeScale() { return clocks().timeScale(); }
void Time::setTimeScale(float scale) { clocks().setTimeScale(scale); }

double Time::deltaTimeAsDouble() { return clocks().deltaTime(); }
double Time::timeAsDouble() { return clocks().time(); }
double Time::unscaledTimeAsDouble() { return clocks().unscaledTime(); }
double Time::unscaledDeltaTimeAsDouble() { return clocks().unscaledDeltaTime(); }
double Time::realTimeSinceStartAsDouble() { return clocks().realTimeSinceStart(); }
double Time::timeSinceSceneLoadAsDouble() { return clocks().timeSinceSceneLoad(); }

}  // namespace platform
