#pragma once

#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"

namespace platform {

// A behaviour that appends "<object name>.<call>" to one shared list for every lifecycle call it
// gets ("A.awake", "A.onApplicationFocus(true)", ...), so a test asserts a whole lifecycle order
// as one list. Registered as the component type "Recorder".
class Recorder : public Behaviour {
public:
    static std::vector<std::string>& lines();
    static void clear();
    // Registers the "Recorder" component type (the test host does this).
    static void registerType();

    // Per-frame calls (update, lateUpdate) are recorded too unless turned off.
    bool recordFrames = true;
    // A call name ("update", "start", ...) that throws std::runtime_error after being recorded.
    std::string throwIn;

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDisable() override;
    void onDestroy() override;
    void onApplicationFocus(bool focus) override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

protected:
    void record(const std::string& call);
};

}  // namespace platform
