// The VIP subscription on the game's own start scene and content: its offer pops on the home
// screen from the open level on and is bought by a tap on its window's buy button; a player below
// the open level sees neither the button nor the pop-up yet keeps the perks; the price text
// follows the free-trial flag and the language; a subscription bought in a level adds 5 moves
// once its reveal closes.

#include "shop/SubscribeManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "board/GameArea.h"
#include "board/TGameFlow.h"
#include "content/GameBundleManager.h"
#include "framework/data/LocalizationManager.h"
#include "framework/services/CloudFlag.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "home/GameState.h"
#include "home/HudManager.h"
#include "home/MapState.h"
#include "home/app/TovanesteApp.h"
#include "platform/render/ScreenCapture.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "play/GameLogic.h"
#include "player/GlobalVars.h"
#include "player/HeartManager.h"
#include "player/LocalUser.h"
#include "player/UINewItem.h"
#include "shop/BillingService.h"
#include "shop/StoreIAP.h"
#include "shop/UISubscription.h"
#include "shop/UISubscriptionDailyReward.h"
#include "tests/framework/ShellWorld.h"
#include "tests/furnishing/NewRoomCeremony.h"
#include "tests/support/ScriptedFlags.h"
#include "tests/support/Tap.h"
#include "ui/widgets/PageSelector.h"
#include "ui/widgets/PageView.h"
#include "ui/windows/UIGameTips.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

using testing::ShellWorld;

constexpr const char* kVip = "tovanest.vip.week";

// A tap on the centre of `button`, as a finger does.
void Tap(platform::TestHost& host, platform::Button& button) {
    const platform::Transform& self = button.gameObject().transform();
    ASSERT_NE(self.parent(), nullptr);
    ::testsupport::TapCentre(host, *self.parent(), self.gameObject().name());
}

bool Shows(const platform::Button* button) { return button != nullptr && button->gameObject().activeInHierarchy(); }

// The store sells the weekly VIP ($2.99) and answers a purchase paid; `owned`: the player holds
// the subscription already.
void ScriptTheStore(bool owned) {
    BillingService& billing = BillingService::Current();
    billing.Reset();
    billing.initAnswer = BillingService::InitAnswer::Success;
    billing.purchaseAnswer = BillingService::PurchaseAnswer::Paid;
    BillingService::Product vip;
    vip.id = kVip;
    vip.priceText = "$2.99";
    vip.price = 2.99;
    vip.isoCurrencyCode = "USD";
    billing.storeProducts = {vip};
    if (owned) billing.owned = {kVip};
}

class VipOnHome : public ShellWorld {
protected:
    void TearDown() override { BillingService::Current().Reset(); }

    TovanesteApp& ReachHome(int stage) {
        PageView::registerType();
        PageSelector::registerType();
        AnswerPings();
        TovanesteApp& app = Start();
        ReachStartScreen();
        LocalUser::Current().AvailabeStage = stage;
        moneyBefore = LocalUser::Current().Money;
        app.ChangeState(std::make_unique<MapState>());
        EXPECT_TRUE(host.pumpUntil([&] { return dynamic_cast<MapState*>(app.CurentState()) && app.CurentState()->IsLoadComplete(); }, 600));
        EXPECT_TRUE(testsupport::AcceptTheNewRoom(host));
        EXPECT_TRUE(host.pumpUntil([] { return HudManager::IsAcitve() && !HudManager::m_lockEvent; }, 600));
        return app;
    }

    // The offer window, shown: the home's pop-up opens it, else the home screen's VIP button.
    UISubscription* OpenOffer() {
        UIWindowManager& windows = *UIWindowManager::Instance;
        for (int i = 0; i < 600; ++i) {
            auto* offer = dynamic_cast<UISubscription*>(windows.CurrentPop());
            if (offer != nullptr && offer->GetState() == UIWindowManager::UIWindowState::Show && !offer->IsEventLocked()) return offer;
            if (windows.CurrentPop() == nullptr && Shows(HudManager::buttonSubscription.get())) Tap(host, *HudManager::buttonSubscription);
            else host.step();
        }
        ADD_FAILURE() << "current pop: " << (windows.CurrentPop() ? windows.CurrentPop()->Name() : "none") << " button shows "
                      << Shows(HudManager::buttonSubscription.get());
        return nullptr;
    }

    // The player taps the reward reveal away.
    void CloseTheReveal() {
        UIWindowManager& windows = *UIWindowManager::Instance;
        for (int i = 0; i < 900; ++i) {
            auto* reveal = dynamic_cast<UINewItem*>(windows.CurrentPop());
            if (reveal == nullptr && i > 0) return;
            if (reveal != nullptr && reveal->GetState() == UIWindowManager::UIWindowState::Show && !reveal->IsEventLocked() &&
                Shows(reveal->getBtn.get())) {
                Tap(host, *reveal->getBtn);
            }
            host.step();
        }
        ADD_FAILURE() << "the reveal did not close";
    }

    static std::string Text(platform::Text* text) { return text != nullptr ? text->text() : "<none>"; }

    int moneyBefore = 0;
};

TEST_F(VipOnHome, TheOfferPopsFromItsOpenLevelAndATapOnItsBuyButtonSubscribes) {
    ScriptTheStore(false);
    ReachHome(16);
    SubscribeManager& vip = *SubscribeManager::Instance;
    ASSERT_TRUE(vip.IsActive()) << "stage 16 is past the open level";
    EXPECT_TRUE(Shows(HudManager::buttonSubscription.get()));
    ASSERT_NE(HudManager::textSubscription.get(), nullptr);
    EXPECT_EQ(HudManager::textSubscription->text(), "Free Trial");
    const int hearts = HeartManager::MaxHeartCount;
    UISubscription* offer = OpenOffer();
    ASSERT_NE(offer, nullptr) << "the offer did not open";
    EXPECT_TRUE(vip.PopedTipWindow()) << "an opened window counts as the pop-up shown";
    host.step(30);
    if (const char* at = std::getenv("TOVANEST_VIP_CAPTURE")) {
        platform::ScreenCapture::captureToPng(at);
        host.step(2);
    }
    EXPECT_EQ(Text(offer->textPrice.get()), "Join for $2.99");
    EXPECT_EQ(Text(offer->textPriceTips.get()), "Then $2.99 a week. Cancel anytime.");
    EXPECT_TRUE(Shows(offer->btnBuy.get()));
    EXPECT_FALSE(Shows(offer->btnBought.get()));
    EXPECT_FALSE(offer->m_flagActive->activeSelf());
    EXPECT_FALSE(Shows(offer->buttonRestore.get())) << "the restore button is never shown";

    Tap(host, *offer->btnBuy);
    ASSERT_TRUE(host.pumpUntil([&] { return vip.IsSubscribed(); }, 600)) << "the store's report subscribes";
    ASSERT_TRUE(host.pumpUntil([&] { return LocalUser::Current().Money == moneyBefore + 20; }, 600)) << "the offer's 20 diamonds";
    EXPECT_EQ(HeartManager::MaxHeartCount, hearts + 1) << "the shipped MaxHeartAdd";
    EXPECT_EQ(HudManager::textSubscription->text(), "VIP") << "the home's button names the privilege";
    EXPECT_EQ(BillingService::Current().confirmations, std::vector<std::string>{kVip});
    EXPECT_EQ(DB::GetInt(std::string("Subscription_") + kVip, 0), 1);
    EXPECT_FALSE(DB::HasKey(StoreIAP::kPurchasingItemKey));
    CloseTheReveal();
    EXPECT_EQ(GameLogic::Instance, nullptr) << "no level, no moves";
    // The new subscriber's first daily gift (20 diamonds and a hammer) follows on the home screen.
    ASSERT_TRUE(host.pumpUntil([&] { return !vip.NeedSendDailyReward(); }, 600)) << "the daily gift pops";
    EXPECT_EQ(LocalUser::Current().Money, moneyBefore + 40);
    CloseTheReveal();

    // Open again: the active badge and the bought button, which only shows the toast.
    offer = OpenOffer();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->m_flagActive->activeSelf());
    EXPECT_FALSE(Shows(offer->btnBuy.get()));
    ASSERT_TRUE(Shows(offer->btnBought.get()));
    Tap(host, *offer->btnBought);
    host.step(3);
    UIGameTips* tips = UIWindowManager::Instance->Get<UIGameTips>();
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->showing);
    EXPECT_EQ(Text(tips->textTips.get()), "You are already a VIP!");
    host.step(30);
    EXPECT_EQ(BillingService::Current().purchases.size(), 1u) << "no second purchase";
}

// Below the open level the offer is not shown, neither its button nor its pop-up, and the
// subscriber keeps the perks: the heart capacity and the daily gift.
TEST_F(VipOnHome, BelowTheOpenLevelNothingOffersItYetASubscriberKeepsThePerks) {
    ScriptTheStore(true);
    ReachHome(5);
    SubscribeManager& vip = *SubscribeManager::Instance;
    EXPECT_FALSE(vip.IsActive());
    EXPECT_FALSE(Shows(HudManager::buttonSubscription.get()));
    ASSERT_TRUE(vip.IsSubscribed()) << "the store reported the subscription owned";
    EXPECT_EQ(HeartManager::MaxHeartCount, 6);
    ASSERT_TRUE(host.pumpUntil([&] { return !vip.NeedSendDailyReward(); }, 600)) << "the daily gift pops";
    EXPECT_EQ(LocalUser::Current().Money, moneyBefore + 20);
    CloseTheReveal();
    UIWindowManager& windows = *UIWindowManager::Instance;
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(dynamic_cast<UISubscription*>(windows.CurrentPop()), nullptr) << "no offer pop-up below the open level";
        host.step();
    }
    EXPECT_FALSE(vip.NeedSendDailyReward()) << "paid once";
}

// The buy button's price: the formatted store price, or "UI_store_sub1" while the free-trial
// flag is above 0 and below the openings of this version; the texts follow the language.
TEST_F(VipOnHome, ThePriceTextFollowsTheFreeTrialFlagAndTheLanguage) {
    ScriptTheStore(false);
    ReachHome(16);
    UISubscription* offer = OpenOffer();
    ASSERT_NE(offer, nullptr);
    auto owned = std::make_unique<::testsupport::ScriptedFlags>();
    ::testsupport::ScriptedFlags& flags = *owned;
    CloudFlag::SetInstance(std::move(owned));
    struct Case {
        int freeTimes;
        int openings;
        const char* price;
    };
    const Case cases[] = {
        {0, 1, "Join for $2.99"},  {0, 9, "Join for $2.99"},  {3, 1, "Join for $2.99"},
        {3, 3, "Join for $2.99"},  {3, 4, "Start Free Trial"}, {3, 10, "Start Free Trial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.freeTimes) + " free times, opening " + std::to_string(c.openings));
        flags.ints["Subscribe_ShowFreeTimes"] = c.freeTimes;
        GlobalVars::SetVersionOpenTimes(c.openings);
        offer->Refresh();
        EXPECT_EQ(Text(offer->textPrice.get()), c.price);
    }
    flags.ints["Subscribe_ShowFreeTimes"] = 0;
    LocalizationManager::m_LocalizationData["UISubscribe_btn1"] = "Beitreten für {0}";
    LocalizationManager::m_LocalizationData["UISubscribe_tip3"] = "Danach {0} pro Woche.";
    MessageCenter::Instance().SendMessage(MessageName::ON_LANGUAGE_CHANGE);
    EXPECT_EQ(Text(offer->textPrice.get()), "Beitreten für $2.99");
    EXPECT_EQ(Text(offer->textPriceTips.get()), "Danach $2.99 pro Woche.");
}

// A subscription completed while a level runs adds 5 moves once its reveal closes (on the home
// screen, above, the reveal only shows the goods).
TEST_F(VipOnHome, ASubscriptionBoughtInALevelAddsFiveMovesOnceItsRevealCloses) {
    ScriptTheStore(false);
    AnswerPings();
    TovanesteApp& app = Start();
    ReachStartScreen();
    if (!GameBundleManager::HasLoaded("datas/stage")) {
        bool done = false;
        GameBundleManager::LoadBundle("datas/stage").OnComplete([&](IBundleRequestState&) { done = true; }).Start();
        ASSERT_TRUE(host.pumpUntil([&] { return done; }, 60));
    }
    GlobalVars::CurStageNum = 1;
    app.ChangeState(std::make_unique<GameState>());
    ASSERT_TRUE(host.pumpUntil([&] { return app.GetState<GameState>() != nullptr && app.GetState<GameState>()->Logic() != nullptr; }, 120));
    GameLogic& logic = *app.GetState<GameState>()->Logic();
    ASSERT_TRUE(host.pumpUntil([&] { return logic.GetGameFlow() == TGameFlow::EGameState_Playing; }, 600));
    const int moves = logic.gameArea->LeftSteps();

    SubscribeManager::Instance->BuySubscribe();
    EXPECT_EQ(GlobalVars::PurchaseSource, "SubscriptionInGame");
    ASSERT_TRUE(host.pumpUntil([] { return SubscribeManager::Instance->IsSubscribed(); }, 600));
    ASSERT_TRUE(host.pumpUntil([] { return dynamic_cast<UINewItem*>(UIWindowManager::Instance->CurrentPop()) != nullptr; }, 300))
        << "the reveal shows";
    host.step(30);
    EXPECT_EQ(logic.gameArea->LeftSteps(), moves) << "not before the reveal closes";
    CloseTheReveal();
    ASSERT_TRUE(host.pumpUntil([&] { return logic.gameArea->LeftSteps() == moves + 5; }, 300)) << "5 moves once the reveal closed";
    host.step(60);
    EXPECT_EQ(logic.gameArea->LeftSteps(), moves + 5) << "once";
}

// The daily gift box (no flow of the game opens it; here the test does): the box comes after
// its delay, then the claim button takes a tap; the gift is paid once the box has opened.
TEST_F(VipOnHome, TheDailyGiftBoxComesThenOpensAndPaysTheGift) {
    ScriptTheStore(true);
    ReachHome(16);
    SubscribeManager& vip = *SubscribeManager::Instance;
    ASSERT_TRUE(host.pumpUntil([&] { return !vip.NeedSendDailyReward(); }, 600)) << "today's gift came with the home";
    CloseTheReveal();
    vip.SetLastRewardDate(platform::DateTime::MinValue);  // due again
    const int money = LocalUser::Current().Money;
    UIWindowManager& windows = *UIWindowManager::Instance;
    auto* box = windows.Pop<UISubscriptionDailyReward>();
    ASSERT_NE(box, nullptr);
    host.step(2);
    ASSERT_NE(box->m_rewardBox.get(), nullptr);
    ASSERT_NE(box->m_buttonGetReward.get(), nullptr);
    EXPECT_FALSE(box->m_rewardBox->gameObject().activeSelf()) << "the box waits for its delay";
    EXPECT_FALSE(box->m_buttonGetReward->isInteractable());
    ASSERT_TRUE(host.pumpUntil([&] { return box->m_buttonGetReward->isInteractable(); }, 120));
    EXPECT_TRUE(box->m_rewardBox->gameObject().activeSelf());
    host.step(30);
    if (const char* at = std::getenv("TOVANEST_VIP_BOX_CAPTURE")) {
        platform::ScreenCapture::captureToPng(at);
        host.step(2);
    }
    Tap(host, *box->m_buttonGetReward);
    EXPECT_FALSE(box->m_buttonGetReward->isInteractable()) << "one claim";
    EXPECT_EQ(LocalUser::Current().Money, money) << "not before the box opened";
    ASSERT_TRUE(host.pumpUntil([&] { return LocalUser::Current().Money == money + 20; }, 120)) << "the gift is paid";
    EXPECT_FALSE(vip.NeedSendDailyReward());
    ASSERT_TRUE(host.pumpUntil([] { return dynamic_cast<UINewItem*>(UIWindowManager::Instance->CurrentPop()) != nullptr; }, 120))
        << "its reveal shows";
}

}  // namespace
}  // namespace tovanest
