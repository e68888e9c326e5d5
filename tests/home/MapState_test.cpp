// The map state on the game's start scene: the ads' purchase tag at each load completion, and the
// home screen shown once on a return from a level, its after-level sequence "HUD_Effect" starting
// once, after the panels have grown in.

#include "home/MapState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "home/DebugSwitch.h"
#include "home/GameState.h"
#include "home/HudManager.h"
#include "platform/ui/RichLabel.h"
#include "player/LocalUser.h"
#include "shop/PurchaseManager.h"
#include "shop/SubscribeManager.h"
#include "tests/framework/ShellWorld.h"
#include "tests/furnishing/NewRoomCeremony.h"
#include "ui/animation/FlowContext.h"
#include "ui/animation/FlowManager.h"
#include "ui/widgets/PageSelector.h"
#include "ui/widgets/PageView.h"

namespace tovanest {
namespace {

using testing::ShellWorld;

// The game on its home state, past the first level (so the home screen stays), the new room's
// ceremony accepted.
class HomeState : public ShellWorld {
protected:
    void SetUp() override {
        PageView::registerType();
        PageSelector::registerType();
        AnswerPings();
        app = &Start();
        ReachStartScreen();
        LocalUser::Current().AvailabeStage = 2;
        app->ChangeState(std::make_unique<MapState>());
        ASSERT_TRUE(host.pumpUntil([&] { return Home() && Home()->IsLoadComplete(); }, 600));
        ASSERT_TRUE(testsupport::AcceptTheNewRoom(host)) << "nothing built yet: the new room's ceremony comes first";
        ASSERT_TRUE(host.pumpUntil([] { return HudManager::IsAcitve() && !HudManager::m_lockEvent; }, 600));
    }
    void TearDown() override { PurchaseManager::TotalPurchase = 0; }

    MapState* Home() const { return dynamic_cast<MapState*>(app->CurentState()); }
    // The home state loads again on the same room, as a room switch reloads it.
    void Reload() {
        app->ReloadState(std::make_unique<MapState>(-1));
        ASSERT_TRUE(host.pumpUntil([&] { return !Home() || !Home()->IsLoadComplete(); }, 60)) << "the reload began";
        ASSERT_TRUE(host.pumpUntil([&] { return Home() && Home()->IsLoadComplete(); }, 900)) << "the reload completed";
        host.step(5);
    }

    TovanesteApp* app = nullptr;
};

TEST_F(HomeState, AdsAreTaggedRemovedForAPayingPlayerOrASubscriber) {
    QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
    ASSERT_NE(ads, nullptr);
    ASSERT_NE(SubscribeManager::Instance, nullptr);  // made by the purchase layer's load
    SubscribeManager& subscribe = *SubscribeManager::Instance;
    struct Case {
        const char* name;
        double paid;
        bool subscribed;
        bool tagged;
    };
    const Case cases[] = {
        {"no purchase", 0, false, false},
        {"a purchase", 4.99, false, true},
        {"subscribed", 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PurchaseManager::TotalPurchase = c.paid;
        subscribe.isSubscribed = c.subscribed;
        subscribe.m_isActive = false;  // the subscription's offer is not running: being subscribed is what counts
        c.tagged ? ads->UnTagPurchase() : ads->TagPurchase();
        Reload();
        EXPECT_EQ(ads->RemovedPopAds(), c.tagged);
        EXPECT_EQ(LocalUser::Current().RemoveADS, c.tagged ? 1 : 0) << "the player's record follows the mark";
    }
}

// Back from a won level the room entry shows the home screen; its panels grow in, and only then
// does "HUD_Effect" start, once, flying the won reward into the counters.
TEST_F(HomeState, BackFromALevelTheHomeShowsOnceAndItsSequenceStartsOnceAfterThePanels) {
    DebugSwitch::AutoPass = true;  // the level wins by itself
    app->ChangeState(std::make_unique<GameState>());
    ASSERT_TRUE(host.pumpUntil([] { return HudManager::NeedPlayGameWinEffect(); }, 3000)) << "the win was not told";
    DebugSwitch::AutoPass = false;

    const FlowManager& flows = *FlowManager::Instance;
    auto sequence = [&]() -> const FlowManager::FlowContext* {
        const FlowManager::FlowContext* playing = flows.PlayingContext();
        return playing && playing->Name() == "HUD_Effect" ? playing : nullptr;
    };
    const FlowManager::FlowContext* last = sequence();
    int starts = 0;
    int startsWhilePanelsGrow = 0;
    app->ChangeState(std::make_unique<MapState>());
    for (int frame = 0; frame < 900; ++frame) {
        host.step();
        const FlowManager::FlowContext* now = sequence();
        if (now && now != last) {
            ++starts;
            if (HudManager::m_finishedAgileCount < HudManager::m_playingAgileCount) ++startsWhilePanelsGrow;
        }
        last = now;
    }
    ASSERT_TRUE(Home() && Home()->IsLoadComplete());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(startsWhilePanelsGrow, 0) << "the sequence waits for the panels";
    EXPECT_FALSE(HudManager::NeedPlayGameWinEffect()) << "the reward landed";
    EXPECT_EQ(HudManager::m_coinText->text(), std::to_string(LocalUser::Current().Coins));
    EXPECT_EQ(HudManager::m_moneyText->text(), std::to_string(LocalUser::Current().Money));
}

}  // namespace
}  // namespace tovanest
