#pragma once

#include "ui/UIWindow.h"

namespace tovanest {

// The battle pass.
// Not there yet: the window's content; its template is an empty full-screen panel on the pop-up
// layer.
class UIBattlePass : public UIWindow {};

}  // namespace tovanest
