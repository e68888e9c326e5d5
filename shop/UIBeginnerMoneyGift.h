#pragma once

#include <cstdint>
#include <functional>

#include "shop/BeginnerGiftRewardsSettingData.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Transform;
}

namespace tovanest {

// The beginner money gift's window: the current starter offer with its rewards (up to nine
// slots), its discount, its price (with the crossed-out price when the offer has one) and its
// countdown. Opened by the home screen's offer button and by the after-level pop-up.
class UIBeginnerMoneyGift : public UIWindow {
public:
    static constexpr int kSlotCount = 9;
    static constexpr float kWideSpacing = 53;
    static constexpr float kCompactSpacing = 15;

    // The home screen's offer button after a purchase; the home fills it in.
    static inline std::function<void()> refreshHud;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnUpdate() override;
    void OnBackKey() override;

private:
    void ShowReward(platform::Transform& slot, const CommonReward& reward);
    static void ScaleSlot(platform::Transform& slot, const CommonReward& reward, bool compact);

    int64_t m_shownSeconds = -1;
};

}  // namespace tovanest
