#pragma once

#include <memory>

#include "shop/UIShopView.h"
#include "ui/windows/UIWindow.h"

namespace tovanest {

// The diamond shop window, opened over the window whose price the player cannot pay (the
// out-of-moves offer, the booster purchase, the heart window), each opener setting its purchase
// source first. It hosts the short shop list on its child "UIShopView" (never the daily gift's
// row); inside a level the level's time-reward clock stands still while it shows.
class UIShop : public UIWindow {
public:
    UIShopView* ShopView() const { return shopView.get(); }

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnUpdate() override;
    void OnHideOver() override;
    void OnBackKey() override;

private:
    std::unique_ptr<UIShopView> shopView;
};

}  // namespace tovanest
