// The home screen as the folders below it reach it: neutral in a program without the home screen,
// and the home screen of the moment where there is one.
#include "ui/widgets/HomeHud.h"

#include <gtest/gtest.h>

#include "home/HudManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Button.h"
#include "play/GameLogic.h"
#include "ui/widgets/PageView.h"

namespace tovanest {
namespace {

// Both tests work on static state: HomeHud::answers and the fields of HudManager. The fixture
// resets HudManager before and after each test and puts the answers back, so that nothing one test
// empties or sets reaches the next.
class HomeHudTest : public ::testing::Test {
protected:
    HomeHudTest() { HudManager::Reset(); }
    ~HomeHudTest() override {
        // The destructor body runs before the members are destroyed, so the static button pointer
        // is dropped while the host's scene still holds the button.
        HomeHud::answers = m_filledIn;
        HudManager::coinBtn = nullptr;
        HudManager::Reset();
    }

    // A program without the home screen: nothing filled in.
    void WithoutTheHomeScreen() { HomeHud::answers = {}; }

    platform::TestHost host;

private:
    // A copy, taken while the fixture is built, because WithoutTheHomeScreen() assigns over the
    // original table.
    const HomeHud::Answers m_filledIn = HomeHud::answers;
};

TEST_F(HomeHudTest, WithoutTheHomeScreenEveryAnswerIsNeutralAndTheCallbacksRunAtOnce) {
    WithoutTheHomeScreen();
    // Values that differ from the neutral answers: if the calls still reached HudManager,
    // IsActive() would be true and MoneyPos() would return this position.
    HudManager::hudState = HudManager::HudState::Show;
    HudManager::moneyPos = {300, 900, 0};

    int shown = 0;
    int hidden = 0;
    // No host step follows, so the counts below prove that both callbacks ran inside the calls
    // themselves.
    HomeHud::Show([&] { ++shown; });
    HomeHud::Hide([&] { ++hidden; });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hidden, 1);
    HomeHud::Show();  // without a callback: nothing at all
    HomeHud::Hide();
    EXPECT_FALSE(HomeHud::IsActive());
    HomeHud::LockEvent();
    EXPECT_FALSE(HudManager::m_lockEvent) << "no home screen was reached";
    HomeHud::SetGameWinReward(330, 1);
    EXPECT_EQ(HudManager::gameWinDiamond, 0);
    HomeHud::RefreshBuildBtn();
    EXPECT_EQ(HomeHud::CoinBtn(), nullptr);
    EXPECT_EQ(HomeHud::GetPageView(), nullptr);
    for (platform::Vector3 at : {HomeHud::CoinPos(), HomeHud::ItemPos(), HomeHud::HeartPos(), HomeHud::MoneyPos()}) {
        EXPECT_EQ(at, platform::Vector3{});
    }
    EXPECT_EQ(HudManager::hudState, HudManager::HudState::Show) << "the home screen was not hidden";
}

TEST_F(HomeHudTest, WithTheHomeScreenEachAnswerReadsItAsItIsNow) {
    EXPECT_FALSE(HomeHud::IsActive());
    HudManager::hudState = HudManager::HudState::Show;
    EXPECT_TRUE(HomeHud::IsActive());

    HomeHud::LockEvent();
    EXPECT_TRUE(HudManager::m_lockEvent);
    HomeHud::UnLockEvent();
    EXPECT_FALSE(HudManager::m_lockEvent);
    EXPECT_EQ(HudManager::UnLockEventCount, 1);

    // The mode is static as well, so it is set here and not taken from whatever ran before.
    GameLogic::m_gameMode = GameMode::Normal;
    HomeHud::SetGameWinReward(330, 1);
    EXPECT_EQ(HudManager::gameWinDiamond, 330);
    EXPECT_EQ(HudManager::gameWinCoin, 1);

    // Pairs a HudManager field with the HomeHud function that has to read it.
    struct Case {
        platform::Vector3* field;
        platform::Vector3 (*answer)();
    };
    const Case cases[] = {{&HudManager::coinPos, &HomeHud::CoinPos},
                          {&HudManager::itemPos, &HomeHud::ItemPos},
                          {&HudManager::heartPos, &HomeHud::HeartPos},
                          {&HudManager::moneyPos, &HomeHud::MoneyPos}};
    float x = 100;
    for (const Case& c : cases) {
        *c.field = {x, 2 * x, 0};
        // The positions run (100, 200, 0), (200, 400, 0) up to (400, 800, 0). Since they all
        // differ, a function that reads another's field is caught.
        EXPECT_EQ(c.answer(), (platform::Vector3{x, 2 * x, 0}));
        x += 100;
    }

    platform::SceneObject& pages = host.runtime().scene().createObject("Pages");
    PageView& view = pages.addComponent<PageView>();
    platform::SceneObject& coin = host.runtime().scene().createObject("Coin");
    platform::Button& button = coin.addComponent<platform::Button>();
    HudManager::pageView = &view;
    HudManager::coinBtn = &button;
    EXPECT_EQ(HomeHud::GetPageView(), &view);
    EXPECT_EQ(HomeHud::CoinBtn(), &button);
    // Checked without a host step in between: the page view has to count as gone as soon as its
    // object is destroyed, not a frame later.
    platform::destroy(pages);
    EXPECT_EQ(HomeHud::GetPageView(), nullptr) << "a page view that is gone is none";

    // With no panel to animate, the hide is over at once.
    int hidden = 0;
    HomeHud::Hide([&] { ++hidden; });
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(HudManager::hudState, HudManager::HudState::Hide);
    EXPECT_FALSE(HomeHud::IsActive());
}

}  // namespace
}  // namespace tovanest
