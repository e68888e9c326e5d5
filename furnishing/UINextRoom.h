#pragma once

#include "ui/UIWindow.h"

namespace tovanest {

// The next-room window, offered when the room being built is finished.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer.
class UINextRoom : public UIWindow {};

}  // namespace tovanest
