#pragma once

#include "ui/UIWindow.h"

namespace tovanest {

// The build window: the room's furniture, their styles and prices.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer.
class UIBuild : public UIWindow {};

}  // namespace tovanest
