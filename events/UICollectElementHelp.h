#pragma once

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The collection event's intro.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer.
class UICollectElementHelp : public UIWindow {};

}  // namespace tovanest
