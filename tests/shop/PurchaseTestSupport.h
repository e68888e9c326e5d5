#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "ads_analytics/QuilloraPlugin.h"
#include "cloud/CloudLoginManager.h"
#include "framework/data/DB.h"
#include "framework/data/SettingParts.h"
#include "framework/services/CloudFlag.h"
#include "framework/services/IpDetector.h"
#include "framework/util/CountDownManager.h"
#include "framework/util/Timer.h"
#include "platform/device/Log.h"
#include "platform/testing/TestHost.h"
#include "player/GameRewardManager.h"
#include "player/GameUserItemManager.h"
#include "player/GlobalVars.h"
#include "player/HeartManager.h"
#include "player/IRewardRevealWindow.h"
#include "player/LocalUser.h"
#include "shop/BillingService.h"
#include "shop/CurrencyPriceConfig.h"
#include "shop/PiggyBankConfig.h"
#include "shop/PiggyBankManager.h"
#include "shop/PurchaseListeners.h"
#include "shop/PurchaseManager.h"
#include "shop/PurchaseSetting.h"
#include "shop/StoreIAP.h"
#include "shop/SubscribeManager.h"
#include "tests/framework/AppTestSupport.h"
#include "tests/support/ScriptedFlags.h"

namespace tovanest::shoptest {

using Order = PurchaseOrder;
using State = PurchaseOrder::OrderState;
using Type = PurchaseOrder::OrderType;
using ApiState = PurchaseInterface::PurchaseApiState;

// A reveal window that counts its openings and keeps the action its closing would run.
class CountingReveal : public IRewardRevealWindow {
public:
    int opened = 0;
    std::function<void()> completion;
    // The player closes the reveal.
    void Close() {
        if (auto done = std::exchange(completion, nullptr)) done();
    }
    IRewardRevealWindow& FlyBox(platform::Transform*) override { return *this; }
    IRewardRevealWindow& BoxId(int) override { return *this; }
    IRewardRevealWindow& BoxType(int) override { return *this; }
    IRewardRevealWindow& SetTitle(ETitle) override { return *this; }
    IRewardRevealWindow& SetItems(int, int, std::span<const int>) override { return *this; }
    IRewardRevealWindow& UseCollectElementIcon(bool) override { return *this; }
    IRewardRevealWindow& OnGetRewardComplete(std::function<void()> action) override {
        completion = std::move(action);
        return *this;
    }
    IRewardRevealWindow& RefreshResource(bool) override { return *this; }
    IRewardRevealWindow& DisableFly(bool) override { return *this; }
    void Open(UIWindowManager::WindowMode) override { ++opened; }
};

inline CommonReward Money(int count) { return {ResType::Money, GameItem::ItemPreGame_Rainbow, count, 0}; }
inline CommonReward Hammer(int count) { return {ResType::Item, GameItem::ItemInGame_Hammer, count, 0}; }

// The catalogue of these tests. Products by code: 1 small gems ($0.99), 2 middle gems ($4.99), 3
// big gems ($9.99, which the store does not sell), 4 the weekly VIP, 5 the piggy bank ($2.99).
// 6 and 7 the piggy's next levels. Offers: 8, 9 and 10 the diamond packs, 13 the subscription, 20
// and 15 to 17 the piggy bank, 30 an offer with no goods, 31 an offer whose product is missing.
inline PurchaseSetting Catalogue() {
    using Item = PurchaseSetting::PurchaseItem;
    using Kind = PurchaseSetting::PurchaseItemType;
    PurchaseSetting c;
    c.GooglePlay = {Item{1, "tn.gems.small", "Gems_S", "US$0.99", 0.99f, Kind::Consumable},
                    Item{2, "tn.gems.mid", "Gems_M", "US$4.99", 4.99f, Kind::Consumable},
                    Item{3, "tn.gems.big", "Gems_L", "US$9.99", 9.99f, Kind::Consumable},
                    Item{4, "tn.vip.week", "Vip", "US$2.99", 2.99f, Kind::Subscription},
                    Item{5, "tn.piggy", "Piggy", "US$2.99", 2.99f, Kind::Consumable},
                    Item{6, "tn.piggy.2", "Piggy2", "US$4.99", 4.99f, Kind::Consumable},
                    Item{7, "tn.piggy.3", "Piggy3", "US$9.99", 9.99f, Kind::Consumable}};
    auto offer = [](int id, int code, std::vector<CommonReward> present, std::vector<CommonReward> contents) {
        PurchaseSetting::ShopItem item;
        item.shopItemId = id;
        item.purchaseCode = code;
        item.order = id;
        item.present = std::move(present);
        item.contents.commonReward = std::move(contents);
        return item;
    };
    c.ShopItems = {offer(8, 1, {}, {Money(80)}),       offer(9, 2, {Hammer(1)}, {Money(500)}), offer(10, 3, {}, {Money(1200)}),
                   offer(13, 4, {}, {Money(20)}),      offer(20, 5, {}, {}),                   offer(30, 2, {}, {}),
                   offer(31, 99, {}, {Money(10)}),   offer(15, 5, {}, {}),                   offer(16, 6, {}, {}),
                   offer(17, 7, {}, {})};
    return c;
}

inline BillingService::Product Sold(std::string id, std::string priceText, double price, std::string currency = "USD") {
    BillingService::Product p;
    p.id = std::move(id);
    p.priceText = std::move(priceText);
    p.price = price;
    p.isoCurrencyCode = std::move(currency);
    p.title = p.id;
    return p;
}

// A started app with a store of its own, the catalogue above in force, the reward manager with a
// counting reveal, remote flags written by hand, the billing stand-in selling every product but
// the big gems and answering only by hand, and the purchase layer loaded over it. Supplements
// wait on a stack of their own, run by RunUnExpectFlow as the home screen would.
class PurchaseWorld : public ::testing::Test {
protected:
    void SetUp() override {
        testing::StartApp(host);
        host.runtime().device().isEditor = true;  // errors reach the log
        QuilloraPlugin::RuntimeInit();
        countDowns.Load();
        items = std::make_unique<GameUserItemManager>();
        rewards.SetRevealWindow(&reveal);
        HeartManager::Reset();
        LocalUser::Current() = LocalUser{};
        LocalUser::Current().Money = 50;
        auto owned = std::make_unique<testsupport::ScriptedFlags>();
        flags = owned.get();
        CloudFlag::SetInstance(std::move(owned));
        catalogue = Catalogue();
        s_catalogue = &catalogue;
        SettingParts::SetLookup([](std::type_index part) -> void* {
            return part == std::type_index(typeid(PurchaseSetting)) ? s_catalogue : nullptr;
        });
        Billing().Reset();
        Billing().initAnswer = BillingService::InitAnswer::None;
        Billing().storeProducts = {Sold("tn.gems.small", "$0.99", 0.99), Sold("tn.gems.mid", "$4.99", 4.99),
                                   Sold("tn.vip.week", "$2.99", 2.99), Sold("tn.piggy", "$2.99", 2.99),
                                   Sold("tn.piggy.2", "$4.99", 4.99),   Sold("tn.piggy.3", "$9.99", 9.99)};
        PurchaseListeners::addUnExpectFlow = [this](std::function<void()> action) { unExpectFlow.push_back(std::move(action)); };
        GlobalVars::PurchaseSource = "Test";
        IpDetector::UserIpData.reset();
        CurrencyPriceConfig::Reset();
        PiggyBankConfig::Reset();
        Timer::ClearDelayTask();
        platform::Log::clear();
    }
    void TearDown() override {
        PurchaseManager::Unload();
        PurchaseListeners::addUnExpectFlow = nullptr;
        SettingParts::SetLookup(nullptr);
        Timer::ClearDelayTask();
        Billing().Reset();
        CurrencyPriceConfig::Reset();
        PiggyBankConfig::Reset();
        IpDetector::UserIpData.reset();
        items.reset();
        HeartManager::Reset();
        QuilloraPlugin::Reset();
        PurchaseManager::TotalPurchase = 0;
        GlobalVars::PurchaseSource.clear();
    }

    static BillingService& Billing() { return BillingService::Current(); }
    static StoreIAP& Store() { return static_cast<StoreIAP&>(*PurchaseManager::purchaseApi); }

    // The layer loaded and, unless told otherwise, the store initialised.
    void Load(bool initialise = true) {
        PurchaseManager::Load(nullptr);
        if (initialise) Billing().AnswerInit(BillingService::InitAnswer::Success);
    }
    // The game closed and started again on the same store: a new layer over the same service.
    void Restart(bool initialise = true) {
        PurchaseManager::Unload();
        unExpectFlow.clear();
        Load(initialise);
    }

    // Game time moves on by `seconds`, one frame per 1/60 s.
    static void Frames(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            Timer::AdvanceClocks(1.0f / 60.0f);
            Timer::Update();
        }
    }

    // The home screen releases its input lock: the newest out-of-flow action runs.
    void RunUnExpectFlow() {
        if (unExpectFlow.empty()) return;
        auto action = std::move(unExpectFlow.back());
        unExpectFlow.pop_back();
        action();
    }

    // Starts a purchase of `shopItemId`, recording each result the callback hears.
    void Buy(int shopItemId) {
        PurchaseManager::BuyItem(shopItemId).OnComplete([this](Order& order) { heard.push_back(order); }).Start();
    }

    static bool LoggedError(const std::string& part) { return platform::Log::contains(platform::LogLevel::Error, part); }

    platform::TestHost host;
    CloudLoginManager cloud;
    CountDownManager countDowns;
    std::unique_ptr<GameUserItemManager> items;
    GameRewardManager rewards;
    CountingReveal reveal;
    testsupport::ScriptedFlags* flags = nullptr;
    PurchaseSetting catalogue;
    std::vector<std::function<void()>> unExpectFlow;
    std::vector<Order> heard;

    static inline PurchaseSetting* s_catalogue = nullptr;
};

}  // namespace tovanest::shoptest
