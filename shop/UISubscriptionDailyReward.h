#pragma once

#include <string>

#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Animation;
class Button;
class Transform;
class UiImage;
}  // namespace platform

namespace tovanest {

// The animated gift box of the subscriber's daily gift: the VIP icon glows, the box flies from it
// to its place, the claim button opens it and pays the gift with its reveal. No flow of the game
// opens it (the home pop-up "PopSubscribeDailyReward" pays the gift itself).
class UISubscriptionDailyReward : public UIWindow {
public:
    static constexpr float kFlyDelay = 0.5f;
    static constexpr float kOpenAt = 0.67f;
    static constexpr float kRewardAt = 0.79f;
    static constexpr float kEffectScale = 100.0f;

    static constexpr const char* kGlowEffect = "Effect_VIPGlow";
    static constexpr const char* kOpenEffect = "Effect_TreasureOpen";
    static constexpr const char* kFlyPreset = "SubscribeRewardFly";
    static constexpr const char* kOpenPreset = "SubscribeRewardOpen";
    static constexpr const char* kRevealPreset = "SubscribeGetReward";
    static constexpr const char* kFlyClip = "UISubscriptionDR_BoxFly";
    static constexpr const char* kIdleClip = "UISubscriptionDR_BoxIdle";

    platform::Ref<platform::Button> m_buttonGetReward;
    platform::Ref<platform::UiImage> m_rewardBox;
    platform::Ref<platform::Transform> m_boxTarget;
    platform::Ref<platform::Transform> m_subscribeIcon;
    // The box's clips: kFlyClip as the box leaves the icon, kIdleClip once it has landed.
    platform::Ref<platform::Animation> m_animation;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnUpdate() override;
    void OnBackKey() override {}

private:
    enum class Step { Waiting, Ready, Opening, Opened, Paid };
    void OnClaim();
    void PlayClip(const char* clip);

    Step m_step = Step::Waiting;
    float m_time = 0.0f;  // frame time since the claim
    int m_showing = 0;    // counts the showings, so a fly of an earlier one ends as nothing
};

}  // namespace tovanest
