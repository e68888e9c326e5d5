#pragma once

#include <array>

#include "shop/GiftItem.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class Text;
class Transform;
}  // namespace platform

namespace tovanest {

// The first-day gift's window: the FirstDay package's first gift with its price, the former
// price struck beside it, and the 24 hours counting down. Layout B (two gifts) is in the template
// but stays hidden.
class UIFirstDayGift : public UIWindow {
public:
    platform::Button* buttonClose = nullptr;
    platform::Text* tip = nullptr;
    platform::Transform* transUserA = nullptr;
    platform::Transform* transUserB = nullptr;
    std::array<GiftItem, 2> giftItems;
    platform::Button* m_firstDayType1 = nullptr;
    platform::Button* m_firstDayType2_1 = nullptr;
    platform::Button* m_firstDayType2_2 = nullptr;
    platform::Text* time = nullptr;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnUpdate() override;
    void OnBackKey() override;
};

}  // namespace tovanest
