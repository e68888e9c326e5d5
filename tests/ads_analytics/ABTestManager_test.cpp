/*
 * Checks the A/B test registry through what it stores and reports. Each test declares its A/B
 * tests in the shared settings record, and most then write or read the JSON dictionaries
 * "EventTestDic" and "UserTestDic", where a key and its group share a position. Restart drops what
 * the registry holds in memory but leaves the store, so a value written straight to DB after a
 * read counts only after a Restart. Reported groups are read back with Property from the analytics
 * user properties.
 */
#include "ads_analytics/ABTestManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ads_analytics/ABTestSettingData.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "platform/device/Log.h"
#include "platform/testing/TestHost.h"
#include "platform/text/Random.h"

namespace tovanest {
namespace {

using Helper = ABTestManager::ABTestHelper;
using Type = ABTestManager::TestType;

// The registry over a settings record of the test's own, on a fresh store.
class ABTestManagerTest : public ::testing::Test {
protected:
    // The registry, the analytics and the settings are static and outlive a single test, so each
    // is emptied before the test begins.
    ABTestManagerTest() {
        ABTestManager::Reset();
        VedidEdadedovAnalytics::Reset();
        // The source is a plain function pointer, which a lambda can become only without captures;
        // that is why settings is a static member.
        ABTestSettingData::instanceSource = [] { return static_cast<const ABTestSettingData*>(&settings); };
        settings.ABTests.clear();
        platform::Log::setCapture(true);
    }
    ~ABTestManagerTest() override {
        // The test host is a member and is destroyed after this body, so it is still there for the
        // resets.
        ABTestSettingData::instanceSource = m_before;
        ABTestManager::Reset();
        VedidEdadedovAnalytics::Reset();
        App::InstallVersion = 0;
    }
    static Helper Declare(std::string name, Type type, int groups = 2, int firstVersion = 0) {
        return Helper{std::move(name), type, groups, firstVersion};
    }
    // A later start: the dictionaries are read from the store again.
    static void Restart() { ABTestManager::Reset(); }
    // "<unset>" tells a property that was never reported from one reported as empty text.
    static std::string Property(const char* key) {
        auto found = VedidEdadedovAnalytics::UserProperties.find(key);
        return found == VedidEdadedovAnalytics::UserProperties.end() ? "<unset>" : found->second;
    }

    platform::TestHost host;
    static inline ABTestSettingData settings;

private:
    // Member initializers run before the constructor's body, so this holds the source from before
    // the test's own was put in.
    const ABTestSettingData* (*m_before)() = ABTestSettingData::instanceSource;
};

TEST_F(ABTestManagerTest, AStartDropsTheEventTestsNoLongerDeclaredAndKeepsUserTests) {
    DB::SetString("EventTestDic", R"({"keys":["Gone","Kept"],"values":[1,0]})");
    DB::SetString("UserTestDic", R"({"keys":["Old"],"values":[1]})");
    settings.ABTests = {Declare("Kept", Type::Event)};
    ABTestManager::Init();
    // The entry is removed from both arrays, and "Kept" still has its own group 0.
    EXPECT_EQ(DB::GetString("EventTestDic"), R"({"keys":["Kept"],"values":[0]})");
    EXPECT_EQ(Property("ab_event_text"), "Kept_0");
    EXPECT_EQ(ABTestManager::GetUserTestList(), std::vector<std::string>{"Old"}) << "user tests are never cleaned up";

    Restart();
    settings.ABTests.clear();
    ABTestManager::Init();
    EXPECT_EQ(DB::GetString("EventTestDic"), R"({"keys":[],"values":[]})");
    EXPECT_EQ(Property("ab_event_text"), "") << "an empty list is reported";

    Restart();
    // Clears the empty text left by the second start, which could otherwise pass for a report of
    // the third.
    VedidEdadedovAnalytics::Reset();
    ABTestManager::Init();
    EXPECT_EQ(Property("ab_event_text"), "<unset>") << "nothing removed: nothing saved or reported";
}

// Asking by name never draws; the typed getter draws once and keeps the group over restarts.
TEST_F(ABTestManagerTest, AGroupIsDrawnOnceByTheTypedGetterAndKept) {
    settings.ABTests = {Declare("Board", Type::User)};
    // 0 is also the answer for a test without a group, so the missing key below is what shows that
    // nothing was drawn.
    EXPECT_EQ(ABTestManager::GetABTestGroup("Board"), 0);
    EXPECT_FALSE(DB::HasKey("UserTestDic")) << "asking by name stores nothing";
    platform::Random::setSeed(7);
    const int group = ABTestManager::GetABTestGroup<>();
    EXPECT_EQ(Property("ab_user_text"), "Board_" + std::to_string(group));
    // Each round has a new seed and an empty memory, so a getter that drew again could land on
    // another group.
    for (int seed : {1, 2, 3, 4}) {
        platform::Random::setSeed(seed);
        Restart();
        EXPECT_EQ(ABTestManager::GetABTestGroup<>(), group) << "the group never changes by itself";
        EXPECT_EQ(ABTestManager::GetABTestGroup("Board"), group);
    }
}

TEST_F(ABTestManagerTest, ATwoGroupTestDrawsOnlyZeroAndOne) {
    settings.ABTests = {Declare("Pair", Type::Event, 2)};
    std::set<int> drawn;
    for (int seed = 0; seed < 40; ++seed) {
        platform::Random::setSeed(seed);
        // Both steps are needed: a group left in memory or in the store would be returned again,
        // and each round would repeat the first draw.
        Restart();
        DB::DeleteKey("EventTestDic");
        drawn.insert(ABTestManager::GetEventTestGroup<>());
    }
    // Comparing whole sets fails for a group that never came up as well as for one outside 0 and
    // 1.
    EXPECT_EQ(drawn, (std::set<int>{0, 1}));
}

TEST_F(ABTestManagerTest, TheDevelopersOverrideFollowsEachKindsRules) {
    settings.ABTests = {Declare("U", Type::User, 3), Declare("E", Type::Event, 3)};
    const struct {
        const char* what;
        const char* test;
        int group;
        bool answer;
        // The rows run in order on one store, so an expected value can come from an earlier row:
        // the refused groups 3 and -1 still read 2, set by the second row.
        int stored;  // the group read back afterwards
    } cases[] = {
        {"user test without a group", "U", 1, false, 0},
        {"event test without a group", "E", 2, true, 2},
        {"event test, the same group", "E", 2, true, 2},
        {"group out of range", "E", 3, false, 2},
        {"negative group", "E", -1, false, 2},
        {"unknown test", "X", 1, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ABTestManager::SetABTestGroup(c.test, c.group), c.answer) << c.what;
        EXPECT_EQ(ABTestManager::GetABTestGroup(c.test), c.stored) << c.what;
    }
    // The refused row for "U" must not have stored a group on the way.
    EXPECT_FALSE(DB::HasKey("UserTestDic"));
    DB::SetString("UserTestDic", R"({"keys":["U"],"values":[1]})");
    Restart();
    // The kinds differ here: setting the group already held is refused for a user test but
    // accepted for an event test in the table above.
    EXPECT_FALSE(ABTestManager::SetABTestGroup("U", 1)) << "the group already stored";
    EXPECT_TRUE(ABTestManager::SetABTestGroup("U", 2));
    EXPECT_EQ(Property("ab_user_text"), "U_2");
    EXPECT_EQ(DB::GetString("UserTestDic"), R"({"keys":["U"],"values":[2]})");
}

TEST_F(ABTestManagerTest, AnInstallBelowTheFirstVersionIsNotTestedEvenWithAGroup) {
    settings.ABTests = {Declare("New", Type::User, 2, 10200)};
    DB::SetString("UserTestDic", R"({"keys":["New"],"values":[1]})");
    // One below the first version, then exactly on it: the bound itself is included. The stored
    // group 1 is there both times, so only the version decides.
    App::InstallVersion = 10199;
    EXPECT_FALSE(ABTestManager::IsABTesting<>());
    App::InstallVersion = 10200;
    EXPECT_TRUE(ABTestManager::IsABTesting<>());
    settings.ABTests.clear();
    EXPECT_FALSE(ABTestManager::IsABTesting<>());
    // The stored group 1 is not used once the test is no longer declared.
    EXPECT_EQ(ABTestManager::GetABTestGroup<>(), 0);
}

// A damaged store is bad data: logged, and the groups start anew without a crash.
TEST_F(ABTestManagerTest, AnUnreadableStoredDictionaryReadsAsEmpty) {
    settings.ABTests = {Declare("E", Type::Event)};
    // One text breaks off in the middle and the other is no JSON at all; both have to read as
    // empty.
    DB::SetString("EventTestDic", "{\"keys\": [");
    DB::SetString("UserTestDic", "not json");
    // Cleared after the set-up, so the errors found below come from reading the dictionaries.
    platform::Log::clear();
    ABTestManager::Init();
    EXPECT_TRUE(ABTestManager::GetEventTestList().empty());
    EXPECT_TRUE(ABTestManager::GetUserTestList().empty());
    // Each dictionary must be named in an error of its own, so one failed read may not hide or
    // stop the other.
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "EventTestDic"));
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "UserTestDic"));
}

}  // namespace
}  // namespace tovanest
