#pragma once

#include <functional>
#include <utility>

#include "platform/scene/Vector3.h"

namespace platform {
class Button;
}  // namespace platform

namespace tovanest {

class PageView;

// The home screen's controls (HudManager, in home/) as the folders below the home screen reach
// them: show and hide it, whether it is up, lock and release its input, rewrite its build
// button, its coin button and page view, where flying rewards land on it, and the reward of the
// last won level that it plays on its next show. The home screen fills in the answers at the
// program's start and each one reads the screen of the moment; a program without a home screen
// gets the neutral answer each question names.
class HomeHud {
public:
    HomeHud() = delete;

    // Shows (hides) the screen and runs the callback once it has finished; none: the callback
    // runs at once.
    static void Show(std::function<void()> callBack = {}) {
        if (answers.show != nullptr) {
            answers.show(std::move(callBack));
        } else if (callBack) {
            callBack();
        }
    }
    static void Hide(std::function<void()> callBack = {}) {
        if (answers.hide != nullptr) {
            answers.hide(std::move(callBack));
        } else if (callBack) {
            callBack();
        }
    }
    // The screen is up (none: false).
    static bool IsActive() { return answers.isActive != nullptr && answers.isActive(); }
    // Blocks and releases the screen's input (none: nothing).
    static void LockEvent() {
        if (answers.lockEvent != nullptr) answers.lockEvent();
    }
    static void UnLockEvent() {
        if (answers.unLockEvent != nullptr) answers.unLockEvent();
    }
    // Rewrites the build button for the room being built (none: nothing).
    static void RefreshBuildBtn() {
        if (answers.refreshBuildBtn != nullptr) answers.refreshBuildBtn();
    }
    // The coin counter's button and the paged view of the home pages (none: none).
    static platform::Button* CoinBtn() { return answers.coinBtn != nullptr ? answers.coinBtn() : nullptr; }
    static PageView* GetPageView() { return answers.pageView != nullptr ? answers.pageView() : nullptr; }
    // Where rewards flying to the screen land, in world points: the coin icon, the play button,
    // the heart icon and the diamond icon (none: the origin).
    static platform::Vector3 CoinPos() { return answers.coinPos != nullptr ? answers.coinPos() : platform::Vector3{}; }
    static platform::Vector3 ItemPos() { return answers.itemPos != nullptr ? answers.itemPos() : platform::Vector3{}; }
    static platform::Vector3 HeartPos() { return answers.heartPos != nullptr ? answers.heartPos() : platform::Vector3{}; }
    static platform::Vector3 MoneyPos() { return answers.moneyPos != nullptr ? answers.moneyPos() : platform::Vector3{}; }
    // The diamonds and coin a won level pays, which the screen flies to its counters on its next
    // show (none: nothing).
    static void SetGameWinReward(int diamondCount, int coinCount) {
        if (answers.setGameWinReward != nullptr) answers.setGameWinReward(diamondCount, coinCount);
    }

    // The home screen's answers; all none (`{}`) in a program without it.
    struct Answers {
        void (*show)(std::function<void()>);
        void (*hide)(std::function<void()>);
        bool (*isActive)();
        void (*lockEvent)();
        void (*unLockEvent)();
        void (*refreshBuildBtn)();
        platform::Button* (*coinBtn)();
        PageView* (*pageView)();
        platform::Vector3 (*coinPos)();
        platform::Vector3 (*itemPos)();
        platform::Vector3 (*heartPos)();
        platform::Vector3 (*moneyPos)();
        void (*setGameWinReward)(int, int);
    };
    static inline Answers answers{};
};

}  // namespace tovanest
