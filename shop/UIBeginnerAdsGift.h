#pragma once

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The newcomer ad gift's window, opened from the home screen's gift button.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer.
class UIBeginnerAdsGift : public UIWindow {};

}  // namespace tovanest
