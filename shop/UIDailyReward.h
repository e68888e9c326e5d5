#pragma once

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The daily video reward window, popped on the home screen.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer.
class UIDailyReward : public UIWindow {};

}  // namespace tovanest
