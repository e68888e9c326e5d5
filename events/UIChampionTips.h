#pragma once

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The champion league's daily hint.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer.
class UIChampionTips : public UIWindow {};

}  // namespace tovanest
