#pragma once

#include <utility>

#include "ui/windows/UIWindow.h"

namespace tovanest {

// `action` wrapped to run only while `window` still exists: delayed actions, flights and ads can
// come back after the screen state that owned the window has released it.
template <class F>
auto IfWindowAlive(UIWindowManager::UIWindow& window, F action) {
    return [weak = window.weak_from_this(), action = std::move(action)](auto&&... args) {
        if (weak.lock()) action(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace tovanest
