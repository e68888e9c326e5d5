#pragma once

#include "ui/UIWindow.h"

namespace tovanest {

// The button that skips the end bonus of a won level.
// Not there yet: the button (which calls GameLogic::QuickEnd); its template is an empty
// full-screen panel on the pop-up layer.
class UIQuickEnd : public UIWindow {};

}  // namespace tovanest
