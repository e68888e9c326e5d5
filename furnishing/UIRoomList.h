#pragma once

#include "ui/UIWindow.h"

namespace tovanest {

// The room list window.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer.
class UIRoomList : public UIWindow {};

}  // namespace tovanest
