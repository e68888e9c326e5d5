#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Ref.h"
#include "play/RetryAdsRewardConfig.h"
#include "player/GameItem.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class RichLabel;
class SceneObject;
class Transform;
class UiImage;
}  // namespace platform

namespace tovanest {

// The pre-level screen: the level's number and goals, three booster slots whose chosen boosters
// go into `GameLogic::StartStageItemList`, and the start that takes a heart and starts the level.
// In retry mode (after a real loss, the level still loaded behind it) it shows which goals were
// reached and restarts the level in place. After a loss of the stage a rewarded ad may replace the
// start, restarting with the retry reward's boosters and moves.
// Its look follows the level's difficulty: sprites, plate height, caption colours and the title
// font material (the language's font named with the difficulty's colour).
class UIStage : public UIWindow {
public:
    static constexpr int kSlots = 3;
    static constexpr int kGoals = 4;
    static constexpr int kAdsLayouts = 4;

    // The window was opened for a retry of the same level.
    bool isRetry = false;
    // The rewarded-ad placement of the retry button ("ItemHelp" + losses, "ItemHelp8" from 8 on).
    std::string m_adsUnitId;
    // Slots to select again when the window shows after a purchase.
    std::array<bool, kSlots> m_keepItem{};

    struct PregameItemObj {
        GameItem m_gameItem = GameItem::None;
        int itemIndex = 0;
        platform::Ref<platform::SceneObject> m_trans;
        platform::Ref<platform::UiImage> m_itemBg;
        platform::Ref<platform::SceneObject> m_itemIcon;
        platform::Ref<platform::SceneObject> m_countBg;
        platform::Ref<platform::SceneObject> m_checkMark;
        platform::Ref<platform::SceneObject> m_plusImg;
        platform::Ref<platform::SceneObject> m_lockImg;
        platform::Ref<platform::SceneObject> m_infiniteTrans;
        platform::Ref<platform::RichLabel> m_infiniteTime;
        platform::Ref<platform::RichLabel> m_count;
        platform::Ref<platform::Button> btn;
        bool selected = false;
        bool unlocked = true;
    };
    std::array<PregameItemObj, kSlots> pregameItemObjs;

    struct CollectObj {
        platform::Ref<platform::SceneObject> trans;
        platform::Ref<platform::SceneObject> m_finishIcon;
        platform::Ref<platform::SceneObject> m_unFinishIcon;
        platform::Ref<platform::UiImage> m_icon;
        platform::Ref<platform::RichLabel> m_count;
    };
    std::array<CollectObj, kGoals> collectObj;

    // One difficulty's reward ring: the diamonds a hard level pays and the live events' multiplier.
    struct RingObj {
        platform::Ref<platform::SceneObject> transform;
        platform::Ref<platform::SceneObject> diamond;
        platform::Ref<platform::RichLabel> diamondCount;
        platform::Ref<platform::RichLabel> rewardBonus;
        platform::Ref<platform::SceneObject> doubleItem;
        platform::Ref<platform::RichLabel> doubleTime;
        platform::Ref<platform::SceneObject> infoBoard;
        platform::Ref<platform::RichLabel> textTips;
        platform::Ref<platform::RichLabel> textElement;
        platform::Ref<platform::RichLabel> textBattlePass;
        platform::Ref<platform::SceneObject> buttonCloseInfo;
        int difficuty = 0;
    };
    RingObj m_ringN;
    RingObj m_ringH;
    RingObj m_ringVH;

    platform::Ref<platform::RichLabel> levelText;
    platform::Ref<platform::RichLabel> textStart;
    platform::Ref<platform::RichLabel> m_levelBooster;
    platform::Ref<platform::RichLabel> m_goalText;
    platform::Ref<platform::RichLabel> m_settingsailTitle;
    platform::Ref<platform::Button> startBtn;
    platform::Ref<platform::Button> adsBtn;
    platform::Ref<platform::Button> startBtnSmall;  // the small start beside the ad button
    platform::Ref<platform::SceneObject> adsGroup;
    std::array<platform::Ref<platform::SceneObject>, kAdsLayouts> adsContains;
    // The same layouts for the last loss's reward as it fades out under a bigger one.
    std::array<platform::Ref<platform::SceneObject>, kAdsLayouts> adsContainsForFade;
    // The loss count for which the reward-up last played.
    int m_playedUpgradeTime = 0;
    platform::Ref<platform::SceneObject> collectBoard;
    platform::Ref<platform::SceneObject> loseHeartText;
    platform::Ref<platform::SceneObject> m_effectAds;
    platform::Ref<platform::SceneObject> settingSailBoard;
    platform::Ref<platform::UiImage> settingSailEnergy;
    platform::Ref<platform::RichLabel> settingSailText;
    platform::Ref<platform::SceneObject> settingSailBoardBottom;
    platform::Ref<platform::UiImage> settingSailProgressBottom;
    platform::Ref<platform::RichLabel> settingSailLvBottom;
    platform::Ref<platform::RichLabel> settingSailTitle;
    platform::Ref<platform::UiImage> settingSailIconBottom;
    // The lost streak progress draining on the retry screen.
    float progressDownTotalTime = 0;
    float progressDownTime = 0;
    int progressStartLevel = 0;

    // Opens the window for the current stage as the current pop-up (for a retry of it with
    // isRetry), or as a pop-up over the current one.
    static void PopStageInfo(bool retry);
    static void PopSubStageInfo(bool retry);
    static inline int PopStageInfoCount = 0;
    static inline bool LastPopWasRetry = false;

    // The slot's recommendation mark, stored under "UseRecommedBooster" + slot.
    static void SetRecommedBooster(int slot, bool open);
    static bool UsingRecommedBooster(int slot);
    // The placement of the retry ad after `losses` losses in a row of the stage.
    static std::string AdsPlacement(int losses);
    // Takes a heart and starts the level (in place for a retry); without a heart to take, opens
    // the out-of-lives window over this one instead.
    void StartGame();
    void OnClickAds();
    void OnClickSelect(int slot);
    void SaveSelectBoosters();
    // Loads the player's stage when the record in use is another one.
    static void CheckStage();
    bool IsRetry() const { return isRetry; }
    // The retry ad's layout in use (1 to 4), 0 when the plain start shows.
    int ShownAdsLayout() const;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnShowOver() override;
    void OnPreHide() override;
    void OnUpdate() override;
    void OnBackKey() override;

private:
    void OnSelect(PregameItemObj& slot);
    void OnUnSelect(PregameItemObj& slot, bool skipRecommed);
    void RefreshSlot(PregameItemObj& slot);
    void RefreshBoosters();
    void RefreshCollect();
    void RefreshBottomBtn();
    void RefreshDifficutyColor();
    // Leaves a retry for the home screen; with hideLevel the top bar and the board hide first.
    void LeaveRetry(bool hideLevel);
    void SetSettingSailBoardBottomIcon(float progress);
    void PlaySailLose();
    void LayOutAdsReward(const std::array<platform::Ref<platform::SceneObject>, kAdsLayouts>& layouts,
                         const RetryAdsRewardConfig::RetryAdsRewardItem& reward);
    void PlayAdsBtnClip(const std::string& name);
    void PlayRewardUp(const RetryAdsRewardConfig::RetryAdsRewardItem& previous);
    void SetTitleFont(std::string_view suffix, std::initializer_list<platform::RichLabel*> labels);
    void BindRing(RingObj& ring, std::string_view name, int difficulty);
    void RefreshRing(RingObj& ring, bool timeStage);
    void UpdateRing(RingObj& ring);
    platform::SceneObject* Object(std::string_view name, platform::Transform* under = nullptr) const;
    template <class T>
    T* Part(std::string_view name, platform::Transform* under = nullptr) const;
};

}  // namespace tovanest
