// Purchases on the game's own start scene and content: one paid while the game was closed arrives
// once the home screen shows and lets go of its input, exactly once; the piggy bank is bought by
// taps on the home screen's piggy button and the window's buy button.

#include "shop/StoreIAP.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "events/UICollectElementHelp.h"
#include "furnishing/UIBuild.h"
#include "home/HudManager.h"
#include "home/MapState.h"
#include "home/app/TovanesteApp.h"
#include "ui/widgets/PageSelector.h"
#include "ui/widgets/PageView.h"
#include "platform/render/ScreenCapture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/LocalUser.h"
#include "shop/BillingService.h"
#include "shop/PiggyBankManager.h"
#include "shop/UIPiggyBank.h"
#include "shop/UISubscription.h"
#include "ui/windows/UIWindowManager.h"
#include "shop/PurchaseManager.h"
#include "shop/PurchaseSetting.h"
#include "tests/framework/ShellWorld.h"
#include "tests/furnishing/NewRoomCeremony.h"
#include "tests/support/Tap.h"

namespace tovanest {
namespace {

using testing::ShellWorld;

class PurchaseOnHome : public ShellWorld {
protected:
    void TearDown() override { BillingService::Current().Reset(); }

    // The shipped catalogue's 500-diamond pack (offer 9) paid while the game was closed: the
    // stored open order of the run that was killed, and the store holding the payment.
    void KilledWithTheSheetOpen() {
        BillingService& billing = BillingService::Current();
        billing.Reset();
        billing.initAnswer = BillingService::InitAnswer::Success;
        BillingService::Product pack;
        pack.id = "tovanest.gems.500";
        pack.priceText = "$4.99";
        pack.price = 4.99;
        billing.storeProducts = {pack};
        billing.unconfirmed = {pack.id};
        PurchaseOrder order = PurchaseOrder::Create();
        order.title = "9";
        order.purchaseId = pack.id;
        order.price = 4.99f;
        order.state = PurchaseOrder::OrderState::Waiting;
        order.purchaseSource = "HudShopBoard";
        order.gives = {CommonReward{ResType::Money, GameItem::ItemPreGame_Rainbow, 500, 0}};
        DB::SetString(StoreIAP::kPurchasingItemKey, order.ToJson());
    }

    void ReachHome(int stage = 2, int piggyLevel = 0, int piggyWins = 0) {
        PageView::registerType();
        PageSelector::registerType();
        AnswerPings();
        TovanesteApp& app = Start();
        ReachStartScreen();
        LocalUser::Current().AvailabeStage = stage;
        PiggyBankManager::Instance->SetPiggyLevel(piggyLevel);
        PiggyBankManager::Instance->SetPiggyPassStage(piggyWins);
        moneyBefore = LocalUser::Current().Money;
        app.ChangeState(std::make_unique<MapState>());
        ASSERT_TRUE(host.pumpUntil([&] { return dynamic_cast<MapState*>(app.CurentState()) && app.CurentState()->IsLoadComplete(); }, 600));
        ASSERT_TRUE(testsupport::AcceptTheNewRoom(host));
        ASSERT_TRUE(host.pumpUntil([] { return HudManager::IsAcitve() && !HudManager::m_lockEvent; }, 600));
    }

    int moneyBefore = 0;
};

TEST_F(PurchaseOnHome, APurchasePaidWhileTheGameWasClosedArrivesOnTheHomeScreenOnce) {
    KilledWithTheSheetOpen();
    ReachHome();
    host.step(5);
    EXPECT_EQ(LocalUser::Current().Money, moneyBefore + 500);
    EXPECT_FALSE(DB::HasKey(StoreIAP::kPurchasingItemKey));
    EXPECT_EQ(BillingService::Current().confirmations, std::vector<std::string>{"tovanest.gems.500"});
    EXPECT_FLOAT_EQ(DB::GetFloat("TotalPurchase", 0.0f), 4.99f);

    HudManager::LockEvent();
    HudManager::UnLockEvent();
    host.step(5);
    EXPECT_EQ(LocalUser::Current().Money, moneyBefore + 500) << "delivered once";
}

// A tap on the centre of `button`, as a finger does.
void Tap(platform::TestHost& host, platform::Button& button) {
    const platform::Transform& self = button.gameObject().transform();
    ASSERT_NE(self.parent(), nullptr);
    ::testsupport::TapCentre(host, *self.parent(), self.gameObject().name());
}

TEST_F(PurchaseOnHome, TheLastPiggyIsBoughtAtOnceFromItsWindowAndItsDiamondsReachTheCounter) {
    BillingService& billing = BillingService::Current();
    billing.Reset();
    billing.initAnswer = BillingService::InitAnswer::Success;
    billing.purchaseAnswer = BillingService::PurchaseAnswer::Paid;
    BillingService::Product piggy;
    piggy.id = "tovanest.piggy.3";
    piggy.priceText = "$9.99";
    piggy.price = 9.99;
    billing.storeProducts = {piggy};
    ReachHome(30, 2, 40);  // the last piggy, full: 6,000 diamonds
    ASSERT_TRUE(PiggyBankManager::Instance->IsActive());
    UIWindowManager& windows = *UIWindowManager::Instance;
    // The bank's opening tip pops its window by itself; else the home screen's piggy button opens it.
    // The VIP offer, open at this stage too, may pop first: the player closes it.
    // So may the collection event's intro of the week: the player closes it too.
    for (int i = 0; i < 600 && dynamic_cast<UIPiggyBank*>(windows.CurrentPop()) == nullptr; ++i) {
        auto* vip = dynamic_cast<UISubscription*>(windows.CurrentPop());
        auto* intro = dynamic_cast<UICollectElementHelp*>(windows.CurrentPop());
        platform::Button* introClose = intro ? intro->GetChildComponent<platform::Button>("CloseBtn") : nullptr;
        if (windows.CurrentPop() == nullptr && HudManager::buttonPiggyBank) Tap(host, *HudManager::buttonPiggyBank);
        else if (vip != nullptr && vip->GetState() == UIWindowManager::UIWindowState::Show && vip->btnClose) Tap(host, *vip->btnClose);
        else if (introClose && intro->GetState() == UIWindowManager::UIWindowState::Show && !intro->IsEventLocked()) Tap(host, *introClose);
        else host.step();
    }
    UIPiggyBank* window = dynamic_cast<UIPiggyBank*>(windows.CurrentPop());
    ASSERT_NE(window, nullptr) << "the piggy window did not open";
    host.step(60);
    if (const char* at = std::getenv("TOVANEST_PIGGY_CAPTURE")) {
        platform::ScreenCapture::captureToPng(at);
        host.step(2);
    }
    auto* price = window->GetChildComponent<platform::Text>("BuyText");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->text(), "$9.99") << "the last piggy shows its price";
    auto* buy = window->GetChildComponent<platform::Button>("ButtonBuy");
    ASSERT_NE(buy, nullptr);
    Tap(host, *buy);
    ASSERT_TRUE(host.pumpUntil([&] { return LocalUser::Current().Money == moneyBefore + 6000; }, 600));
    EXPECT_EQ(DB::GetInt("UserMoney", 0), moneyBefore + 6000);
    EXPECT_EQ(LocalUser::Current().PiggyLevel, 2) << "the last piggy repeats";
    EXPECT_EQ(LocalUser::Current().PiggyPassStage, 0);
    EXPECT_EQ(billing.confirmations, std::vector<std::string>{"tovanest.piggy.3"});
    EXPECT_FALSE(DB::HasKey(StoreIAP::kPurchasingItemKey));
}

}  // namespace
}  // namespace tovanest
