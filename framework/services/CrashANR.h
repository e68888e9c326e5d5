#pragma once

namespace tovanest {

// A start-up work-around on Android for stalls of the platform's preference store, done by the
// app's own support class on the phone's side.
class CrashANR {
public:
    // Calls the support class's static "TryHackActivityThread"; a failure is logged, never thrown.
    static void TrySolveSpANR();
};

}  // namespace tovanest
