#pragma once

#include <any>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/Vector3.h"

namespace platform {
class Button;
class RichLabel;
class Scrollbar;
class SceneObject;
class Transform;
class UiImage;
}  // namespace platform

namespace tovanest {

class PageSelector;
class PageView;
class UIAgileObject;
class UICollectElementTitle;

// The home screen (a static class): the layer of controls over the house while the home state is
// current. A top bar (hearts, diamonds, coins), feature buttons left and right, the play, build
// and league buttons in the middle and a tab bar over five pages: shop 0, leaderboard 1, main 2
// (the default), team 3 and settings 4. It is built once per run from the template "HUDVertical"
// and never destroyed; a level hides it.
//
// Every button goes through one click gate (AddClickEvent), which drops taps while the panels
// animate in or out, while the screen is locked and while the reward reveal animates. Show and
// Hide run their callback exactly once, when the panels have finished (at once when nothing
// animates). A panel animation that cannot play (its preset missing or refused) counts as
// finished at once, with a logged error, so the screen never stays locked for it.
//
// The after-level sequence is the step sequence "HUD_Effect": the won diamonds and coin fly to
// their counters, the battle-pass and piggy-bank icons fly, the battle pass opens after a
// level-up, a home tutorial may start and the first home pop-up pops.
//
// Main thread only. The frame is split over HudManager.cpp (frame, gate, pages, lock),
// HudManagerShow.cpp (show, hide, per-frame step), HudManagerButtons.cpp (feature buttons),
// HudManagerEffects.cpp (after-level sequence) and HudManagerCounters.cpp (counters, build).
class HudManager {
public:
    HudManager() = delete;

    enum class HudState : int { Noane = 0, Show = 1, Hide = 2 };

    // The shop page (page 0), the settings page (page 4); the leaderboard (1) and team (3) pages.
    class HudShopBoard;
    class SettingBoard;
    class HudLeaderBoard;
    class HudTeamBoard;

    static constexpr const char* kTag = "HUD";
    static constexpr const char* kEffectFlow = "HUD_Effect";
    static constexpr int kMainPage = 2;
    static constexpr float kSlideBarSize = 0.334f;

    // ---- frame ----
    // Builds the home screen (once per run, by the home state's first load); a second call does
    // nothing. Without the template it logs an error and the screen stays unbuilt.
    static void Create();
    // Binds an action to a home-screen button through the click gate; a missing button is logged
    // ("bt is null!") and nothing is bound.
    static void AddClickEvent(platform::Button* bt, std::function<void()> action, bool playSound = true);
    // The page view's page-change callback.
    static void OnPageChange(int index);
    // Blocks and releases home input; one release undoes any number of locks. A release while
    // the screen is shown first runs the application's newest deferred delivery.
    static void LockEvent();
    static void UnLockEvent();
    static void ResizeSlideBar();
    // Captures the fly targets 0.01 s later on the game clock.
    static void InitPos();
    static void RefreshHeartCount();

    // ---- show, hide, per frame ----
    static void Show(std::function<void()> callBack = {});
    static void Hide(std::function<void()> callBack = {});
    static bool IsAcitve() { return hudState == HudState::Show; }
    static void SetActive(bool active);
    static void ShowWithoutAnim();
    static void HideWithoutAnim();
    static void Update();
    static void RefreshData();
    static void RefreshStaticData();
    static void RefreshHeartTime();
    static void RefreshDoubleItem();
    static void RefreshTeamHeartDot();

    // ---- feature buttons ----
    static void RefreshSubscription();
    static void RefreshBattlePass();
    static void RefreshPiggyBank();
    static void RefreshCollectElement();
    static void RefreshSevenDayReward();
    static void RefreshBeginnerAdsGiftBtn();
    static void RefreshChampionLeague();
    static void RefreshEndlessButton();
    static void RefreshBeginnerMoneyGiftButton();
    static void OnStageChange();

    // ---- after-level sequence ----
    static void SetGameWinReward(int diamondCount, int coinCount);
    static bool NeedPlayGameWinEffect() { return gameWinDiamond >= 1 || gameWinCoin > 0; }
    static void ShowHudPlayingFlow();
    static void TestEffect();
    static void ShowEffect_AddGameWinResources();
    static void PlayBattleCollectAnimation();
    static void PlayPiggyBankAddAnimation();
    static void PlayPiggyBankFullAnimation();
    static void SetDelayShowDouble() { m_needShowDoubleDelay = true; }
    static void ResetDelayShowDouble() { m_needShowDoubleDelay = false; }
    // The number of diamond icons a win of `diamonds` flies.
    static int DiamondIconCount(int diamonds);
    static void OnPopWindow();
    static void OnClosePopWindow();

    // ---- counters and build button ----
    static void OnMoneyChange(const std::vector<std::any>& value);
    static void OnCoinChange(const std::vector<std::any>& value);
    static void RefreshBuildBtn();
    // Fills the build bar to the room's progress over 0.334 s, then rewrites the button and runs
    // onComplete (0.5 s later when finishRoom). Nothing calls it yet.
    static void PlayBuildProgress(bool finishRoom, std::function<void()> onComplete);
    // Flies `count` coins from the coin counter to `to` (world point), 0.2 s apart, the counter
    // stepping down one coin as each leaves; onLastStart as the last leaves, onAllComplete when
    // the first lands. Nothing calls it yet.
    static void PlayUseCoin(platform::Vector3 to, int count, std::function<void()> onLastStart,
                            std::function<void()> onAllComplete);

    // Forgets the whole screen (tests and a fresh run): the frame goes, the state is as before
    // Create.
    static void Reset();

    // Calls of the per-frame step, the input release and the two pop-window hooks, as the
    // application's own checks read them.
    static inline int UpdateCount = 0;
    static inline int UnLockEventCount = 0;
    static inline int PopWindowCount = 0;
    static inline int ClosePopWindowCount = 0;

    // ---- state ----
    static inline HudState hudState = HudState::Noane;
    static inline bool isCreate = false;
    static inline bool m_lockEvent = false;
    static inline int m_playingAgileCount = 0;
    static inline int m_finishedAgileCount = 0;
    static inline std::function<void()> m_onShowOver;
    static inline std::function<void()> m_onHideOver;
    static inline bool firstShow = true;
    static inline bool initedPos = false;
    // Where reward icons flying to the home screen land (world points): the coin icon, the play
    // button, the heart icon and the diamond icon.
    static inline platform::Vector3 coinPos{};
    static inline platform::Vector3 itemPos{};
    static inline platform::Vector3 heartPos{};
    static inline platform::Vector3 moneyPos{};
    static inline int currentShowMoney = 0;
    static inline int gameWinDiamond = 0;
    static inline int gameWinCoin = 0;
    static inline bool m_needShowDoubleDelay = false;

    // ---- frame objects (empty until Create) ----
    static platform::Ref<platform::SceneObject> m_hud;
    static platform::Ref<platform::SceneObject> shopBoard, leaderBoard, mainBoard, teamBoard, settingBoard;
    static platform::Ref<PageView> pageView;
    static platform::Ref<PageSelector> m_pageSelector;
    static platform::Ref<platform::Transform> m_content;
    static platform::Ref<platform::Transform> m_roomTrans;
    static platform::Ref<platform::Scrollbar> slideBar;
    static platform::Ref<platform::SceneObject> lockObj;
    static platform::Ref<UIAgileObject> m_left, m_right, m_top, m_mid, m_bottom;
    static inline UICollectElementTitle* m_UICollectElementTitle = nullptr;

    // Top.
    static platform::Ref<platform::Button> m_heartBtn, m_moneyBtn, coinBtn;
    static platform::Ref<platform::RichLabel> m_heartCountText, m_heartTimeText, m_teamHeartCount, m_moneyText, m_coinText;
    static platform::Ref<platform::SceneObject> m_heartMax, m_heartAddTag, m_heartInfiniteTag, heartIcon, m_teamHeartDot,
        moneyIcon, coinIcon;
    // Left.
    static platform::Ref<platform::Button> buttonBattlePass, buttonSevenDay, buttonBeginnerGift, buttonBeginnerMoneyGift,
        buttonMasterPoint, buttonEndlessRewards;
    static platform::Ref<platform::RichLabel> textBattlePassTime, textBattlePassCount, battlePassFlyText, textBeginnerGift,
        textBeginnerMoneyGift, textEndlessRewards;
    static platform::Ref<platform::SceneObject> battlePassDot, battlePassFlyPoint, battlePassFlyIcon, battlePassFlyDouble;
    static inline std::array<platform::Ref<platform::SceneObject>, 3> beginnerGiftLock{};
    static platform::Ref<platform::UiImage> BeginnerMoneyGiftIcon1, BeginnerMoneyGiftIcon2, BeginnerMoneyGiftBg;
    // Right.
    static platform::Ref<platform::Button> buttonSubscription, buttonPiggyBank;
    static platform::Ref<platform::RichLabel> textSubscription, textPiggyBankCount, piggyBankFlyText;
    static platform::Ref<platform::UiImage> imgPiggyBankIcon, imgPiggyBankProgress;
    static platform::Ref<platform::SceneObject> piggyBankFlyPoint, piggyBankFlyIcon;
    // Middle.
    static platform::Ref<platform::Button> startBtn, buildBtn, m_ButtonLeague;
    static platform::Ref<platform::RichLabel> m_startText, textDoubleTimeLimit, m_buildText, m_FinishText, m_buildProgressText,
        m_canBuildCount, m_LeagueText;
    static platform::Ref<platform::SceneObject> doubleFlag, doubleMask, newRoomEffect, m_finishAllRoomFlag, m_canBuildRedDot,
        m_resourceStart;
    static platform::Ref<platform::UiImage> m_buildProgressImg;
    // Where the build button stands, and where it goes while it offers to unlock the next area
    // ("UnlockAreaPos": on the wall, clear of the room's furniture).
    static platform::Vector2 m_buildBtnPos;
    static platform::Ref<platform::Transform> m_unlockAreaPos;

private:
    static void InitHudPrefab();
    static void MainBoardInitTop();
    static void MainBoardInitLeft();
    static void MainBoardInitRight();
    static void MainBoardInitMid();
    // Plays a panel preset; the completion runs when it ends, or at once (logged) when the panel
    // or its preset is missing or the panel refuses to play.
    static void PlayPanel(UIAgileObject* panel, std::string_view preset, std::function<void()> onComplete);
    static void FinishOneAgile() { ++m_finishedAgileCount; }
};

}  // namespace tovanest
