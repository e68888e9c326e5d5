#pragma once

#include "ui/UIWindow.h"

namespace tovanest {

// The all-rooms-finished window.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer.
class UIFinishAllRoom : public UIWindow {};

}  // namespace tovanest
