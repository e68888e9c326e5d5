#pragma once

#include <array>

#include "shop/GiftItem.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class Text;
class Transform;
class UiImage;
}  // namespace platform

namespace tovanest {

// The window of the current timed gift package (any kind but FirstDay): its title and two gift
// bags side by side, each with up to seven rewards, its discount and a buy button; a sold-out
// gift's button is red and disabled. It needs a package of two gifts or more.
class UIVolatileGift : public UIWindow {
public:
    static constexpr int kSlots = 7;

    platform::Button* buttonClose = nullptr;
    platform::Text* textTitle = nullptr;
    platform::Transform* bag1 = nullptr;
    platform::Transform* bag2 = nullptr;
    platform::Button* buttonBuy1 = nullptr;
    platform::Button* buttonBuy2 = nullptr;
    platform::Text* textPrice1 = nullptr;
    platform::Text* textPrice2 = nullptr;
    platform::Text* textDiscount1 = nullptr;
    platform::Text* textDiscount2 = nullptr;
    std::array<platform::UiImage*, kSlots> icons1{};
    std::array<platform::UiImage*, kSlots> icons2{};
    std::array<platform::Text*, kSlots> counts1{};
    std::array<platform::Text*, kSlots> counts2{};
    GiftItem giftItem1;
    GiftItem giftItem2;

    // Reads the current package into the bags.
    void Refresh();

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnBackKey() override;
};

}  // namespace tovanest
