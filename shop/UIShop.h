#pragma once

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The diamond shop, opened over a window whose price the player cannot pay.
// Not there yet: the shop's goods and purchases; its template is an empty full-screen panel on
// the pop-up layer.
class UIShop : public UIWindow {};

}  // namespace tovanest
