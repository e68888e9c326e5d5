#pragma once

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The seven-day reward.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer.
class UISevenDayReward : public UIWindow {};

}  // namespace tovanest
