#pragma once

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The endless-rewards chain's window, opened from the home screen.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer.
class UIEndlessRewards : public UIWindow {};

}  // namespace tovanest
