#pragma once

#include "ui/UIWindow.h"

namespace tovanest {

// The give-up question of a running level.
// Not there yet: the question and its buttons; its template is an empty full-screen panel on the
// pop-up layer.
class UIGiveUp : public UIWindow {};

}  // namespace tovanest
