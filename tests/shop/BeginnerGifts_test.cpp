// The beginner gifts: the ads gift's stage band, its ads and its bundle; the money gift's chain of
// 24-hour offers on an injected clock, its purchases on the billing stand-in, its pop-up and its
// state read back by a later start; and their two windows as the player meets them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/data/SettingParts.h"
#include "framework/data/SettingValues.h"
#include "home/app/TovanestSettingData.h"
#include "platform/anim/Animation.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/text/DateTime.h"
#include "platform/text/Format.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Text.h"
#include "player/CommonRewards.h"
#include "shop/BeginnerAdsGiftManager.h"
#include "shop/BeginnerMoneyGiftManager.h"
#include "shop/UIBeginnerAdsGift.h"
#include "shop/UIBeginnerMoneyGift.h"
#include "tests/shop/PurchaseTestSupport.h"
#include "tests/support/AdsForTests.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/windows/UIMessageBox.h"

namespace tovanest::shoptest {
namespace {

using platform::DateTime;
using platform::TimeSpan;
using Offer = BeginnerGiftRewardsSettingData::RewardItem;

// Both ends are inclusive: the cases below expect the ads gift open at stages 3 and 20 and closed
// at 2 and 21. Literal numbers in the tests follow from these, such as 17 stages left at stage 3,
// so they have to change together.
constexpr int kOpen = 3;
constexpr int kClose = 20;
constexpr int kMoneyOpen = 6;

inline CommonReward Coins(int count) { return {ResType::Coin, GameItem::ItemPreGame_Rainbow, count, 0}; }
// The length goes into the last field, in minutes, while the count stays 1.
inline CommonReward InfiniteHeart(int minutes) { return {ResType::Item, GameItem::Item_InfiniteHeart, 1, minutes}; }

// An oldPrice of 0 stands for an offer without a crossed-out price; the window then uses its other
// price layout.
Offer MakeOffer(int code, int discount, float oldPrice, std::vector<CommonReward> rewards) {
    Offer offer;
    offer.purchaseCode = code;
    offer.discount = discount;
    offer.oldPrice = oldPrice;
    offer.rewards = std::move(rewards);
    return offer;
}

// The packed game content (templates, switches), the purchase layer over the billing stand-in
// with three starter products (codes 21 to 23, "tn.starter.1" to ".3"), the settings of these
// tests in force (ads gift stages 3 to 20 with a bundle of 200 diamonds, the money gift from stage
// 6 with three offers), both feature switches on, and the device clock at 28 December 20:00.
class BeginnerGiftWorld : public testing::WindowWorld {
protected:
    // The loader reference is the first member declared, so StartApp runs before the cloud,
    // countdown and settings members are constructed. Moving its declaration down would change
    // that order.
    BeginnerGiftWorld() : loader(testing::StartApp(host)) {
        host.runtime().device().isEditor = true;
        TovanestSettingData::registerType();
        platform::Animation::registerType();
        EXPECT_TRUE(Load("datas/gamedatas"));
        // The raw pointer is taken before the move, which leaves scripted empty. From then on
        // CloudFlag holds the object, so flags may be used until the destructor replaces the
        // instance.
        auto scripted = std::make_unique<testsupport::ScriptedFlags>();
        flags = scripted.get();
        CloudFlag::SetInstance(std::move(scripted));
        if (ModuleSwitch* switches = ModuleSwitch::Instance()) {
            switches->BeginnerAdsGift = {"BeginnerAdsGift", true};
            switches->BeginnerMoneyGift = {"BeginnerMoneyGift", true};
        }
        QuilloraPlugin::RuntimeInit();
        QuilloraPlugin::InitAdsAdapter();
        countDowns.Load();
        items = std::make_unique<GameUserItemManager>();
        rewards = std::make_unique<GameRewardManager>();
        // The reward manager gets the address of a member that is declared after it and would
        // therefore be destroyed first. The explicit rewards.reset() in the destructor ends the
        // manager while reveal still exists.
        rewards->SetRevealWindow(&reveal);
        HeartManager::Reset();
        LocalUser::Current() = LocalUser{};
        LocalUser::Current().Money = 50;

        s_world = this;
        catalogue = Catalogue();
        using Item = PurchaseSetting::PurchaseItem;
        // All three products carry the same catalogue price of 1.99, while the store below lists
        // 1.99, 4.99 and 2.99. A window that shows $2.99 for code 23 has therefore taken its price
        // from the store.
        for (int i = 1; i <= 3; ++i) {
            catalogue.GooglePlay.push_back(Item{20 + i, "tn.starter." + std::to_string(i), "Starter", "US$1.99", 1.99f,
                                                PurchaseSetting::PurchaseItemType::Consumable});
        }
        values.OpenBeginnerAdsGiftLevel = kOpen;
        values.CloseBeginnerAdsGiftLevel = kClose;
        adsBundle.commonReward = {Money(200)};
        offers.openLevel = kMoneyOpen;
        // The tests name offers by their zero-based index: 0 is code 21, 1 is code 22 and 2 is
        // code 23; GetCurGiftIndex reports that index plus one. The chain does not run in index
        // order: offer 0 leads to 2 when it runs out and to 1 when it is bought, offer 2 leads to
        // 1 when bought, and offer 1 is the last.
        offers.purchaseData = {MakeOffer(21, 80, 9.99f, {Money(500), Coins(1000)}),
                               MakeOffer(22, 70, 14.99f, {Money(1200), Hammer(3), InfiniteHeart(60)}),
                               MakeOffer(23, 60, 0.0f, {Money(800)})};
        // The lambda captures nothing and reaches the fixture through s_world, which must be set
        // before the first lookup. It returns addresses of the members, not copies, so a test can
        // still edit offers after the set-up; a part that is not listed gives null.
        SettingParts::SetLookup([](std::type_index part) -> void* {
            if (part == std::type_index(typeid(PurchaseSetting))) return &s_world->catalogue;
            if (part == std::type_index(typeid(SettingValues))) return &s_world->values;
            if (part == std::type_index(typeid(BeginnerGiftRewardsSettingData))) return &s_world->offers;
            if (part == std::type_index(typeid(CommonRewards))) return &s_world->adsBundle;
            return nullptr;
        });

        Billing().Reset();
        // With None the store leaves the connection unanswered during Load; the answer comes from
        // the explicit AnswerInit after it. The products have to be listed before that point.
        Billing().initAnswer = BillingService::InitAnswer::None;
        Billing().storeProducts = {Sold("tn.gems.small", "$0.99", 0.99), Sold("tn.gems.mid", "$4.99", 4.99),
                                   Sold("tn.starter.1", "$1.99", 1.99), Sold("tn.starter.2", "$4.99", 4.99),
                                   Sold("tn.starter.3", "$2.99", 2.99)};
        // Flows are queued here and run when a test calls them. The lambda captures this, so the
        // destructor has to clear the hook.
        PurchaseListeners::addUnExpectFlow = [this](std::function<void()> action) { unExpectFlow.push_back(std::move(action)); };
        GlobalVars::PurchaseSource = "Test";
        CurrencyPriceConfig::Reset();
        PurchaseManager::Load(nullptr);
        Billing().AnswerInit(BillingService::InitAnswer::Success);
        // Late evening, so a few hours already cross midnight: 5 hours on is 29 December 01:00,
        // and 30 hours on is 30 December 02:00.
        SetNow(DateTime(2026, 12, 28, 20, 0, 0));
        // Drops what the set-up logged, so that a check for an error message can be met just by
        // what the test itself caused.
        platform::Log::clear();
    }

    // The gift managers go first, while the purchase layer and the settings they were built on are
    // still there. The lookup is removed before s_world becomes null, because it takes member
    // addresses through that pointer. The clock source, the user and the flags outlive a fixture
    // and have to be put back for the next test.
    ~BeginnerGiftWorld() override {
        moneyGift.reset();
        adsGift.reset();
        PurchaseManager::Unload();
        PurchaseListeners::addUnExpectFlow = nullptr;
        SettingParts::SetLookup(nullptr);
        Billing().Reset();
        CurrencyPriceConfig::Reset();
        rewards.reset();
        items.reset();
        HeartManager::Reset();
        QuilloraPlugin::Reset();
        CloudFlag::SetInstance(nullptr);
        PurchaseManager::TotalPurchase = 0;
        GlobalVars::PurchaseSource.clear();
        DateTime::setUtcNowSource(nullptr);
        LocalUser::Current() = LocalUser{};
        s_world = nullptr;
    }

    static BillingService& Billing() { return BillingService::Current(); }

    // With a local offset of 0, local time and UTC have the same ticks, so s_now serves as both.
    // The source reads s_now on every call and nothing else moves it: the time stands still, also
    // across Step, until SetNow or Pass is called.
    static void SetNow(DateTime local) {
        s_now = local.ticks();
        DateTime::setLocalOffsetMinutes(0);
        DateTime::setUtcNowSource([] { return s_now; });
    }
    static DateTime Now() { return DateTime(s_now); }
    static void Pass(TimeSpan span) { SetNow(Now() + span); }

    static void AtStage(int stage) { LocalUser::Current().AvailabeStage = stage; }

    // The manager is built on first use, so a test that needs other settings must change them
    // before its first call of MoneyGift or OpenMoneyGift.
    BeginnerMoneyGiftManager& MoneyGift() {
        if (!moneyGift) moneyGift = std::make_unique<BeginnerMoneyGiftManager>();
        return *moneyGift;
    }
    BeginnerAdsGiftManager& AdsGift() {
        if (!adsGift) adsGift = std::make_unique<BeginnerAdsGiftManager>();
        return *adsGift;
    }
    // The game closed and started again: a new manager over the same stored keys.
    void RestartMoneyGift() {
        // Assigning without this reset would construct the new manager while the old one is still
        // alive. References obtained before the restart are invalid afterwards.
        moneyGift.reset();
        moneyGift = std::make_unique<BeginnerMoneyGiftManager>();
    }

    // The money gift opened at its stage: offer 0 on sale from now.
    BeginnerMoneyGiftManager& OpenMoneyGift() {
        // The stage has to be set before DetectActive, which decides by it whether the gift opens.
        AtStage(kMoneyOpen);
        MoneyGift().DetectActive();
        return MoneyGift();
    }

    // Buys the current offer; the store answers as `answer` says.
    std::vector<PurchaseOrder::OrderState> Buy(BeginnerMoneyGiftManager& gift, const char* answer) {
        // The callback refers to this local vector, so the purchase must be over before Buy
        // returns: answer has to be "paid" or "cancelled". If no purchase reached the store, the
        // states heard so far are returned without an answer from it.
        std::vector<PurchaseOrder::OrderState> heard;
        gift.ClaimRewards([&heard](PurchaseOrder::OrderState state) { heard.push_back(state); });
        if (Billing().purchases.empty()) return heard;
        const std::string product = Billing().purchases.back().first;
        if (std::string(answer) == "paid") Billing().ReportPaid(product);
        else if (std::string(answer) == "cancelled") Billing().ReportCancelled(product);
        return heard;
    }

    // The fallback of -100 lies outside the values these tests expect in a key, so getting it back
    // means the key was not stored.
    int Stored(const char* key, int fallback = -100) { return DB::GetInt(key, fallback); }

    // The frames stepped after Pop let the window open before it is inspected. The reference can
    // be kept across ClosePop: the price test pops the same window a second time.
    template <class T>
    T& Open() {
        T* window = manager->Get<T>();
        manager->Pop(window);
        Step(4);
        EXPECT_TRUE(window->Activite());
        return *window;
    }
    // The node at `path` in the window: its first name found anywhere below the root, the rest
    // below that.
    static platform::Transform* Node(UIWindow& window, const std::string& path) {
        // For "RewardItem_5/Img_reward" the slash is at 12: the first 12 characters are searched
        // for anywhere in the window, and Img_reward is then looked up from the node found.
        // Without a slash the whole path is the first name, and its node, or null, is returned as
        // it is.
        const size_t slash = path.find('/');
        platform::Transform* first = UIWindow::Find(path.substr(0, slash), window.transform.get());
        if (first == nullptr || slash == std::string::npos) return first;
        return first->find(path.substr(slash + 1));
    }
    template <class T>
    static T* Part(UIWindow& window, const std::string& path) {
        platform::Transform* node = Node(window, path);
        return node ? node->gameObject().getComponent<T>() : nullptr;
    }
    // A node that is not found counts as not shown, and activeSelf is asked of the node itself,
    // not of its parents. Check the path as well when an expected false could come from a changed
    // name.
    static bool Shown(UIWindow& window, const std::string& path) {
        platform::Transform* node = Node(window, path);
        return node != nullptr && node->gameObject().activeSelf();
    }
    // The marker keeps a missing node or text component apart from a text that is empty.
    static std::string TextOf(UIWindow& window, const std::string& path) {
        const platform::Text* text = Part<platform::Text>(window, path);
        return text ? text->text() : "<none>";
    }

    testing::RecordingLoader& loader;
    testsupport::ScriptedFlags* flags = nullptr;
    CloudLoginManager cloud;
    CountDownManager countDowns;
    std::unique_ptr<GameUserItemManager> items;
    std::unique_ptr<GameRewardManager> rewards;
    CountingReveal reveal;
    PurchaseSetting catalogue;
    SettingValues values;
    BeginnerGiftRewardsSettingData offers;
    CommonRewards adsBundle;
    std::vector<std::function<void()>> unExpectFlow;
    std::unique_ptr<BeginnerMoneyGiftManager> moneyGift;
    std::unique_ptr<BeginnerAdsGiftManager> adsGift;

    // Static because the captureless lookup and clock lambdas cannot hold a fixture pointer. One
    // pointer is enough, since googletest destroys a fixture before it makes the next.
    static inline BeginnerGiftWorld* s_world = nullptr;
    static inline int64_t s_now = 0;
};

// ---- the ads gift ----

TEST_F(BeginnerGiftWorld, TheAdsGiftIsOpenFromItsFirstToItsLastStageWhileAdsRemainAndItsSwitchIsOn) {
    struct Case {
        int stage;
        int progress;
        bool switchOn;
        bool active;
    };
    // The rows sit on both sides of each limit. Progress 1 at stage 21 shows that a gift already
    // begun still closes after its last stage, and progress 3 at stage 10 that a finished one is
    // closed inside the band.
    const Case cases[] = {
        {kOpen - 1, 0, true, false}, {kOpen, 0, true, true},   {12, 2, true, true},       {kClose, 0, true, true},
        {kClose + 1, 0, true, false}, {kClose + 1, 1, true, false}, {10, 3, true, false}, {10, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + ", progress " + std::to_string(c.progress));
        AtStage(c.stage);
        AdsGift().SetCurProgress(c.progress);
        // The fixture leaves the module switch on, so the last row shows that a cloud flag of 0
        // closes the gift by itself. Stage, progress and flag are all set before DetectActive
        // works out the state again on the same manager.
        flags->ints["CloudSwitchBeginnerAdsGift"] = c.switchOn ? 1 : 0;
        AdsGift().DetectActive();
        EXPECT_EQ(AdsGift().IsActive(), c.active);
    }
}

TEST_F(BeginnerGiftWorld, TheStagesLeftAndTheUrgentLookFollowTheStageReached) {
    struct Case {
        int stage;
        int left;
        bool red;
    };
    // The stages left are the close stage minus the stage reached: 20 - 11 = 9 and 20 - 12 = 8.
    // The urgent look begins between those two and still holds at 0 left.
    for (const Case& c : {Case{kOpen, 17, false}, Case{11, 9, false}, Case{12, 8, true}, Case{kClose, 0, true}}) {
        AtStage(c.stage);
        EXPECT_EQ(AdsGift().GetDeltaStage(), c.left) << c.stage;
        EXPECT_EQ(AdsGift().IsRedAlert(), c.red) << c.stage;
    }
}

TEST_F(BeginnerGiftWorld, TheThirdAdGrantsTheBundleOnceAndTheGiftNeverOpensAgain) {
    AtStage(5);
    BeginnerAdsGiftManager& gift = AdsGift();
    gift.DetectActive();
    ASSERT_TRUE(gift.IsActive());
    // A call counts one watched ad and returns true just for the one that completes the gift. The
    // progress goes 1, 2, 3, and the third call adds the bundle: 50 + 200 = 250.
    EXPECT_FALSE(gift.TrySendReward());
    EXPECT_FALSE(gift.TrySendReward());
    EXPECT_EQ(LocalUser::Current().Money, 50) << "nothing before the third ad";
    EXPECT_EQ(reveal.opened, 0);
    EXPECT_TRUE(gift.TrySendReward());
    EXPECT_EQ(LocalUser::Current().Money, 250);
    EXPECT_EQ(reveal.opened, 1);
    EXPECT_FALSE(gift.IsActive());
    EXPECT_EQ(Stored(BeginnerAdsGiftManager::kProgressKey), 3);

    EXPECT_FALSE(gift.TrySendReward()) << "a later ad counts nothing";
    EXPECT_EQ(Stored(BeginnerAdsGiftManager::kProgressKey), 3);
    EXPECT_EQ(LocalUser::Current().Money, 250);
    // Stage 5 is still inside the band and the switch is on, so it is the stored progress of 3
    // that keeps the gift closed here.
    gift.DetectActive();
    EXPECT_FALSE(gift.IsActive());
}

TEST_F(BeginnerGiftWorld, ALaterAdsGiftIsIgnoredAndTheFirstStaysTheInstance) {
    BeginnerAdsGiftManager& first = AdsGift();
    {
        // The inner scope ends the later manager before the last check, which covers its
        // destructor as well as its constructor.
        BeginnerAdsGiftManager later;
        EXPECT_EQ(BeginnerAdsGiftManager::instance, &first);
    }
    EXPECT_EQ(BeginnerAdsGiftManager::instance, &first) << "the later one's end leaves the first";
}

// ---- the money gift ----

TEST_F(BeginnerGiftWorld, TheFirstActivationStartsOfferZeroAndItsFirstOpenLastsUntilTheNextCheck) {
    AtStage(kMoneyOpen - 1);
    MoneyGift().DetectActive();
    EXPECT_FALSE(MoneyGift().IsActive());
    EXPECT_EQ(Stored(BeginnerMoneyGiftManager::kGiftIndexKey), -100) << "nothing stored below the stage";

    BeginnerMoneyGiftManager& gift = OpenMoneyGift();
    ASSERT_TRUE(gift.IsActive());
    EXPECT_EQ(gift.GetCurGiftIndex(), 1);
    EXPECT_EQ(gift.GetCurReward().purchaseCode, 21);
    EXPECT_EQ(Stored(BeginnerMoneyGiftManager::kFirstOpenKey), 1);
    EXPECT_EQ(DB::GetLong(BeginnerMoneyGiftManager::kUnlockDateKey, 0), Now().ticks());
    // The countdown is read after an Update. A full day left is written in days and hours, "1d
    // 0h"; below a day it is hours and minutes, so one hour later it reads "23h 0m".
    gift.Update();
    EXPECT_EQ(gift.GetCdStr(), "1d 0h");
    EXPECT_TRUE(gift.NeedPop());

    Pass(TimeSpan::fromHours(1));
    // The second check ends the first-open state. No pop time has been stored yet, so the
    // three-hour wait between pops does not hold the window back.
    gift.DetectActive();
    EXPECT_EQ(Stored(BeginnerMoneyGiftManager::kFirstOpenKey), 0);
    EXPECT_TRUE(gift.NeedPop()) << "a window that never showed is still due";
    gift.Update();
    EXPECT_EQ(gift.GetCdStr(), "23h 0m");
}

TEST_F(BeginnerGiftWorld, OfferZeroRunOutWhileClosedWaitsForTheMapsPreloadThenOfferTwoGetsAFreshDay) {
    OpenMoneyGift();
    const DateTime opened = Now();
    // The offer ended 24 hours after it opened, so the restart happens 6 hours too late for it.
    Pass(TimeSpan::fromHours(30));
    RestartMoneyGift();
    BeginnerMoneyGiftManager& gift = *moneyGift;
    gift.Update();
    EXPECT_FALSE(gift.IsActive()) << "inactive until the map's first preload";
    EXPECT_EQ(Stored(BeginnerMoneyGiftManager::kGiftIndexKey), 0) << "the stored index was read back";

    gift.DetectActive();  // the map preloads: the old end date comes back
    ASSERT_TRUE(gift.IsActive());
    EXPECT_EQ(DB::GetLong(BeginnerMoneyGiftManager::kUnlockDateKey, 0), opened.ticks());
    // DetectActive has just brought back the old start date without replacing it. This Update
    // finds the 24 hours used up, moves the index from 0 to 2 and stores the present time as the
    // new start, so the chain goes on and IsGiftTimeOut stays false.
    gift.Update();  // the next frame
    EXPECT_TRUE(gift.IsActive());
    EXPECT_EQ(Stored(BeginnerMoneyGiftManager::kGiftIndexKey), 2);
    EXPECT_EQ(gift.GetCurGiftIndex(), 3);
    EXPECT_EQ(gift.GetCurReward().purchaseCode, 23);
    EXPECT_EQ(DB::GetLong(BeginnerMoneyGiftManager::kUnlockDateKey, 0), Now().ticks());
    EXPECT_FALSE(gift.IsGiftTimeOut);
    gift.Update();
    EXPECT_EQ(gift.GetCdStr(), "1d 0h");
}

TEST_F(BeginnerGiftWorld, AnOfferThatRanOutAtIndexOneOrTwoEndsTheChainForGood) {
    for (const int index : {1, 2}) {
        SCOPED_TRACE(index);
        // The first pass leaves the end-of-chain mark in the store, which would keep the gift
        // closed in the second. The keys are cleared before the restart so that the new manager
        // does not start from them.
        DB::DeleteAll();
        RestartMoneyGift();
        BeginnerMoneyGiftManager& gift = OpenMoneyGift();
        // Writing the stored index puts the running gift on that offer without walking the chain
        // to it. The start date stays the one OpenMoneyGift stored.
        DB::SetInt(BeginnerMoneyGiftManager::kGiftIndexKey, index);
        gift.DetectActive();
        gift.Update();
        ASSERT_TRUE(gift.IsActive());
        // One second more than the 24 hours, so the check does not depend on how the exact end is
        // treated.
        Pass(TimeSpan::fromHours(24) + TimeSpan::fromSeconds(1));
        gift.Update();
        EXPECT_FALSE(gift.IsActive());
        EXPECT_TRUE(gift.IsGiftTimeOut);
        EXPECT_EQ(Stored(BeginnerMoneyGiftManager::kOveragingKey), 1);
        EXPECT_FALSE(gift.NeedPop());
        gift.DetectActive();
        EXPECT_FALSE(gift.IsActive()) << "nothing brings it back";
    }
}

TEST_F(BeginnerGiftWorld, BuyingOfferTwoLeadsToOfferOneAndBuyingOfferOneEndsTheChain) {
    BeginnerMoneyGiftManager& gift = OpenMoneyGift();
    DB::SetInt(BeginnerMoneyGiftManager::kGiftIndexKey, 2);
    gift.DetectActive();
    // Without these hours the old start date would equal the present time, and the check below
    // could not tell a fresh day from a kept one.
    Pass(TimeSpan::fromHours(5));
    EXPECT_EQ(Buy(gift, "paid"), std::vector{PurchaseOrder::OrderState::Complete});
    EXPECT_EQ(Billing().purchases.back().first, "tn.starter.3");
    EXPECT_EQ(LocalUser::Current().Money, 50 + 800);
    EXPECT_EQ(Stored(BeginnerMoneyGiftManager::kGiftIndexKey), 1);
    EXPECT_EQ(DB::GetLong(BeginnerMoneyGiftManager::kUnlockDateKey, 0), Now().ticks()) << "offer 1 gets a fresh day";
    EXPECT_TRUE(gift.IsActive());
    EXPECT_EQ(gift.GetCurReward().purchaseCode, 22);

    EXPECT_EQ(Buy(gift, "paid"), std::vector{PurchaseOrder::OrderState::Complete});
    EXPECT_EQ(Billing().purchases.back().first, "tn.starter.2");
    EXPECT_EQ(LocalUser::Current().Money, 50 + 800 + 1200);
    EXPECT_FALSE(gift.IsActive());
    EXPECT_EQ(Stored(BeginnerMoneyGiftManager::kOveragingKey), 1);
    gift.DetectActive();
    EXPECT_FALSE(gift.IsActive());
}

TEST_F(BeginnerGiftWorld, BuyingOfferZeroLeadsToOfferOne) {
    BeginnerMoneyGiftManager& gift = OpenMoneyGift();
    Buy(gift, "paid");
    EXPECT_EQ(LocalUser::Current().Money, 50 + 500);
    // The fixture sets Money but leaves Coins at the default, so the expected amount is built from
    // a new LocalUser.
    EXPECT_EQ(LocalUser::Current().Coins, LocalUser{}.Coins + 1000);
    EXPECT_EQ(gift.GetCurGiftIndex(), 2);
    EXPECT_TRUE(gift.IsActive());
}

TEST_F(BeginnerGiftWorld, ACancelledPurchaseLeavesTheOfferAsItWasAndShowsItsBox) {
    BeginnerMoneyGiftManager& gift = OpenMoneyGift();
    const int64_t start = DB::GetLong(BeginnerMoneyGiftManager::kUnlockDateKey, 0);
    EXPECT_EQ(Buy(gift, "cancelled"), std::vector{PurchaseOrder::OrderState::Cancel});
    EXPECT_FALSE(gift.IsBuying());
    EXPECT_TRUE(gift.IsActive());
    EXPECT_EQ(Stored(BeginnerMoneyGiftManager::kGiftIndexKey), 0);
    EXPECT_EQ(DB::GetLong(BeginnerMoneyGiftManager::kUnlockDateKey, 0), start);
    EXPECT_EQ(LocalUser::Current().Money, 50);
    Step(4);
    UIMessageBox* box = manager->Get<UIMessageBox>(UIWindowManager::GetWindowName<UIMessageBox>());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->Activite());
    EXPECT_EQ(TextOf(*box, "TextTitle"), LocalizationManager::GetLocalizationStr("Purchase_TipTitle_Canceled"));
}

TEST_F(BeginnerGiftWorld, ASecondTapWhileBuyingStartsNothingAndARefusedPurchaseStillFreesTheOffer) {
    BeginnerMoneyGiftManager& gift = OpenMoneyGift();
    std::vector<PurchaseOrder::OrderState> heard;
    gift.ClaimRewards([&](PurchaseOrder::OrderState state) { heard.push_back(state); });
    // Both callbacks write to the same vector, so the single Complete below also shows that the
    // ignored tap's callback was not called.
    gift.ClaimRewards([&](PurchaseOrder::OrderState state) { heard.push_back(state); });
    EXPECT_EQ(Billing().purchases.size(), 1u) << "the second tap is ignored";
    EXPECT_TRUE(gift.IsBuying());
    Billing().ReportPaid("tn.starter.1");
    EXPECT_EQ(heard, std::vector{PurchaseOrder::OrderState::Complete});

    // Another purchase holds the store: the offer's order is refused with Error.
    PurchaseManager::BuyItem(8).OnComplete([](PurchaseOrder&) {}).Start();
    heard.clear();
    gift.ClaimRewards([&](PurchaseOrder::OrderState state) { heard.push_back(state); });
    EXPECT_EQ(heard, std::vector{PurchaseOrder::OrderState::Error});
    EXPECT_FALSE(gift.IsBuying()) << "the refusal frees the offer's lock";
    // The other order has to end before the store takes a new one. The offer bought next is
    // tn.starter.2, because the first payment already moved the chain from offer 0 to offer 1.
    Billing().ReportPaid("tn.gems.small");
    Step(4);
    manager->ClosePop();
    heard.clear();
    gift.ClaimRewards([&](PurchaseOrder::OrderState state) { heard.push_back(state); });
    EXPECT_EQ(Billing().purchases.back().first, "tn.starter.2") << "offer 1 can be bought";
    Billing().ReportPaid("tn.starter.2");
    EXPECT_EQ(heard, std::vector{PurchaseOrder::OrderState::Complete});
}

TEST_F(BeginnerGiftWorld, ThePopComesAgainOnlyThreeHoursAfterTheWindowLastShowed) {
    BeginnerMoneyGiftManager& gift = OpenMoneyGift();
    gift.DetectActive();  // the next preload clears the first-open flag
    gift.SetLastGiftPopTime();
    struct Case {
        TimeSpan since;
        bool due;
    };
    const DateTime shown = Now();
    // Every case sets the clock from the same moment, so the spans do not add up. The limit is
    // inclusive: 179 minutes are too few and 180 are enough. Five hours are still within the
    // offer's day.
    for (const Case& c : {Case{TimeSpan::fromMinutes(1), false}, Case{TimeSpan::fromMinutes(179), false},
                          Case{TimeSpan::fromHours(3), true}, Case{TimeSpan::fromHours(5), true}}) {
        SetNow(shown + c.since);
        EXPECT_EQ(gift.NeedPop(), c.due) << c.since.totalMinutes() << " minutes";
    }
}

TEST_F(BeginnerGiftWorld, SettingsWithFewerThanThreeOffersAreRefusedAndTheOfferStaysClosed) {
    // This must come before MoneyGift(), since building the manager is what logs the refusal
    // checked below. The stage is later set to 9, above the opening stage of 6, so the stage is
    // not what keeps the gift closed.
    offers.purchaseData.resize(2);
    BeginnerMoneyGiftManager& gift = MoneyGift();
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "holds 2 offers of the 3"));
    AtStage(kMoneyOpen + 3);
    gift.DetectActive();
    gift.Update();
    EXPECT_FALSE(gift.IsActive());
    EXPECT_FALSE(gift.NeedPop());
    EXPECT_EQ(Stored(BeginnerMoneyGiftManager::kGiftIndexKey), -100) << "nothing stored";
}

TEST_F(BeginnerGiftWorld, AnOfferPaidWhileTheGameWasClosedMovesTheChainOnWhenDelivered) {
    BeginnerMoneyGiftManager& gift = OpenMoneyGift();
    gift.ClaimRewards(nullptr);
    ASSERT_EQ(Billing().purchases.size(), 1u);
    // The game dies with the sheet open; the store takes the payment meanwhile.
    PurchaseManager::Unload();
    Billing().unconfirmed.push_back("tn.starter.1");
    // From here on gift refers to a destroyed manager, so the rest of the test uses moneyGift. The
    // restarted purchase layer finds the unconfirmed product once its connection is answered.
    RestartMoneyGift();
    PurchaseManager::Load(nullptr);
    Billing().AnswerInit(BillingService::InitAnswer::Success);
    moneyGift->DetectActive();
    ASSERT_EQ(unExpectFlow.size(), 1u) << "queued for the home screen";
    // The test runs the queued flow itself. It grants offer 0's 500 on top of the 50 and moves the
    // chain to offer 1, although the callback passed to ClaimRewards was null and belonged to the
    // earlier run.
    unExpectFlow.back()();
    EXPECT_EQ(LocalUser::Current().Money, 50 + 500);
    EXPECT_EQ(moneyGift->GetCurGiftIndex(), 2);
    EXPECT_TRUE(moneyGift->IsActive());
}

// ---- the windows ----

TEST_F(BeginnerGiftWorld, TheOfferWindowLaysItsRewardsOutByTheirNumber) {
    struct Case {
        int rewards;
        float spacing;
        bool ninthShown;
        float fifthScale;
    };
    for (const Case& c : {Case{8, 53, false, 1.0f}, Case{9, 15, true, 0.9f}}) {
        SCOPED_TRACE(c.rewards);
        // Eight rewards keep the wide spacing of 53 and full-size pictures; the ninth narrows the
        // spacing to 15 and scales the picture to 0.9. The list is replaced before the restart,
        // and clearing the keys makes each pass open offer 0 afresh.
        offers.purchaseData[0].rewards.assign(static_cast<size_t>(c.rewards), Hammer(1));
        DB::DeleteAll();
        RestartMoneyGift();
        OpenMoneyGift();
        UIBeginnerMoneyGift& window = Open<UIBeginnerMoneyGift>();
        const auto* row = Part<platform::HorizontalLayoutGroup>(window, "Reward_Hor1");
        ASSERT_NE(row, nullptr);
        EXPECT_FLOAT_EQ(row->spacing(), c.spacing);
        EXPECT_TRUE(Shown(window, "RewardItem_8"));
        EXPECT_EQ(Shown(window, "RewardItem_9"), c.ninthShown);
        platform::Transform* picture = Node(window, "RewardItem_5/Img_reward");
        ASSERT_NE(picture, nullptr);
        EXPECT_FLOAT_EQ(picture->localScale().x, c.fifthScale);
        EXPECT_EQ(TextOf(window, "RewardItem_5/Txt_count"), "x1");
        manager->ClosePop();
        Step(4);
    }
}

TEST_F(BeginnerGiftWorld, TheOfferWindowShowsTheCrossedOutPriceOnlyWhenTheOfferHasOne) {
    BeginnerMoneyGiftManager& gift = OpenMoneyGift();
    UIBeginnerMoneyGift& window = Open<UIBeginnerMoneyGift>();
    // Go by the content of these nodes, not their names: "new" is the layout with a crossed-out
    // price, held in oldMoneyText, beside the price in MoneyText; "old" has a single price, in
    // newMoneyText.
    EXPECT_TRUE(Shown(window, "new"));
    EXPECT_FALSE(Shown(window, "old"));
    // The crossed-out price is the 9.99 of the settings with the sign put behind it, whereas the
    // price to pay is the store's own text.
    EXPECT_EQ(TextOf(window, "oldMoneyText"), "9.99$");
    EXPECT_EQ(TextOf(window, "MoneyText"), "$1.99");
    EXPECT_EQ(TextOf(window, "DiscountCount"), "80%");
    EXPECT_TRUE(Shown(window, "MidBg_1"));
    EXPECT_EQ(DB::GetLong(BeginnerMoneyGiftManager::kPopTimeKey, 0), Now().ticks()) << "the show is the last pop";
    manager->ClosePop();
    Step(4);

    Pass(TimeSpan::fromHours(25));
    gift.Update();  // offer 2, which has no crossed-out price
    ASSERT_EQ(gift.GetCurGiftIndex(), 3);
    // Popping the same window again must lay it out anew for the offer now on sale, including the
    // switch between the two price layouts.
    manager->Pop(&window);
    Step(4);
    EXPECT_FALSE(Shown(window, "new"));
    EXPECT_TRUE(Shown(window, "old"));
    EXPECT_EQ(TextOf(window, "newMoneyText"), "$2.99");
    EXPECT_EQ(TextOf(window, "DiscountCount"), "60%");
}

TEST_F(BeginnerGiftWorld, TheOfferWindowsBuyButtonBuysTheOfferOnceAndTheCountdownRuns) {
    BeginnerMoneyGiftManager& gift = OpenMoneyGift();
    gift.Update();
    UIBeginnerMoneyGift& window = Open<UIBeginnerMoneyGift>();
    EXPECT_EQ(TextOf(window, "Text_Time"), "1d 0h");
    Pass(TimeSpan::fromHours(2));
    gift.Update();
    // Update works out the new countdown first; the window then needs a frame to show it. Two of
    // the 24 hours are gone, which leaves "22h 0m".
    Step(1);
    EXPECT_EQ(TextOf(window, "Text_Time"), "22h 0m");
    Click(window, "Panel/Button_Money");
    Click(window, "Panel/Button_Money", 0.2f, 0.2f);
    // The store has not answered yet, so the first click's purchase is still open when the second
    // click comes, and the second starts nothing.
    EXPECT_EQ(Billing().purchases.size(), 1u);
    Billing().ReportPaid("tn.starter.1");
    EXPECT_EQ(gift.GetCurGiftIndex(), 2);
    EXPECT_GE(reveal.opened, 1) << "the reveal shows what was bought";
}

TEST_F(BeginnerGiftWorld, TheAdsGiftWindowsTipCountsTheStagesLeftAndReadsLastAtTheCloseStage) {
    struct Case {
        int stage;
        std::string tip;
    };
    // The number in the tip includes the current stage: at 19 one stage is left by GetDeltaStage,
    // 20 - 19 = 1, and the tip says 2. At 20 a text of its own replaces the count.
    const Case cases[] = {{kClose, LocalizationManager::GetLocalizationStr("UIBeginnerAdsGift_TipLast")},
                          {kClose - 1, platform::format(LocalizationManager::GetLocalizationStr("UIBeginnerAdsGift_Tip"), 2)}};
    for (const Case& c : cases) {
        AtStage(c.stage);
        AdsGift().DetectActive();
        UIBeginnerAdsGift& window = Open<UIBeginnerAdsGift>();
        EXPECT_EQ(TextOf(window, "Tips"), c.tip) << c.stage;
        EXPECT_TRUE(AdsGift().PopedInStage(c.stage));
        manager->ClosePop();
        Step(4);
    }
}

TEST_F(BeginnerGiftWorld, TheAdsGiftWindowOpensOneLockPerAdAndWaitsWhenNoAdIsReady) {
    AtStage(5);
    AdsGift().DetectActive();
    // One ad already watched puts the window in a mixed state: the first lock is open, the second
    // still closed, and the button text is the one for the second ad.
    AdsGift().SetCurProgress(1);
    testsupport::ReadyAds({});
    UIBeginnerAdsGift& window = Open<UIBeginnerAdsGift>();
    EXPECT_TRUE(Shown(window, "Ani_Lock1/Unlock3"));
    EXPECT_FALSE(Shown(window, "Ani_Lock1/Lock"));
    EXPECT_TRUE(Shown(window, "Ani_Lock2/Lock"));
    EXPECT_FALSE(Shown(window, "Ani_Lock2/Unlock3"));
    EXPECT_EQ(TextOf(window, "ProgressText"), "1/3");
    EXPECT_EQ(TextOf(window, "AdsText"), LocalizationManager::GetLocalizationStr("UIBeginnerAdsGift_Btn_Ads2"));

    Click(window, "ImageBG/ButtonAds");
    Step(2);
    EXPECT_EQ(AdsGift().CurProgress(), 1) << "no ad ready: only the toast";

    // With the gift's placement ready, the same button now plays an ad. One click moves the
    // progress from 1 to 2, opens the second lock and raises the user's ad count for the day.
    testsupport::ReadyAds({BeginnerAdsGiftManager::kPlacement});
    Click(window, "ImageBG/ButtonAds", 0.4f, 0.4f);
    Step(4);
    EXPECT_EQ(AdsGift().CurProgress(), 2);
    EXPECT_EQ(LocalUser::Current().AdsCountToday(), 1);
    EXPECT_TRUE(Shown(window, "Ani_Lock2/Unlock3"));
    EXPECT_EQ(TextOf(window, "ProgressText"), "2/3");
    bool logged = false;
    // The number at the end of the event name is the progress after the ad, here 2. The whole list
    // is searched because other events may stand before or after it.
    for (const GA::Event& e : QuilloraPlugin::GA()->Events()) logged = logged || e.name == "NewcommerAdsGift:watch2";
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace tovanest::shoptest
