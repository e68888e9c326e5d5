#pragma once

#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class Transform;
class UiImage;
}  // namespace platform

namespace tovanest {

// The animated gift box of the subscriber's daily gift: the box comes to its place, the claim
// button opens it and pays the gift with its reveal. No flow of the game opens it (the home pop-up
// "PopSubscribeDailyReward" pays the gift itself).
// Not there yet: the glow on the VIP icon, the box's fly and open motions, its clips and the
// reveal's own flying preset; the box appears at its target after the delay, opens by its sprite
// alone and the reveal flies as every reveal does.
class UISubscriptionDailyReward : public UIWindow {
public:
    static constexpr float kFlyDelay = 0.5f;
    static constexpr float kOpenAt = 0.67f;
    static constexpr float kRewardAt = 0.79f;

    platform::Ref<platform::Button> m_buttonGetReward;
    platform::Ref<platform::UiImage> m_rewardBox;
    platform::Ref<platform::Transform> m_boxTarget;
    platform::Ref<platform::Transform> m_subscribeIcon;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnUpdate() override;
    void OnBackKey() override {}

private:
    enum class Step { Waiting, Ready, Opening, Opened, Paid };
    void OnClaim();

    Step m_step = Step::Waiting;
    float m_time = 0.0f;  // frame time since the step began
};

}  // namespace tovanest
