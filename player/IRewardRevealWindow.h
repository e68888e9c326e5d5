#pragma once

#include <functional>
#include <span>
#include <string>

#include "ui/windows/UIWindowManager.h"

namespace platform {
class Transform;
}

namespace tovanest {

// What the reward manager hands the reveal window before it opens it, in this order: FlyBox,
// BoxId, BoxType, SetTitle, SetItems, UseCollectElementIcon, OnGetRewardComplete,
// RefreshResource, DisableFly, RewardAgile, then Open. The window shows what was already granted; when its
// reveal has ended it calls GameRewardManager::Finished, closes, refreshes the coin and money
// displays when told to and runs the completion it was handed.
class IRewardRevealWindow {
public:
    // The title banner.
    enum class ETitle { Default = 0, Reward = 1, VipPrivilege = 2 };

    virtual ~IRewardRevealWindow() = default;

    // Where a flying box comes from (none: no flight).
    virtual IRewardRevealWindow& FlyBox(platform::Transform* fromBox) = 0;
    // A gift box to open first when above 0.
    virtual IRewardRevealWindow& BoxId(int id) = 0;
    // 0 the plain box, any other value the flying box.
    virtual IRewardRevealWindow& BoxType(int type) = 0;
    virtual IRewardRevealWindow& SetTitle(ETitle title) = 0;
    // Coins, money and, per item number, the count (minutes for a time-limited item); copied.
    virtual IRewardRevealWindow& SetItems(int coins, int moneys, std::span<const int> items) = 0;
    virtual IRewardRevealWindow& UseCollectElementIcon(bool use) = 0;
    virtual IRewardRevealWindow& OnGetRewardComplete(std::function<void()> action) = 0;
    virtual IRewardRevealWindow& RefreshResource(bool refresh) = 0;
    virtual IRewardRevealWindow& DisableFly(bool disable) = 0;
    // The animation preset the reward icons fly by; blank or GameRewardManager's default name
    // keeps each icon's own flight. A window without flights ignores it.
    virtual IRewardRevealWindow& RewardAgile(const std::string& agileName) {
        (void)agileName;
        return *this;
    }
    // Opens the window as the current pop-up (Pop), over it (PopSub) or as a normal window (Normal).
    virtual void Open(UIWindowManager::WindowMode mode) = 0;
};

}  // namespace tovanest
