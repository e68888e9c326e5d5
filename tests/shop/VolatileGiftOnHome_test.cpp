// The timed gift windows on the game's own content: the packaged table, the real templates and
// the billing stand-in. No flow of the game opens them; here they are opened as the developer
// panel does, and the finger buys.

#include "shop/VolatileGiftManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "framework/app/App.h"
#include "framework/util/CountDownManager.h"
#include "home/HudManager.h"
#include "home/UIDevelop.h"
#include "platform/device/DeviceProfile.h"
#include "home/MapState.h"
#include "home/app/TovanesteApp.h"
#include "platform/render/ScreenCapture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/text/DateTime.h"
#include "platform/time/Clocks.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/render/Sprite.h"
#include "player/LocalUser.h"
#include "shop/BillingService.h"
#include "shop/UIFirstDayGift.h"
#include "shop/UIVolatileGift.h"
#include "tests/framework/ShellWorld.h"
#include "tests/furnishing/NewRoomCeremony.h"
#include "tests/support/GoldenPicture.h"
#include "tests/support/Tap.h"
#include "platform/render/Image.h"
#include "platform/render/png.h"
#include "ui/widgets/PageSelector.h"
#include "ui/widgets/PageView.h"
#include "ui/widgets/UILocalization.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

using testing::ShellWorld;

// Each test calls ReachHome first; it fills the manager pointer and the starting money that the
// helpers and checks rely on.
class VolatileGiftOnHome : public ShellWorld {
protected:
    // The billing service is shared by the whole process, so the products and answers set in
    // ReachHome would otherwise reach the next test.
    void TearDown() override { BillingService::Current().Reset(); }

    // A new player of this build at `stage`, on 26 December, home with the store ready.
    void ReachHome(int stage) {
        BillingService& billing = BillingService::Current();
        billing.Reset();
        billing.initAnswer = BillingService::InitAnswer::Success;
        // Each purchase is answered as paid without a further report, so a test only has to tap
        // and wait for the money.
        billing.purchaseAnswer = BillingService::PurchaseAnswer::Paid;
        // Gifts find their product by price, and the windows show the store's price text. That is
        // why a gift of $1.99 is later sold as the product tovanest.piggy.1.
        for (auto [id, text, price] : {std::tuple{"tovanest.gems.80", "$0.99", 0.99}, {"tovanest.gems.500", "$4.99", 4.99},
                                       {"tovanest.piggy.1", "$1.99", 1.99}}) {
            BillingService::Product product;
            product.id = id;
            product.priceText = text;
            product.price = price;
            billing.storeProducts.push_back(product);
        }
        // Set before the game starts, so that everything the start-up and the home screen measure
        // begins from this date.
        host.runtime().clocks().setUtc(platform::DateTime(2026, 12, 26, 9, 0, 0, 0, platform::DateTimeKind::Local));
        PageView::registerType();
        PageSelector::registerType();
        UILocalization::registerType();  // the windows' fixed texts, as the game registers it
        AnswerPings();
        TovanesteApp& app = Start();
        ReachStartScreen();
        // Set between the start screen and the home, because the home's load already asks whether
        // the first-day gift is possible, and the stage decides the answer.
        LocalUser::Current().AvailabeStage = stage;
        app.ChangeState(std::make_unique<MapState>());
        // The state may not be the map yet while the change is under way; the cast yields null
        // then, and the wait goes on for at most 600 rounds.
        ASSERT_TRUE(host.pumpUntil([&] { return dynamic_cast<MapState*>(app.CurentState()) && app.CurentState()->IsLoadComplete(); }, 600));
        ASSERT_TRUE(testsupport::AcceptTheNewRoom(host));
        // An active HUD is not enough: while its events are locked, the home is not ready for the
        // windows and taps that follow.
        ASSERT_TRUE(host.pumpUntil([] { return HudManager::IsAcitve() && !HudManager::m_lockEvent; }, 600));
        gifts = VolatileGiftManager::Instance;
        ASSERT_NE(gifts, nullptr) << "the start-up makes the manager";
        ASSERT_TRUE(gifts->Config().has_value()) << "the home screen's load reads the packaged table";
        // As the home's next preload does.
        gifts->DetectActive();
        gifts->RefreshGiftPackage();
        // Read when the home has settled, so that later checks measure only what a gift adds,
        // whatever money the player starts with.
        moneyBefore = LocalUser::Current().Money;
    }

    // Waits until the top window is a T and has reached its Show state, so that no tap falls into
    // the opening. Gives null if no T is on top when the 240 rounds are over.
    template <class T>
    T* Opened() {
        UIWindowManager& windows = *UIWindowManager::Instance;
        T* window = nullptr;
        host.pumpUntil([&] {
            window = dynamic_cast<T*>(windows.CurrentPop());
            return window != nullptr && window->GetState() == UIWindowManager::UIWindowState::Show;
        }, 240);
        return window;
    }

    // The screen against its kept picture tests/golden/screens/<name>.png (a quarter of its size,
    // the golden screens' tolerance); TOVANEST_RENEW_GOLDEN_SCREENS writes it anew.
    void ExpectGolden(const std::string& name) {
        std::optional<platform::Image> screen;
        platform::ScreenCapture::captureToImage([&](const platform::Image& image) { screen = image; });
        // The capture arrives through the callback while frames are being drawn, so the picture is
        // only there after these steps.
        host.step(2);
        ASSERT_TRUE(screen.has_value()) << "no capture";
        const platform::Image fresh = testsupport::GoldenPicture::Shrink(*screen);
        const std::filesystem::path kept = std::filesystem::path(TOVANEST_SOURCE_DIR) / "tests/golden/screens" / (name + ".png");
        // The stream is a temporary and closes at the end of this statement, so the read below
        // sees the complete file. A renewing run then compares the picture with itself.
        if (std::getenv("TOVANEST_RENEW_GOLDEN_SCREENS")) std::ofstream(kept, std::ios::binary) << platform::encodePng(fresh);
        std::ifstream in(kept, std::ios::binary);
        // The extra parentheses around the first iterator keep the compiler from reading this line
        // as a function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        const auto picture = platform::decodePng(bytes, &error);
        ASSERT_TRUE(picture.has_value()) << kept << ": " << error;
        const testsupport::GoldenPicture::Comparison same = testsupport::GoldenPicture::Compare(*picture, fresh);
        EXPECT_TRUE(same.Agrees()) << name << ": " << same.differing << " of " << same.total << " pixels differ";
    }

    // Writes a picture of the screen only if the named environment variable holds a path; a normal
    // run leaves no files behind.
    static void Capture(const char* variable) {
        if (const char* at = std::getenv(variable)) platform::ScreenCapture::captureToPng(at);
    }

    void Tap(platform::Button& button) {
        const platform::Transform& self = button.gameObject().transform();
        // The tap helper looks the button up by name under its parent, so a button without one
        // could not be found.
        ASSERT_NE(self.parent(), nullptr);
        ::testsupport::TapCentre(host, *self.parent(), self.gameObject().name());
    }

    static std::string TextOf(UIWindow& window, platform::Transform* under, const char* name) {
        auto* text = under ? UIWindow::GetChildComponent<platform::Text>(name, under) : window.GetChildComponent<platform::Text>(name);
        return text ? text->text() : "<none>";
    }

    // The pointer leads into the manager's table and gives null for an id that is not there.
    const PackageItem* InTable(const std::string& id) const {
        for (const PackageItem& package : gifts->Config()->package) {
            if (package.id == id) return &package;
        }
        return nullptr;
    }

    // Not owned: the game's start-up makes the manager, and ReachHome only takes its address.
    VolatileGiftManager* gifts = nullptr;
    int moneyBefore = 0;
};

TEST_F(VolatileGiftOnHome, TheFirstDayWindowSellsItsGiftOnceAndTheOfferEnds) {
    ReachHome(6);
    ASSERT_NE(gifts->GetCurrentPackage(), nullptr);
    ASSERT_EQ(gifts->GetCurrentPackage()->id, "FirstDay") << "a new player past stage 5 gets the first-day gift";
    gifts->PopGiftPackage();
    UIFirstDayGift* window = Opened<UIFirstDayGift>();
    ASSERT_NE(window, nullptr);
    host.step(30);
    Capture("TOVANEST_FIRSTDAY_CAPTURE");
    EXPECT_TRUE(window->transUserA->gameObject().activeSelf());
    EXPECT_FALSE(window->transUserB->gameObject().activeSelf()) << "layout B stays hidden";
    // The price labels are searched under the buy button itself.
    platform::Transform* buy = &window->m_firstDayType1->transform();
    EXPECT_EQ(TextOf(*window, buy, "TextPriceNew"), "$0.99");
    EXPECT_EQ(TextOf(*window, buy, "TextPriceOld"), "$1.99");
    EXPECT_EQ(TextOf(*window, nullptr, "Tip"), "Only for your first day: grab it before the clock runs out!");
    // The day of 24 hours began while ReachHome ran. Some moments later less than 24 hours are
    // left, and the display cuts off the seconds.
    EXPECT_EQ(TextOf(*window, nullptr, "Time"), "23h 59m");

    Tap(*window->m_firstDayType1);
    ASSERT_TRUE(host.pumpUntil([&] { return LocalUser::Current().Money == moneyBefore + 120; }, 600));
    EXPECT_EQ(DB::GetInt("HasBuyFirstGiftBag", 0), 1);
    EXPECT_EQ(DB::GetInt("Buy_Times_FirstDayGift1", 0), 1);
    // Compares the whole list, so a second confirmation of the same payment would fail here too.
    EXPECT_EQ(BillingService::Current().confirmations, std::vector<std::string>{"tovanest.gems.80"});
    // Gives the countdowns a chance to drop the one that the purchase ended.
    host.step(2);
    EXPECT_FALSE(CountDownManager::Instance->HasCountDown(VolatileGiftManager::kFirstDayCountDown));
    const PackageItem* now = gifts->GetCurrentPackage();
    // Another package of the table may be open on this date, so the check is only that the
    // first-day one is no longer offered.
    EXPECT_TRUE(now == nullptr || now->type != PackageItem::PackageType::FirstDay) << "the offer is over";
}

TEST_F(VolatileGiftOnHome, ThePackageWindowShowsTwoBagsAndASoldOutGiftCannotBeBought) {
    ReachHome(30);
    const PackageItem* christmas = InTable("Christmas");
    ASSERT_NE(christmas, nullptr);
    // Written before the window opens, so that it is filled with the second gift already sold out.
    DB::SetInt("Buy_Times_ChristmasGift2", 1);
    // Makes the package current without asking the open rules or priorities, so the test does not
    // depend on what else the table has on sale.
    gifts->DevelopSetCurrent(christmas);
    gifts->PopGiftPackage();
    UIVolatileGift* window = Opened<UIVolatileGift>();
    ASSERT_NE(window, nullptr);
    // Lets the window come to rest before the picture is compared; a frame from its opening would
    // differ from the kept one.
    host.step(30);
    Capture("TOVANEST_VOLATILEGIFT_CAPTURE");
    ExpectGolden("volatile_gift");
    EXPECT_EQ(window->textTitle->text(), "Christmas Gifts");
    EXPECT_EQ(window->textDiscount1->text(), "50% OFF");
    EXPECT_EQ(window->textDiscount2->text(), "70% OFF");
    EXPECT_EQ(window->textPrice1->text(), "$1.99");
    EXPECT_TRUE(window->buttonBuy1->interactable());
    EXPECT_EQ(window->textPrice2->text(), "Sold out");
    EXPECT_FALSE(window->buttonBuy2->interactable());
    auto sprite = [](platform::Button* button) {
        const platform::UiImage* face = button->gameObject().getComponent<platform::UiImage>();
        return face && face->sprite() ? face->sprite()->name() : std::string("<none>");
    };
    EXPECT_EQ(sprite(window->buttonBuy1), "c_btn_shop");
    EXPECT_EQ(sprite(window->buttonBuy2), "c_btn_red");
    std::string slots;
    // One sign for each slot, x for shown: the string checks in one go that the four rewards fill
    // the first slots and the other three are hidden.
    for (platform::UiImage* icon : window->icons1) slots += icon->gameObject().activeSelf() ? 'x' : '.';
    EXPECT_EQ(slots, "xxxx...") << "four rewards, four slots";
    EXPECT_EQ(window->counts1[0]->text(), "x200");

    Tap(*window->buttonBuy2);
    host.step(10);
    // Checked before the other bag is bought, while the list of purchases must still be empty. A
    // purchase after it would hide a wrong one.
    EXPECT_TRUE(BillingService::Current().purchases.empty()) << "a sold-out bag sells nothing";
    Tap(*window->buttonBuy1);
    ASSERT_TRUE(host.pumpUntil([&] { return LocalUser::Current().Money == moneyBefore + 200; }, 600));
    EXPECT_EQ(DB::GetInt("Buy_Times_ChristmasGift1", 0), 1);
    EXPECT_EQ(BillingService::Current().purchases.at(0).first, "tovanest.piggy.1") << "the catalogue product of $1.99";
}

TEST_F(VolatileGiftOnHome, ThePackageWindowDoesNotOpenForAPackageOfOneGift) {
    ReachHome(30);
    // A copy, so that cutting it down to one gift leaves the manager's table as it was.
    PackageItem single = *InTable("Christmas");
    single.gifts.resize(1);
    gifts->DevelopSetCurrent(&single);
    EXPECT_EQ(gifts->GetPackageWindow(), nullptr);
    gifts->PopGiftPackage();
    // An opening window would need some frames to appear, so the check for none waits them out.
    host.step(10);
    EXPECT_EQ(dynamic_cast<UIVolatileGift*>(UIWindowManager::Instance->CurrentPop()), nullptr);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "Package Christmas has fewer than two gifts"));
    // The manager still holds the address of the local copy, which ends with this test.
    gifts->DevelopSetCurrent(nullptr);
}

TEST_F(VolatileGiftOnHome, TheDeveloperPanelOpensTheWindowOfEachPackageInTurn) {
    ReachHome(30);
    // The test turns on both the development build and the develop mode before it opens the panel.
    host.runtime().device().isDevelopmentBuild = true;
    App::SetDevelopMode(true);
    const std::vector<PackageItem>& packages = gifts->Config()->package;
    ASSERT_GE(packages.size(), 2u);
    // Each press of the panel's button moves on by one package, starting with the table's first,
    // whatever the home screen had chosen. Two rounds show both the start and the step.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(packages[i].id);
        UIDevelop::Open();
        UIDevelop* panel = Opened<UIDevelop>();
        ASSERT_NE(panel, nullptr);
        host.step(10);
        Tap(*panel->GetChildComponent<platform::Button>("ButtonVolatileGift"));
        // The package's type decides which window class to wait for. Both are cast to their common
        // base, because the two branches must have one type.
        UIWindow* window = packages[i].type == PackageItem::PackageType::FirstDay ? static_cast<UIWindow*>(Opened<UIFirstDayGift>())
                                                                                   : static_cast<UIWindow*>(Opened<UIVolatileGift>());
        ASSERT_NE(window, nullptr);
        // Compares addresses: the panel has to make the table's own entry current, not a copy of
        // it.
        EXPECT_EQ(gifts->GetCurrentPackage(), &packages[i]);
        window->TriggerBackKey();
        // Gives the closed window time to leave before the next round opens the panel again;
        // Opened looks only at the top one.
        host.step(60);
    }
    // The develop mode is set on App itself, not on this test's host, so it is switched off again
    // for the tests that follow.
    App::SetDevelopMode(false);
}

}  // namespace
}  // namespace tovanest
