#pragma once

#include "ui/UIWindow.h"

namespace tovanest {

// The loading window that covers a change of screen.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer.
class UILoading : public UIWindow {};

}  // namespace tovanest
