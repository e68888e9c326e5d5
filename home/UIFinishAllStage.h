#pragma once

#include "ui/UIWindow.h"

namespace tovanest {

// The window shown once the player has finished every stage.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer.
class UIFinishAllStage : public UIWindow {};

}  // namespace tovanest
