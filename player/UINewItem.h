#pragma once

#include "ui/UIWindow.h"

namespace tovanest {

// The reward reveal: the rewards just granted, shown before they fly to their counters.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer.
class UINewItem : public UIWindow {};

}  // namespace tovanest
