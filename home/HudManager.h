#pragma once

#include <functional>

#include "platform/scene/Ref.h"
#include "platform/scene/Vector3.h"

namespace platform {
class Button;
class SceneObject;
}  // namespace platform

namespace tovanest {

class PageView;

// The home screen (a static class). Not there yet: the screen, its pages and its sequences; the
// calls are only counted, and Shown stands for the screen's frame being shown. The reference to
// its paged view is here, which the home screen sets to the PageView on its child "HUDUIWindow"
// when it is built; until then it reads none, and a sideways drag on an inner list
// (ScrollViewPageDragger) moves nothing.
class HudManager {
public:
    HudManager() = delete;

    // The shop page (page 0) and the settings page (page 4), built once with the screen.
    class HudShopBoard;
    class SettingBoard;

    // Binds a home-screen button to an action with the click sound. Not there yet: the click
    // gate (panels animating, the screen locked, a reward reveal); every click acts.
    static void AddClickEvent(platform::Button* bt, std::function<void()> action, bool playSound = true);

    static platform::Ref<PageView> pageView;
    // The shop page "ShopBoard" and the settings page "SettingBoard"; they read none until the
    // screen is built.
    static platform::Ref<platform::SceneObject> shopBoard;
    static platform::Ref<platform::SceneObject> settingBoard;
    static inline bool Shown = false;

    // Builds the home screen (once per run, by the home state's first load).
    static void Create() {
        Created = true;
        ++CreateCount;
    }
    // Shows and hides the home screen; the callback runs once the panels have finished, at once
    // here since nothing animates yet (a hide's before the screen is deactivated).
    static void Show(std::function<void()> callback = {}) {
        Shown = true;
        ++ShowCount;
        if (callback) callback();
    }
    static void Hide(std::function<void()> callback = {}) {
        ++HideCount;
        if (callback) callback();
        Shown = false;
    }
    // The home screen still has the level-win reward effect to play; never yet.
    static bool NeedPlayGameWinEffect() { return false; }
    // The diamonds and coins the home screen's win animation plays next. Not there yet: the
    // animation; the amounts are only kept.
    static void SetGameWinReward(int money, int coin) {
        GameWinMoney = money;
        GameWinCoin = coin;
    }
    static inline int GameWinMoney = 0;
    static inline int GameWinCoin = 0;
    // Where reward icons flying to the home screen land (world points): its coin icon, its item
    // point (the play button), its heart point and its diamond point. Not there yet: the screen's
    // counters; the points stay as they are set.
    static inline platform::Vector3 coinPos{};
    static inline platform::Vector3 itemPos{};
    static inline platform::Vector3 heartPos{};
    static inline platform::Vector3 moneyPos{};
    static inline bool Created = false;
    static inline int CreateCount = 0;
    static inline int ShowCount = 0;
    static inline int HideCount = 0;

    // True while the home screen frame is shown.
    static bool IsAcitve() { return Shown; }
    // Marks the home screen's events locked.
    static void LockEvent() {
        ++LockEventCount;
        EventLocked = true;
    }
    // When the screen is shown, first runs the application's newest deferred unexpected-flow
    // action; then clears the lock mark.
    static void UnLockEvent();
    // A pop window opened over the home screen.
    static void OnPopWindow() { ++PopWindowCount; }
    // The last pop window over the home screen closed.
    static void OnClosePopWindow() { ++ClosePopWindowCount; }
    // The home screen's per-frame work.
    static void Update() { ++UpdateCount; }

    static inline bool EventLocked = false;
    static inline int LockEventCount = 0;
    static inline int UnLockEventCount = 0;
    static inline int PopWindowCount = 0;
    static inline int ClosePopWindowCount = 0;
    static inline int UpdateCount = 0;
    static void Reset();
};

}  // namespace tovanest
