#pragma once

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The piggy bank, popped when it opens and again when it is full.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer.
class UIPiggyBank : public UIWindow {};

}  // namespace tovanest
