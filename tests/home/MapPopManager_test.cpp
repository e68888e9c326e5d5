/*
 * Drives the map's pop-up manager through its static calls and checks what it queues, opens, drops
 * and logs. Items go into a registry; a rebuild with CheckPopWindow turns those whose condition
 * holds into a sorted queue, and PopWindow opens at most one item from its head. Conditions are
 * asked at the rebuild and again at the item's turn, and the two failures end differently.
 * Registry and queue belong to the class, not to an object, so the fixtures reset them before and
 * after each test. The last fixture uses real windows to check what holds pop-ups back.
 */
#include "home/MapPopManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/data/DB.h"
#include "home/UILoading.h"
#include "home/UIMainLoading.h"
#include "platform/device/Log.h"
#include "platform/testing/TestHost.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"
#include "platform/time/Clocks.h"
#include "player/UINewItem.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/tutorial/IFtueAdapter.h"

namespace tovanest {
namespace {

using Priority = MapPopManager::PopPriority;

// The tails of two logged errors. The tests put the item's name in front to get the whole message,
// so the wording here has to match the manager's exactly.
constexpr const char* kNoCondition = ":弹出项没有设置弹出条件，调用SetCondition设置弹出条件";
constexpr const char* kNoAction = ":弹出项没有具体的弹出逻辑，调用SetPop设置具体的弹出逻辑";

// The answer tells whether the window had already reported today, so false means that this call is
// the first and has just made the record.
TEST(MapPopManager, AWindowsReportIsRecordedOncePerDay) {
    platform::TestHost host;
    EXPECT_FALSE(MapPopManager::LogEventToday("UISettingSail"));
    EXPECT_TRUE(MapPopManager::LogEventToday("UISettingSail"));
    EXPECT_FALSE(MapPopManager::LogEventToday("UIOther")) << "each window has its own record";
    // One day later the stored day number no longer equals today's, so the first call answers
    // false again and stores the new number.
    host.runtime().clocks().advance(platform::TimeSpan::fromDays(1));
    EXPECT_FALSE(MapPopManager::LogEventToday("UISettingSail"));
    EXPECT_TRUE(MapPopManager::LogEventToday("UISettingSail"));
    // The record's key is the window's name followed by "LogEventToday", which keeps two windows
    // apart. Its value is the day's number within the year, here that of the advanced clock.
    EXPECT_EQ(DB::GetInt("UISettingSailLogEventToday", 0), platform::DateTime::now().dayOfYear());
}

TEST(MapPopManager, OnlyTheDayOfTheYearIsCompared) {
    platform::TestHost host;
    EXPECT_FALSE(MapPopManager::LogEventToday("UISettingSail"));
    // 365 * 4 + 1 is 1461 days, four years with their one leap day, so the day number comes out
    // equal although the year differs.
    host.runtime().clocks().advance(platform::TimeSpan::fromDays(365 * 4 + 1));  // the same day, four years on
    EXPECT_TRUE(MapPopManager::LogEventToday("UISettingSail"));
}

// The queue on its own: items whose conditions the test holds and whose actions write their name.
class MapPopQueue : public ::testing::Test {
protected:
    MapPopQueue() {
        host.runtime().device().isEditor = true;  // logged errors reach the captured log
        platform::Log::setCapture(true);
        platform::Log::clear();
        // Items registered by an earlier test would otherwise still be there, since the registry
        // outlives the fixture.
        MapPopManager::Reset();
    }
    ~MapPopQueue() override {
        // The registered lambdas hold this fixture's pointer. The destructor's body runs before
        // the members are destroyed, so the items are gone before `holds` and `popped` are.
        MapPopManager::Reset();
        platform::Log::clear();
    }

    // Registers `name` with a condition read from `holds` (true until changed) and an action
    // that writes the name to `popped`.
    MapPopManager::PopItem& Item(const std::string& name, Priority priority = Priority::Normal, int order = 0) {
        // Registering sets the flag to true each time, so a test that wants a failing condition
        // has to change `holds` after calling Item, not before.
        holds[name] = true;
        return MapPopManager::Add(name)
            .SetPriority(priority)
            .SetOrder(order)
            .SetCondition([this, name] { return holds[name]; })
            .SetPop([this, name] { popped.push_back(name); });
    }

    // Gives the expected names the type the manager's name lists have, so that one EXPECT_EQ
    // compares both content and order.
    static std::vector<std::string> Names(std::initializer_list<const char*> names) { return {names.begin(), names.end()}; }

    platform::TestHost host;
    // Read by the conditions each time they are asked, so changing an entry takes effect on an
    // item that is already registered or queued.
    std::map<std::string, bool> holds;
    // One entry for each run of an action, in the order they ran.
    std::vector<std::string> popped;
};

// Priority is compared before order: UIRankingRising, High with -12, still comes before
// PopSubscribe, Normal with 0. Within High the orders run 1000, 10, 0, -10, -11, -12, and within
// Normal 0, -9, -10.
TEST_F(MapPopQueue, HighComesFirstThenTheLargerOrderAndEachCallPopsOne) {
    struct Row {
        const char* name;
        Priority priority;
        int order;
    };
    // Registered out of order; no two share both keys.
    const Row rows[] = {
        {"PopDailyAdsReward", Priority::Normal, -10}, {"UIRankingRising", Priority::High, -12},
        {"PopSubscribe", Priority::Normal, 0},        {"UIEndlessReward", Priority::High, 10},
        {"UIFinishAllStage", Priority::Normal, -9},   {"RoomSyncMessage", Priority::High, 1000},
        {"PopAchievementPoint", Priority::High, -10}, {"PopUIBuild", Priority::High, 0},
        {"UIMasterPoint", Priority::High, -11},
    };
    for (const Row& row : rows) Item(row.name, row.priority, row.order);
    MapPopManager::CheckPopWindow();
    const auto expected = Names({"RoomSyncMessage", "UIEndlessReward", "PopUIBuild", "PopAchievementPoint", "UIMasterPoint",
                                 "UIRankingRising", "PopSubscribe", "UIFinishAllStage", "PopDailyAdsReward"});
    EXPECT_EQ(MapPopManager::QueuedNames(), expected);
    EXPECT_TRUE(popped.empty()) << "a rebuild pops nothing";

    for (size_t i = 0; i < expected.size(); ++i) {
        MapPopManager::PopWindow();
        // Asserted rather than expected, because back() in the next line must not be called on an
        // empty vector.
        ASSERT_EQ(popped.size(), i + 1) << "one pop per call";
        EXPECT_EQ(popped.back(), expected[i]);
        EXPECT_EQ(MapPopManager::Find(expected[i]), nullptr) << "a popped item leaves the registry";
    }
    MapPopManager::PopWindow();
    EXPECT_EQ(popped.size(), expected.size()) << "an empty queue pops nothing";
    EXPECT_TRUE(MapPopManager::RegisteredNames().empty());
}

// Items with the same priority and order have no promised sequence among themselves, so only their
// place as a group is checked. "First" leads by priority despite its order of -100, and "Last"
// follows because -1 is below the default 0.
TEST_F(MapPopQueue, EqualItemsAllPopAfterTheHigherAndBeforeTheLower) {
    Item("Last", Priority::Normal, -1);
    for (const char* name : {"A", "B", "C", "D"}) Item(name);
    Item("First", Priority::High, -100);
    MapPopManager::CheckPopWindow();
    const auto queued = MapPopManager::QueuedNames();
    // Stops the test here if the size is wrong, since front(), back() and the iterator steps below
    // need a filled queue.
    ASSERT_EQ(queued.size(), 6u);
    EXPECT_EQ(queued.front(), "First");
    EXPECT_EQ(queued.back(), "Last");
    // Leaving out the first and last of the six names leaves the four equal ones, and the set
    // compares them whatever their sequence.
    EXPECT_EQ(std::set<std::string>(queued.begin() + 1, queued.end() - 1), (std::set<std::string>{"A", "B", "C", "D"}));
}

// Failing at its turn costs an item its registration, not just its place in the queue, so a later
// rebuild has nothing to find even when the condition holds again.
TEST_F(MapPopQueue, AnItemFailingAtTheHeadIsDroppedForTheRunUntilRegisteredAgain) {
    Item("Offer", Priority::High);
    Item("Hint");
    MapPopManager::CheckPopWindow();
    holds["Offer"] = false;  // true at the rebuild, false when its turn comes
    MapPopManager::PopWindow();
    EXPECT_EQ(popped, Names({"Hint"})) << "the failing head is dropped on the way to the next";
    // Empty for two reasons: Offer was dropped because it failed, and Hint left because it popped.
    EXPECT_EQ(MapPopManager::RegisteredNames(), std::vector<std::string>{});

    holds["Offer"] = true;
    MapPopManager::CheckPopWindow();
    MapPopManager::PopWindow();
    EXPECT_EQ(popped, Names({"Hint"})) << "a dropped item does not come back by itself";

    // The name is free again after the drop, so this counts as a first registration and sets the
    // flag back to true.
    Item("Offer", Priority::High);
    MapPopManager::CheckPopWindow();
    MapPopManager::PopWindow();
    EXPECT_EQ(popped, Names({"Hint", "Offer"}));
}

// The counterpart of the drop at the head: a condition that fails during a rebuild only keeps the
// item out of that queue. Each rebuild asks again, so the item can join, fall out and join once
// more.
TEST_F(MapPopQueue, AnItemFailingAtARebuildStaysRegisteredAndJoinsALaterOne) {
    Item("Offer");
    holds["Offer"] = false;
    MapPopManager::CheckPopWindow();
    EXPECT_TRUE(MapPopManager::QueuedNames().empty());
    // With nothing queued the call has no head to test, so it must not drop the registered item
    // whose condition is false.
    MapPopManager::PopWindow();
    EXPECT_EQ(MapPopManager::RegisteredNames(), Names({"Offer"}));

    holds["Offer"] = true;
    MapPopManager::CheckPopWindow();
    EXPECT_EQ(MapPopManager::QueuedNames(), Names({"Offer"}));

    holds["Offer"] = false;  // queued, then no longer holding at the next rebuild
    MapPopManager::CheckPopWindow();
    EXPECT_TRUE(MapPopManager::QueuedNames().empty()) << "it falls out of the queue";
    EXPECT_EQ(MapPopManager::RegisteredNames(), Names({"Offer"})) << "and stays registered";
}

// The call goes on past failing heads until one item opens. A (4) and B (3) fail and are dropped,
// C (2) opens and ends the call, and D (1) keeps its place for the next one.
TEST_F(MapPopQueue, OnePopCallDropsEveryFailingHeadButOpensOnlyOne) {
    Item("A", Priority::Normal, 4);
    Item("B", Priority::Normal, 3);
    Item("C", Priority::Normal, 2);
    Item("D", Priority::Normal, 1);
    MapPopManager::CheckPopWindow();
    EXPECT_EQ(MapPopManager::QueuedNames(), Names({"A", "B", "C", "D"}));
    holds["A"] = holds["B"] = false;
    MapPopManager::PopWindow();
    EXPECT_EQ(popped, Names({"C"}));
    EXPECT_EQ(MapPopManager::QueuedNames(), Names({"D"}));
    EXPECT_EQ(MapPopManager::RegisteredNames(), Names({"D"}));
}

TEST_F(MapPopQueue, ASecondRegistrationOfANameChangesNothingThatPops) {
    bool second = false;
    Item("PopUIBuild", Priority::High, 0);
    MapPopManager::PopItem& again = MapPopManager::Add("PopUIBuild")
                                        .SetPriority(Priority::Normal)
                                        .SetOrder(-50)
                                        .SetCondition([] { return false; })
                                        .SetPop([&] { second = true; });
    EXPECT_EQ(again.GetName(), "Null");
    const MapPopManager::PopItem* first = MapPopManager::Find("PopUIBuild");
    // The pointer is used in the next lines, so a missing item has to end the test here.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPriority(), Priority::High);
    EXPECT_EQ(first->GetOrder(), 0);
    EXPECT_EQ(MapPopManager::RegisteredNames(), Names({"PopUIBuild"})) << "the shared empty item is never registered";

    MapPopManager::CheckPopWindow();
    MapPopManager::PopWindow();
    EXPECT_EQ(popped, Names({"PopUIBuild"})) << "the first condition and action stay";
    EXPECT_FALSE(second);
}

// A missing condition counts as false, and each time it is asked for the error is logged again.
// The count therefore goes from 1 after the rebuild to 2 after the immediate add.
TEST_F(MapPopQueue, AnItemWithoutConditionIsLoggedAndNeverQueued) {
    MapPopManager::Add("Bare").SetPop([this] { popped.push_back("Bare"); });
    MapPopManager::CheckPopWindow();
    EXPECT_TRUE(MapPopManager::QueuedNames().empty());
    EXPECT_EQ(platform::Log::count(platform::LogLevel::Error, std::string("Bare") + kNoCondition), 1u);
    MapPopManager::SetPopImmediatily("Bare");
    EXPECT_TRUE(MapPopManager::QueuedNames().empty());
    EXPECT_EQ(platform::Log::count(platform::LogLevel::Error, std::string("Bare") + kNoCondition), 2u);
    EXPECT_EQ(MapPopManager::RegisteredNames(), Names({"Bare"})) << "not queued, still registered";

    // Queued while it had one, then losing it: at its turn it counts as false and is dropped.
    MapPopManager::PopItem& lost = Item("Lost");
    // "Bare" is still registered, so this rebuild asks it as well. From here on the test looks
    // only for the message about "Lost", not for a count.
    MapPopManager::CheckPopWindow();
    // An empty function takes the condition away. The reference from Item is the registered item
    // itself, so the change reaches the one already in the queue.
    lost.SetCondition({});
    MapPopManager::PopWindow();
    EXPECT_TRUE(popped.empty());
    EXPECT_EQ(MapPopManager::Find("Lost"), nullptr);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, std::string("Lost") + kNoCondition));
}

// The item's condition holds, so it takes its turn and uses up the call even though there is no
// action to run. "Next" has order -1 to stand behind it, and stays for another call.
TEST_F(MapPopQueue, AnItemWithoutActionIsLoggedAndStillCountsAsPopped) {
    holds["Silent"] = true;
    MapPopManager::Add("Silent").SetCondition([] { return true; });
    Item("Next", Priority::Normal, -1);
    MapPopManager::CheckPopWindow();
    MapPopManager::PopWindow();
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, std::string("Silent") + kNoAction));
    EXPECT_TRUE(popped.empty()) << "the call ends with the item that had nothing to open";
    EXPECT_EQ(MapPopManager::RegisteredNames(), Names({"Next"}));
}

// An immediate add puts only the named item into the existing queue, at the place its priority and
// order give it. It does not ask the other registered items again, which is why "Waiting" stays
// out.
TEST_F(MapPopQueue, AnImmediateAddQueuesOneItemInItsPlaceWithoutARebuild) {
    Item("Low", Priority::Normal, -10);
    Item("Waiting");
    holds["Waiting"] = false;
    MapPopManager::CheckPopWindow();
    holds["Waiting"] = true;  // would join a rebuild; an immediate add of another name leaves it out

    Item("PopAchievementPoint", Priority::High, -10);
    // Both queued items have order -10, so it is the High priority that puts this one in front of
    // "Low".
    MapPopManager::SetPopImmediatily("PopAchievementPoint");
    EXPECT_EQ(MapPopManager::QueuedNames(), Names({"PopAchievementPoint", "Low"}));

    Item("NotNow");
    holds["NotNow"] = false;
    // The condition is asked here too: being named explicitly does not get an item past it.
    MapPopManager::SetPopImmediatily("NotNow");
    EXPECT_EQ(MapPopManager::QueuedNames(), Names({"PopAchievementPoint", "Low"})) << "its condition does not hold";
}

// A name asked for twice is queued once: its pop leaves nothing behind that points at it.
TEST_F(MapPopQueue, AnImmediateAddOfAQueuedItemDoesNotQueueItTwice) {
    Item("PopAchievementPoint", Priority::High, -10);
    MapPopManager::CheckPopWindow();
    // The rebuild has already queued the item, so both of these calls meet it in the queue and
    // must leave the single entry alone.
    MapPopManager::SetPopImmediatily("PopAchievementPoint");
    MapPopManager::SetPopImmediatily("PopAchievementPoint");
    EXPECT_EQ(MapPopManager::QueuedNames(), Names({"PopAchievementPoint"}));
    MapPopManager::PopWindow();
    // A doubled entry would show up in this second call, either as another name in `popped` or as
    // something left in the queue.
    MapPopManager::PopWindow();
    EXPECT_EQ(popped, Names({"PopAchievementPoint"}));
    EXPECT_TRUE(MapPopManager::QueuedNames().empty());
}

// The unknown name is tried against an empty registry and against a filled one. Each try logs one
// error, hence the count of 2, and the queue built in between keeps its two items in order.
TEST_F(MapPopQueue, AnImmediateAddOfAnUnregisteredNameIsLoggedAndChangesNothing) {
    MapPopManager::SetPopImmediatily("PopAchievementPoint");  // nothing registered at all
    EXPECT_TRUE(MapPopManager::QueuedNames().empty());
    Item("Low", Priority::Normal, -1);
    Item("High", Priority::High);
    MapPopManager::CheckPopWindow();
    MapPopManager::SetPopImmediatily("PopAchievementPoint");
    EXPECT_EQ(MapPopManager::QueuedNames(), Names({"High", "Low"}));
    EXPECT_EQ(platform::Log::count(platform::LogLevel::Error, "PopAchievementPoint: no pop-up of that name is registered"), 2u);
}

// An action that rebuilds the queue or registers its own name while it runs: the popped item
// is still gone afterwards, and an item registered by the action stays.
TEST_F(MapPopQueue, AnActionThatRebuildsOrRegistersDoesNotBringItsItemBack) {
    // Replaces the action that Item set, using the reference it returns. While the action runs,
    // "Chain" is still registered and its condition still holds, so the rebuild inside the action
    // sees it as a candidate. It must nevertheless be gone from both lists once PopWindow returns.
    Item("Chain", Priority::High).SetPop([this] {
        popped.push_back("Chain");
        MapPopManager::Add("Chain").SetCondition([] { return true; });  // still registered: ignored
        // A new name registered during the action is kept, and the rebuild in the next line queues
        // it.
        Item("Follow");
        MapPopManager::CheckPopWindow();
    });
    MapPopManager::CheckPopWindow();
    MapPopManager::PopWindow();
    EXPECT_EQ(MapPopManager::RegisteredNames(), Names({"Follow"}));
    EXPECT_EQ(MapPopManager::QueuedNames(), Names({"Follow"}));
    // "Follow" was queued during the first call but opens only in this one, since a call opens one
    // item.
    MapPopManager::PopWindow();
    EXPECT_EQ(popped, Names({"Chain", "Follow"}));
}

// ---- what may pop ----

class StubFtueAdapter : public FtueManager::IFtueAdapter {
public:
    // The adapter does nothing at all. The test moves the tutorial manager between states itself
    // and needs an adapter only so that one is set.
    void SetData(const FtueData::FTUE&) override {}
    void Start() override {}
    void End() override {}
    void OnEventTrigger(const std::vector<platform::SceneObject*>&) override {}
    bool IsFtueObj(const std::vector<platform::SceneObject*>&) override { return false; }
    void ContinuePauseFtue() override {}
    platform::Camera* GetCamera() override { return nullptr; }
    bool IsAction(ContinueType) override { return false; }
};

// Built on the window world instead of the queue fixture, because most of the blockers are windows
// that have to be really shown and hidden.
class MapPopBlockers : public testing::WindowWorld {
protected:
    MapPopBlockers() { MapPopManager::Reset(); }
    ~MapPopBlockers() override { MapPopManager::Reset(); }
};

// Each blocker is put up and taken away again on its own. The check after clearing shows that this
// blocker was the cause, and it leaves the way free for the next case.
TEST_F(MapPopBlockers, NothingPopsWhileSomethingIsInTheWay) {
    FtueManager ftue;
    auto adapter = std::make_shared<StubFtueAdapter>();
    ftue.SetFtue(adapter);
    // Held by a unique_ptr because the case ends this screen by destroying it. After that the
    // pointer is empty, so the case can run only once.
    auto loading = std::make_unique<UIMainLoading>();
    auto* popped = manager->Create<testing::windows::UITestInstantPop>();

    struct Case {
        const char* what;
        std::function<void()> block;
        std::function<void()> clear;
    };
    // The lambdas capture the locals above by reference, so they may be called only while this
    // test's body runs.
    const Case cases[] = {
        {"a tutorial works", [&] { ftue.ChangeState(FtueManager::FtueState::Playing); },
         [&] { ftue.ChangeState(FtueManager::FtueState::End); }},
        {"a popped window is open", [&] { manager->Pop(popped); }, [&] { manager->ClosePop(); }},
        {"the first loading screen shows", [&] { loading->ShowLoading(); }, [&] { loading.reset(); }},
        {"the loading window is active", [&] { manager->ShowWithoutAnim(manager->Get<UILoading>()); },
         [&] { manager->HideWithoutAnim(manager->Get<UILoading>()); }},
        {"the reward reveal is active", [&] { manager->ShowWithoutAnim(manager->Get<UINewItem>()); },
         [&] { manager->HideWithoutAnim(manager->Get<UINewItem>()); }},
    };

    EXPECT_FALSE(MapPopManager::NeedPopWindow()) << "an empty queue";
    MapPopManager::Add("Offer").SetCondition([] { return true; }).SetPop([] {});
    MapPopManager::CheckPopWindow();
    // The starting point for the loop: with one item queued and nothing in the way the answer is
    // true, so a later false comes from the blocker.
    ASSERT_TRUE(MapPopManager::NeedPopWindow());
    for (const Case& c : cases) {
        c.block();
        // A few frames pass after each change, so that the answer is taken from windows that have
        // settled into their new state.
        Step(4);
        EXPECT_FALSE(MapPopManager::NeedPopWindow()) << c.what;
        c.clear();
        Step(4);
        EXPECT_TRUE(MapPopManager::NeedPopWindow()) << "once " << c.what << " no more";
    }
    // NeedPopWindow has been asked eleven times since the rebuild, once before the loop and twice
    // for each of the five cases, and the item is still queued.
    EXPECT_EQ(MapPopManager::QueuedNames(), std::vector<std::string>{"Offer"}) << "asking never rebuilds or pops";
}

}  // namespace
}  // namespace tovanest
