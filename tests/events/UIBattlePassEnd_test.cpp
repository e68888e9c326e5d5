// The end window of an ended pass: its button hands the rewards collected for the player to the
// reward reveal as the current pop-up, without flights to the home screen.

#include "events/UIBattlePassEnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>

#include "ads_analytics/QuilloraPlugin.h"
#include "player/GameRewardManager.h"
#include "player/GameUserItemManager.h"
#include "player/IRewardRevealWindow.h"
#include "player/LocalUser.h"
#include "tests/framework/AppTestSupport.h"
#include "tests/ui/WindowTestSupport.h"

namespace tovanest {
namespace {

// A reveal window that notes how it was opened.
class NotedReveal : public IRewardRevealWindow {
public:
    int opened = 0;
    int moneys = 0;
    bool flyDisabled = false;
    UIWindowManager::WindowMode mode = UIWindowManager::WindowMode::None;

    // The setters return the object itself because the opener chains its calls; the ones the test
    // does not check drop their values.
    IRewardRevealWindow& FlyBox(platform::Transform*) override { return *this; }
    IRewardRevealWindow& BoxId(int) override { return *this; }
    IRewardRevealWindow& BoxType(int) override { return *this; }
    IRewardRevealWindow& SetTitle(ETitle) override { return *this; }
    // Only the diamonds are noted; the other amounts are ignored.
    IRewardRevealWindow& SetItems(int, int money, std::span<const int>) override {
        moneys = money;
        return *this;
    }
    IRewardRevealWindow& UseCollectElementIcon(bool) override { return *this; }
    IRewardRevealWindow& OnGetRewardComplete(std::function<void()>) override { return *this; }
    IRewardRevealWindow& RefreshResource(bool) override { return *this; }
    IRewardRevealWindow& DisableFly(bool disable) override {
        flyDisabled = disable;
        return *this;
    }
    void Open(UIWindowManager::WindowMode how) override {
        ++opened;
        mode = how;
    }
};

class UIBattlePassEndWindow : public testing::WindowWorld {
protected:
    // The app, the plugin and a fresh user stand before the managers are made. The reveal is
    // handed over by address and stays owned by the fixture, so it has to outlive the use the
    // reward manager makes of it.
    UIBattlePassEndWindow() {
        testing::StartApp(host);
        QuilloraPlugin::RuntimeInit();
        LocalUser::Current() = LocalUser{};
        items = std::make_unique<GameUserItemManager>();
        rewards = std::make_unique<GameRewardManager>();
        rewards->SetRevealWindow(&reveal);
    }
    ~UIBattlePassEndWindow() override {
        // The managers go in the reverse of the order they were made, and the user is cleared
        // last, so no rewards are left for the next test.
        rewards.reset();
        items.reset();
        QuilloraPlugin::Reset();
        LocalUser::Current() = LocalUser{};
    }

    NotedReveal reveal;
    std::unique_ptr<GameUserItemManager> items;
    std::unique_ptr<GameRewardManager> rewards;
};

TEST_F(UIBattlePassEndWindow, CollectShowsTheRecoveredRewardsWithoutFlights) {
    rewards->AppendMoney(40, "BattlePass_VIP");  // what the recovery granted
    UIBattlePassEnd* window = manager->Pop<UIBattlePassEnd>();
    // Eight steps of a quarter second give the window two seconds to reach its Show state; before
    // that a tap would prove nothing.
    Step(8, 0.25f);
    ASSERT_EQ(window->GetState(), UIWindowManager::UIWindowState::Show);
    EXPECT_EQ(reveal.opened, 0) << "the window waits for the tap";

    Click(*window, "Panel/CollectBtn");
    Step(2, 0.1f);
    EXPECT_EQ(reveal.opened, 1);
    EXPECT_EQ(reveal.mode, UIWindowManager::WindowMode::Pop) << "the reveal replaces the end window";
    EXPECT_TRUE(reveal.flyDisabled);
    // The 40 appended before the window opened arrive unchanged, so the tap passes on what was
    // collected and grants nothing itself.
    EXPECT_EQ(reveal.moneys, 40);
}

}  // namespace
}  // namespace tovanest
