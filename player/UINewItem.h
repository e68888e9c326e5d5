#pragma once

#include <functional>
#include <span>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "player/IRewardRevealWindow.h"
#include "ui/UIWindow.h"

namespace tovanest {

// The reward reveal: the rewards just granted, shown before they fly to their counters. It keeps
// what the reward manager hands it and opens on the current screen.
// Not there yet: the window's content (slots, gift boxes, title, flights to the home screen's
// counters); its template is an empty full-screen panel on the pop-up layer, and a reveal it was
// opened for ends when the window is closed.
class UINewItem : public UIWindow, public IRewardRevealWindow {
public:
    // What to show; available from SetItems until the reveal has ended.
    struct RewardData {
        int coins = 0;
        int moneys = 0;
        std::vector<int> items;
        bool available = false;
    };

    IRewardRevealWindow& FlyBox(platform::Transform* fromBox) override;
    IRewardRevealWindow& BoxId(int id) override;
    IRewardRevealWindow& BoxType(int type) override;
    IRewardRevealWindow& SetTitle(ETitle title) override;
    IRewardRevealWindow& SetItems(int coins, int moneys, std::span<const int> items) override;
    IRewardRevealWindow& UseCollectElementIcon(bool use) override;
    IRewardRevealWindow& OnGetRewardComplete(std::function<void()> action) override;
    IRewardRevealWindow& RefreshResource(bool refresh) override;
    IRewardRevealWindow& DisableFly(bool disable) override;
    void Open(UIWindowManager::WindowMode mode) override;

    RewardData rewardData;
    int m_boxId = 0;
    bool m_isFromBox = false;
    int boxType = 0;
    ETitle m_title = ETitle::Default;
    platform::Ref<platform::Transform> m_flyBoxTrans;
    bool m_useCollectElementIcon = false;
    bool m_refreshRes = true;
    bool m_disableFly = false;
    std::function<void()> m_onGetRewardComplete;

protected:
    // The end of a reveal: the manager's reset, the displays' refresh, the completion.
    void OnHideOver() override;

private:
    bool m_revealing = false;  // opened by Open and not yet ended
};

}  // namespace tovanest
