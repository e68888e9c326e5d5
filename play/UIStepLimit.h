#pragma once

#include "ui/UIWindow.h"

namespace tovanest {

// The out-of-moves offer.
// Not there yet: the offer itself (prices, extras, the ad and the wheel); its template is an empty
// full-screen panel on the pop-up layer.
class UIStepLimit : public UIWindow {
public:
    // The board stays visible behind the offer.
    static inline bool m_showBoard = false;
};

}  // namespace tovanest
