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
#include <string_view>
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
#include "platform/anim/Animation.h"
#include "platform/render/ScreenCapture.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "play/GameLogic.h"
#include "player/GlobalVars.h"
#include "player/HeartManager.h"
#include "player/LocalUser.h"
#include "player/GameRewardManager.h"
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
#include "ui/effects/EffectBase.h"
#include "ui/effects/EffectManager.h"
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

// The effect named `name` that plays on `node`, or none.
const EffectBase* EffectOn(const platform::Transform* node, std::string_view name) {
    if (EffectManager::Instance == nullptr || node == nullptr) return nullptr;
    for (const auto& [id, effect] : EffectManager::Instance->CurrentEffects()) {
        const platform::SceneObject* object = effect->EffectObj();
        if (object != nullptr && effect->target.get() == node && object->name().rfind(name, 0) == 0) return effect.get();
    }
    return nullptr;
}

std::string SpriteOf(const platform::UiImage& image) { return image.sprite() ? image.sprite()->name() : "<none>"; }

float Distance(platform::Vector3 a, platform::Vector3 b) { return (a - b).magnitude(); }

// The daily gift box (no flow of the game opens it; here the test does), frame by frame: the VIP
// icon glows at once; the box waits half a second, then flies from the icon to its place growing,
// and only then does the claim button take a tap; the claim shakes the box open, the opening
// bursts from it at 0.67 s with its empty sprite, and at 0.79 s the gift is paid and revealed with
// the box's own flying preset.
TEST_F(VipOnHome, TheDailyGiftBoxFliesInThenOpensAndPaysTheGiftOnItsTimeline) {
    constexpr float dt = 1.0f / 60.0f;
    const auto stepSeconds = [&](float seconds) { host.step(static_cast<int>(seconds / dt + 0.5f), dt); };
    const char* capture = std::getenv("TOVANEST_VIP_BOX_CAPTURE");
    platform::ParticleSystem::registerType();  // the effects are made as the game makes them
    platform::Animation::registerType();       // and the box gets its clips
    ScriptTheStore(true);
    ReachHome(16);
    SubscribeManager& vip = *SubscribeManager::Instance;
    ASSERT_TRUE(host.pumpUntil([&] { return !vip.NeedSendDailyReward(); }, 600)) << "today's gift came with the home";
    CloseTheReveal();
    vip.SetLastRewardDate(platform::DateTime::MinValue);  // due again
    const int money = LocalUser::Current().Money;
    UIWindowManager& windows = *UIWindowManager::Instance;
    auto* window = windows.Pop<UISubscriptionDailyReward>();
    ASSERT_NE(window, nullptr);
    platform::UiImage* box = window->m_rewardBox.get();
    platform::Button* claim = window->m_buttonGetReward.get();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(claim, nullptr);
    ASSERT_NE(window->m_subscribeIcon.get(), nullptr);
    ASSERT_NE(window->m_boxTarget.get(), nullptr);
    const platform::Vector3 icon = window->m_subscribeIcon->position();
    const platform::Vector3 target = window->m_boxTarget->position();
    ASSERT_GT(Distance(icon, target), 10.0f) << "the template keeps the box's place away from the icon";

    host.step(1, dt);
    EXPECT_NE(EffectOn(window->m_subscribeIcon.get(), UISubscriptionDailyReward::kGlowEffect), nullptr) << "the icon glows at once";
    stepSeconds(0.4f);
    EXPECT_FALSE(box->gameObject().activeSelf()) << "the box waits for its delay";
    EXPECT_FALSE(claim->isInteractable());
    Tap(host, *claim);
    EXPECT_EQ(LocalUser::Current().Money, money) << "a tap before the box has come claims nothing";

    stepSeconds(0.35f);  // mid-fly
    ASSERT_TRUE(box->gameObject().activeSelf()) << "the box shows when its fly starts";
    platform::Animation* clips = window->m_animation.get();
    ASSERT_NE(clips, nullptr) << "the template gives the box its clip player";
    ASSERT_TRUE(clips->getClip(UISubscriptionDailyReward::kFlyClip)) << "the box holds its fly clip";
    ASSERT_TRUE(clips->getClip(UISubscriptionDailyReward::kIdleClip)) << "and its idle clip";
    EXPECT_TRUE(clips->isPlaying(UISubscriptionDailyReward::kFlyClip)) << "the fly clip plays as the box flies";
    const platform::Vector3 mid = box->gameObject().transform().position();
    EXPECT_GT(Distance(mid, icon), 1.0f) << "the box has left the icon";
    EXPECT_GT(Distance(mid, target), 1.0f) << "the box is not there yet";
    EXPECT_LT(box->gameObject().transform().localScale().x, 1.0f) << "the box grows as it flies";
    EXPECT_FALSE(claim->isInteractable()) << "no claim mid-fly";
    if (capture != nullptr) platform::ScreenCapture::captureToPng(std::string(capture) + "-fly.png");

    ASSERT_TRUE(host.pumpUntil([&] { return claim->isInteractable(); }, 120)) << "the fly ends";
    EXPECT_LT(Distance(box->gameObject().transform().position(), window->m_boxTarget->position()), 1.0f) << "the box has landed on its place";
    EXPECT_FLOAT_EQ(box->gameObject().transform().localScale().x, 1.0f);
    EXPECT_EQ(SpriteOf(*box), "c_room_progress_gift3");
    EXPECT_TRUE(clips->isPlaying(UISubscriptionDailyReward::kIdleClip)) << "the landed box idles";

    Tap(host, *claim);
    EXPECT_FALSE(claim->isInteractable()) << "one claim";
    host.step(1, dt);
    EXPECT_GT(box->gameObject().transform().localScale().x, 1.0f) << "the claim shakes the box open";
    stepSeconds(0.6f);
    EXPECT_EQ(SpriteOf(*box), "c_room_progress_gift3") << "still shut before 0.67 s";
    EXPECT_EQ(EffectOn(&box->gameObject().transform(), UISubscriptionDailyReward::kOpenEffect), nullptr);
    stepSeconds(0.1f);
    EXPECT_EQ(SpriteOf(*box), "c_room_progress_gift3_empty") << "open at 0.67 s";
    const EffectBase* burst = EffectOn(&box->gameObject().transform(), UISubscriptionDailyReward::kOpenEffect);
    ASSERT_NE(burst, nullptr) << "the opening bursts from the box";
    EXPECT_FLOAT_EQ(burst->EffectObj()->transform().localScale().x, UISubscriptionDailyReward::kEffectScale);
    EXPECT_EQ(LocalUser::Current().Money, money) << "not paid before 0.79 s";
    if (capture != nullptr) platform::ScreenCapture::captureToPng(std::string(capture) + "-open.png");

    stepSeconds(0.1f);
    EXPECT_EQ(LocalUser::Current().Money, money + 20) << "paid at 0.79 s";
    EXPECT_FALSE(vip.NeedSendDailyReward());
    EXPECT_EQ(GameRewardManager::Instance->m_rewardAgile, UISubscriptionDailyReward::kRevealPreset) << "the reveal flies the box's way";
    ASSERT_TRUE(host.pumpUntil([] { return dynamic_cast<UINewItem*>(UIWindowManager::Instance->CurrentPop()) != nullptr; }, 120))
        << "its reveal pops";
    host.step(30, dt);
    if (capture != nullptr) platform::ScreenCapture::captureToPng(std::string(capture) + "-end.png");
    CloseTheReveal();
    EXPECT_EQ(LocalUser::Current().Money, money + 20) << "once";
}

}  // namespace
}  // namespace tovanest
