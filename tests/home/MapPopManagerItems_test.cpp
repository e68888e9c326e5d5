// The home screen's standing pop-ups: what the home screen registers when it loads and when it is
// entered from a level, what makes each one due and which window it opens.

#include <gtest/gtest.h>

#include <typeindex>
#include <typeinfo>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "events/BattlePassManager.h"
#include "events/ChampionLeagueManager.h"
#include "events/CollectElementManager.h"
#include "events/SettingSailManager.h"
#include "events/SevenDayRewardManager.h"
#include "framework/data/DB.h"
#include "furnishing/UserRoomManager.h"
#include "home/DebugSwitch.h"
#include "home/GameState.h"
#include "home/MapPopManager.h"
#include "home/MapState.h"
#include "home/UIMainLoading.h"
#include "player/GameRewardManager.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "shop/BeginnerMoneyGiftManager.h"
#include "shop/PiggyBankManager.h"
#include "shop/SubscribeManager.h"
#include "tests/framework/ShellWorld.h"
#include "tests/furnishing/RoomTestSupport.h"
#include "tests/support/AdsForTests.h"

namespace tovanest {
namespace {

using Priority = MapPopManager::PopPriority;

struct Registration {
    const char* name;
    Priority priority;
    int order;
};

// The home screen's own items, in the order it registers them.
const std::vector<Registration> kOnLoad = {
    {"PopDailyAdsReward", Priority::Normal, -10}, {"PopCollectElement", Priority::Normal, 0},
    {"PopSubscribe", Priority::Normal, 0},        {"PopSubscribeDailyReward", Priority::High, 0},
    {"PopSettingSail", Priority::Normal, 0},      {"PopBattlePass", Priority::Normal, 0},
    {"PopPiggyBank", Priority::Normal, 0},        {"PopPiggyBankFull", Priority::Normal, 0},
    {"PopSevenDayReward", Priority::Normal, 0},   {"UIChampionTips", Priority::Normal, 0},
    {"UIFinishAllStage", Priority::Normal, -9},
};
const std::vector<Registration> kAfterLevel = {
    {"PopUIBuild", Priority::High, 0},
    {"PopUIRateUs", Priority::Normal, 0},
    {"UIBeginnerMoneyGift", Priority::High, 0},
};

std::vector<std::string> Names(const std::vector<Registration>& rows) {
    std::vector<std::string> names;
    for (const Registration& row : rows) names.push_back(row.name);
    return names;
}

void ExpectRegistered(const std::vector<Registration>& rows) {
    for (const Registration& row : rows) {
        const MapPopManager::PopItem* item = MapPopManager::Find(row.name);
        ASSERT_NE(item, nullptr) << row.name;
        EXPECT_EQ(item->GetPriority(), row.priority) << row.name;
        EXPECT_EQ(item->GetOrder(), row.order) << row.name;
        EXPECT_TRUE(item->HasCondition()) << row.name;
    }
}

// The game running up to its start screen with the first loading screen gone, the queue fresh, and every feature behind the items
// off (none of their objects made).
class HomePops : public testing::ShellWorld {
protected:
    HomePops() {
        MapPopManager::Reset();
        AnswerPings();
        app = &Start();
        ReachStartScreen();
        EXPECT_TRUE(host.pumpUntil([] { return !UIMainLoading::instance->IsShowing(); }, 240))
            << "the first loading screen is in the way until it hides";
        LocalUser::Current().AvailabeStage = 2;  // past the first level: the home screen stays
        DB::SetInt("HasPopedAcceptRoom0", 1);    // and the new room's ceremony was seen
    }
    ~HomePops() override {
        MapPopManager::Reset();
        GlobalVars::m_needPopRateUsFirst = GlobalVars::m_needPopRateUsSecond = false;
    }

    // Changes state and steps until the new state is current and loaded and its loading window
    // has gone.
    void Enter(std::unique_ptr<State> state) {
        const std::type_index type(typeid(*state));
        app->ChangeState(std::move(state));
        ASSERT_TRUE(host.pumpUntil([&] { return app->CurentState() && app->CurentState()->IsLoadComplete() &&
                                                 std::type_index(typeid(*app->CurentState())) == type; },
                                   600));
        ASSERT_TRUE(host.pumpUntil([] {
            const UIWindow* loading = UIWindowManager::Instance->Get("UILoading");
            return !loading || !loading->Activite();
        }, 600));
    }

    // The name of the popped window, "" when none is open.
    static std::string OpenPop() {
        const UIWindow* pop = UIWindowManager::Instance ? UIWindowManager::Instance->CurrentPop() : nullptr;
        return pop ? pop->Name() : "";
    }

    void ClosePop() {
        UIWindowManager::Instance->ClosePop();
        host.step(10);
    }

    TovanesteApp* app = nullptr;
};

TEST_F(HomePops, TheHomeScreenRegistersItsItemsOnEachLoadAndAfterALevel) {
    LocalUser::Current().Coins = 0;  // no piece of the first room is paid for: no build hint yet
    Enter(std::make_unique<MapState>());
    EXPECT_EQ(MapPopManager::RegisteredNames(), Names(kOnLoad)) << "entered from the start screen: no level items";
    ExpectRegistered(kOnLoad);
    EXPECT_TRUE(MapPopManager::QueuedNames().empty()) << "nothing is due";

    // The daily reward pops and the win-streak intro is dropped at its turn.
    LocalUser::Current().AvailabeStage = 5;
    testsupport::ReadyAds({"DailyAds"});
    ASSERT_NE(SettingSailManager::instance, nullptr);  // made by the start screen
    SettingSailManager& sail = *SettingSailManager::instance;
    sail.m_isActive = true;
    MapPopManager::CheckPopWindow();
    EXPECT_EQ(MapPopManager::QueuedNames(), (std::vector<std::string>{"PopSettingSail", "PopDailyAdsReward"}));
    sail.m_isActive = false;
    MapPopManager::PopWindow();
    EXPECT_EQ(OpenPop(), "UIDailyReward");
    ClosePop();

    Enter(std::make_unique<GameState>());
    Enter(std::make_unique<MapState>());
    std::vector<Registration> expected(kOnLoad.begin() + 1, kOnLoad.end());
    std::erase_if(expected, [](const Registration& r) { return std::string(r.name) == "PopSettingSail"; });
    expected.push_back(kOnLoad.front());
    expected.insert(expected.end(), kAfterLevel.begin(), kAfterLevel.end());
    EXPECT_EQ(MapPopManager::RegisteredNames(), Names(expected))
        << "the daily reward comes back, the dropped intro does not, and the level adds its three";
    ExpectRegistered(expected);

    // A build hint after the second level pops the build screen once the coins pay for the first
    // room's cheapest piece (100); a third return from a level registers it again, the others
    // being still registered.
    LocalUser::Current().AvailabeStage = 4;
    LocalUser::Current().Coins = 99;
    MapPopManager::CheckPopWindow();
    EXPECT_TRUE(MapPopManager::QueuedNames().empty()) << "99 coins pay for nothing";
    LocalUser::Current().Coins = 100;
    MapPopManager::CheckPopWindow();
    ASSERT_EQ(MapPopManager::QueuedNames(), std::vector<std::string>{"PopUIBuild"});
    MapPopManager::PopWindow();
    EXPECT_EQ(OpenPop(), "UIBuild");
    EXPECT_EQ(MapPopManager::Find("PopUIBuild"), nullptr);
    ClosePop();
    Enter(std::make_unique<GameState>());
    Enter(std::make_unique<MapState>());
    EXPECT_NE(MapPopManager::Find("PopUIBuild"), nullptr);
    EXPECT_EQ(MapPopManager::RegisteredNames().size(), expected.size());
    EXPECT_EQ(MapPopManager::QueuedNames(), std::vector<std::string>{"PopUIBuild"}) << "the load rebuilt the queue";
}

// Each item becomes due when its feature asks for it and opens its window; the one after it waits
// until that window has closed.
TEST_F(HomePops, EachItemOpensItsWindowWhenItsFeatureAsks) {
    Enter(std::make_unique<GameState>());
    Enter(std::make_unique<MapState>());
    ASSERT_EQ(MapPopManager::RegisteredNames().size(), kOnLoad.size() + kAfterLevel.size());

    ASSERT_NE(CollectElementManager::instance, nullptr);  // made by the start screen
    CollectElementManager& collect = *CollectElementManager::instance;
    ASSERT_NE(SubscribeManager::Instance, nullptr);  // made by the purchase layer's load
    SubscribeManager& subscribe = *SubscribeManager::Instance;
    // The start screen made the reward manager; a world without one gets its own.
    std::unique_ptr<GameRewardManager> rewards;
    if (GameRewardManager::Instance == nullptr) rewards = std::make_unique<GameRewardManager>();
    ASSERT_NE(SettingSailManager::instance, nullptr);  // made by the start screen
    SettingSailManager& sail = *SettingSailManager::instance;
    ASSERT_NE(BattlePassManager::instance, nullptr);  // made by the start screen
    BattlePassManager& pass = *BattlePassManager::instance;
    ASSERT_NE(PiggyBankManager::Instance, nullptr);  // made by the start screen
    PiggyBankManager& piggy = *PiggyBankManager::Instance;
    ASSERT_NE(SevenDayRewardManager::instance, nullptr);  // made by the start screen
    SevenDayRewardManager& sevenDays = *SevenDayRewardManager::instance;
    ASSERT_NE(ChampionLeagueManager::instance, nullptr);  // made by the start screen
    ChampionLeagueManager& league = *ChampionLeagueManager::instance;
    ASSERT_NE(BeginnerMoneyGiftManager::Instance, nullptr);  // made by the start screen
    BeginnerMoneyGiftManager& beginner = *BeginnerMoneyGiftManager::Instance;

    struct Row {
        const char* item;
        std::function<void()> makeDue;
        const char* window;  // "" when the item opens no window of this screen
    };
    const Row rows[] = {
        {"PopDailyAdsReward",
         [] {
             LocalUser::Current().AvailabeStage = 11;
             testsupport::ReadyAds({"DailyAds"});
         },
         "UIDailyReward"},
        {"PopCollectElement", [&] { collect.m_isActive = true; }, "UICollectElementHelp"},
        {"PopSubscribe", [&] { subscribe.m_isActive = true; }, "UISubscription"},
        {"PopSubscribeDailyReward", [&] { subscribe.isSubscribed = true; }, "UINewItem"},
        {"PopSettingSail", [&] { sail.m_isActive = true; }, "UISettingSail"},
        {"PopBattlePass", [&] { pass.m_isActive = true; }, "UIBattlePass"},
        {"PopPiggyBank", [&] { piggy.m_isActive = true; }, "UIPiggyBank"},
        {"PopPiggyBankFull",
         [&] {
             piggy.m_isActive = true;
             LocalUser::Current().PiggyLevel = 0;
             LocalUser::Current().PiggyPassStage = 25;  // full
         },
         "UIPiggyBank"},
        {"PopSevenDayReward",
         [&] {
             sevenDays.m_isActive = true;
             DB::SetInt("7DayRewardCanCollect", 1);
         },
         "UISevenDayReward"},
        {"UIChampionTips", [&] { league.m_isActive = true; }, "UIChampionTips"},
        {"UIFinishAllStage", [] { LocalUser::Current().FinishAllStage = true; }, "UIFinishAllStage"},
        // The start coins pay for the first room's pieces.
        {"PopUIBuild", [] { LocalUser::Current().AvailabeStage = 10; }, "UIBuild"},
        {"PopUIRateUs", [] { GlobalVars::m_needPopRateUsSecond = true; }, "UIRateUs"},
        {"UIBeginnerMoneyGift", [&] { beginner.m_isActive = true; }, "UIBeginnerMoneyGift"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        MapPopManager::CheckPopWindow();
        EXPECT_TRUE(MapPopManager::QueuedNames().empty()) << "not due before its feature asks";
        row.makeDue();
        MapPopManager::CheckPopWindow();
        EXPECT_EQ(MapPopManager::QueuedNames(), std::vector<std::string>{row.item});
        ASSERT_TRUE(MapPopManager::NeedPopWindow());
        MapPopManager::PopWindow();
        EXPECT_EQ(OpenPop(), row.window);
        EXPECT_EQ(MapPopManager::Find(row.item), nullptr);
        if (*row.window) {
            MapPopManager::Add("Next").SetCondition([] { return true; }).SetPop([] {});
            MapPopManager::CheckPopWindow();
            EXPECT_FALSE(MapPopManager::NeedPopWindow()) << "the next waits while the window is open";
            ClosePop();
            // The home screen pops the next as the window closes, unless its after-level sequence
            // was waiting for the window and goes on instead.
            if (MapPopManager::Find("Next") != nullptr) {
                EXPECT_TRUE(MapPopManager::NeedPopWindow());
                MapPopManager::PopWindow();
            }
            EXPECT_EQ(MapPopManager::Find("Next"), nullptr);
        }
    }
    EXPECT_FALSE(subscribe.NeedSendDailyReward()) << "the daily gift was paid today";
    subscribe.isSubscribed = false;
    EXPECT_TRUE(MapPopManager::RegisteredNames().empty());
    ChampionLeagueManager::instance = nullptr;
}

// The rooms [12, 7, 5] of the room fixture: room 12 offers pieces of 100, 300, 100 and 200 coins.
class BuildHintRules : public RoomWorld {
protected:
    BuildHintRules() {
        OrderFrom({12, 7, 5}).Init();
        rooms.LoadUserRoomData();
    }
    ~BuildHintRules() override { MapPopManager::Reset(); }

    UserRoomManager rooms;
};

TEST_F(BuildHintRules, TheBuildHintWantsAStageFrom3To10TheRoomBeingBuiltOnViewAndCoinsForAPiece) {
    struct Case {
        int stage;
        int viewedRoom;
        int coins;
        bool due;
    };
    const Case cases[] = {
        {2, 0, 100, false}, {3, 0, 100, true}, {10, 0, 100, true}, {11, 0, 100, false},
        {5, 1, 100, false}, {5, 0, 99, false}, {5, 0, 0, false},   {5, 0, 5000, true},
    };
    for (const Case& c : cases) {
        MapPopManager::Reset();
        LocalUser& user = LocalUser::Current();
        user.AvailabeStage = c.stage;
        user.CurrentViewRoomIndex = c.viewedRoom;
        user.Coins = c.coins;
        MapPopManager::AddPopAfterGameState();
        MapPopManager::CheckPopWindow();
        EXPECT_EQ(MapPopManager::QueuedNames() == std::vector<std::string>{"PopUIBuild"}, c.due)
            << "stage " << c.stage << ", viewed room " << c.viewedRoom << ", coins " << c.coins;
    }
}

TEST(HomePopRules, AutomatedTestRunsRegisterNoStandingItems) {
    platform::TestHost host;
    MapPopManager::Reset();
    DebugSwitch& debug = host.runtime().scene().createObject("Debug").addComponent<DebugSwitch>();
    ASSERT_EQ(DebugSwitch::Instance.get(), &debug);
    debug.AutoTest = true;
    MapPopManager::AddPopInMapState();
    MapPopManager::AddPopAfterGameState();
    EXPECT_TRUE(MapPopManager::RegisteredNames().empty());

    bool popped = false;
    MapPopManager::Add("UIRankingRising").SetPriority(Priority::High).SetOrder(-12).SetCondition([] { return true; }).SetPop([&] {
        popped = true;
    });
    MapPopManager::CheckPopWindow();
    MapPopManager::PopWindow();
    EXPECT_TRUE(popped) << "a feature's own item still pops";

    debug.AutoTest = false;
    MapPopManager::AddPopInMapState();
    EXPECT_EQ(MapPopManager::RegisteredNames(), Names(kOnLoad)) << "the skipped run did not count as the first";
    MapPopManager::Reset();
}

}  // namespace
}  // namespace tovanest
