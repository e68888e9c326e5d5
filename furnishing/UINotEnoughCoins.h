#pragma once

#include "ui/UIWindow.h"

namespace tovanest {

// The not-enough-coins window.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer.
class UINotEnoughCoins : public UIWindow {};

}  // namespace tovanest
