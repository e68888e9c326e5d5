#pragma once

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The beginner money gift offer.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer.
class UIBeginnerMoneyGift : public UIWindow {};

}  // namespace tovanest
