#pragma once

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The VIP subscription offer.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer.
class UISubscription : public UIWindow {};

}  // namespace tovanest
