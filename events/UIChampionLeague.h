#pragma once

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The champion league's window, opened from the home screen's league button.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer.
class UIChampionLeague : public UIWindow {};

}  // namespace tovanest
