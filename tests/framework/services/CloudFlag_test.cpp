/*
 * Checks the flag sources behind one interface: remote flags fetched from a service, flags parsed
 * from a server text, and the default that answers with the caller's own fallback. A remote load
 * passes through states: the fetch starts, its callback marks it complete, and a later Update
 * writes the values to the local store and runs the caller's callback. Flags are read from that
 * store, so they outlive the object that fetched them. The scripted service lets a test stop
 * between these steps, and the installed service and instance are process-wide, so the fixture
 * resets them.
 */
#include "framework/services/CloudFlag.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/services/FireBaseFlag.h"
#include "framework/services/GameDebug.h"
#include "framework/services/LocalRemoteConfigKit.h"
#include "framework/services/QuilloraFlag.h"
#include "framework/services/RemoteConfigKit.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/TestHost.h"
#include "tests/framework/ActiveValuesKit.h"

namespace tovanest {
namespace {

using platform::Log;
using platform::LogLevel;

// A remote-configuration service under the test's control: it reports the status it is given,
// keeps the activation callback of a started fetch until the test completes it, and counts fetches.
class ScriptedRemoteConfigKit : public testing::ActiveValuesKit {
public:
    // 0 means the service is ready; with kStatusUnreported the flags report themselves inactive
    // and start no fetch.
    int status = 0;
    bool refuseStart = false;
    std::map<std::string, std::string> values;  // what the next activation puts in force
    int fetches = 0;

    int DependencyStatus() const override { return status; }
    bool FetchAndActivate(double maxCacheAgeSeconds, std::function<void(bool)> onActivated,
                          std::string& failure) override {
        // A load must ask for values of age zero, so that it isn't answered from an older cached
        // fetch.
        EXPECT_EQ(maxCacheAgeSeconds, 0.0);
        if (refuseStart) {
            failure = "no network";
            return false;
        }
        ++fetches;
        m_pending = std::move(onActivated);
        return true;
    }
    bool Pending() const { return static_cast<bool>(m_pending); }
    // The values are put in force before the callback runs, so the callback can already read them.
    // The callback is moved out of the member first, which leaves the kit free to accept a new
    // fetch from inside it. Call this only while Pending() holds, because running an empty
    // std::function throws.
    void Complete(bool result = true) {
        Activate(values);
        auto done = std::move(m_pending);
        m_pending = nullptr;
        done(result);
    }

private:
    std::function<void(bool)> m_pending;
};

// A test host in develop mode (game logging reaches the captured log) with a scripted service.
class CloudFlagTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_wasDevelop = App::developMode;
        App::developMode = true;
        GameDebug::CloseLog = false;
        auto kit = std::make_unique<ScriptedRemoteConfigKit>();
        // The raw pointer is taken before ownership moves to RemoteConfigKit. It is valid only
        // while this kit stays installed, so a test that installs another kit must not use m_kit
        // afterwards.
        m_kit = kit.get();
        RemoteConfigKit::Install(std::move(kit));
    }
    void TearDown() override {
        CloudFlag::SetInstance(nullptr);
        RemoteConfigKit::Install(nullptr);
        App::developMode = m_wasDevelop;
    }

    // Runs one whole load: start, activation, the frame that writes the values.
    void Deliver(FireBaseFlag& flags, std::map<std::string, std::string> values) {
        m_kit->values = std::move(values);
        flags.LoadServerFlag("", {});
        // A failed ASSERT leaves this helper only; the calling test goes on, so its own checks may
        // fail as well.
        ASSERT_TRUE(m_kit->Pending());
        m_kit->Complete();
        flags.Update();
        ASSERT_TRUE(flags.IsLoadFinished());
    }

    platform::TestHost m_host;
    ScriptedRemoteConfigKit* m_kit = nullptr;

private:
    bool m_wasDevelop = false;
};

// Builds the name under which a flag lies in the local store: the tag goes in front, so "Twelve"
// becomes "FirebaseFlagTwelve".
std::string Stored(std::string_view key) { return std::string(FireBaseFlag::Tag) + std::string(key); }

// ---- how delivered values are stored ----

TEST_F(CloudFlagTest, DeliveredTextsAreStoredAsIntsStringsOrDeleted) {
    struct Case {
        const char* key;
        const char* delivered;
        std::optional<int> asInt;           // stored as this int
        std::optional<std::string> asText;  // stored as this string
        bool outOfRange = false;            // a whole number past the int range: absent, with an error
    };
    // Surrounding blanks and a leading plus sign don't stop a text from being an int. The numbers
    // just outside the limits catch a conversion that wraps: 4294967301 is 2^32 + 5 and would come
    // out as 5 in 32 bits. That equals the fallback used below, so the check that the key is
    // absent is what exposes it.
    const Case cases[] = {
        {"Twelve", "12", 12, {}},
        {"Padded", " 12 ", 12, {}},
        {"Signed", "-7", -7, {}},
        {"Plus", "+3", 3, {}},
        {"IntMax", "2147483647", 2147483647, {}},
        {"IntMin", "-2147483648", -2147483647 - 1, {}},
        {"TwoPow31", "2147483648", {}, {}, true},
        {"TwoPow32Plus5", "4294967301", {}, {}, true},
        {"BelowIntMin", "-2147483649", {}, {}, true},
        {"Huge", "123456789012345678901234567890", {}, {}, true},
        {"Word", "abc", {}, "abc"},
        {"Decimal", "1.5", {}, "1.5"},
        {"Record", "{\"open\":1}", {}, "{\"open\":1}"},
        {"Blank", "", {}, {}},
        {"Spaces", " \t ", {}, {}},
    };
    std::map<std::string, std::string> delivered;
    for (const Case& c : cases) {
        DB::SetInt(Stored(c.key), 99);  // an older value, which every case replaces or removes
        delivered[c.key] = c.delivered;
    }
    FireBaseFlag flags;
    Deliver(flags, delivered);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        if (c.asInt) {
            EXPECT_EQ(flags.GetIntFlag(c.key, 5), *c.asInt);
            // Ints and texts are kept apart by kind: a flag stored as an int reads as an empty
            // text, and one stored as a text gives the int fallback.
            EXPECT_EQ(flags.GetStringFlag(c.key), "");
        } else if (c.asText) {
            EXPECT_EQ(flags.GetStringFlag(c.key), *c.asText);
            EXPECT_EQ(flags.GetIntFlag(c.key, 5), 5);
        } else {
            // Blank and out-of-range values remove the key, so the older 99 must not show through.
            // The fallback is then 5 if given and 0 if not.
            EXPECT_FALSE(DB::HasKey(Stored(c.key)));
            EXPECT_EQ(flags.GetIntFlag(c.key, 5), 5);
            EXPECT_EQ(flags.GetIntFlag(c.key), 0);
        }
        // Compares both ways: the error must appear for out-of-range numbers and must be missing
        // for the other cases.
        EXPECT_EQ(Log::contains(LogLevel::Error, Stored(c.key) + " Value = "), c.outOfRange);
    }
    EXPECT_TRUE(Log::contains(LogLevel::Info, "Key = FirebaseFlagTwelve Value = 12"));
}

TEST_F(CloudFlagTest, StringsAreRewrittenOnlyWhenTheirTextChangesAndUnlistedKeysStay) {
    FireBaseFlag flags;
    Deliver(flags, {{"Same", "alpha"}, {"Changed", "one"}, {"Kept", "7"}});
    // Drops the messages of the first delivery, so what is found below comes from writes of the
    // second.
    Log::clear();

    // Two texts of one length that differ in one place, and a text that stays.
    Deliver(flags, {{"Same", "alpha"}, {"Changed", "onf"}});
    EXPECT_EQ(flags.GetStringFlag("Changed"), "onf");
    EXPECT_TRUE(Log::contains(LogLevel::Info, "Key = FirebaseFlagChanged Value = onf"));
    EXPECT_EQ(flags.GetStringFlag("Same"), "alpha");
    EXPECT_FALSE(Log::contains(LogLevel::Info, "FirebaseFlagSame"));
    EXPECT_EQ(flags.GetIntFlag("Kept"), 7);  // no longer listed: the stored value stays
}

TEST_F(CloudFlagTest, ValuesOfTheLastCompletedFetchAreInForceAfterARestart) {
    {
        FireBaseFlag flags;
        Deliver(flags, {{"GameWinSpeed", "120"}, {"RankConfig", "{\"open\":1}"}});
    }
    m_host.restart();
    // A new object that hasn't loaded anything reads the values from the store, while its own load
    // state starts afresh. That is why the flags are there and IsLoadFinished() is still false.
    CloudFlag::SetInstance(std::make_unique<FireBaseFlag>());
    EXPECT_EQ(CloudFlag::Instance().GetIntFlag("GameWinSpeed", 100), 120);
    EXPECT_EQ(CloudFlag::Instance().GetStringFlag("RankConfig"), "{\"open\":1}");
    EXPECT_FALSE(CloudFlag::Instance().IsLoadFinished());
}

// ---- the load cycle ----

TEST_F(CloudFlagTest, ALoadRunsItsCallbackOnceInTheFrameThatWritesTheValues) {
    FireBaseFlag flags;
    int first = 0;
    int second = 0;
    m_kit->values = {{"NewestVersion", "10600"}, {"CloudNotice_English", "{}"}};
    flags.LoadServerFlag("ignored", [&] { ++first; });
    EXPECT_EQ(flags.CurrentState(), FireBaseFlag::State::Fetching);

    // A second load while fetching starts nothing and its callback never runs.
    flags.LoadServerFlag("", [&] { ++second; });
    EXPECT_EQ(m_kit->fetches, 1);

    flags.Update();  // nothing fetched yet
    EXPECT_EQ(flags.GetIntFlag("NewestVersion"), 0);
    // Completing the fetch only moves the state on. The values and the callback wait for the next
    // Update, which is why the counter is still 0 below.
    m_kit->Complete(true);
    EXPECT_EQ(flags.CurrentState(), FireBaseFlag::State::FetchComplete);
    EXPECT_TRUE(Log::contains(LogLevel::Info, "<FireBaseFlag>"));
    EXPECT_TRUE(Log::contains(LogLevel::Info, "RemoteConfig:2  result = True"));
    EXPECT_EQ(first, 0);

    flags.Update();
    EXPECT_EQ(flags.GetIntFlag("NewestVersion"), 10600);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(flags.IsLoadFinished());
    flags.Update();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);

    // A new load from the finished state runs the cycle again.
    m_kit->values = {{"NewestVersion", "10700"}};
    flags.LoadServerFlag("", [&] { ++first; });
    EXPECT_EQ(m_kit->fetches, 2);
    EXPECT_FALSE(flags.IsLoadFinished());
    // A false result doesn't hold the values back: the next Update still writes what is in force
    // and runs the callback.
    m_kit->Complete(false);
    flags.Update();
    EXPECT_EQ(flags.GetIntFlag("NewestVersion"), 10700);
    EXPECT_EQ(first, 2);
}

TEST_F(CloudFlagTest, NoLoadStartsWhileTheServiceIsNotReadyOrInTheEditor) {
    FireBaseFlag flags;
    int calls = 0;
    m_kit->status = RemoteConfigKit::kStatusUnreported;
    EXPECT_FALSE(flags.IsActive());
    flags.LoadServerFlag("", [&] { ++calls; });
    EXPECT_EQ(m_kit->fetches, 0);

    m_kit->status = 0;
    EXPECT_TRUE(flags.IsActive());
    // The service is ready at this point, so the editor setting alone is what keeps the fetch from
    // starting.
    m_host.runtime().device().isEditor = true;
    flags.LoadServerFlag("", [&] { ++calls; });
    EXPECT_EQ(m_kit->fetches, 0);
    m_host.runtime().device().isEditor = false;

    // The dropped callbacks are not run by a later load.
    Deliver(flags, {{"A", "1"}});
    EXPECT_EQ(calls, 0);
}

TEST_F(CloudFlagTest, AFetchThatCannotStartIsLoggedOutsideDevelopModeAndReturnsToNone) {
    // With develop mode off, ordinary game logging can't be what produces the message checked
    // below; this failure has to be reported in either mode.
    App::developMode = false;
    FireBaseFlag flags;
    int calls = 0;
    m_kit->refuseStart = true;
    flags.LoadServerFlag("", [&] { ++calls; });
    // Going back to None is what lets the next load start; a state left at Fetching would turn it
    // away. The refused load's callback is dropped and not kept for the next one.
    EXPECT_EQ(flags.CurrentState(), FireBaseFlag::State::None);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "FirebaseRemoteConfig Error:no network"));

    m_kit->refuseStart = false;
    Deliver(flags, {{"A", "1"}});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(flags.GetIntFlag("A"), 1);
}

TEST_F(CloudFlagTest, ADeferredLoadStartsThirtySecondsAfterItsConditionHolds) {
    FireBaseFlag flags;
    bool condition = false;
    int asked = 0;
    // The condition is asked once per Update until it first holds. From then on only the waiting
    // time counts, and the counter shows that it isn't asked again.
    flags.SetLoadCondition([&] {
        ++asked;
        return condition;
    });
    m_kit->values = {{"ADS_I_GCD", "240"}};

    m_host.step();
    flags.Update();
    EXPECT_EQ(asked, 1);
    condition = true;
    flags.Update();  // holds now: the fetch is due in 30 s
    EXPECT_EQ(asked, 2);
    m_host.advance(29.0);
    flags.Update();
    EXPECT_EQ(m_kit->fetches, 0);
    EXPECT_EQ(asked, 2);  // not asked again once it held

    // 29 s plus 1.5 s makes 30.5 s, just past the 30 s delay, after the check at 29 s found no
    // fetch.
    m_host.advance(1.5);
    flags.Update();
    EXPECT_EQ(m_kit->fetches, 1);
    m_kit->Complete();
    flags.Update();
    EXPECT_EQ(flags.GetIntFlag("ADS_I_GCD", 300), 240);
    // A finished deferred load must not start over in later frames, although the condition still
    // holds.
    flags.Update();
    EXPECT_EQ(m_kit->fetches, 1);
}

// ---- the local service kit ----

TEST_F(CloudFlagTest, TheLocalKitDeliversTheFlagsOfItsFile) {
    platform::TempDir dir;
    const std::string file = dir.write(
        "flags.json",
        R"({"GameWinSpeed": 120, "NewestVersion": "10600", "RankConfig": {"open": 1, "stages": [1, 2]},
            "ForceCloseRateUs": true, "Off": null})");
    RemoteConfigKit::Install(std::make_unique<LocalRemoteConfigKit>(file));
    // Stored beforehand so that the null in the file has something to delete.
    DB::SetInt(Stored("Off"), 1);

    FireBaseFlag flags;
    int calls = 0;
    flags.LoadServerFlag("", [&] { ++calls; });
    // One Update is enough because the local kit completes its fetch within the load call, unlike
    // the scripted kit, which waits for Complete().
    flags.Update();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(flags.GetIntFlag("GameWinSpeed", 100), 120);
    EXPECT_EQ(flags.GetIntFlag("NewestVersion"), 10600);
    // Every kind of JSON value becomes text before it is stored. An object turns into compact JSON
    // without spaces, true into the word "true", and a number or a quoted number ends up as an
    // int.
    EXPECT_EQ(flags.GetStringFlag("RankConfig"), R"({"open":1,"stages":[1,2]})");
    EXPECT_EQ(flags.GetStringFlag("ForceCloseRateUs"), "true");
    EXPECT_FALSE(DB::HasKey(Stored("Off")));
}

TEST_F(CloudFlagTest, TheLocalKitRefusesAMissingOrBrokenFileAndKeepsTheStoredFlagsWithoutOne) {
    platform::TempDir dir;
    struct Case {
        const char* name;
        std::string file;
        const char* logged;  // "": nothing is logged as an error
    };
    const Case cases[] = {
        {"missing", (dir.path() / "absent.json").string(), "FirebaseRemoteConfig Error:cannot read the flag file"},
        {"broken", dir.write("broken.json", "{\"a\": "), "is not JSON"},
        {"array", dir.write("array.json", "[1, 2]"), "does not hold a JSON object"},
        // Without a file the kit is ready and its fetch activates nothing: the stored flags stay.
        {"none configured", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, an error from the case before could satisfy or spoil this one.
        Log::clear();
        RemoteConfigKit::Install(std::make_unique<LocalRemoteConfigKit>(c.file));
        DB::SetInt(Stored("Kept"), 3);
        FireBaseFlag flags;
        flags.LoadServerFlag("", {});
        flags.Update();
        if (*c.logged) {
            EXPECT_EQ(flags.CurrentState(), FireBaseFlag::State::None);
            EXPECT_TRUE(Log::contains(LogLevel::Error, c.logged));
        } else {
            EXPECT_EQ(flags.CurrentState(), FireBaseFlag::State::WriteToLocal);
            EXPECT_FALSE(Log::contains(LogLevel::Error, "FirebaseRemoteConfig Error:"));
        }
        EXPECT_EQ(flags.GetIntFlag("Kept"), 3);
    }
}

// ---- the server-extension source and the process-wide instance ----

TEST_F(CloudFlagTest, TheServerExtensionTextKeepsTheFirstValueOfEachNamedPair) {
    // Pairs are split at "|" and their parts at ",". The lone "b" has no value and is left out,
    // the second "a" loses to the first, the empty piece is skipped, and of "c,x,y" only "x" is
    // kept. That leaves two entries, a = 1 and c = x.
    DB::SetString(QuilloraFlag::kStoreKey, "a,1|b|a,2||c,x,y");
    QuilloraFlag flags;
    EXPECT_EQ(flags.GetDatas().size(), 2u);
    EXPECT_EQ(flags.GetIntFlag("a"), 1);
    // The values stay texts here and are converted on reading, so one flag answers as an int and
    // as a text, which the remote flags don't do.
    EXPECT_EQ(flags.GetStringFlag("a"), "1");
    EXPECT_EQ(flags.GetStringFlag("c"), "x");
    EXPECT_EQ(flags.GetDatas().count("b"), 0u);
    EXPECT_EQ(flags.GetIntFlag("b", 4), 4);
    EXPECT_EQ(flags.GetStringFlag("b"), "");

    // A value that is no int reads as the default, with an error.
    EXPECT_EQ(flags.GetIntFlag("c", 6), 6);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "Flag c is not an int"));
}

TEST_F(CloudFlagTest, TheServerExtensionLoadStoresNewTextAndOnlyReparsesBlankText) {
    QuilloraFlag flags;
    int calls = 0;
    flags.LoadServerFlag("FriendCount,3|FriendPassStage,20", [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(DB::GetString("ServerExtend"), "FriendCount,3|FriendPassStage,20");
    EXPECT_EQ(flags.GetIntFlag("FriendPassStage"), 20);

    DB::SetString("ServerExtend", "FriendCount,4");
    // A blank text leaves the store alone and parses what it holds again. The result replaces the
    // earlier flags, so FriendPassStage is gone, and the callback isn't run, whereas the load with
    // a real text ran it at once.
    flags.LoadServerFlag("  ", [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(flags.GetIntFlag("FriendCount"), 4);
    EXPECT_EQ(flags.GetIntFlag("FriendPassStage", -1), -1);
    EXPECT_TRUE(flags.IsActive());
    EXPECT_TRUE(flags.IsLoadFinished());
}

TEST_F(CloudFlagTest, TheInstanceIsTheDefaultUntilASourceIsInstalled) {
    CloudFlagInterface& before = CloudFlag::Instance();
    EXPECT_EQ(&before, static_cast<CloudFlagInterface*>(&CloudFlag::Default()));
    EXPECT_EQ(before.GetIntFlag("CloudSwitchTeam", 1), 1);
    EXPECT_EQ(before.GetStringFlag("BundleRequestSettingData"), "");

    // The stored 0 differs from the fallback 1, so the answer shows whether the store or the
    // default was asked.
    DB::SetInt(Stored("CloudSwitchTeam"), 0);
    CloudFlag::SetInstance(std::make_unique<FireBaseFlag>());
    EXPECT_NE(&CloudFlag::Instance(), &before);
    EXPECT_EQ(CloudFlag::Instance().GetIntFlag("CloudSwitchTeam", 1), 0);

    // Installing null brings back the same default object, not a new one, as the address
    // comparison shows.
    CloudFlag::SetInstance(nullptr);
    EXPECT_EQ(&CloudFlag::Instance(), &before);
}

}  // namespace
}  // namespace tovanest
