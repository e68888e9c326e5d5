#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "player/CommonReward.h"
#include "player/IRewardRevealWindow.h"
#include "player/ResType.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Animation;
class Button;
class RichLabel;
class UiImage;
}  // namespace platform

namespace tovanest {

// The reward reveal: what was just granted (diamonds, coins, boosters and items, hearts), laid out
// in up to nine slots in a fixed pattern, optionally first hidden in a gift box that opens on a
// tap. The reward manager fills and opens it and owns the completion; the rewards are granted
// before the window opens. A tap on "Board" opens the box, or ends the reveal: the reward
// manager's Finished, the window closes, the counters redraw when asked, then the completion.
// Closing the window any other way ends an open reveal the same way.
class UINewItem : public UIWindow, public IRewardRevealWindow {
public:
    static constexpr int kSlotCount = 9;
    // The home screen's page the icons fly home from.
    static constexpr int kMainPage = 2;

    // What to show: available from SetItems until the reveal has ended.
    struct RewardData {
        int coins = 0;
        int moneys = 0;
        std::vector<int> items;
        bool available = false;
    };

    // One reward slot: its object, the three looks (plain, time-limited, collection event) and
    // their count labels.
    struct NewItemObj {
        platform::Ref<platform::Transform> trans;
        platform::Ref<platform::UiImage> m_normalImg, m_infiniteImg, m_ceImg;
        platform::Ref<platform::RichLabel> m_normalText, m_infiniteText, m_ceText;

        void Bind(platform::Transform& slot);
        void SetMoney(int n);
        void SetCoin(int n);
        void SetItem(const CommonReward& reward);
        void SetMoneyCollectElement(int n);
        void SetItemCollectElement(const CommonReward& reward);
        void SetActive(bool active);
        void SetTextActive(bool active);
        void SetPosition(float x, float y, float z);

    private:
        // Shows one look with its sprite and count text, hides the other two.
        void Look(platform::UiImage* shown, const std::string& sprite, const std::string& count);
    };

    // The slot positions of `count` filled slots (1 to 9), with or without a box.
    static std::span<const platform::Vector2> SlotPositions(int count, bool withBox);

    IRewardRevealWindow& FlyBox(platform::Transform* fromBox) override;
    IRewardRevealWindow& BoxId(int id) override;
    IRewardRevealWindow& BoxType(int type) override;
    IRewardRevealWindow& SetTitle(ETitle title) override;
    IRewardRevealWindow& SetItems(int coins, int moneys, std::span<const int> items) override;
    IRewardRevealWindow& UseCollectElementIcon(bool use) override;
    IRewardRevealWindow& OnGetRewardComplete(std::function<void()> action) override;
    IRewardRevealWindow& RefreshResource(bool refresh) override;
    IRewardRevealWindow& DisableFly(bool disable) override;
    IRewardRevealWindow& RewardAgile(const std::string& agileName) override;
    void Open(UIWindowManager::WindowMode mode) override;

    // The world point of the plain box (isBox) or of the first slot placed for one reward.
    platform::Vector2 GetRewardPos(bool isBox);

    platform::Ref<platform::Button> getBtn;
    platform::Ref<platform::Transform> itemBoard;
    std::array<NewItemObj, kSlotCount> m_items;
    platform::Ref<platform::RichLabel> tapToContinue;
    std::vector<ResType> itemTypeArr;
    std::function<void()> m_onGetRewardComplete;
    int m_totalGetCount = 0;
    bool m_isFromBox = false;
    bool m_isBoxFlying = false;
    int boxType = 0;
    int m_boxId = 0;
    platform::Ref<platform::Transform> m_flyBoxTrans;
    platform::Ref<platform::Transform> m_mask, m_box;
    platform::Ref<platform::UiImage> m_boxClose, m_boxOpen1, m_boxOpen2, m_boxOpen3;
    platform::Ref<platform::Transform> m_flyBox;
    platform::Ref<platform::UiImage> m_flyBoxIcon, m_flyBoxOpen, m_flyBoxTop;
    bool m_useCollectElementIcon = false;
    platform::Ref<platform::UiImage> Title;
    platform::Ref<platform::Transform> idleEffect;
    platform::Ref<platform::Animation> m_boxAnim;
    platform::Ref<platform::Transform> m_boxIdleEffect, m_flyBoxIdleEffect;
    bool m_disableFly = false;
    // The preset every icon flies home by; blank: coins, items and hearts by "ItemFly", diamonds
    // by "ItemFly_Diamond1".
    std::string m_rewardAgile;
    bool m_refreshRes = true;
    RewardData rewardData;
    ETitle m_title = ETitle::Default;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnShowOver() override;
    void OnPreHide() override;
    // The end of a reveal the tap did not end: as the tap's end, without closing again.
    void OnHideOver() override;
    // A window released mid-reveal (its screen state went) still ends the reveal.
    void OnDestroy() override;

private:
    void RefreshRewardPos();
    void RefreshBox();
    void SetTitleImage();
    void PlayRewardsAnimation();
    // The icons fly to the home screen's counters: on the home screen's main page, for a reveal
    // opened as the pop-up, unless flights are disabled.
    bool CanFlyHome() const;
    void PlayFlyEffect();
    // Ends the reveal: the manager's Finished, the counters, the completion (once per reveal).
    void FinishReveal();
    void CloseWindow();
    void PlayBoxClip(const char* clip);

    bool m_revealing = false;  // opened by Open and not yet ended
    bool m_laidOut = true;     // the data of the last SetItems has been laid out
};

}  // namespace tovanest
