// The shop list built from the game's page template over a catalogue of its own and the billing
// stand-in: which rows show in which order for each host, the double pack's row and what every
// road delivers of it, the purchase's end (goods, counter, reveal, failure boxes) and the daily
// gift's row, each pressed by a tap on its button.

#include "shop/UIShopView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "ads_analytics/AdsAdapter.h"
#include "framework/data/LocalizationManager.h"
#include "framework/util/GameObjectPool.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shop/ShopDailyGiftConfig.h"
#include "shop/ShopDailyGiftManager.h"
#include "shop/UIShop.h"
#include "shop/UIShopViewBattlePass.h"
#include "tests/shop/PurchaseTestSupport.h"
#include "tests/support/Tap.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/windows/UIMessageBox.h"
#include "ui/windows/UIWindow.h"

namespace tovanest::shoptest {
namespace {

using platform::DateTime;
using Row = std::string;

// Products sold under the ids of their offers. Offers: 8, 9, 10 diamond packs of 80, 500 and 1200;
// 20 a package of 8 rewards, 21 one of 9, 22 a package sold once and bought already, 23 a package
// of 7 rewards (a fault of the settings), 13 a gift, 30 an offer not listed (order 0), 40 an offer
// whose id names no product.
PurchaseSetting ShopCatalogue() {
    using Item = PurchaseSetting::PurchaseItem;
    // Each product's code is also its store id and price: 8 gives "tn.8", "Name_8", "US$8.99" and
    // 8.99f. An offer finds its product through purchaseCode.
    PurchaseSetting c;
    for (int code : {8, 9, 10, 13, 20, 21, 22, 23, 30}) {
        c.GooglePlay.push_back(Item{code, "tn." + std::to_string(code), "Name_" + std::to_string(code), "US$" + std::to_string(code) + ".99",
                                    static_cast<float>(code) + 0.99f, PurchaseSetting::PurchaseItemType::Consumable});
    }
    c.GooglePlay.push_back(Item{41, "tn.41", "Name_41", "US$1", 1.0f, PurchaseSetting::PurchaseItemType::Consumable});
    // One id fills three fields, so an offer sorts by its id and sells the product of the same
    // number unless it is changed after the list is built.
    auto offer = [](int id, PurchaseSetting::PackageType type, std::vector<CommonReward> contents) {
        PurchaseSetting::ShopItem item;
        item.shopItemId = id;
        item.purchaseCode = id;
        item.order = id;
        item.packageType = type;
        item.contents.commonReward = std::move(contents);
        return item;
    };
    // Gives exactly n rewards for n of 1 or more: the money first, then hammers 1 to n - 1.
    // package(8) is 300 money and seven hammers.
    auto package = [](int n) {
        std::vector<CommonReward> rewards = {Money(300)};
        for (int i = 1; i < n; ++i) rewards.push_back(Hammer(i));
        return rewards;
    };
    using P = PurchaseSetting::PackageType;
    // Packages and diamond packs are mixed here, while the expected lists put packages before
    // coins, so the grouping has to come from the view.
    c.ShopItems = {offer(13, P::Gift, {Money(20)}), offer(20, P::Shop, package(8)), offer(8, P::None, {Money(80)}),
                   offer(9, P::None, {Money(500)}), offer(21, P::Shop, package(9)), offer(22, P::Shop, package(8)),
                   offer(10, P::None, {Money(1200)}), offer(23, P::Shop, package(7)), offer(30, P::None, {Money(5)}),
                   offer(40, P::None, {Money(5)})};
    // These three lines address offers by position, counted from 0 in the list above. An offer
    // inserted before them shifts the index onto another one without any error.
    c.ShopItems[5].buyCount = 1;  // 22, bought once already (below)
    c.ShopItems[8].order = 0;     // 30
    // Offer 40 leads to product 41 through its purchase code, while no product has code 40. No
    // expected list holds a "Coin 40".
    c.ShopItems[9].purchaseCode = 41;
    return c;
}

class ShopList : public testing::WindowWorld {
protected:
    ShopList() {
        QuilloraPlugin::RuntimeInit();
        QuilloraPlugin::InitAdsAdapter();
        QuilloraPlugin::Ads()->UnTagPurchase();
        items = std::make_unique<GameUserItemManager>();
        rewards.SetRevealWindow(&reveal);
        LocalUser::Current() = LocalUser{};
        // The purse starts at 0, so the tests can compare Money with the delivered sum itself,
        // such as 160 or 500.
        LocalUser::Current().Money = 0;
        catalogue = ShopCatalogue();
        // All 14 gifts are alike, so the daily gift test expects 7 whichever entry the date
        // selects.
        gifts.rewards.assign(14, Money(7));
        // The lookup below captures nothing and reaches the fixture's settings through these two
        // statics. They must be set before anything asks for a setting.
        s_catalogue = &catalogue;
        s_gifts = &gifts;
        SettingParts::SetLookup([](std::type_index part) -> void* {
            if (part == std::type_index(typeid(PurchaseSetting))) return s_catalogue;
            if (part == std::type_index(typeid(ShopDailyGiftConfig))) return s_gifts;
            return nullptr;
        });
        // The double pack depends on nothing having been spent, so both the running total here and
        // its stored copy below are cleared before Load().
        PurchaseManager::TotalPurchase = 0;
        // Stored values outlive a test. A leftover claim date, buy count or pending order would
        // change the rows or the deliveries of the next one.
        for (const char* key : {"BuyCount8", "BuyCount20", "TotalPurchase", ShopDailyGiftManager::KEY_CLAIM_DATE,
                                ShopDailyGiftManager::KEY_CLAIM_WEEK, StoreIAP::kPurchasingItemKey}) {
            DB::DeleteKey(key);
        }
        // The stored count matches the buyCount of 1 given to offer 22 in the catalogue, which
        // puts it at its limit.
        DB::SetInt("BuyCount22", 1);
        Billing().Reset();
        // With no answer scripted, the store's initialisation stays open until Load() answers it,
        // after the products below are in place.
        Billing().initAnswer = BillingService::InitAnswer::None;
        for (const PurchaseSetting::PurchaseItem& product : catalogue.GooglePlay) {
            // The store's price text differs from the catalogue's: "$9" here against "US$9.99"
            // there. A test that reads "$9" therefore proves that the row shows the store's text.
            Billing().storeProducts.push_back(Sold(product.purchaseId, "$" + std::to_string(product.code), product.price));
        }
        // Deliveries meant for the home screen are only collected here. They run when a test calls
        // RunUnExpectFlow(), so it decides the moment.
        PurchaseListeners::addUnExpectFlow = [this](std::function<void()> action) { unExpectFlow.push_back(std::move(action)); };
        Load();
        GlobalVars::PurchaseSource = "Test";
        // A Monday, with 07:05:09 left until midnight. The clock is set before the gift manager is
        // made, so the manager never sees the real date.
        SetNow(DateTime(2026, 12, 28, 16, 54, 51));
        gift = std::make_unique<ShopDailyGiftManager>();
        gift->isActive = true;
        // The hooks read the fixture's fields at the time of the call, so a test may set
        // passOnSale after construction, as long as it does so before Refresh().
        UIShopViewBattlePass::onSale = [this] { return passOnSale; };
        UIShopViewBattlePass::shopItem = [this] { return PurchaseSetting::Instance().GetShopItem(9); };
        UIShopViewBattlePass::openTicket = [this] { ++ticketOpened; };
        // Messages logged during the setup are dropped, so the log checks see just what the test
        // itself caused.
        platform::Log::clear();
    }
    ~ShopList() override {
        // The views go first, while the managers, hooks and settings they were built on still
        // exist.
        views.clear();
        // These hooks hold the fixture's address and would dangle in the next test if they stayed
        // set.
        UIShopViewBattlePass::onSale = nullptr;
        UIShopViewBattlePass::shopItem = nullptr;
        UIShopViewBattlePass::openTicket = nullptr;
        gift.reset();
        PurchaseManager::Unload();
        PurchaseListeners::addUnExpectFlow = nullptr;
        SettingParts::SetLookup(nullptr);
        Billing().Reset();
        items.reset();
        QuilloraPlugin::Reset();
        PurchaseManager::TotalPurchase = 0;
        GlobalVars::PurchaseSource.clear();
        DateTime::setUtcNowSource(nullptr);
    }

    static BillingService& Billing() { return BillingService::Current(); }
    // The clock stands still between calls, which makes an exact countdown testable. With an
    // offset of 0, local time and UTC are the same.
    static void SetNow(DateTime local) {
        s_now = local.ticks();
        DateTime::setLocalOffsetMinutes(0);
        DateTime::setUtcNowSource([] { return s_now; });
    }
    // Also serves as the second start of the game after PurchaseManager::Unload(), as in the
    // supplement part of the double pack test.
    void Load() {
        PurchaseManager::Load(nullptr);
        Billing().AnswerInit(BillingService::InitAnswer::Success);
    }

    // A view on the page template, hosted as `from`, buttons bound straight to their actions.
    UIShopView& Build(UIShopView::PopFrom from) {
        platform::SceneObject* page = GameObjectPool::Instance().CreatePrefab("HudShopBoardContent", manager->layerNormal());
        EXPECT_NE(page, nullptr);
        auto view = std::make_unique<UIShopView>();
        // A missing prefab has already been recorded as a failure above; the null check keeps this
        // line from dereferencing it.
        view->Init(from, page ? UIWindow::Find("UIShopView", &page->transform()) : nullptr,
                   [](platform::Button* button, std::function<void()> action) {
                       button->onClick().add([action = std::move(action)] { action(); });
                   });
        // The fixture owns the views through pointers, so a returned reference stays valid when a
        // later Build() makes the vector grow.
        views.push_back(std::move(view));
        return *views.back();
    }

    // The rows the list shows, top to bottom: offer rows by kind and id ("Coin 8", "Package 20").
    static std::vector<Row> Rows(const UIShopView& view) {
        std::vector<Row> rows;
        platform::Transform* content = view.Content();
        for (size_t i = 0; i < content->childCount(); ++i) {
            platform::Transform& row = content->getChild(i);
            // A row counts by its own active flag, so the result does not depend on whether the
            // page around it is visible.
            if (!row.gameObject().activeSelf()) continue;
            Row name = row.gameObject().name();
            // Offer rows are recognised by their transform, not by their object name. Other rows,
            // such as "MoreOffersItem", keep the name of their object.
            for (const auto& coin : view.Coins()) {
                if (coin->transform.get() == &row) name = "Coin " + std::to_string(coin->shopItem.shopItemId);
            }
            for (const auto& package : view.Packages()) {
                if (package->transform.get() == &row) name = "Package " + std::to_string(package->shopItem.shopItemId);
            }
            rows.push_back(name);
        }
        return rows;
    }

    static platform::Transform& CoinRow(const UIShopView& view, int id) {
        for (const auto& coin : view.Coins()) {
            if (coin->shopItem.shopItemId == id) return *coin->transform;
        }
        // The result is a reference and cannot be null, so a missing row ends the test here with
        // its id in the message.
        throw std::logic_error("no coin row " + std::to_string(id));
    }
    static std::string TextOf(platform::Transform& row, std::string_view name) {
        platform::Text* text = UIWindow::GetChildComponent<platform::Text>(name, &row);
        return text ? text->text() : "<none>";
    }
    // Needs the whole chain of parents to be active. A child that does not exist also counts as
    // not shown, so a misspelt name satisfies EXPECT_FALSE.
    static bool Shown(platform::Transform& row, std::string_view name) {
        platform::Transform* found = UIWindow::Find(name, &row);
        return found != nullptr && found->gameObject().activeInHierarchy();
    }

    // The layer's answer to the purchase that a tap started.
    void Pay(const std::string& product) {
        Billing().ReportPaid(product, "receipt");
        Step(1);
    }

    void RunUnExpectFlow() {
        while (!unExpectFlow.empty()) {
            // The action leaves the queue before it runs, so it may queue further ones; the loop
            // runs those too. The last one queued runs first.
            auto action = std::move(unExpectFlow.back());
            unExpectFlow.pop_back();
            action();
        }
    }

    std::unique_ptr<GameUserItemManager> items;
    GameRewardManager rewards;
    CountingReveal reveal;
    PurchaseSetting catalogue;
    ShopDailyGiftConfig gifts;
    std::unique_ptr<ShopDailyGiftManager> gift;
    std::vector<std::unique_ptr<UIShopView>> views;
    std::vector<std::function<void()>> unExpectFlow;
    bool passOnSale = false;
    int ticketOpened = 0;

    static inline PurchaseSetting* s_catalogue = nullptr;
    static inline ShopDailyGiftConfig* s_gifts = nullptr;
    static inline int64_t s_now = 0;
};

TEST_F(ShopList, EachHostShowsItsRowsInOrder) {
    struct Case {
        const char* what;
        UIShopView::PopFrom from;
        // False asks for the short list that ends in "MoreOffersItem", true for the full one
        // without that row.
        bool extraView;
        bool passOnSale;
        bool giftClaimedEarlierThisWeek;
        std::vector<Row> rows;
    };
    using F = UIShopView::PopFrom;
    // The short list has room for two rows between RemoveAds and the coins: packages 20 and 21, or
    // the pass and package 20. The daily gift appears for the home page alone, on top while
    // unclaimed and last once it was claimed on an earlier day of the week.
    const Case cases[] = {
        {"window", F::UIShop, false, false, false,
         {"RemoveAds", "Package 20", "Package 21", "Coin 8", "Coin 9", "MoreOffersItem"}},
        {"window beside the pass", F::UIShop, false, true, false,
         {"RemoveAds", "BattlePassItem", "Package 20", "Coin 8", "Coin 9", "MoreOffersItem"}},
        {"window, all rows", F::UIShop, true, true, false,
         {"RemoveAds", "BattlePassItem", "Package 20", "Package 21", "Package 23", "Coin 8", "Coin 9", "Coin 10"}},
        {"home page", F::HUDShopBoard, true, false, false,
         {"RemoveAds", "DailyGiftItem", "Package 20", "Package 21", "Package 23", "Coin 8", "Coin 9", "Coin 10"}},
        {"home page, gift claimed on Monday", F::HUDShopBoard, true, false, true,
         {"RemoveAds", "Package 20", "Package 21", "Package 23", "Coin 8", "Coin 9", "Coin 10", "DailyGiftItem"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        passOnSale = c.passOnSale;
        SetNow(DateTime(2026, 12, 28, 16, 54, 51));  // Monday
        // The gift manager is shared by the cases, so a claim made in one is wiped before the
        // next; zero ticks stand for no claim.
        gift->SetClaimedDate(DateTime(0, platform::DateTimeKind::Local));
        gift->SetClaimedWeek(DateTime(0, platform::DateTimeKind::Local));
        if (c.giftClaimedEarlierThisWeek) {
            // Claimed on Monday and viewed on Wednesday: the claim is not today's but still
            // belongs to this week, which sends the row to the end.
            gift->ClaimReward();
            SetNow(DateTime(2026, 12, 30, 10, 0, 0));  // Wednesday
        }
        UIShopView& view = Build(c.from);
        view.Refresh(c.extraView);
        EXPECT_EQ(Rows(view), c.rows);
    }
    // Seven rewards are reported as a settings error, yet package 23 keeps its row in the full
    // lists. Eight and nine rewards pass without a message.
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "商店礼包配置错误：23"));
    EXPECT_FALSE(platform::Log::contains(platform::LogLevel::Error, "商店礼包配置错误：20"));
    EXPECT_FALSE(platform::Log::contains(platform::LogLevel::Error, "商店礼包配置错误：21"));
}

TEST_F(ShopList, MoreOffersOpensEveryRowAndTheOfferAtItsLimitStaysAway) {
    UIShopView& view = Build(UIShopView::PopFrom::UIShop);
    view.Refresh(false);
    Step(1);
    testsupport::TapCentre(host, *view.Content(), "MoreOffersItem/BtnMoreOffers");
    EXPECT_EQ(Rows(view), (std::vector<Row>{"RemoveAds", "Package 20", "Package 21", "Package 23", "Coin 8", "Coin 9", "Coin 10"}))
        << "22 reached its limit";
}

TEST_F(ShopList, ANewListWithoutAPurchaseSourceSaysSo) {
    // A single blank, not an empty string: a source of mere white space counts as missing too.
    GlobalVars::PurchaseSource = " ";
    UIShopView& view = Build(UIShopView::PopFrom::HUDShopBoard);
    view.Refresh(true);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "没有设置购买来源!"));
}

TEST_F(ShopList, TheDoublePackShowsTwiceItsCountAndEveryRoadDeliversTheDouble) {
    UIShopView& view = Build(UIShopView::PopFrom::UIShop);
    view.Refresh(false);
    Step(1);
    platform::Transform& doubled = CoinRow(view, 8);  // double while nothing is spent
    EXPECT_TRUE(Shown(doubled, "DiscountTag"));
    // The pack of 80 delivers 2 x 80 = 160, and the smaller label keeps the plain 80 for
    // comparison.
    EXPECT_EQ(TextOf(doubled, "DiamondCount"), "160");
    EXPECT_EQ(TextOf(doubled, "FakeDiamondCount"), "80");
    platform::Transform& single = CoinRow(view, 9);
    EXPECT_FALSE(Shown(single, "DiscountTag"));
    EXPECT_FALSE(Shown(single, "FakeDiamondCount"));
    EXPECT_EQ(TextOf(single, "DiamondCount"), "500");

    // Its own road: the tap, the payment.
    testsupport::TapCentre(host, doubled, "BuyBtn");
    Pay("tn.8");
    EXPECT_EQ(LocalUser::Current().Money, 160);
    EXPECT_EQ(DB::GetInt("BuyCount8", 0), 1);
    EXPECT_EQ(reveal.opened, 1);
    // The pending order is stored when the tap starts the purchase and removed once the goods are
    // delivered.
    EXPECT_FALSE(DB::HasKey(StoreIAP::kPurchasingItemKey));

    // The supplement road: the same pack, double again for a player who spent nothing yet, paid
    // while the game was killed with the sheet open; delivered once on the home screen.
    PurchaseManager::TotalPurchase = 0;
    // The first purchase ended the state of nothing spent, so the total is reset in memory and in
    // storage to make the pack double again.
    DB::SetFloat("TotalPurchase", 0.0f);
    testsupport::TapCentre(host, doubled, "BuyBtn");
    ASSERT_TRUE(DB::HasKey(StoreIAP::kPurchasingItemKey));
    // The store now holds a paid order the game has not confirmed. Unload() and Load() then play
    // the restart, and what was queued before it is dropped, as a killed game would lose it.
    Billing().unconfirmed.push_back("tn.8");
    PurchaseManager::Unload();
    unExpectFlow.clear();
    Load();
    RunUnExpectFlow();
    EXPECT_EQ(LocalUser::Current().Money, 160 + 160) << "the order carries the double it was bought with";
    // The 1 comes from the first purchase above.
    EXPECT_EQ(DB::GetInt("BuyCount8", 0), 1) << "a supplement does not count in the shop";
}

TEST_F(ShopList, AnyCompletedPurchaseDropsTheRemoveAdsRowAtTheNextRefresh) {
    UIShopView& view = Build(UIShopView::PopFrom::UIShop);
    view.Refresh(false);
    Step(1);
    ASSERT_EQ(Rows(view).front(), "RemoveAds");
    testsupport::TapCentre(host, CoinRow(view, 9), "BuyBtn");
    Pay("tn.9");
    EXPECT_EQ(LocalUser::Current().Money, 500);
    // The payment grants the goods at once but does not rebuild the list, so the old rows remain.
    EXPECT_EQ(Rows(view).front(), "RemoveAds") << "until the next refresh";
    GlobalVars::PurchaseSource = "Test";
    view.Refresh(false);
    EXPECT_NE(Rows(view).front(), "RemoveAds");
}

TEST_F(ShopList, ACancelledOrFailedPurchaseShowsItsBoxAndGrantsNothing) {
    struct Case {
        bool cancel;
        const char* tips;
    };
    for (const Case& c : {Case{true, "Purchase_Tip_Canceled"}, Case{false, "Purchase_Tip_Error"}}) {
        SCOPED_TRACE(c.tips);
        UIShopView& view = Build(UIShopView::PopFrom::UIShop);
        view.Refresh(false);
        Step(1);
        testsupport::TapCentre(host, CoinRow(view, 9), "BuyBtn");
        if (c.cancel) Billing().ReportCancelled("tn.9");
        else Billing().ReportFailed("tn.9", BillingService::PurchaseFailureReason::PaymentDeclined);
        Step(1);
        UIMessageBox* box = manager->Get<UIMessageBox>();
        ASSERT_NE(box, nullptr);
        // After one step the box may still be playing its opening, so both states are accepted.
        EXPECT_TRUE(box->GetState() == UIWindowManager::UIWindowState::Showing || box->GetState() == UIWindowManager::UIWindowState::Show);
        ASSERT_NE(box->textTips, nullptr);
        EXPECT_EQ(box->textTips->text(), LocalizationManager::GetLocalizationStr(c.tips));
        EXPECT_TRUE(box->buttonCenter->gameObject().activeSelf());
        EXPECT_FALSE(box->buttonLeft->gameObject().activeSelf());
        EXPECT_EQ(LocalUser::Current().Money, 0);
        EXPECT_EQ(DB::GetInt("BuyCount9", 0), 0);
        // Lets the opening finish before the tap. The steps after the tap let the box close, so
        // the second case finds its own box and not this one.
        Step(4, 0.5f);
        testsupport::TapCentre(host, *box->buttonCenter->gameObject().transform().parent(), "ButtonCenter");
        Step(4, 0.5f);
    }
}

TEST_F(ShopList, TheDailyGiftRowIsClaimedByItsButtonAndCountsDownToMidnight) {
    UIShopView& view = Build(UIShopView::PopFrom::HUDShopBoard);
    int claimedHeard = 0;
    view.onDailyGiftClaimed = [&] { ++claimedHeard; };
    view.Refresh(true);
    // Nothing in the fixture drives the view's Update(), so the test calls it before it reads the
    // countdown.
    view.Update();
    Step(1);
    platform::Transform& row = *view.DailyGift().transform;
    // 24:00:00 less the fixed 16:54:51 leaves 07:05:09.
    EXPECT_EQ(TextOf(row, "ClaimCountDown"), "07:05:09");
    EXPECT_EQ(TextOf(row, "Count"), "x7");
    EXPECT_TRUE(Shown(row, "GetBtn"));
    EXPECT_TRUE(Shown(row, "UIEffect_ShopView_DailyGiftItem"));
    EXPECT_FALSE(Shown(row, "Claimed"));

    testsupport::TapCentre(host, row, "GetBtn");
    EXPECT_EQ(LocalUser::Current().Money, 7);
    EXPECT_EQ(claimedHeard, 1);
    EXPECT_TRUE(gift->ClaimedToday());
    EXPECT_FALSE(Shown(row, "GetBtn"));
    EXPECT_FALSE(Shown(row, "UIEffect_ShopView_DailyGiftItem"));
    EXPECT_TRUE(Shown(row, "Claimed"));
    view.Refresh(true);
    // Index 1 is the place right below RemoveAds. The row drops to the end on a later day of the
    // week, as in the Wednesday case of the host test.
    EXPECT_EQ(Rows(view)[1], "DailyGiftItem") << "the week's first claim keeps it on top today";
}

TEST_F(ShopList, TheBattlePassRowSellsTheTicketAtItsOffersPrice) {
    passOnSale = true;
    UIShopView& view = Build(UIShopView::PopFrom::UIShop);
    view.Refresh(false);
    Step(1);
    platform::Transform* row = UIWindow::Find("BattlePassItem", view.Content());
    ASSERT_NE(row, nullptr);
    // The hook hands out offer 9, whose product the store prices at "$9".
    EXPECT_EQ(TextOf(*row, "Cost"), "$9");
    testsupport::TapCentre(host, *row, "BuyBtn");
    // The tap goes to the ticket hook; the test reports no payment.
    EXPECT_EQ(ticketOpened, 1);
}

TEST_F(ShopList, TheShopWindowShowsTheShortListAndClosesByItsButton) {
    UIWindowAnimation::DefaultAnimation = "20211130022507960UIStage";
    UIShop* shop = manager->Pop<UIShop>();
    ASSERT_NE(shop, nullptr);
    Step(4, 0.25f);
    ASSERT_NE(shop->ShopView(), nullptr);
    EXPECT_EQ(shop->ShopView()->from, UIShopView::PopFrom::UIShop);
    // The test never calls Refresh() here, so these rows show that the window did it while
    // opening.
    EXPECT_EQ(Rows(*shop->ShopView()),
              (std::vector<Row>{"RemoveAds", "Package 20", "Package 21", "Coin 8", "Coin 9", "MoreOffersItem"}))
        << "refreshed before showing; the daily gift is the home page's only";
    // When the variable is set, its value is the path of the picture. Otherwise the test goes
    // straight on to the close button.
    if (const char* at = std::getenv("TOVANEST_SHOP_CAPTURE")) {
        platform::ScreenCapture::captureToPng(at);
        Step(2);
    }
    testsupport::TapCentre(host, *shop->transform, "UIShopView/BtnClose");
    Step(4, 0.25f);
    EXPECT_EQ(manager->CurrentPop(), nullptr);
    // The window object is still read after closing, so its state can be checked as well as the
    // empty pop-up slot.
    EXPECT_NE(shop->GetState(), UIWindowManager::UIWindowState::Show);
}

}  // namespace
}  // namespace tovanest::shoptest
