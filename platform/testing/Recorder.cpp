/*
 * Turns lifecycle callbacks into lines of text kept for the whole process. The overrides pass
 * their call name to record(), which adds the object's name, stores the line and may then throw.
 * The two per-frame callbacks first ask recordFrames.
 */
#include "platform/testing/Recorder.h"

#include <stdexcept>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"

namespace platform {

std::vector<std::string>& Recorder::lines() {
    static std::vector<std::string> shared;
    return shared;
}

void Recorder::clear() { lines().clear(); }

void Recorder::registerType() { ComponentRegistry::registerComponent<Recorder>("Recorder"); }

void Recorder::record(const std::string& call) {
    // A detached recorder has no object to ask for a name, so "?" stands in.
    std::string who = isAttached() ? gameObject().name() : std::string("?");
    lines().push_back(who + "." + call);
    // The line is stored before the throw, so the failing call still shows in the list. throwIn
    // has to equal the whole text, arguments included: "onApplicationFocus(true)".
    if (!throwIn.empty() && throwIn == call) throw std::runtime_error("Recorder throws in " + call);
}

void Recorder::awake() { record("awake"); }
void Recorder::onEnable() { record("onEnable"); }
void Recorder::start() { record("start"); }
void Recorder::update() {
    if (recordFrames) record("update");
}
void Recorder::lateUpdate() {
    if (recordFrames) record("lateUpdate");
}
void Recorder::onDisable() { record("onDisable"); }
void Recorder::onDestroy() { record("onDestroy"); }
void Recorder::onApplicationFocus(bool focus) { record(std::string("onApplicationFocus(") + (focus ? "true" : "false") + ")"); }
void Recorder::onApplicationPause(bool paused) { record(std::string("onApplicationPause(") + (paused ? "true" : "false") + ")"); }
void Recorder::onApplicationQuit() { record("onApplicationQuit"); }

}  // namespace platform
