// The reward reveal in the running game: the reward manager made at start-up fills and opens the
// screen's reveal window, which lays the rewards out in its slots (from a gift box that opens on
// the first tap), and a tap or closing the window ends the reveal; a reveal with nothing to show
// closes the pop-up in its way and says which one it was. The resource panel the diamonds fly
// into.

#include "player/UINewItem.h"

#include <gtest/gtest.h>

#include "home/HudManager.h"
#include "home/MapState.h"
#include "player/HeartManager.h"
#include "player/InfiniteItemManager.h"
#include "player/UIResPanel.h"
#include "ui/widgets/PageView.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/UiImage.h"
#include "tests/support/Tap.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/app/App.h"
#include "framework/util/MessageName.h"
#include "framework/app/State.h"
#include "home/UIMainLoading.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "player/GameRewardManager.h"
#include "player/LocalUser.h"
#include "player/GameUserItemManager.h"
#include "shop/SubscribeManager.h"
#include "shop/UIDailyReward.h"
#include "shop/UISubscription.h"
#include "tests/framework/ShellWorld.h"
#include "tests/player/PlayerTestSupport.h"

namespace tovanest {
namespace {

using Flow = GameRewardManager::RewardFlow;
using Mode = GameRewardManager::WindowMode;
using Strings = std::vector<std::string>;

class RewardReveal : public testing::ShellWorld {
protected:
    RewardReveal() {
        AnswerPings();
        Start();
        ReachStartScreen();
        EXPECT_TRUE(host.pumpUntil([] { return !UIMainLoading::instance->IsShowing(); }, 240));
    }
    static State& Screen() { return *App::Instance->CurentState(); }
    static std::string OpenPop() {
        const UIWindow* pop = Screen().UI.CurrentPop();
        return pop ? pop->Name() : "";
    }
    // The local positions of the shown slots, in slot order.
    static std::vector<std::pair<int, int>> ShownSlots(const UINewItem& window) {
        std::vector<std::pair<int, int>> at;
        for (const UINewItem::NewItemObj& slot : window.m_items) {
            const platform::Transform* t = slot.trans.get();
            if (t == nullptr || !t->gameObject().activeSelf()) continue;
            at.emplace_back(static_cast<int>(std::lround(t->localPosition().x)), static_cast<int>(std::lround(t->localPosition().y)));
        }
        return at;
    }
    void Tap(UIWindow& window, std::string_view path) {
        testsupport::TapCentre(host, *window.transform, path, 0.005f, 0.005f);
        host.step(60);
    }
    static bool Reported(const std::string& part) {
        const Strings texts = ErrorTexts();
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.find(part) != std::string::npos; });
    }
};

TEST_F(RewardReveal, TheWindowShowsWhatWasGrantedAndClosingItEndsTheReveal) {
    GameRewardManager* rewards = GameRewardManager::Instance;
    ASSERT_NE(rewards, nullptr) << "made at start-up";
    const int coins = LocalUser::Current().Coins;
    int completions = 0;
    rewards->AppendCoins(120, "Test").AppendItem(GameItem::Item_AddOneHeart, 2, 0, "Test");
    rewards->BoxId(4).SetTitle(GameRewardManager::ETitle::VipPrivilege).OnAllComplete([&] { ++completions; }).Show(Mode::Pop);
    host.step(10);

    ASSERT_EQ(OpenPop(), "UINewItem");
    const UINewItem* window = Screen().UI.Get<UINewItem>();
    EXPECT_EQ(window->rewardData.coins, 120);
    EXPECT_EQ(window->rewardData.items.at(static_cast<size_t>(GameItem::Item_AddOneHeart)), 2);
    EXPECT_TRUE(window->rewardData.available);
    EXPECT_EQ(window->m_boxId, 4);
    EXPECT_TRUE(window->m_isFromBox);
    EXPECT_EQ(window->m_title, GameRewardManager::ETitle::VipPrivilege);
    EXPECT_EQ(rewards->GetFlow(), Flow::PlayAnimation);
    EXPECT_EQ(LocalUser::Current().Coins, coins + 120) << "granted before it is shown";

    EventLog events({MessageName::ON_COIN_ADD, MessageName::ON_MONEY_ADD});
    Screen().UI.ClosePop();
    host.step(10);
    EXPECT_EQ(OpenPop(), "");
    EXPECT_EQ(events.Take(), (Strings{"ON_COIN_ADD(0)", "ON_MONEY_ADD(0)"})) << "the counters catch up";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(rewards->GetFlow(), Flow::Success);
    EXPECT_FALSE(rewards->HasReward());
    EXPECT_FALSE(window->rewardData.available);

    // Opened by anyone else, the window ends no reveal when it closes.
    Screen().UI.Pop<UIDailyReward>();
    host.step(10);
    rewards->AppendCoins(5, "Test");
    Screen().UI.Pop<UINewItem>();
    host.step(10);
    Screen().UI.ClosePop();
    host.step(10);
    EXPECT_EQ(rewards->GetCoins(), 5);
    EXPECT_EQ(rewards->GetFlow(), Flow::HasSavedToLocal);
}

TEST_F(RewardReveal, NothingToShowClosesThePopUpInTheWayAndNamesIt) {
    GameRewardManager* rewards = GameRewardManager::Instance;
    ASSERT_NE(rewards, nullptr);
    Screen().UI.Pop<UIDailyReward>();
    host.step(10);
    Screen().UI.PopSub<UISubscription>();
    host.step(10);
    ASSERT_EQ(OpenPop(), "UISubscription");

    int completions = 0;
    rewards->OnAllComplete([&] { ++completions; }).Show(Mode::Pop);
    host.step(10);
    EXPECT_TRUE(Reported("Empty reward! CurrentPop UISubscription PopFrom UIDailyReward"));
    EXPECT_EQ(OpenPop(), "UIDailyReward") << "the pop-up in the way closed, the one below it shows again";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(rewards->GetFlow(), Flow::Success);

    // Stacked over the current pop-up, an empty reveal leaves it open.
    rewards->Show(Mode::PopSub);
    host.step(10);
    EXPECT_TRUE(Reported("Empty reward! CurrentPop UIDailyReward PopFrom Empty"));
    EXPECT_EQ(OpenPop(), "UIDailyReward");
}

TEST_F(RewardReveal, TheIdleAnimationPlaysOnACopyOfTheRewardAndEndsTheReveal) {
    GameRewardManager* rewards = GameRewardManager::Instance;
    ASSERT_NE(rewards, nullptr);
    platform::SceneObject& icon = host.runtime().scene().createObject("RewardIcon", &platform::Scene::find("UI")->transform());
    int completions = 0;
    rewards->AppendCoins(10, "Test").OnAllComplete([&] { ++completions; });
    rewards->ShowByIdleAnim(icon, false);
    EXPECT_EQ(rewards->GetFlow(), Flow::PlayAnimation);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(host.pumpUntil([&] { return rewards->GetFlow() == Flow::Success; }, 240)) << "the preset plays to its end";
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(rewards->HasReward());
    EXPECT_FALSE(Reported("cannot play")) << "the preset is in the shipped animation data";
    EXPECT_TRUE(icon.activeSelf()) << "the copy played, not the original";
}

// The subscriber's daily gift of the shipped settings: 20 diamonds and a hammer, granted at once
// and counted for the reveal.
TEST_F(RewardReveal, TheSubscribersDailyGiftIsGrantedFromTheSettings) {
    GameRewardManager* rewards = GameRewardManager::Instance;
    ASSERT_NE(rewards, nullptr);
    const int money = LocalUser::Current().Money;
    const int hammers = GameUserItemManager::Instance->GetItemCount(GameItem::ItemInGame_Hammer);
    ASSERT_NE(SubscribeManager::Instance, nullptr);  // made by the purchase layer's load
    SubscribeManager& subscribe = *SubscribeManager::Instance;
    subscribe.isSubscribed = true;
    ASSERT_TRUE(subscribe.NeedSendDailyReward());
    subscribe.SendDailyReward();
    EXPECT_FALSE(subscribe.NeedSendDailyReward());
    subscribe.isSubscribed = false;
    EXPECT_EQ(LocalUser::Current().Money, money + 20);
    EXPECT_EQ(GameUserItemManager::Instance->GetItemCount(GameItem::ItemInGame_Hammer), hammers + 1);
    EXPECT_EQ(rewards->GetMoneys(), 20);
    EXPECT_EQ(rewards->GetItems()[static_cast<size_t>(GameItem::ItemInGame_Hammer)], 1);
    EXPECT_EQ(rewards->GetFlow(), Flow::HasSavedToLocal);
}

// Diamonds first, then coins, then the items by number; the filled slots take the positions of
// their count, without or with a box.
TEST_F(RewardReveal, TheRewardsTakeTheirSlotsInOrderWithAndWithoutABox) {
    GameRewardManager* rewards = GameRewardManager::Instance;
    ASSERT_NE(rewards, nullptr);
    using Slots = std::vector<std::pair<int, int>>;
    const struct {
        const char* name;
        int kinds;  // 30 diamonds, 500 coins, then one of each item from the rainbow on
        int box;
        Slots places;
    } cases[] = {
        {"diamonds and coins", 2, 0, {{-172, -23}, {172, -23}}},
        {"diamonds and coins from a box", 2, 11, {{-209, 106}, {209, 106}}},
        {"three", 3, 0, {{-331, -123}, {0, 64}, {331, -123}}},
        {"seven", 7, 0, {{-439, -32}, {-242, 135}, {0, 210}, {242, 135}, {439, -32}, {-128, -154}, {128, -154}}},
        {"nine from a box", 9, 3,
         {{-439, 22}, {-242, 185}, {0, 260}, {242, 185}, {439, 22}, {-330, -210}, {-125, -40}, {125, -40}, {330, -210}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rewards->AppendMoney(30, "Test").AppendCoins(500, "Test");
        for (int i = 0; i + 2 < c.kinds; ++i) rewards->AppendItem(static_cast<GameItem>(i), 1, 0, "Test");
        int completions = 0;
        rewards->BoxId(c.box).OnAllComplete([&] { ++completions; }).Show(Mode::Pop);
        host.step(60);
        UINewItem& window = *Screen().UI.Get<UINewItem>();
        ASSERT_EQ(window.m_totalGetCount, c.kinds);
        EXPECT_EQ(window.itemTypeArr.front(), ResType::Money);
        EXPECT_EQ(window.itemTypeArr[1], ResType::Coin);
        EXPECT_EQ(window.m_items[0].m_normalText->text(), "x30") << "diamonds first";
        if (c.box > 0) {
            EXPECT_TRUE(ShownSlots(window).empty()) << "in the box until the first tap";
            Tap(window, "Board");
            EXPECT_EQ(completions, 0) << "the first tap opens the box";
        }
        EXPECT_EQ(ShownSlots(window), c.places);
        Tap(window, "Board");
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(OpenPop(), "");
        EXPECT_FALSE(rewards->HasReward());
    }
}

// A fly box comes in from the object it starts at: the window takes no tap until it has landed;
// then the first tap opens it and the second collects.
TEST_F(RewardReveal, AFlyBoxFliesInFromItsStartBeforeItCanBeOpened) {
    GameRewardManager* rewards = GameRewardManager::Instance;
    ASSERT_NE(rewards, nullptr);
    platform::SceneObject& start = host.runtime().scene().createObject("GiftIcon", &platform::Scene::find("UI")->transform());
    int completions = 0;
    rewards->AppendCoins(40, "Test");
    rewards->FlyBox(&start.transform()).BoxId(11).BoxType(1).OnAllComplete([&] { ++completions; }).Show(Mode::Pop);
    host.step(2);
    UINewItem& window = *Screen().UI.Get<UINewItem>();
    EXPECT_TRUE(window.m_isBoxFlying);
    EXPECT_TRUE(window.IsEventLocked());
    EXPECT_FALSE(window.tapToContinue->gameObject().activeSelf());
    EXPECT_TRUE(host.pumpUntil([&] { return !window.m_isBoxFlying; }, 120));
    host.step(30);
    EXPECT_FALSE(window.IsEventLocked());
    EXPECT_TRUE(window.m_flyBox->gameObject().activeSelf());
    EXPECT_TRUE(ShownSlots(window).empty());
    Tap(window, "Board");
    EXPECT_EQ(ShownSlots(window), (std::vector<std::pair<int, int>>{{0, 190}}));
    EXPECT_EQ(completions, 0);
    Tap(window, "Board");
    EXPECT_EQ(completions, 1);
}

// The window has nine slots: a reveal of more kinds shows nine and logs the rest, which are
// granted all the same.
TEST_F(RewardReveal, MoreThanNineKindsShowNineAndLogTheRest) {
    GameRewardManager* rewards = GameRewardManager::Instance;
    ASSERT_NE(rewards, nullptr);
    GameUserItemManager& items = *GameUserItemManager::Instance;
    const int lastKind = items.GetItemCount(GameItem::Item_AddStep_Bomb);
    rewards->AppendMoney(5, "Test").AppendCoins(5, "Test");
    for (int i = 0; i <= static_cast<int>(GameItem::Item_AddStep_Bomb); ++i) rewards->AppendItem(static_cast<GameItem>(i), 1, 0, "Test");
    rewards->Show(Mode::Pop);
    host.step(60);
    UINewItem& window = *Screen().UI.Get<UINewItem>();
    EXPECT_EQ(window.m_totalGetCount, 9);
    EXPECT_EQ(ShownSlots(window).size(), 9u);
    EXPECT_TRUE(Reported("11 reward kinds for 9 slots: 2 are not shown"));
    EXPECT_EQ(items.GetItemCount(GameItem::Item_AddStep_Bomb), lastKind + 1) << "granted though not shown";
    Tap(window, "Board");
    EXPECT_EQ(OpenPop(), "");
}

// Diamonds of a reveal fly into the resource panel: a fresh show does not count them yet, their
// arrival counts them in; overlapping flights open the panel once and it closes 0.65 s after the
// last has landed.
TEST_F(RewardReveal, DiamondsFlyIntoTheResourcePanelWhichOpensOnceForOverlappingFlights) {
    GameRewardManager* rewards = GameRewardManager::Instance;
    ASSERT_NE(rewards, nullptr);
    LocalUser::Current().Money = 100;
    rewards->AppendMoney(20, "Test");
    ASSERT_EQ(LocalUser::Current().Money, 120);
    int landed = 0;
    auto land = [&] {
        ++landed;
        LocalUser::RefreshAddMoney(20);
    };
    UIResPanel::PlayDiamondToPanel(nullptr, nullptr, land);
    UIResPanel& panel = *Screen().UI.Get<UIResPanel>();
    EXPECT_TRUE(panel.Activite());
    EXPECT_EQ(panel.textMoneyCount->text(), "100") << "the flying diamonds are not counted yet";
    EXPECT_EQ(panel.showCount, 1);
    host.step(18, 1.0f / 60.0f);
    EXPECT_EQ(landed, 0) << "still in the air";
    UIResPanel::PlayDiamondToPanel(nullptr, nullptr, land);
    EXPECT_EQ(panel.showCount, 2);
    EXPECT_TRUE(host.pumpUntil([&] { return landed == 2; }, 600));
    host.step(33, 1.0f / 60.0f);  // the count's half second, and not yet 0.65 s
    EXPECT_EQ(panel.textMoneyCount->text(), "120");
    EXPECT_TRUE(panel.Activite()) << "open until 0.65 s after the last landing";
    EXPECT_TRUE(host.pumpUntil([&] { return !panel.Activite(); }, 60));
    EXPECT_EQ(panel.ShowCount, 1) << "opened once";
    EXPECT_EQ(panel.showCount, 0);
}

// The screen's windows released while diamonds fly into the panel: the flight still ends the
// reveal, and the gone panel neither counts nor closes.
TEST_F(RewardReveal, APanelReleasedMidFlightStillEndsTheRevealThatFlewIt) {
    GameRewardManager* rewards = GameRewardManager::Instance;
    ASSERT_NE(rewards, nullptr);
    int completions = 0;
    rewards->AppendMoney(15, "Test").OnAllComplete([&] { ++completions; });
    rewards->ShowByDiamondToPanel(nullptr, nullptr);
    host.step(5);
    ASSERT_EQ(completions, 0) << "in the air";
    Screen().UI.Dispose();
    EXPECT_TRUE(host.pumpUntil([&] { return completions == 1; }, 120));
    host.step(60);
    LocalUser::RefreshAddMoney(0);  // nobody listens any more
    EXPECT_EQ(rewards->GetFlow(), Flow::Success);
}

// Coins leave the panel 0.2 s apart, the counter stepping down by one as each leaves from the
// balance before the purchase to the one after it; the completion runs when the first lands.
TEST_F(RewardReveal, CoinsLeaveThePanelOneByOneAndTheFirstLandingCompletes) {
    LocalUser::Current().Coins = 13;
    UIResPanel& panel = *Screen().UI.Get<UIResPanel>();
    panel.ShowPanel(false, false, true, false, nullptr);
    host.step(30);
    ASSERT_EQ(panel.textCoinCount->text(), "13");
    LocalUser::Current().Coins = 10;  // the price of 3 is paid
    EventLog events({MessageName::ON_COIN_USE});
    int completions = 0;
    panel.PlayUseCoin({0, 0, 0}, 3, [&] { ++completions; });
    Strings counts = {panel.textCoinCount->text()};
    for (int frame = 0; frame < 120 && completions == 0; ++frame) {
        host.step(1, 1.0f / 60.0f);
        if (panel.textCoinCount->text() != counts.back()) counts.push_back(panel.textCoinCount->text());
    }
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(events.Take(), Strings{"ON_COIN_USE(0)"});
    for (int frame = 0; frame < 60; ++frame) {
        host.step(1, 1.0f / 60.0f);
        if (panel.textCoinCount->text() != counts.back()) counts.push_back(panel.textCoinCount->text());
    }
    EXPECT_EQ(counts, (Strings{"13", "12", "11", "10"}));
    EXPECT_EQ(completions, 1) << "only the first landing completes";
    panel.PlayUseCoin({0, 0, 0}, 0, [&] { ++completions; });
    host.step(60);
    EXPECT_EQ(completions, 1) << "no coins, no flight, no completion";
}

// The heart counter: unlimited hearts show their time left instead of the count; full hearts the
// full label instead of the clock.
TEST_F(RewardReveal, TheHeartCounterShowsUnlimitedHeartsFullHeartsOrTheClock) {
    UIResPanel& panel = *Screen().UI.Get<UIResPanel>();
    panel.ShowPanel(true, true, true, true, nullptr);
    auto shown = [&](auto& part) { return part.get() != nullptr && part->gameObject().activeSelf(); };
    const struct {
        const char* name;
        std::function<void()> change;
        bool count, full, clock, infinite;
    } cases[] = {
        {"full", [] {}, true, true, false, false},
        {"one used", [] { HeartManager::UseHeart(); }, true, false, true, false},
        {"unlimited", [] { InfiniteItemManager::StartInfiniteItem(GameItem::Item_InfiniteHeart, 60, "Test"); }, false, false, true, true},
    };
    ASSERT_TRUE(HeartManager::IsFullHeart());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        host.step(2);
        EXPECT_EQ(shown(panel.textHeartCount), c.count);
        EXPECT_EQ(shown(panel.textHeartFull), c.full);
        EXPECT_EQ(shown(panel.textHeartTime), c.clock);
        EXPECT_EQ(shown(panel.infiniteImg), c.infinite);
        if (c.count) {
            EXPECT_EQ(panel.textHeartCount->text(), std::to_string(HeartManager::GetHeartCount()));
        }
    }
}

// On the home screen's main page the icons fly to its counters: each diamond icon of the effect
// raises its share, the coins their total and a heart the heart event as they land; the window
// closes as the last icon leaves and the reveal ends when the last slot has landed.
TEST_F(RewardReveal, OnTheHomesMainPageTheIconsFlyToTheCountersWhichCountAsTheyLand) {
    GameRewardManager* rewards = GameRewardManager::Instance;
    ASSERT_NE(rewards, nullptr);
    LocalUser::Current().AvailabeStage = 3;  // not a first start, which would go into level 1
    platform::Prefs::setInt("HasPopedAcceptRoom0", 1);  // and the new room's ceremony was seen
    App::Instance->ChangeState(std::make_unique<MapState>());
    ASSERT_TRUE(host.pumpUntil([] { return dynamic_cast<MapState*>(&Screen()) != nullptr && Screen().IsLoadComplete(); }, 600));
    ASSERT_TRUE(host.pumpUntil([] { return OpenPop().empty(); }, 600));
    platform::SceneObject& pages = host.runtime().scene().createObject("Pages");
    PageView& view = pages.addComponent<PageView>();
    view.curIndex = UINewItem::kMainPage;
    HudManager::pageView = &view;
    HudManager::moneyPos = {300, 900, 0};

    EventLog events({MessageName::ON_COIN_ADD, MessageName::ON_MONEY_ADD, MessageName::ON_HEART_CHANGE});
    int completions = 0;
    rewards->AppendMoney(50, "Test").AppendCoins(120, "Test");
    rewards->AppendItem(GameItem::Item_AddOneHeart, 1, 0, "Test");
    rewards->OnAllComplete([&] { ++completions; }).Show(Mode::Pop);
    host.step(60);
    UINewItem& window = *Screen().UI.Get<UINewItem>();
    ASSERT_EQ(OpenPop(), "UINewItem");
    events.Take();
    Tap(window, "Board");
    EXPECT_TRUE(host.pumpUntil([&] { return completions == 1; }, 600));
    const Strings landed = events.Take();
    EXPECT_EQ(std::count(landed.begin(), landed.end(), "ON_MONEY_ADD(10)"), 5) << "50 diamonds over the effect's 5 icons";
    EXPECT_EQ(std::count(landed.begin(), landed.end(), "ON_COIN_ADD(120)"), 1);
    EXPECT_EQ(std::count(landed.begin(), landed.end(), "ON_HEART_CHANGE"), 1);
    EXPECT_EQ(OpenPop(), "");
    EXPECT_EQ(rewards->GetFlow(), Flow::Success);
    HudManager::pageView = nullptr;
    HudManager::moneyPos = {};
}

}  // namespace
}  // namespace tovanest
