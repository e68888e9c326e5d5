#pragma once

#include "ui/UIWindow.h"

namespace tovanest {

// The rate-us prompt.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer.
class UIRateUs : public UIWindow {};

}  // namespace tovanest
