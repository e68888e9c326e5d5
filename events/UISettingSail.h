#pragma once

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The win-streak event's window.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer.
class UISettingSail : public UIWindow {};

}  // namespace tovanest
