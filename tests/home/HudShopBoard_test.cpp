// The home screen's shop page, built from its own content template under a page object the test
// makes beside the home screen's dot "ShopDot": the embedded list hosted by the home screen, the
// purchase source set on entering the page, the dot of the waiting daily gift and the per-visit
// daily-gift mark.
#include "home/HudShopBoard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/device/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"
#include "player/GlobalVars.h"
#include "shop/ShopDailyGiftManager.h"
#include "shop/UIShopView.h"
#include "shop/UIShopViewCalls.h"
#include "tests/ui/WindowTestSupport.h"

namespace tovanest {
namespace {

using Board = HudManager::HudShopBoard;

// Board state, the page reference and the purchase source are statics that outlive a test, so the
// fixture resets them in its destructor as well as its constructor. Building the page is left to
// each test, which lets one of them call OnCreate with no page at all.
class ShopPageTest : public testing::WindowWorld {
protected:
    ShopPageTest() {
        // The manager is never handed to the board. The tests change it directly and expect the
        // board's next Refresh to follow.
        gift = std::make_unique<ShopDailyGiftManager>();
        Board::Reset();
        GlobalVars::PurchaseSource.clear();
    }
    ~ShopPageTest() override {
        // The destructor body runs before the members are destroyed, so the gift manager still
        // exists during this reset.
        Board::Reset();
        HudManager::shopBoard = {};
        GlobalVars::PurchaseSource.clear();
    }
    void Build() {
        platform::SceneObject& hud = host.runtime().scene().createObject("HUD", manager->layerNormal());
        platform::SceneObject& page = host.runtime().scene().createObject("ShopBoard", &hud.transform());
        // The dot is a sibling of the page, not its child. OnCreate takes no arguments, so the
        // page, dot and text must all be in place before it runs.
        platform::SceneObject& dot = host.runtime().scene().createObject("ShopDot", &hud.transform());
        host.runtime().scene().createObject("TextShopDot", &dot.transform()).addComponent<platform::Text>();
        HudManager::shopBoard = platform::Ref<platform::SceneObject>(&page);
        Board::OnCreate();
    }

    std::unique_ptr<ShopDailyGiftManager> gift;
};

TEST_F(ShopPageTest, WithoutAPageNothingIsBuiltAndTheFaultIsLogged) {
    HudManager::shopBoard = {};
    Board::OnCreate();
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "no shop page"));
    EXPECT_EQ(Board::shopView, nullptr);
    Board::Refresh();  // harmless without a page
}

TEST_F(ShopPageTest, TheListIsHostedByTheHomeScreenAndEnteringThePageSetsThePurchaseSource) {
    Build();
    ASSERT_NE(Board::shopView, nullptr);
    EXPECT_EQ(Board::shopView->from, UIShopView::PopFrom::HUDShopBoard);
    EXPECT_TRUE(Board::shopView->ShowsDailyGiftRow());
    ASSERT_NE(Board::shopView->Host(), nullptr);
    EXPECT_EQ(Board::shopView->Host()->gameObject().name(), "UIShopView");
    // The host sits two levels below the page, with one object in between.
    EXPECT_EQ(Board::shopView->Host()->parent()->parent(), &HudManager::shopBoard->transform());

    Board::Refresh();
    EXPECT_EQ(GlobalVars::PurchaseSource, "HudShopBoard");
    // A count of exactly 1 also means that building the page did not refresh the list.
    EXPECT_EQ(UIShopViewCalls::Of(Board::shopView.get()).RefreshCount, 1);
    Board::ResetContent();
    EXPECT_EQ(UIShopViewCalls::Of(Board::shopView.get()).ResetContentCount, 1);

    // Raised by hand so that the false below can come only from OnShowPage.
    Board::IsGetDailyGift = true;
    Board::OnShowPage();
    EXPECT_FALSE(Board::IsGetDailyGift);
}

TEST_F(ShopPageTest, TheDotShowsOneWhileTheDailyGiftWaits) {
    Build();
    ASSERT_NE(Board::shopDot, nullptr);
    struct Case {
        const char* name;
        bool active;
        bool claimed;
        bool dot;
    };
    const Case cases[] = {
        {"waiting", true, false, true},
        {"claimed today", true, true, false},
        {"feature off", false, false, false},
    };
    // All cases share one page, so the second must hide the dot that the first showed. The third
    // differs from the first only in the active flag.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gift->isActive = c.active;
        // The zero date can never equal today, so it serves as "not claimed today".
        gift->SetClaimedDate(c.claimed ? GlobalVars::TimeNow().date() : platform::DateTime(0, platform::DateTimeKind::Local));
        Board::Refresh();
        EXPECT_EQ(Board::shopDot->activeSelf(), c.dot);
        if (c.dot) {
            EXPECT_EQ(Board::textShopDot->text(), "1");
        }
    }
}

}  // namespace
}  // namespace tovanest
