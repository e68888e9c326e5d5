#pragma once

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The offer shown before buying the piggy bank at its first two levels: the piggy of this level
// and of the next, their most, the diamonds saved, the price and the former price.
class UIPiggyBuy : public UIWindow {
protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnBackKey() override;
};

}  // namespace tovanest
