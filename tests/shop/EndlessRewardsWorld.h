#pragma once

// The endless-rewards chain's world for tests: the game's data and ad gate, the purchase layer
// over the billing stand-in, the reward manager, an injected local clock and the chain's settings.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "shop/EndlessRewardsManager.h"
#include "tests/ads_analytics/AdGateWorld.h"
#include "tests/shop/PurchaseTestSupport.h"

namespace tovanest::endlesstest {

using platform::DateTime;
using platform::DayOfWeek;
using Claim = EndlessRewardsSettingData::ClaimType;
using Entry = EndlessRewardsManager::RewardConfig;
using OrderState = PurchaseOrder::OrderState;
using shoptest::Money;

// 2027-01-04 is a Monday.
inline DateTime Day(int dayOfJanuary, int hour = 0, int minute = 0) { return DateTime(2027, 1, dayOfJanuary, hour, minute, 0); }

inline EndlessRewardsSettingData::RewardItem Step(Claim type, int money, const std::string& point = "EndlessAds1") {
    EndlessRewardsSettingData::RewardItem item;
    item.type = type;
    item.purchaseCode = type == Claim::Purchase ? 2 : 0;
    item.adsPoint = type == Claim::Ads ? point : "";
    item.rewards = {Money(money)};
    return item;
}

// A chain whose steps are told apart by their diamonds: normal step i pays base + i, loop step i
// pays base + 50 + i.
inline EndlessRewardsSettingData::RewardData Chain(Claim type, int base, int normal = 6, int loop = 7) {
    EndlessRewardsSettingData::RewardData data;
    for (int i = 0; i < normal; ++i) data.normalRewards.push_back(Step(type, base + i));
    for (int i = 0; i < loop; ++i) data.loopRewards.push_back(Step(type, base + 50 + i));
    return data;
}

inline std::vector<int> Paid(const EndlessRewardsManager& chain) {
    std::vector<int> paid;
    for (const auto& step : chain.GetRewardItems()) paid.push_back(step.rewards.empty() ? -1 : step.rewards[0].count);
    return paid;
}

// The game's data and ad gate (AdGateWorld), the purchase layer over the billing stand-in, the
// reward manager, a local clock the test sets, and the chain's settings in force: from stage 5,
// opening on Monday for 72 hours, an ad step every 30 minutes; a free purchase-based chain
// (diamonds 10 + i) and an ad-based one (200 + i).
class EndlessRewardsTest : public testing::AdGateWorld {
protected:
    EndlessRewardsTest() {
        DateTime::setUtcNowSource([this] { return now.ticks(); });
        DateTime::setLocalOffsetMinutes(0);
        flags->ints["CloudSwitchEndlessReward"] = 1;
        settings.openLevel = 5;
        settings.openWeek = DayOfWeek::Monday;
        settings.duration = 72;
        settings.adsInterval = 30;
        settings.purchaseData = Chain(Claim::Free, 10);
        settings.adsData = Chain(Claim::Ads, 200);
        catalogue = shoptest::Catalogue();
        s_world = this;
        SettingParts::SetLookup([](std::type_index part) -> void* {
            if (part == std::type_index(typeid(EndlessRewardsSettingData))) return &s_world->settings;
            if (part == std::type_index(typeid(PurchaseSetting))) return &s_world->catalogue;
            return nullptr;
        });
        items = std::make_unique<GameUserItemManager>();
        rewards.SetRevealWindow(&reveal);
        LocalUser::Current() = LocalUser{};
        LocalUser::Current().AvailabeStage = 5;
        stage = 5;
        Use({Unit("EndlessAds1")});
        BillingService& billing = BillingService::Current();
        billing.Reset();
        billing.initAnswer = BillingService::InitAnswer::None;
        billing.storeProducts = {shoptest::Sold("tn.gems.small", "$0.99", 0.99), shoptest::Sold("tn.gems.mid", "$4.99", 4.99)};
        PurchaseListeners::addUnExpectFlow = [this](std::function<void()> action) { unExpectFlow.push_back(std::move(action)); };
        PurchaseManager::Load(nullptr);
        billing.AnswerInit(BillingService::InitAnswer::Success);
        EndlessRewardsManager::registerPop = [this] { ++pops; };
        platform::Log::clear();
    }
    ~EndlessRewardsTest() override {
        chain.reset();
        EndlessRewardsManager::registerPop = nullptr;
        PurchaseManager::Unload();
        PurchaseManager::TotalPurchase = 0;
        PurchaseListeners::addUnExpectFlow = nullptr;
        BillingService::Current().Reset();
        items.reset();
        SettingParts::SetLookup(nullptr);
        GlobalVars::PurchaseSource.clear();
        DateTime::setUtcNowSource({});
    }

    // The game starts (again) on the same store: a new chain manager, checked at the home's preload.
    EndlessRewardsManager& Start() {
        chain.reset();
        chain = std::make_unique<EndlessRewardsManager>();
        chain->DetectActive();
        return *chain;
    }
    void At(DateTime when) {
        now = when;
        chain->Update();
    }
    // Takes the first step, recording the outcome.
    void Claim0() {
        chain->ClaimRewards(0, [this](OrderState state) { heard.push_back(state); });
    }
    static bool LoggedError(const std::string& part) { return platform::Log::contains(platform::LogLevel::Error, part); }

    DateTime now = Day(4, 9);
    EndlessRewardsSettingData settings;
    PurchaseSetting catalogue;
    CloudLoginManager cloud;
    std::unique_ptr<GameUserItemManager> items;
    GameRewardManager rewards;
    shoptest::CountingReveal reveal;
    std::vector<std::function<void()>> unExpectFlow;
    std::unique_ptr<EndlessRewardsManager> chain;
    std::vector<OrderState> heard;
    int pops = 0;
    static inline EndlessRewardsTest* s_world = nullptr;
};

}  // namespace tovanest::endlesstest
