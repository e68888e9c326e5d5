// Rewards granted and then revealed: what each reward writes to the player's stores at once, the
// totals and options the reveal window is handed (through a recording window), the reveals with
// nothing to show, the completion, and the weighted draw of a random reward.

#include "player/GameRewardManager.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads_analytics/QuilloraPlugin.h"
#include "cloud/CloudLoginManager.h"
#include "framework/util/CountDownManager.h"
#include "framework/util/MessageName.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneGraph.h"
#include "platform/testing/TestHost.h"
#include "platform/text/TimeSpan.h"
#include "player/CommonRewards.h"
#include "player/GameUserItemManager.h"
#include "player/HeartManager.h"
#include "player/LocalUser.h"
#include "player/UIResPanel.h"
#include "tests/framework/AppTestSupport.h"
#include "tests/player/PlayerTestSupport.h"

namespace tovanest {
namespace {

using Item = GameItem;
using Flow = GameRewardManager::RewardFlow;
using Mode = GameRewardManager::WindowMode;
using Strings = std::vector<std::string>;
using platform::TimeSpan;

// A reveal window that writes down what it is handed, in order.
class RecordingReveal : public IRewardRevealWindow {
public:
    // One text for each call, in the order of arrival. Tests compare the whole list, so a missing,
    // extra or reordered call from the manager fails them, as does a wrong argument.
    Strings calls;
    int coins = 0;
    int moneys = 0;
    std::vector<int> items;
    std::function<void()> completion;

    IRewardRevealWindow& FlyBox(platform::Transform* fromBox) override {
        return Write(std::string("FlyBox ") + (fromBox ? fromBox->gameObject().name() : "none"));
    }
    IRewardRevealWindow& BoxId(int id) override { return Write("BoxId " + std::to_string(id)); }
    IRewardRevealWindow& BoxType(int type) override { return Write("BoxType " + std::to_string(type)); }
    IRewardRevealWindow& SetTitle(ETitle title) override {
        return Write("SetTitle " + std::to_string(static_cast<int>(title)));
    }
    // The span only views the caller's counters, so they are copied here; the manager may clear
    // its own before a test looks at them.
    IRewardRevealWindow& SetItems(int c, int m, std::span<const int> list) override {
        coins = c;
        moneys = m;
        items.assign(list.begin(), list.end());
        return Write("SetItems " + std::to_string(c) + " " + std::to_string(m));
    }
    IRewardRevealWindow& UseCollectElementIcon(bool use) override { return Write(use ? "CollectIcons on" : "CollectIcons off"); }
    // Kept but not run: the tests play the window's part and call it when the reveal is meant to
    // end. The text is chosen from the member, since the parameter has been moved from by then.
    IRewardRevealWindow& OnGetRewardComplete(std::function<void()> action) override {
        completion = std::move(action);
        return Write(completion ? "OnGetRewardComplete set" : "OnGetRewardComplete none");
    }
    IRewardRevealWindow& RefreshResource(bool refresh) override { return Write(refresh ? "Refresh on" : "Refresh off"); }
    IRewardRevealWindow& DisableFly(bool disable) override { return Write(disable ? "Fly off" : "Fly on"); }
    IRewardRevealWindow& RewardAgile(const std::string& agileName) override { return Write("RewardAgile " + agileName); }
    // The mode is written as its number, so Pop reads as 1 and PopSub as 2 in the expected lists.
    void Open(UIWindowManager::WindowMode mode) override { Write("Open " + std::to_string(static_cast<int>(mode))); }

private:
    // Returning the window itself lets the manager chain the setters as it would on a real one.
    IRewardRevealWindow& Write(std::string call) {
        calls.push_back(std::move(call));
        return *this;
    }
};

CommonReward Reward(ResType type, Item item, int count, int timeLimit = 0) { return {type, item, count, timeLimit}; }

// A fresh player with 100 coins, 50 diamonds and five hearts, the inventory and the countdowns,
// and a reward manager whose reveals go to a recording window.
class GameRewardManagerTest : public ::testing::Test {
protected:
    // The inventory is made here and not as a plain member, so that it comes into being after the
    // app has started and the countdowns are loaded. The reveal window is set before any test can
    // call Show.
    void SetUp() override {
        testing::StartApp(host);
        host.runtime().device().isEditor = true;  // errors reach the log
        QuilloraPlugin::RuntimeInit();
        countDowns.Load();
        items = std::make_unique<GameUserItemManager>();
        rewards.SetRevealWindow(&reveal);
        Fresh();
    }
    // The player and the manager as at the start.
    void Fresh() {
        // Finished drops pending rewards and options, and the flow is then set back to None
        // separately. The log is emptied last, so nothing logged while resetting counts against a
        // test. The inventory and the countdowns are not made anew here, so cases that share one
        // test must check different items and countdowns.
        HeartManager::Reset();
        LocalUser::Current() = LocalUser{};
        LocalUser::Current().Coins = 100;
        LocalUser::Current().Money = 50;
        rewards.Finished();
        rewards.SetFlow(Flow::None);
        platform::Log::clear();
    }
    void TearDown() override {
        // The inventory goes first, while the hearts and the plugin it was created alongside are
        // still in place.
        items.reset();
        HeartManager::Reset();
        QuilloraPlugin::Reset();
    }
    static bool LoggedError(const std::string& part) { return platform::Log::contains(platform::LogLevel::Error, part); }
    // The time left has already run down a little when it is read. Adding a second before the
    // whole-number division makes up for that: 59 minutes 59.9 seconds counts as 60, where plain
    // division would give 59. A countdown that does not exist gives 0.
    int Minutes(const char* countdown) const {
        if (!countDowns.HasCountDown(countdown)) return 0;
        return static_cast<int>((countDowns.GetCountDownValue(countdown).ticks() + TimeSpan::TicksPerSecond) /
                                TimeSpan::TicksPerMinute);
    }
    // Builds the full array the manager keeps, indexed by item number, with 0 for each item not
    // named. Comparing whole arrays also catches an amount counted under the wrong item.
    std::array<int, GameRewardManager::kItemCount> Counters(std::initializer_list<std::pair<Item, int>> set) {
        std::array<int, GameRewardManager::kItemCount> counters{};
        for (const auto& [item, count] : set) counters[static_cast<size_t>(item)] = count;
        return counters;
    }

    // Declared first, so it is constructed before the managers below and destroyed after them.
    platform::TestHost host;
    CloudLoginManager cloud;
    CountDownManager countDowns;
    std::unique_ptr<GameUserItemManager> items;
    GameRewardManager rewards;
    RecordingReveal reveal;
};

// Each kind of reward is written to its store at once and counted for the reveal.
TEST_F(GameRewardManagerTest, AcceptWritesEachKindToItsStoreAtOnceAndCountsIt) {
    struct Case {
        const char* name;
        CommonReward reward;
        int coins, money, hearts;  // balances after the grant
        Item stored;               // the inventory item to check (None: none)
        int storedCount;
        const char* countdown;  // the unlimited window to check ("": none)
        int minutes;
        // What the reveal will be told for each item. For a time-limited item this is its minutes
        // and not its count: five bombs of 60 minutes give 60, neither 5 nor 300.
        std::initializer_list<std::pair<Item, int>> counters;
        int pendingCoins, pendingMoney;
        Strings events;
    };
    // Balances start at 100 coins, 50 diamonds and five hearts, so 150 coins end at 250 and three
    // hearts at 8. Hearts and time-limited items leave the inventory count at 0, because they go
    // to the heart store or to a countdown. Accepting diamonds raises its event with 0; the amount
    // is announced later, when they fly to the panel.
    const Case cases[] = {
        {"coins", Reward(ResType::Coin, Item::ItemPreGame_Rainbow, 150), 250, 50, 5, Item::None, 0, "", 0, {}, 150, 0, {}},
        {"diamonds", Reward(ResType::Money, Item::ItemPreGame_Rainbow, 30), 100, 80, 5, Item::None, 0, "", 0, {}, 0, 30,
         {"ON_MONEY_ADD(0)"}},
        {"boosters", Reward(ResType::Item, Item::ItemInGame_Hammer, 2), 100, 50, 5, Item::ItemInGame_Hammer, 2, "", 0,
         {{Item::ItemInGame_Hammer, 2}}, 0, 0, {}},
        // A time-limited item is granted by its minutes, once, whatever its count.
        {"unlimited bombs", Reward(ResType::Item, Item::Item_InfiniteBomb, 5, 60), 100, 50, 5, Item::Item_InfiniteBomb, 0,
         "FreeBomb", 60, {{Item::Item_InfiniteBomb, 60}}, 0, 0, {}},
        {"unlimited hearts", Reward(ResType::Item, Item::Item_InfiniteHeart, 1, 30), 100, 50, 5, Item::None, 0,
         "FreeHeartStart", 30, {{Item::Item_InfiniteHeart, 30}}, 0, 0, {}},
        // Three single hearts are three hearts, as the reveal shows; no heart event.
        {"three hearts", Reward(ResType::Item, Item::Item_AddOneHeart, 3), 100, 50, 8, Item::Item_AddOneHeart, 0, "", 0,
         {{Item::Item_AddOneHeart, 3}}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Listens from after the reset, so only the events of the grant itself are collected.
        EventLog events({MessageName::ON_COIN_ADD, MessageName::ON_MONEY_ADD, MessageName::ON_HEART_CHANGE});
        c.reward.Accept("Test");
        const LocalUser& user = LocalUser::Current();
        EXPECT_EQ(user.Coins, c.coins);
        EXPECT_EQ(user.Money, c.money);
        EXPECT_EQ(HeartManager::GetHeartCount(), c.hearts);
        if (c.stored != Item::None) {
            EXPECT_EQ(items->GetItemCount(c.stored), c.storedCount);
        }
        if (*c.countdown) {
            EXPECT_EQ(Minutes(c.countdown), c.minutes);
        }
        EXPECT_EQ(rewards.GetItems(), Counters(c.counters));
        EXPECT_EQ(rewards.GetCoins(), c.pendingCoins);
        EXPECT_EQ(rewards.GetMoneys(), c.pendingMoney);
        EXPECT_TRUE(rewards.HasReward());
        // The stores already hold the reward at this point. What stays pending is only the
        // display, so a reveal that is skipped costs the player nothing.
        EXPECT_EQ(rewards.GetFlow(), Flow::HasSavedToLocal);
        EXPECT_EQ(events.Take(), c.events);
        EXPECT_FALSE(LoggedError("")) << "nothing to complain about";
    }
}

TEST_F(GameRewardManagerTest, KindsThatAcceptDoesNotGrantAndNothingAmountsChangeNothing) {
    // The first five carry a real item and a count of 5, so they would show up in the inventory if
    // their kind were granted. The other three are kinds that are granted, with a zero amount. The
    // unlimited bomb belongs to them despite its count of 1, since its amount is its 0 minutes.
    const CommonReward nothing[] = {
        Reward(ResType::Package, Item::ItemInGame_Hammer, 5),  Reward(ResType::RemoveAds, Item::ItemInGame_Hammer, 5),
        Reward(ResType::MaxHeart, Item::ItemInGame_Hammer, 5), Reward(ResType::Dev, Item::ItemInGame_Hammer, 5),
        Reward(ResType::Step, Item::ItemInGame_Hammer, 5),     Reward(ResType::Coin, Item::ItemPreGame_Rainbow, 0),
        Reward(ResType::Item, Item::Item_InfiniteBomb, 1, 0),  Reward(ResType::Item, Item::ItemInGame_Hammer, 0),
    };
    for (const CommonReward& reward : nothing) {
        SCOPED_TRACE(reward.ToJson());
        reward.Accept("Test");
    }
    EXPECT_EQ(LocalUser::Current().Coins, 100);
    EXPECT_EQ(LocalUser::Current().Money, 50);
    EXPECT_EQ(items->GetItemCount(Item::ItemInGame_Hammer), 0);
    EXPECT_FALSE(countDowns.HasCountDown("FreeBomb"));
    EXPECT_FALSE(rewards.HasReward());
    // A grant of nothing must not move the flow on, or a caller would take it for a pending
    // reveal. It is also silent, unlike the negative amounts, which are logged as errors.
    EXPECT_EQ(rewards.GetFlow(), Flow::None);
    EXPECT_FALSE(LoggedError(""));
}

// Negative amounts would take from the player (a negative heart grant takes hearts): they are
// refused and logged, as are items this manager cannot count and a blank source (which grants).
TEST_F(GameRewardManagerTest, RefusedGrantsAreLoggedAndABlankSourceOnlyLogs) {
    struct Case {
        const char* name;
        // Held as a function so that each grant runs inside the loop, after the log has been
        // emptied for it.
        std::function<void()> grant;
        const char* logged;
    };
    // The minutes row has a valid count of 1, so the minutes must be checked on their own. The
    // numbers 99 and 12 are cast from outside the named values, as a damaged or newer record could
    // bring them, and the messages show them as numbers.
    const Case cases[] = {
        {"negative coins", [&] { rewards.AppendCoins(-20, "Test"); }, "A negative reward is not granted: coins -20"},
        {"negative money", [&] { rewards.AppendMoney(-5, "Test"); }, "A negative reward is not granted: money -5"},
        {"negative hearts", [&] { rewards.AppendItem(Item::Item_AddOneHeart, -2, 0, "Test"); },
         "A negative reward is not granted: Item_AddOneHeart -2"},
        {"negative minutes", [&] { rewards.AppendItem(Item::Item_InfiniteHeart, 1, -30, "Test"); },
         "A negative reward is not granted: Item_InfiniteHeart minutes -30"},
        {"no item", [&] { rewards.AppendItem(Item::None, 1, 0, "Test"); }, "This item cannot be granted: None"},
        {"unknown item", [&] { Reward(ResType::Item, static_cast<Item>(99), 1).Accept("Test"); },
         "This item cannot be granted: 99"},
        {"unknown kind", [&] { Reward(static_cast<ResType>(12), Item::ItemInGame_Hammer, 1).Accept("Test"); },
         "Unknown reward kind 12, nothing granted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Log::clear();
        c.grant();
        EXPECT_TRUE(LoggedError(c.logged));
    }
    // Checked once after all the refusals: a single one that got through would shift a balance,
    // start the countdown or leave something pending.
    EXPECT_EQ(LocalUser::Current().Coins, 100);
    EXPECT_EQ(LocalUser::Current().Money, 50);
    EXPECT_EQ(HeartManager::GetHeartCount(), 5);
    EXPECT_FALSE(countDowns.HasCountDown("FreeHeartStart"));
    EXPECT_FALSE(rewards.HasReward());

    for (const char* blank : {"", "  "}) {
        platform::Log::clear();
        rewards.AppendCoins(10, blank);
        EXPECT_TRUE(LoggedError("没有设置奖励来源!"));
    }
    // A blank source is only reported, so both grants of 10 count: 100 + 20 coins in the store and
    // 20 pending for the reveal.
    EXPECT_EQ(LocalUser::Current().Coins, 120);
    EXPECT_EQ(rewards.GetCoins(), 20);
}

TEST_F(GameRewardManagerTest, AcceptingBeforeTheManagerExistsIsAMistake) {
    GameRewardManager::Instance = nullptr;
    // The exception has to come before anything is written, which the unchanged 100 coins confirm.
    // EXPECT is used and not ASSERT, because an ASSERT that failed would leave the test before the
    // instance is put back.
    EXPECT_THROW(Reward(ResType::Coin, Item::ItemPreGame_Rainbow, 5).Accept("Test"), std::logic_error);
    EXPECT_EQ(LocalUser::Current().Coins, 100);
    GameRewardManager::Instance = &rewards;
}

// Two lists accepted before one reveal: one window shows the sums, in the box of the list that
// has one, with the options set for it; the end of the reveal clears them all.
TEST_F(GameRewardManagerTest, OneRevealShowsTheSumsOfEverythingGrantedBeforeIt) {
    // Together the two lists make 200 + 50 coins, 10 diamonds, 1 + 2 hammers and 15 minutes of
    // lines. Only this one has an icon, and the second list's 0 must not overwrite it.
    const CommonRewards roomGift{{Reward(ResType::Coin, Item::ItemPreGame_Rainbow, 200),
                                  Reward(ResType::Item, Item::ItemInGame_Hammer, 1)},
                                 3};
    const CommonRewards dailyGift{{Reward(ResType::Coin, Item::ItemPreGame_Rainbow, 50),
                                   Reward(ResType::Money, Item::ItemPreGame_Rainbow, 10),
                                   Reward(ResType::Item, Item::ItemInGame_Hammer, 2),
                                   Reward(ResType::Item, Item::Item_InfiniteLine, 1, 15)},
                                  0};
    roomGift.Accept("RoomFinish");
    dailyGift.Accept("DailyGift");
    EXPECT_EQ(rewards.m_boxId, 3) << "the list with an icon names the box";

    platform::SceneObject& chest = host.runtime().scene().createObject("Chest");
    int completions = 0;
    // Each option returns the manager, so they can be set in one chain, but they must come before
    // Show, which hands them to the window. The BoxId(0) in the chain leaves the 3 taken from the
    // list in place.
    rewards.FlyBox(&chest.transform())
        .BoxId(0)
        .BoxType(1)
        .SetTitle(GameRewardManager::ETitle::Reward)
        .RefreshResources(false)
        .DisableFly()
        .RewardAgile("Reward_Fly")
        .OnAllComplete([&] { ++completions; })
        .Show(Mode::PopSub);
    EXPECT_EQ(reveal.calls, (Strings{"FlyBox Chest", "BoxId 3", "BoxType 1", "SetTitle 1", "SetItems 250 10",
                                     "CollectIcons off", "OnGetRewardComplete set", "Refresh off", "Fly off", "RewardAgile Reward_Fly", "Open 2"}));
    // The fixed item counters hold hammers by number and lines by minutes in the same array.
    const auto shown = Counters({{Item::ItemInGame_Hammer, 3}, {Item::Item_InfiniteLine, 15}});
    EXPECT_EQ(reveal.items, std::vector<int>(shown.begin(), shown.end()));
    EXPECT_EQ(rewards.GetFlow(), Flow::PlayAnimation);
    EXPECT_EQ(completions, 0) << "the window runs the completion when its reveal ends";

    // The window's end of the reveal.
    rewards.Finished();
    // The completion handed to the window still works after Finished has cleared the manager's own
    // copy. Clearing first is what lets a completion begin a new reveal without its settings being
    // wiped afterwards.
    reveal.completion();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(rewards.GetFlow(), Flow::Success);
    EXPECT_FALSE(rewards.HasReward());
    // An id of -1 stands for no box. All options must fall back to their defaults here, or the
    // next caller would inherit a box, a title or a disabled flight it did not ask for.
    EXPECT_EQ(rewards.m_boxId, -1);
    EXPECT_EQ(rewards.m_flyBox, nullptr);
    EXPECT_EQ(rewards.m_boxType, 0);
    EXPECT_EQ(rewards.m_titleId, GameRewardManager::ETitle::Default);
    EXPECT_TRUE(rewards.m_refreshRes);
    EXPECT_FALSE(rewards.m_disableFly);
    EXPECT_EQ(rewards.m_rewardAgile, "Reward_Jump");
    EXPECT_FALSE(rewards.m_onComplete);

    // The next reveal starts from the defaults.
    reveal.calls.clear();
    // The negative id is ignored, so the box stays -1, and the 0 coins show that the earlier 250
    // are gone from the sums.
    rewards.AppendMoney(5, "Test").BoxId(-4).Show(Mode::Pop);
    EXPECT_EQ(reveal.calls, (Strings{"FlyBox none", "BoxId -1", "BoxType 0", "SetTitle 0", "SetItems 0 5",
                                     "CollectIcons off", "OnGetRewardComplete none", "Refresh on", "Fly on", "RewardAgile Reward_Jump", "Open 1"}));
}

// Nothing pending: each reveal says so, shows nothing, still runs the completion once and ends
// in Success, so that callers can always chain on it.
TEST_F(GameRewardManagerTest, ARevealWithNothingPendingLogsRunsTheCompletionAndSucceeds) {
    platform::SceneObject& rewardObj = host.runtime().scene().createObject("RewardObj");
    struct Case {
        const char* name;
        std::function<void()> grant;
        // The way of revealing that the row tests. Inside the loop, c.reveal is this function,
        // while plain reveal is the recording window.
        std::function<void()> reveal;
        const char* logged;
    };
    // The last two rows do have 40 coins pending, but their reveal has no way to show them: one
    // flies diamonds only, the other opens no window. They end like the empty ones, with the coins
    // dropped from the display.
    const Case cases[] = {
        {"window", [] {}, [&] { rewards.Show(Mode::Pop); }, "Empty reward! CurrentPop Empty PopFrom Empty"},
        {"idle animation", [] {}, [&] { rewards.ShowByIdleAnim(rewardObj, true); }, "Empty reward!"},
        {"diamonds to the panel", [] {}, [&] { rewards.ShowByDiamondToPanel(nullptr, nullptr); }, "Empty reward!"},
        {"diamonds to the panel with only coins", [&] { rewards.AppendCoins(40, "Test"); },
         [&] { rewards.ShowByDiamondToPanel(nullptr, nullptr); }, "Empty diamond reward!"},
        {"a window mode that opens nothing", [&] { rewards.AppendCoins(40, "Test"); }, [&] { rewards.Show(Mode::None); },
         "The reward reveal cannot open in this window mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Log::clear();
        reveal.calls.clear();
        c.grant();
        int completions = 0;
        Flow flowInCompletion = Flow::None;
        // The box id is set so that the later check for -1 proves a reveal with nothing to show
        // clears options too. The flow is noted inside the completion, because it must already be
        // Success when the caller's code runs.
        rewards.BoxId(2).OnAllComplete([&] {
            ++completions;
            flowInCompletion = rewards.GetFlow();
        });
        c.reveal();
        EXPECT_TRUE(LoggedError(c.logged));
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(flowInCompletion, Flow::Success);
        EXPECT_EQ(rewards.GetFlow(), Flow::Success);
        EXPECT_FALSE(rewards.HasReward());
        EXPECT_EQ(rewards.m_boxId, -1);
        EXPECT_TRUE(reveal.calls.empty());
    }
    // The two rows with coins each added 40 to the starting 100, and dropping the display took
    // none of it back.
    EXPECT_EQ(LocalUser::Current().Coins, 180) << "what was dropped from the display is still owned";
}

TEST_F(GameRewardManagerTest, DiamondsFlyToThePanelAndCountUpByTheirAmount) {
    EventLog events({MessageName::ON_MONEY_ADD});
    // The counter is shared by the whole program and may have been raised before this test, so
    // only its increase is checked.
    const int flights = UIResPanel::DiamondFlights;
    int completions = 0;
    rewards.AppendMoney(25, "Test").AppendCoins(10, "Test").OnAllComplete([&] { ++completions; });
    // The pending coins do not stand in the way: with diamonds present the flight takes place, and
    // the coins are cleared from the display along with them.
    rewards.ShowByDiamondToPanel(nullptr, nullptr);
    EXPECT_EQ(UIResPanel::DiamondFlights, flights + 1);
    // The single event is the one of the flight, carrying the amount by which the panel counts up.
    // Granting through AppendMoney adds none of its own to this log.
    EXPECT_EQ(events.Take(), Strings{"ON_MONEY_ADD(25)"});
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(rewards.GetFlow(), Flow::Success);
    EXPECT_FALSE(rewards.HasReward());
}

// A completion left set by a caller that never revealed used to make the next caller's
// OnAllComplete throw; it is logged and replaced, and only the last one runs.
TEST_F(GameRewardManagerTest, ASecondCompletionIsLoggedAndReplacesTheFirst) {
    Strings ran;
    rewards.OnAllComplete([&] { ran.push_back("forgotten"); });
    EXPECT_NO_THROW(rewards.OnAllComplete([&] { ran.push_back("next caller"); }));
    EXPECT_TRUE(LoggedError("不要在OnAllComplete中继续调用OnAllComplete!"));
    // With nothing pending, Show runs the stored completion at once, so no window has to be played
    // to see which of the two survived.
    rewards.Show(Mode::Pop);
    EXPECT_EQ(ran, Strings{"next caller"});
}

// A completion may start the next reveal: it finds the manager cleared, sets its own completion
// without complaint, and its window plays.
TEST_F(GameRewardManagerTest, ACompletionCanChainTheNextReveal) {
    Strings ran;
    rewards.OnAllComplete([&] {
        ran.push_back("first");
        // Runs inside the outer Show. The manager must have dropped the first completion before
        // calling it; otherwise setting this one would be logged as a second completion.
        rewards.AppendCoins(30, "Chained").OnAllComplete([&] { ran.push_back("second"); }).Show(Mode::Pop);
    });
    rewards.Show(Mode::Pop);  // nothing pending
    EXPECT_EQ(ran, Strings{"first"});
    EXPECT_FALSE(LoggedError("不要在OnAllComplete中继续调用OnAllComplete!"));
    // The outer Show has returned by now and must not have set Success after running the
    // completion, since that would overwrite the state of the reveal started within it.
    EXPECT_EQ(rewards.GetFlow(), Flow::PlayAnimation) << "the chained reveal plays";
    EXPECT_EQ(reveal.coins, 30);
    ASSERT_TRUE(reveal.completion);
    rewards.Finished();
    reveal.completion();
    EXPECT_EQ(ran, (Strings{"first", "second"}));
}

// ---- the weighted draw ----

TEST(GameRewardManagerDraw, EachDrawPicksTheFirstAlternativeWhoseRunningWeightExceedsIt) {
    // The running weights are 1, 1 and 4. Draw 0 is below 1 and takes the first; draws 1 to 3 pass
    // both 1s and take the third. The middle one adds nothing to the sum, so no draw can stop at
    // it.
    const std::vector<RandomCommonReward> list = {
        {1, {Reward(ResType::Coin, Item::ItemPreGame_Rainbow, 10)}},
        {0, {Reward(ResType::Coin, Item::ItemPreGame_Rainbow, 20)}},
        {3, {Reward(ResType::Coin, Item::ItemPreGame_Rainbow, 30)}},
    };
    struct Case {
        int draw;
        int index;
    };
    const Case cases[] = {{0, 0}, {1, 2}, {2, 2}, {3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        int asked = -1;
        int index = -1;
        // The draw is passed in as a function that receives the total and returns a number from 0
        // up to but not including it, which makes the choice repeatable here.
        const auto* picked = GameRewardManager::GetRandomReward(list, index, [&](int total) {
            asked = total;
            return c.draw;
        });
        EXPECT_EQ(asked, 4) << "one draw below the total weight";
        EXPECT_EQ(index, c.index);
        ASSERT_NE(picked, nullptr);
        // The result points into the list that was passed in and is not a copy, so the list has to
        // outlive its use.
        EXPECT_EQ(picked, &list[static_cast<size_t>(c.index)].rewards);
    }
    // Each share is the weight over the total, times the number of draws: 8 draws give 8 * 1 / 4 =
    // 2, then 0, then 8 * 3 / 4 = 6. These values are exact as floats, so they can be compared
    // directly.
    const std::vector<float> expected = GameRewardManager::GetExpectCount(list, 8);
    EXPECT_EQ(expected, (std::vector<float>{2.0f, 0.0f, 6.0f}));

    // The built-in engine's result cannot be foretold, so the test asks only for what holds for
    // every draw.
    const auto* engine = GameRewardManager::GetRandomReward(list);
    ASSERT_NE(engine, nullptr);
    EXPECT_NE(engine, &list[1].rewards) << "the engine's draw never picks a weight of 0";
}

TEST(GameRewardManagerDraw, WithoutWeightsTheFirstIsPickedAndAnEmptyListGivesNone) {
    // The negative weight counts as 0, which leaves a total of 0. The draw is then skipped and the
    // first alternative is taken, because there is no range to draw from.
    const std::vector<RandomCommonReward> unweighted = {{0, {}}, {0, {}}, {-3, {}}};
    int index = -1;
    bool drew = false;
    EXPECT_EQ(GameRewardManager::GetRandomReward(unweighted, index, [&](int) {
        drew = true;
        return 0;
    }), &unweighted[0].rewards);
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(drew) << "nothing to draw from";
    EXPECT_EQ(GameRewardManager::GetExpectCount(unweighted, 10), (std::vector<float>{0.0f, 0.0f, 0.0f}))
        << "no division by a total of 0";

    // A negative weight counts as 0: it can neither be picked nor shift the others.
    const std::vector<RandomCommonReward> negative = {{-5, {}}, {2, {}}};
    // The total is 2, so the draw is 1. The running weights are 0 and 2, and the second is the
    // first to exceed it. Had the -5 been added in, the total would have been -3.
    EXPECT_EQ(GameRewardManager::GetRandomReward(negative, index, [](int total) { return total - 1; }), &negative[1].rewards);
    EXPECT_EQ(index, 1);

    // Starts at a value the call could not give, to show that the index is written even when there
    // is nothing to pick.
    index = 7;
    EXPECT_EQ(GameRewardManager::GetRandomReward({}, index, [](int) { return 0; }), nullptr);
    EXPECT_EQ(index, 0);
}

}  // namespace
}  // namespace tovanest
