/*
 * Holds the screen's aspect and cut-out height for the layout rules and calls their listeners when
 * the aspect is recomputed. Instance builds the object on first use; RefreshScreen and OnUpdate
 * store the new aspect before they notify, so listeners read the current value.
 */
#include "ui/adaptation/ScreenAdaption.h"

#include <memory>
#include <string>
#include <utility>

#include "framework/services/GameDebug.h"
#include "platform/device/Screen.h"
#include "platform/services/Bridge.h"
#include "platform/services/JavaClass.h"
#include "platform/services/JavaObject.h"

namespace tovanest {

namespace {

// Asks the phone's cut-out class: Init with the current activity, then the cut-out height.
float ReadFringeSize() {
    namespace bridge = platform::bridge;
    bridge::JavaClass player(bridge::kPlayerClass);
    bridge::JavaObject activity = player.getStatic<bridge::JavaObject>("currentActivity");
    bridge::JavaClass cutout(bridge::kCutoutClass);
    cutout.callStatic("Init", activity);
    return cutout.callStatic<float>("GetFringeSize");
}

std::unique_ptr<ScreenAdaption>& Held() {
    static std::unique_ptr<ScreenAdaption> instance;
    return instance;
}

}  // namespace

ScreenAdaption& ScreenAdaption::Instance() {
    std::unique_ptr<ScreenAdaption>& held = Held();
    if (!held) {
        // Built aside and stored only after the cut-out read succeeded; an exception from the
        // bridge leaves the holder empty.
        std::unique_ptr<ScreenAdaption> made(new ScreenAdaption());
        made->m_fringeSize = ReadFringeSize();
        held = std::move(made);
    }
    return *held;
}

ScreenAdaption::ScreenAdaption() { Aspect = ScreenAspect(); }

float ScreenAdaption::ScreenAspect() const {
    const int width = platform::Screen::width();
    const int height = platform::Screen::height();
    if (width <= 0 || height <= 0) {
        GameDebug::LogError("ScreenAdaption", "The screen has no size: " + std::to_string(width) + " x " +
                                                  std::to_string(height));
        // Keeps the aspect above 0, which the rules that divide by it rely on.
        return DefaultAspect;
    }
    return static_cast<float>(width) / static_cast<float>(height);
}

void ScreenAdaption::AddListener(Listener listener) {
    // An empty delegate is dropped here, so Notify can call each entry unchecked.
    if (listener) onScreenSizeChange.push_back(std::move(listener));
}

void ScreenAdaption::RemoveListener(const Listener& listener) {
    for (auto it = onScreenSizeChange.begin(); it != onScreenSizeChange.end(); ++it) {
        // Only the first equal entry goes, so a listener added twice must be removed twice.
        if (*it == listener) {
            onScreenSizeChange.erase(it);
            return;
        }
    }
}

void ScreenAdaption::Notify() {
    // By index: a listener may remove itself or others meanwhile.
    for (size_t i = 0; i < onScreenSizeChange.size(); ++i) {
        // Called through a copy, because the call may erase this entry or make the vector
        // reallocate.
        const Listener listener = onScreenSizeChange[i];
        listener();
    }
}

void ScreenAdaption::RefreshScreen() {
    Aspect = ScreenAspect();
    Notify();
}

void ScreenAdaption::Init() {
    DefaultAspect = GameWidth / GameHeight;
    Aspect = ScreenAspect();
    m_fringeSize = ReadFringeSize();
}

void ScreenAdaption::OnUpdate() {
    screenSize = {static_cast<float>(platform::Screen::width()), static_cast<float>(platform::Screen::height())};
    if (screenSize.x == lastSize.x && screenSize.y == lastSize.y) return;
    // Stored before the listeners run, so an unchanged size does not notify again on the next
    // call.
    lastSize = screenSize;
    Aspect = ScreenAspect();
    Notify();
}

}  // namespace tovanest
