#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "platform/scene/Ref.h"
#include "shop/EndlessRewardsManager.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Animation;
class Button;
class HorizontalLayoutGroup;
class ParticleSystem;
class Text;
class Transform;
class UiImage;
}  // namespace platform

namespace tovanest {

// The endless-rewards chain's window: the chain's six steps as six rows (rewards and how each is
// taken: free, an ad, a price), the window's time left. Only the first row can be taken; taking it
// plays the row's click, reveals its rewards, moves the chain up and brings in the new last step.
// Opened by the home pop-up "UIEndlessReward" and the home screen's chain button.
class UIEndlessRewards : public UIWindow {
public:
    using RewardItem = EndlessRewardsManager::RewardItem;

    // One reward slot of a row.
    struct UIReward {
        platform::Ref<platform::Transform> m_transform;
        platform::Ref<platform::UiImage> m_imageIcon;
        platform::Ref<platform::Text> m_textCount;
        platform::Ref<platform::UiImage> m_imageInfinite;
    };

    // One row: a step of the chain.
    struct UIItem {
        platform::Ref<platform::Transform> m_transform;
        platform::Ref<platform::UiImage> m_imageBg;
        std::array<UIReward, 3> m_rewards;
        platform::Ref<platform::Button> m_buttonClaim;
        platform::Ref<platform::Text> m_textPrice;
        platform::Ref<platform::UiImage> m_imageLocked;
        platform::Ref<platform::UiImage> m_imageAds;
        platform::Ref<platform::HorizontalLayoutGroup> m_layoutGroup;
        platform::Ref<platform::Button> m_buttonCountDown;
        platform::Ref<platform::Text> m_textCountDown;
        platform::Ref<platform::Text> m_textAdsDisable;
        platform::Ref<platform::UiImage> m_imgCheck;
        platform::Ref<platform::ParticleSystem> m_lockEffect;
        int m_index = 0;
        RewardItem m_rewardItem;
        bool m_refreshedAds = false;
    };

    // The icon scale of a reward slot: 1.4 for the diamonds, else 1.
    static float GetIconScale(std::string_view icon) { return icon == "c_item_gems" ? 1.4f : 1.0f; }

    void RefreshView(bool refreshLockState);
    // A tap on row `row`'s claim or count-down button.
    void OnClickClaim(int row);

    const std::array<UIItem, 6>& Items() const { return m_items; }
    const std::set<std::string>& AdsTracks() const { return m_adsTracks; }

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnUpdate() override;
    void OnBackKey() override;

private:
    void RefreshItem(UIItem& item, const RewardItem& step, int index, bool lockState, bool track);
    void ApplyAdsState(UIItem& item, bool track);
    void OnClaimComplete(PurchaseOrder::OrderState state);
    void PlayClip(std::string_view clip);
    // Runs `then` once clip `clip` of the window's animation has played (at once without it).
    void AfterClip(std::string_view clip, std::function<void()> then);
    void Close();
    // `action`, run only while the window still exists (the timers and the reveal outlive it).
    std::function<void()> Guard(std::function<void()> action);

    platform::Ref<platform::Button> m_buttonMask;
    platform::Ref<platform::Button> m_buttonClose;
    platform::Ref<platform::Text> m_textCd;
    platform::Ref<platform::Animation> m_animation;
    std::array<UIItem, 6> m_items;
    std::set<std::string> m_adsTracks;
};

}  // namespace tovanest
