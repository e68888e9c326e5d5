// The inventory: adding and spending across entries, timed entries that end on the UTC clock,
// temporary entries, the throttled save with its upload requests, and the stored and cloud forms.

#include "player/GameUserItemManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "cloud/CloudLoginManager.h"
#include "cloud/CloudLoginManagerCalls.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "home/GameState.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/testing/TestHost.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"
#include "platform/time/Clocks.h"
#include "tests/framework/AppTestSupport.h"

namespace tovanest {
namespace {

using platform::DateTime;
using platform::TimeSpan;
using Item = GameItem;
using Type = GameUserItemManager::UserItemType;

// 2024-01-01 00:00 UTC, where the test host's wall clock starts.
constexpr int64_t kStartTicks = 638396640000000000LL;

// Each test gets a started app and makes the manager on its first Items() call, so a test can put
// text in the store first and have the manager load it. Time moves only when a test runs frames or
// advances the host clock, which lets the checks name exact counts and end times.
class GameUserItemManagerTest : public ::testing::Test {
protected:
    // The app has to be started before the plugin, listener and log are touched. The log is
    // cleared last so that an error logged during startup can't satisfy a later LoggedError check.
    void SetUp() override {
        testing::StartApp(host);
        host.runtime().device().isEditor = true;  // errors reach the log
        QuilloraPlugin::RuntimeInit();
        // The handler captures this, so it must not outlive the fixture; TearDown clears the
        // message centre for that reason.
        MessageCenter::Instance().AddListener(MessageName::ON_USER_ITEM_CHANGE,
                                              MessageCenter::MessageNoParam([this] { ++changes; }));
        platform::Log::clear();
    }
    void TearDown() override {
        // The manager is destroyed while the message centre, the plugin and the host are all still
        // set up. Left to the members' own destruction, it would go only after the next two lines
        // had run.
        items.reset();
        MessageCenter::Instance().ClearMessage();
        QuilloraPlugin::Reset();
    }
    // After items.reset() the next call builds a new manager, which is how the restart test gets
    // one that reads the stored record again.
    GameUserItemManager& Items() {
        if (!items) items = std::make_unique<GameUserItemManager>();
        return *items;
    }
    // One frame of the app with the manager's per-frame step.
    void Frame(float dt = 1.0f / 60.0f) {
        // The host steps first, so Update works with the time of the frame that has just passed.
        host.step(1, dt);
        Items().Update();
    }
    // The time covered is n * dt. 90 frames of 1/60 s make 1.5 s, enough for the one-second save
    // wait; 61 frames of 1 s pass one minute and so reach the timed entries' sweep.
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // What the normal or timed list holds, as "item:count" texts in list order.
    static std::vector<std::string> Entries(const std::vector<GameUserItemManager::GameUserItem>& list) {
        std::vector<std::string> out;
        // The item is written as its enum number, so "3:5" is five of ItemInGame_Hammer. Entries
        // spent down to 0 are listed too, which lets the tests see that they stay in the list.
        for (const auto& e : list) out.push_back(std::to_string(static_cast<int>(e.Item)) + ":" + std::to_string(e.Count));
        return out;
    }
    // Searches everything logged at Error level since the last clear, so loops over several cases
    // clear the log before each call.
    static bool LoggedError(const std::string& part) { return platform::Log::contains(platform::LogLevel::Error, part); }

    // Declared first and so destroyed last: the cloud manager and the item manager both go before
    // the host.
    platform::TestHost host;
    // Tests read its UploadRequestCount through CloudLoginManagerCalls to see how many uploads the
    // saves asked for.
    CloudLoginManager cloud;
    std::unique_ptr<GameUserItemManager> items;
    // Number of ON_USER_ITEM_CHANGE messages so far. Tests set it to 0 just before the step they
    // measure.
    int changes = 0;
};

using Strings = std::vector<std::string>;

// ---- adding and spending ----

TEST_F(GameUserItemManagerTest, UsingABoosterUpToZeroAndGettingItAgainStartsANewEntryAndCountsBoth) {
    GameUserItemManager& m = Items();
    m.AddItem(Item::ItemInGame_Hammer, 2, 0, "Shop");
    m.AddItem(Item::ItemInGame_Hammer, 1, 0, "Shop");  // merged into the entry that still holds some
    // Spends the merged entry exactly, 2 + 1 - 3 = 0, and leaves it in the list at 0.
    ASSERT_TRUE(m.UseItem(Item::ItemInGame_Hammer, 3, "InGame"));
    // The entry at 0 is not filled again. These 4 start a second entry and the next 1 merges into
    // that one, which gives 3:0 followed by 3:5.
    m.AddItem(Item::ItemInGame_Hammer, 4, 0, "Reward");
    m.AddItem(Item::ItemInGame_Hammer, 1, 0, "Reward");
    EXPECT_EQ(Entries(m.Data().m_normalItems), (Strings{"3:0", "3:5"}));
    EXPECT_EQ(m.GetItemCount(Item::ItemInGame_Hammer), 5);
    // Four adds and one use, with one message each.
    EXPECT_EQ(changes, 5);
}

TEST_F(GameUserItemManagerTest, SpendingTakesTheSoonestTimedEntryFirstAndGoesOnAcrossEntries) {
    GameUserItemManager& m = Items();
    m.AddItem(Item::ItemPreGame_Bomb, 2, 0, "Shop");
    m.AddItem(Item::ItemPreGame_Bomb, 1, 30, "Gift");  // ends in 30 minutes
    // Added after the 30-minute entry on purpose: spending in list order would take the wrong one
    // first, and the reported costs below would show it.
    m.AddItem(Item::ItemPreGame_Bomb, 2, 10, "Gift");  // ends in 10 minutes: spent first
    ASSERT_EQ(m.GetItemCount(Item::ItemPreGame_Bomb), 5);
    changes = 0;

    // The 4 are made up of 2 from the 10-minute entry, 1 from the 30-minute entry and 1 from the
    // normal entry, so 1 of the 5 is left.
    ASSERT_TRUE(m.UseItem(Item::ItemPreGame_Bomb, 4, "InGame"));
    // Timed entries that are spent stay in the list at 0, just as normal ones do.
    EXPECT_EQ(Entries(m.Data().m_timerItems), (Strings{"1:0", "1:0"}));
    EXPECT_EQ(Entries(m.Data().m_normalItems), (Strings{"1:1"}));
    EXPECT_EQ(m.GetItemCount(Item::ItemPreGame_Bomb), 1);
    EXPECT_EQ(changes, 1) << "one change for one use, however many entries it spends from";
    // Each entry's spend is reported under its own kind.
    const auto& events = QuilloraPlugin::GA()->Events();
    std::vector<std::string> costs;
    for (const auto& e : events) {
        // rfind with position 0 matches only at the start of the name, so the "Resources:" events
        // are passed over. The adds above also sent "Item:" events, and the ":Cost:" part filters
        // those out.
        if (e.name.rfind("Item:", 0) == 0 && e.name.find(":Cost:") != std::string::npos)
            costs.push_back(e.name + "=" + std::to_string(static_cast<int>(*e.value)));
    }
    // The events come in the order of spending, so the 2 from the entry that ends soonest must
    // stand before the 1 from the later one.
    EXPECT_EQ(costs, (Strings{"Item:TimeLimit:Cost:ItemPreGame_Bomb=2", "Item:TimeLimit:Cost:ItemPreGame_Bomb=1",
                              "Item:Normal:Cost:ItemPreGame_Bomb=1"}));
}

TEST_F(GameUserItemManagerTest, RefusedAddsAndUsesChangeNothing) {
    GameUserItemManager& m = Items();
    m.AddItem(Item::ItemInGame_Resort, 2, 0, "Shop");
    m.AddTemporaryItem(Item::ItemInGame_Resort, 1);
    Frames(90, 1.0f / 60.0f);  // the add is saved
    changes = 0;
    // Read after the save has gone through, so any later difference in the stored text would come
    // from a call that should have been refused.
    const std::string stored = DB::GetString("UserItemData");

    struct Case {
        const char* name;
        Item item;
        int count;
        const char* error;  // part of the logged error, or none
    };
    // The entries hold 2 saved and 1 temporary, 3 together, so a use of 4 is the smallest that
    // must fail. It has to fail as a whole, without first taking the 3 that are there.
    for (const Case& c : {Case{"no item", Item::None, 1, nullptr},
                          Case{"more than all entries hold", Item::ItemInGame_Resort, 4, nullptr},
                          Case{"an item never held", Item::ItemInGame_Hammer, 1, nullptr},
                          Case{"nothing", Item::ItemInGame_Resort, 0, "refused to use 0"},
                          Case{"a negative count", Item::ItemInGame_Resort, -3, "refused to use -3"}}) {
        SCOPED_TRACE(c.name);
        platform::Log::clear();
        EXPECT_FALSE(m.UseItem(c.item, c.count, "InGame"));
        // Cases without an error text check only the refusal; whether they log something is left
        // open.
        if (c.error != nullptr) {
            EXPECT_TRUE(LoggedError(c.error));
        }
    }
    for (int count : {0, -2}) {
        SCOPED_TRACE(count);
        platform::Log::clear();
        m.AddItem(Item::ItemInGame_Resort, count, 0, "Shop");
        EXPECT_TRUE(LoggedError("refused to add " + std::to_string(count) + " of ItemInGame_Resort"));
    }
    EXPECT_EQ(Entries(m.Data().m_normalItems), (Strings{"6:2"}));
    EXPECT_EQ(Entries(m.TemporaryItems()), (Strings{"6:1"}));
    EXPECT_EQ(changes, 0);
    // No request may be waiting, and the further 1.5 s of frames below confirm that no save
    // rewrites the record.
    EXPECT_EQ(m.PendingSaveRequests(), 0);
    Frames(90, 1.0f / 60.0f);
    EXPECT_EQ(DB::GetString("UserItemData"), stored);
}

TEST_F(GameUserItemManagerTest, TheSecondPreLevelUseAddsTheHighValueScoreOnce) {
    GameUserItemManager& m = Items();
    m.AddItem(Item::ItemPreGame_Line, 5, 0, "Shop");
    // Spends one item, but its source is not "PreGame", so it must leave the pre-level counter and
    // the score alone.
    ASSERT_TRUE(m.UseItem(Item::ItemPreGame_Line, 1, "InGame"));  // not a pre-level use
    std::vector<int> scores;
    // The counter goes 1, 2, 3. The score stays 0 after the first use, gains 4 at the second and
    // does not grow at the third, because AddedHighValueScoreUseBooster records that it was given.
    for (int use = 0; use < 3; ++use) {
        ASSERT_TRUE(m.UseItem(Item::ItemPreGame_Line, 1, "PreGame"));
        scores.push_back(DB::GetInt("HighValueUserScore", 0));
    }
    EXPECT_EQ(scores, (std::vector<int>{0, 4, 4}));
    EXPECT_EQ(DB::GetInt("TotalUsedPreGameItemCount", 0), 3);
    EXPECT_EQ(DB::GetInt("AddedHighValueScoreUseBooster", 0), 1);
}

// A booster's use is one booking, stored at once: the spent entry in the stored record and the
// pre-level use counter together. A refused booking spends nothing, in the store or in play.
TEST_F(GameUserItemManagerTest, AUseIsStoredAtOnceWithItsCounterOrNotAtAll) {
    GameUserItemManager& m = Items();
    m.AddItem(Item::ItemPreGame_Bomb, 3, 0, "Shop");
    Frames(90, 1.0f / 60.0f);  // the add is saved
    ASSERT_EQ(m.PendingSaveRequests(), 0);
    // The stored text with all 3 bombs, to which each refused use must leave the store equal.
    const std::string before = DB::GetString("UserItemData");
    changes = 0;

    // The first pass lets one write fail, the second two in a row. Both must end with 3 bombs, an
    // unchanged record, a counter of 0 and no change message.
    for (int refused = 1; refused <= 2; ++refused) {
        SCOPED_TRACE(refused);
        platform::Log::clear();
        platform::Prefs::failNextWrites(refused);
        EXPECT_FALSE(m.UseItem(Item::ItemPreGame_Bomb, 1, "PreGame"));
        // Takes back any failures that were not used up, so they can't hit a write of the next
        // pass or the successful use below.
        platform::Prefs::failNextWrites(0);
        EXPECT_TRUE(LoggedError("The use of 1 ItemPreGame_Bomb was not stored"));
        EXPECT_EQ(m.GetItemCount(Item::ItemPreGame_Bomb), 3) << "nothing is spent";
        EXPECT_EQ(DB::GetString("UserItemData"), before);
        EXPECT_EQ(DB::GetInt("TotalUsedPreGameItemCount", 0), 0);
        EXPECT_EQ(changes, 0);
    }

    ASSERT_TRUE(m.UseItem(Item::ItemPreGame_Bomb, 1, "PreGame"));
    EXPECT_EQ(m.GetItemCount(Item::ItemPreGame_Bomb), 2);
    // No frame has run since the use, so this text can't come from the throttled save.
    EXPECT_NE(DB::GetString("UserItemData"), before) << "stored before the next frame";
    EXPECT_NE(DB::GetString("UserItemData").find("\"Count\":2"), std::string::npos) << DB::GetString("UserItemData");
    EXPECT_EQ(DB::GetInt("TotalUsedPreGameItemCount", 0), 1);
    EXPECT_EQ(changes, 1);
}

// The reports name the kind of the gain and its source; a blank source reads "Empty".
TEST_F(GameUserItemManagerTest, GainsAreReportedByKindAndSource) {
    GameUserItemManager& m = Items();
    m.AddItem(Item::ItemInGame_Hammer, 2, 0, "");
    // The 30 minutes make this a timed gain, so its events carry "TimeLimit" names where the
    // hammers' carry the normal ones.
    m.AddItem(Item::Item_AddStep, 1, 30, "Gift");
    m.AddBackGround(5, "");
    std::vector<std::string> reports;
    // Dereferences the value of every event, which is sound only while each event sent here
    // carries one. The three gains are the only calls made before it.
    for (const auto& e : QuilloraPlugin::GA()->Events()) reports.push_back(e.name + "=" + std::to_string(static_cast<int>(*e.value)));
    // Each gain sends three events in a fixed order: the total for its kind, the single item and
    // the source. Three gains make nine. A background has its own total but shares the "Item" name
    // for its source.
    EXPECT_EQ(reports, (Strings{"Resources:Get:TotalItem=2", "Item:Normal:Get:ItemInGame_Hammer=2", "Resources:Get:Item:Empty=2",
                                "Resources:Get:TotalTimeLimitItem=1", "Item:TimeLimit:Get:Item_AddStep=1",
                                "Resources:Get:TimeLimitItem:Gift=1", "Resources:Get:BackGround=1",
                                "Item:Normal:Get:BackGround5=1", "Resources:Get:Item:Empty=1"}));
    std::vector<std::string> parameters;
    for (const auto& e : QuilloraPlugin::Firebase()->Events()) {
        std::string line = e.name;
        // Joins the parameters into one text, so a missing or additional one fails the comparison;
        // the background's line, for example, has no value.
        for (const auto& [key, value] : e.parameters) line += " " + key + "=" + value;
        parameters.push_back(line);
    }
    EXPECT_EQ(parameters, (Strings{"earn_virtual_currency virtual_currency_name=Item3 value=2",
                                   "earn_virtual_currency virtual_currency_name=Item13 value=1",
                                   "earn_virtual_currency virtual_currency_name=BackGround5"}));
}

// ---- temporary entries ----

TEST_F(GameUserItemManagerTest, TemporaryItemsAreSpentFirstSilentlyAndNeverSaved) {
    GameUserItemManager& m = Items();
    m.AddItem(Item::ItemInGame_EatLineHor, 3, 0, "Shop");
    // Two adds of 1 give a single entry of 2, shown as 5:2 below.
    m.AddTemporaryItem(Item::ItemInGame_EatLineHor, 1);
    m.AddTemporaryItem(Item::ItemInGame_EatLineHor, 1);  // the same temporary entry
    EXPECT_EQ(Entries(m.TemporaryItems()), (Strings{"5:2"}));
    EXPECT_EQ(m.GetItemCount(Item::ItemInGame_EatLineHor), 3) << "temporary items count only inside a level";
    Frames(90, 1.0f / 60.0f);
    changes = 0;
    const std::string stored = DB::GetString("UserItemData");
    // The baseline is taken after the shop add has been saved and uploaded, so the count must stay
    // the same through the temporary use.
    const int uploads = CloudLoginManagerCalls::Of(&cloud).UploadRequestCount;

    // Spends exactly the 2 temporary items. The 3 saved ones stay as they are, so there is no
    // message, no save request and no upload.
    ASSERT_TRUE(m.UseItem(Item::ItemInGame_EatLineHor, 2, "InGame"));
    EXPECT_EQ(Entries(m.TemporaryItems()), (Strings{"5:0"}));
    EXPECT_EQ(Entries(m.Data().m_normalItems), (Strings{"5:3"}));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(m.PendingSaveRequests(), 0);
    Frames(90, 1.0f / 60.0f);
    EXPECT_EQ(DB::GetString("UserItemData"), stored);
    // Normal entries are stored with Type 0 and timed ones with Type 1; a Type of 2 here would
    // mean that a temporary entry had reached the store.
    EXPECT_EQ(stored.find("\"Type\":2"), std::string::npos) << stored;
    EXPECT_EQ(CloudLoginManagerCalls::Of(&cloud).UploadRequestCount, uploads);

    // Inside a level they count.
    m.AddTemporaryItem(Item::ItemInGame_EatLineHor, 2);
    App::m_loader->IsEditorMode = true;  // this world has no content: the level's bundles count as loaded
    App::Instance->ChangeState(std::make_unique<GameState>());
    // The new state is not relied on to be current right after ChangeState, so the host runs until
    // it is. The counts below depend on being in the level.
    ASSERT_TRUE(host.pumpUntil([] { return dynamic_cast<GameState*>(App::Instance->CurentState()) != nullptr; }, 60));
    // 3 saved and 2 temporary make 5, where the same call outside a level left the temporary ones
    // out.
    EXPECT_EQ(m.GetItemCount(Item::ItemInGame_EatLineHor), 5);
    EXPECT_EQ(m.GetNormalItemCount(), 5);
    ASSERT_TRUE(m.UseItem(Item::ItemInGame_EatLineHor, 2, "InGame"));
    EXPECT_EQ(changes, 0);

    // A temporary entry at 0 is topped up again, not duplicated; the rest of a use comes from the
    // saved entries.
    m.AddTemporaryItem(Item::ItemInGame_EatLineHor, 1);
    // Takes the 1 temporary item and then 1 of the 3 saved ones, leaving 2. Since a saved entry
    // changed, this use does raise a message.
    ASSERT_TRUE(m.UseItem(Item::ItemInGame_EatLineHor, 2, "InGame"));
    EXPECT_EQ(Entries(m.TemporaryItems()), (Strings{"5:0"}));
    EXPECT_EQ(Entries(m.Data().m_normalItems), (Strings{"5:2"}));
    EXPECT_EQ(changes, 1);
}

// ---- timed entries ----

TEST_F(GameUserItemManagerTest, TimedEntriesEndOnTheUtcClockAndTheMinutelySweepRemovesThem) {
    GameUserItemManager& m = Items();
    std::vector<std::vector<std::string>> timedOut;
    std::vector<size_t> listedWhenRaised;  // the handler runs before the entries go
    // The handler turns the entries into texts while it runs and keeps no reference to the list it
    // is given. It also notes the manager's list size, to show that the ended entry is still in
    // there at that moment.
    m.OnItemTimeOut.push_back([&](const std::vector<GameUserItemManager::GameUserItem>& gone) {
        timedOut.push_back(Entries(gone));
        listedWhenRaised.push_back(m.Data().m_timerItems.size());
    });
    // No frame runs between this reading and the adds, so the end times can be compared exactly
    // and not within a tolerance.
    const DateTime added = DateTime::utcNow();
    m.AddItem(Item::ItemInGame_Hammer, 2, 2, "Gift");  // ends at 2 minutes
    m.AddItem(Item::ItemInGame_Hammer, 1, 5, "Gift");  // ends at 5 minutes
    // A reference into the manager's list, good only until an entry is added or removed. It is not
    // used after the frames start.
    const auto& first = m.Data().m_timerItems.at(0);
    EXPECT_EQ(first.Type, Type::Time);
    EXPECT_EQ(first.EndTime, added.addMinutes(2));
    EXPECT_EQ(first.LeftTime(), TimeSpan::fromMinutes(2));

    // One sweep falls due after a minute, while the earliest end is still about a minute away.
    Frames(61, 1.0f);  // the first sweep: nothing has ended
    EXPECT_TRUE(timedOut.empty());
    Frames(60, 1.0f);  // 121 s: the second sweep finds the first entry ended
    EXPECT_EQ(timedOut, (std::vector<Strings>{{"3:2"}}));
    // One call, with both entries still listed; the entry of 2 is gone only in the check after it.
    EXPECT_EQ(listedWhenRaised, (std::vector<size_t>{2}));
    EXPECT_EQ(Entries(m.Data().m_timerItems), (Strings{"3:1"}));
    EXPECT_EQ(m.GetItemCount(Item::ItemInGame_Hammer), 1);
    // Gives the removal the second it needs to pass the save wait.
    Frames(2, 1.0f);
    EXPECT_EQ(DB::GetString("UserItemData").find("\"Count\":2"), std::string::npos) << "the removal is saved";

    // An entry past its end before a sweep has found it reads zero time left.
    host.runtime().clocks().advance(TimeSpan::fromMinutes(10));
    // The entry ended at 300 s and the clock now stands past 700 s. The time left stops at zero
    // instead of going negative.
    EXPECT_EQ(m.Data().m_timerItems.at(0).LeftTime(), TimeSpan::Zero);
    Frames(61, 1.0f);
    EXPECT_EQ(timedOut, (std::vector<Strings>{{"3:2"}, {"3:1"}}));
    EXPECT_TRUE(m.Data().m_timerItems.empty());
}

// ---- saving ----

TEST_F(GameUserItemManagerTest, ChangesWithinASecondAreSavedTogetherWithOneUploadRequest) {
    GameUserItemManager& m = Items();
    m.AddItem(Item::ItemPreGame_Rainbow, 1, 0, "Shop");
    // Half a second. The 40 frames that follow bring it to 70 frames, about 1.17 s, just over the
    // wait.
    Frames(30, 1.0f / 60.0f);
    EXPECT_FALSE(DB::HasKey("UserItemData")) << "the first save waits until a second has passed";
    Frames(40, 1.0f / 60.0f);
    ASSERT_TRUE(DB::HasKey("UserItemData"));
    EXPECT_EQ(CloudLoginManagerCalls::Of(&cloud).UploadRequestCount, 1);

    // Three changes in a row, which must end in one write and one upload, taking the count from 1
    // to 2.
    m.AddItem(Item::ItemPreGame_Rainbow, 1, 0, "Shop");
    m.AddItem(Item::ItemPreGame_Bomb, 2, 0, "Shop");
    m.AddBackGround(7, "");
    Frames(30, 1.0f / 60.0f);
    EXPECT_EQ(CloudLoginManagerCalls::Of(&cloud).UploadRequestCount, 1);
    Frames(40, 1.0f / 60.0f);
    EXPECT_EQ(CloudLoginManagerCalls::Of(&cloud).UploadRequestCount, 2);
    // Pins the whole stored text, field names and order included, since inventories already saved
    // are read back in this form. The rainbow's 1 + 1 show as one entry of 2.
    EXPECT_EQ(DB::GetString("UserItemData"),
              "{\"m_normalItems\":[{\"Item\":0,\"Count\":2,\"Type\":0,\"EndTime\":0},"
              "{\"Item\":1,\"Count\":2,\"Type\":0,\"EndTime\":0}],\"m_timerItems\":[],\"m_backGroundIds\":[7]}");

    // Waiting changes go at once when asked (the app pauses or quits); nothing waiting, no save.
    m.AddItem(Item::ItemPreGame_Bomb, 1, 0, "Shop");
    // Saves without a frame passing and asks for the third upload. The second call finds nothing
    // waiting, and the frames after it show that the throttled save doesn't repeat the work.
    m.SavePending();
    EXPECT_NE(DB::GetString("UserItemData").find("\"Item\":1,\"Count\":3"), std::string::npos);
    EXPECT_EQ(CloudLoginManagerCalls::Of(&cloud).UploadRequestCount, 3);
    m.SavePending();
    Frames(90, 1.0f / 60.0f);
    EXPECT_EQ(CloudLoginManagerCalls::Of(&cloud).UploadRequestCount, 3);
}

TEST_F(GameUserItemManagerTest, TheStoredInventoryIsLoadedAgainAfterARestart) {
    Items().AddItem(Item::ItemInGame_EatLineVer, 4, 0, "Shop");
    Items().AddItem(Item::Item_AddStep, 1, 60, "Gift");
    Items().AddBackGround(3, "Shop");
    // No frame runs in this test, so without this call nothing would be in the store to load.
    Items().SavePending();
    const DateTime end = Items().Data().m_timerItems.at(0).EndTime;
    // The old manager has to be gone before the next Items() call can build one, because a second
    // manager beside a living one is refused.
    items.reset();
    host.restart();

    GameUserItemManager& m = Items();
    EXPECT_EQ(Entries(m.Data().m_normalItems), (Strings{"4:4"}));
    ASSERT_EQ(Entries(m.Data().m_timerItems), (Strings{"13:1"}));
    // The end is stored as a moment, not as minutes left, so a restart doesn't give the player the
    // 60 minutes again.
    EXPECT_EQ(m.Data().m_timerItems[0].EndTime, end);
    EXPECT_EQ(m.Data().m_timerItems[0].Type, Type::Time);
    EXPECT_EQ(m.GetBackGroundList(), (std::vector<int>{3}));
}

TEST_F(GameUserItemManagerTest, AStoredTextThatDoesNotReadStartsEmptyWithALoggedError) {
    // JSON cut off in the middle of an entry. It must be stored before Items() is first called,
    // since the manager reads it while it is being built.
    DB::SetString("UserItemData", "{\"m_normalItems\":[{\"Item\":1,");
    GameUserItemManager& m = Items();
    EXPECT_TRUE(LoggedError("the stored items do not read"));
    EXPECT_TRUE(m.Data().m_normalItems.empty());
    // The failed read must leave a manager that still takes items.
    m.AddItem(Item::ItemPreGame_Bomb, 1, 0, "Shop");
    EXPECT_EQ(m.GetItemCount(Item::ItemPreGame_Bomb), 1);
}

TEST_F(GameUserItemManagerTest, ASecondManagerIsRefused) {
    Items();
    // The constructor throws, and Instance must still point to the first manager afterwards.
    EXPECT_THROW(GameUserItemManager second, std::logic_error);
    EXPECT_EQ(GameUserItemManager::Instance, items.get());
}

// ---- the cloud form ----

TEST_F(GameUserItemManagerTest, ACloudInventoryTextBecomesTheLocalRecord) {
    struct Case {
        const char* name;
        std::string cloud;
        std::string local;
    };
    const int64_t end = kStartTicks + TimeSpan::fromHours(1).ticks();  // a fixed moment: no clock is read
    // In the cloud text n, t and b are the normal, timed and background lists; in an entry t1 is
    // the item, t2 the type, c the count and e the end time in ticks. A text that can't be
    // converted gives an empty result.
    const Case cases[] = {
        {"one normal entry", "{\"n\":[{\"t1\":1,\"t2\":0,\"c\":3,\"e\":0}],\"t\":[],\"b\":[]}",
         "{\"m_normalItems\":[{\"Item\":1,\"Count\":3,\"Type\":0,\"EndTime\":0}],\"m_timerItems\":[],"
         "\"m_backGroundIds\":[]}"},
        {"timed entries and backgrounds",
         "{\"n\":[],\"t\":[{\"t1\":3,\"t2\":1,\"c\":2,\"e\":" + std::to_string(end) + "}],\"b\":[4,9]}",
         "{\"m_normalItems\":[],\"m_timerItems\":[{\"Item\":3,\"Count\":2,\"Type\":1,\"EndTime\":" +
             std::to_string(end) + "}],\"m_backGroundIds\":[4,9]}"},
        {"missing lists read as empty", "{}", "{\"m_normalItems\":[],\"m_timerItems\":[],\"m_backGroundIds\":[]}"},
        {"a broken text", "{\"n\":[", ""},
        {"not an object", "[1,2]", ""},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string local = GameUserItemManager::ConverToClientData(c.cloud);
        EXPECT_EQ(local, c.local);
        if (!local.empty()) {  // and back
            // Converting back must give the same cloud text. Only "{}" differs, as its missing
            // lists come back written out as empty ones.
            EXPECT_EQ(GameUserItemManager::ConvertToCloudData(local), c.cloud == "{}" ? "{\"n\":[],\"t\":[],\"b\":[]}" : c.cloud);
        }
    }
    EXPECT_EQ(GameUserItemManager::ConvertToCloudData("not json"), "");
}

TEST_F(GameUserItemManagerTest, ADownloadedInventoryReplacesTheRecordAndIsSavedWithTheNextUpdate) {
    GameUserItemManager& m = Items();
    m.AddItem(Item::ItemInGame_Hammer, 1, 0, "Shop");
    Frames(90, 1.0f / 60.0f);
    const std::string before = DB::GetString("UserItemData");

    // Neither call may touch the record or ask for a save: the hammer is still there and no
    // request is pending.
    m.ReloadItemData(std::string_view{});  // an empty download changes nothing
    m.ReloadItemData("{\"m_normalItems\":[");  // nor does one that does not read
    EXPECT_TRUE(LoggedError("downloaded items do not read"));
    EXPECT_EQ(Entries(m.Data().m_normalItems), (Strings{"3:1"}));
    EXPECT_EQ(m.PendingSaveRequests(), 0);

    // The download replaces the record and is not merged: the hammer is gone and only the 3 bombs
    // and background 2 remain.
    m.ReloadItemData(GameUserItemManager::ConverToClientData("{\"n\":[{\"t1\":1,\"t2\":0,\"c\":3,\"e\":0}],\"t\":[],\"b\":[2]}"));
    EXPECT_EQ(Entries(m.Data().m_normalItems), (Strings{"1:3"}));
    EXPECT_EQ(m.GetBackGroundList(), (std::vector<int>{2}));
    // The record in play has changed already, but the stored text follows only once frames have
    // run.
    EXPECT_EQ(DB::GetString("UserItemData"), before);
    Frames(90, 1.0f / 60.0f);
    EXPECT_NE(DB::GetString("UserItemData"), before);
    EXPECT_EQ(GameUserItemManager::ConvertToCloudData(DB::GetString("UserItemData")),
              "{\"n\":[{\"t1\":1,\"t2\":0,\"c\":3,\"e\":0}],\"t\":[],\"b\":[2]}");
}

}  // namespace
}  // namespace tovanest
