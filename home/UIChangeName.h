#pragma once

#include <functional>

#include "ui/UIWindow.h"

namespace tovanest {

// The nickname window. Not there yet: the window's content; its template is an empty
// full-screen panel on the pop-up layer.
class UIChangeName : public UIWindow {
public:
    // True once the player has set a name of their own.
    static inline bool NameChanged = false;
    // Runs once a name has been set.
    std::function<void()> onFinish;
};

}  // namespace tovanest
