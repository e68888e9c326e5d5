// The advertising consent asked through the home pop-up: the ad network reports that consent
// rules apply, the adapter registers "PopAdsGdpr", the pop-up opens the consent window, and what
// the player does there decides what the network is told at the next start.
#include "home/HomeConsentPopUp.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ads_analytics/ApplovinAdapter.h"
#include "ads_analytics/ConsentPopUp.h"
#include "framework/data/DB.h"
#include "home/MapPopManager.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/windows/UIPrivacyPolicy.h"

namespace tovanest {
namespace {

using QLPlugin::AdMediationKit;
using QLPlugin::ApplovinAdapter;
using State_ = UIWindowManager::UIWindowState;

class HomeConsentPopUpTest : public testing::WindowWorld {
protected:
    HomeConsentPopUpTest() {
        UIWindowAnimation::DefaultAnimation = "20211130022507960UIStage";
        DB::DeleteKey("AdsGdpr");
        MapPopManager::Reset();
        HomeConsentPopUp::Fill();
    }
    ~HomeConsentPopUpTest() override {
        network.reset();
        MapPopManager::Reset();
        QLPlugin::ConsentPopUp::PrepareWindow = nullptr;
        QLPlugin::ConsentPopUp::RegisterPop = nullptr;
    }

    // A process start on a network whose consent rules apply.
    AdMediationKit& StartNetwork() {
        MapPopManager::Reset();
        network.emplace();
        network->Kit().script.configuration.ConsentDialog = AdMediationKit::ConsentDialogState::Applies;
        network->Init();
        return network->Kit();
    }
    // The registered pop-up pops, as the home's queue runs it.
    UIPrivacyPolicy* PopIt() {
        const MapPopManager::PopItem* item = MapPopManager::Find("PopAdsGdpr");
        if (item == nullptr || !item->Condition()) return nullptr;
        item->Pop();
        Step(4, 0.25f);
        return manager->Get<UIPrivacyPolicy>();
    }

    std::optional<ApplovinAdapter> network;
};

TEST_F(HomeConsentPopUpTest, AcceptingStoresConsentForTheNextStartOnly) {
    AdMediationKit& kit = StartNetwork();
    EXPECT_EQ(kit.UserConsent(), false);
    EXPECT_EQ(MapPopManager::RegisteredNames(), std::vector<std::string>{"PopAdsGdpr"});
    const MapPopManager::PopItem* item = MapPopManager::Find("PopAdsGdpr");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetPriority(), MapPopManager::PopPriority::High);

    UIPrivacyPolicy* window = PopIt();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->State, State_::Show);
    EXPECT_TRUE(window->isGdpr);
    EXPECT_EQ(manager->CurrentPop(), window);
    EXPECT_FALSE(item->Condition()) << "it pops once";
    Click(*window, "Panel/ButtonAccept");
    Step(4, 0.25f);
    EXPECT_EQ(DB::GetInt("AdsGdpr", 0), 1);
    EXPECT_EQ(window->State, State_::Hide);
    EXPECT_EQ(kit.UserConsent(), false) << "the network keeps the consent it was given at start";

    AdMediationKit& next = StartNetwork();
    EXPECT_EQ(next.UserConsent(), true);
    EXPECT_TRUE(MapPopManager::RegisteredNames().empty());
}

TEST_F(HomeConsentPopUpTest, ClosingWithoutAcceptingAsksAgainAtTheNextStart) {
    StartNetwork();
    UIPrivacyPolicy* window = PopIt();
    ASSERT_NE(window, nullptr);
    Click(*window, "Panel/ButtonClose");
    Step(4, 0.25f);
    EXPECT_EQ(window->State, State_::Hide);
    EXPECT_FALSE(DB::HasKey("AdsGdpr"));

    AdMediationKit& next = StartNetwork();
    EXPECT_EQ(next.UserConsent(), false);
    EXPECT_EQ(MapPopManager::RegisteredNames(), std::vector<std::string>{"PopAdsGdpr"});
    EXPECT_NE(PopIt(), nullptr);
}

}  // namespace
}  // namespace tovanest
