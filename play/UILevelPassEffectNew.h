#pragma once

#include <functional>

#include "ui/UIWindow.h"

namespace tovanest {

// The level-pass window that plays when the goals of a level are reached; whoever opened it is
// told once, when its animation has played (and closes it then).
// Not there yet: the window's animation; it counts as played as soon as the window has shown. Its
// template is an empty full-screen panel on the pop-up layer.
class UILevelPassEffectNew : public UIWindow {
public:
    std::function<void()> onFinished;

protected:
    void OnShowOver() override;
};

}  // namespace tovanest
