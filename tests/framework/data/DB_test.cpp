/*
 * Exercises DB, the typed layer over the process-wide Prefs store: defaults, stored text forms,
 * tolerant reading of bad text, change counters of tracked keys and refused writes. Many tests
 * write through DB and look at the raw text through Prefs, or plant raw text and read it through
 * DB, so a setter and getter that share one mistake cannot hide it. The fixture empties the store
 * and the captured log around its tests but does not reset the list of tracked keys, so a test
 * about counters names its keys first. The last test runs on a TestHost instead, where a restart
 * shows what really reached the store.
 */
#include "framework/data/DB.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/text/Culture.h"
#include "platform/testing/TestHost.h"

namespace tovanest {
namespace {

using platform::LogLevel;
using platform::Prefs;

// Stored preferences without a runtime: the memory store, emptied for every test. Game errors
// go to the platform log (as in the editor) so tests can see them.
class DBTest : public ::testing::Test {
protected:
    // Refusals are disarmed before the store is emptied, because an armed refusal also covers
    // deletions, as the refused DeleteKey further down shows.
    void SetUp() override {
        Prefs::failNextWrites(0);
        Prefs::deleteAll();
        // The device profile is shared by the whole process, so its old flag is remembered here
        // before it is overwritten and put back in TearDown.
        m_wasEditor = platform::DeviceProfile::current().isEditor;
        platform::DeviceProfile::current().isEditor = true;
        platform::Log::setCapture(true);
        platform::Log::clear();
    }
    void TearDown() override {
        // A failed ASSERT leaves a test early, perhaps with refusals still armed. TearDown runs
        // even then, which is why the shared state is reset here and not at the end of each test.
        Prefs::failNextWrites(0);
        Prefs::deleteAll();
        platform::Log::clear();
        platform::Log::setCapture(false);
        platform::DeviceProfile::current().isEditor = m_wasEditor;
        // Undoes the German culture that the float test makes current, which would otherwise reach
        // every later test in the process.
        platform::Culture::setCurrent(platform::Culture::invariant());
    }

    // Searches everything captured since the last clear, so a test that checks several errors in
    // turn needs text that names the method and key, or a clear in between.
    static bool LoggedError(std::string_view text) { return platform::Log::contains(LogLevel::Error, text); }

private:
    bool m_wasEditor = false;
};

// ---- scalars and encodings ----

TEST_F(DBTest, ScalarsReadTheirDefaultsWhenAbsentAndTheStoredValueOtherwise) {
    EXPECT_FALSE(DB::HasKey("Absent"));
    EXPECT_EQ(DB::GetInt("Absent"), 0);
    EXPECT_EQ(DB::GetInt("Absent", 7), 7);
    // GetLong gets an explicit default here. Without one an absent key is a logged error, and the
    // check at the end of this block would find it.
    EXPECT_EQ(DB::GetLong("Absent", -9), -9);
    EXPECT_EQ(DB::GetFloat("Absent"), 0.0f);
    EXPECT_EQ(DB::GetFloat("Absent", 2.5f), 2.5f);
    EXPECT_EQ(DB::GetString("Absent"), "");
    EXPECT_EQ(DB::GetString("Absent", "none"), "none");
    EXPECT_FALSE(LoggedError("Absent"));

    DB::SetInt("AvailabeStage", -12);
    // The lowest value has a magnitude one above the highest positive one, so code that reads the
    // digits first and negates them afterwards would overflow on it.
    DB::SetLong("RegDay", std::numeric_limits<int64_t>::min());
    DB::SetFloat("Volume", 0.75f);
    // A plain string may hold multi-byte characters, the array separator and a newline; it has to
    // come back unsplit and unescaped.
    DB::SetString("Name", "Zoë|\n");
    EXPECT_TRUE(DB::HasKey("AvailabeStage"));
    EXPECT_EQ(DB::GetInt("AvailabeStage", 7), -12);
    EXPECT_EQ(DB::GetLong("RegDay"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(DB::GetFloat("Volume", 1.0f), 0.75f);
    EXPECT_EQ(DB::GetString("Name", "none"), "Zoë|\n");

    DB::DeleteKey("Volume");
    EXPECT_FALSE(DB::HasKey("Volume"));
    DB::DeleteAll();
    EXPECT_FALSE(DB::HasKey("AvailabeStage"));
    EXPECT_FALSE(DB::HasKey("Name"));
}

TEST_F(DBTest, ValuesAreStoredInTheirDocumentedTextForms) {
    // These forms are the save format: values already stored are read back by the same rules, so a
    // changed separator or spelling would make them unreadable.
    DB::SetLong("Long", -5);
    DB::SetIntArray("Ints", {3, 0, -1});
    DB::SetBoolArray("Bools", {true, false, true});
    DB::SetFloatArray("Floats", {1.5f, -0.25f, 2.0f});
    DB::SetVector3("Vector", {1.0f, 2.5f, -3.0f});
    // Without a separator argument the strings are joined by newlines, not by the bar that the
    // number arrays use.
    DB::SetStringArray("Lines", {"a", "b"});
    DB::SetStringArray("Commas", ',', {"a", "b", "c"});

    // Read raw through Prefs, which shows that longs and arrays are kept as text. Whole floats
    // lose their fraction, so 2.0f becomes 2.
    EXPECT_EQ(Prefs::getString("Long"), "-5");
    EXPECT_EQ(Prefs::getString("Ints"), "3|0|-1");
    EXPECT_EQ(Prefs::getString("Bools"), "True|False|True");
    EXPECT_EQ(Prefs::getString("Floats"), "1.5|-0.25|2");
    EXPECT_EQ(Prefs::getString("Vector"), "1|2.5|-3");
    EXPECT_EQ(Prefs::getString("Lines"), "a\nb");
    EXPECT_EQ(Prefs::getString("Commas"), "a,b,c");
}

TEST_F(DBTest, FloatArraysUseADecimalPointAndReadBackOnAnyCulture) {
    const platform::Culture& german = platform::Culture::byName("de-DE");
    // If the culture data had no decimal comma, the rest of the test would pass without proving
    // anything.
    ASSERT_EQ(german.decimalSeparator, ",");

    platform::Culture::setCurrent(german);
    // Written while the comma is current: a culture-aware writer would give 1,5 here, and perhaps
    // a grouping mark in -1234.5.
    ASSERT_TRUE(DB::SetFloatArray("Floats", {1.5f, -1234.5f, 0.001f}));
    ASSERT_TRUE(DB::SetVector3("Vector", {0.5f, -2.25f, 1000.5f}));
    EXPECT_EQ(Prefs::getString("Floats"), "1.5|-1234.5|0.001");

    // Text written under one culture must read the same under another. A German reader could take
    // the point for a grouping mark and turn 1.5 into 15.
    for (const platform::Culture* culture : {&german, &platform::Culture::invariant()}) {
        platform::Culture::setCurrent(*culture);
        EXPECT_EQ(DB::GetFloatArray("Floats"), (std::vector<float>{1.5f, -1234.5f, 0.001f})) << culture->name;
        const platform::Vector3 v = DB::GetVector3("Vector");
        EXPECT_EQ(v.x, 0.5f);
        EXPECT_EQ(v.y, -2.25f);
        EXPECT_EQ(v.z, 1000.5f);
    }
}

TEST_F(DBTest, FloatArraysReadBackBitForBit) {
    // Values that lose something in careless formatting: long fractions, negative zero, the
    // largest magnitude, the smallest denormal and the infinities. The literal 16777217 is itself
    // rounded to 16777216 when it becomes a float.
    const std::vector<float> values = {
        0.1f, 1.0f / 3.0f, -0.0f, 1e20f, -3.4028235e38f, 1e-45f, 16777217.0f, 123456.789f,
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
    };
    ASSERT_TRUE(DB::SetFloatArray("Floats", values));
    const std::vector<float> back = DB::GetFloatArray("Floats");
    ASSERT_EQ(back.size(), values.size()) << Prefs::getString("Floats");
    // Bits are compared because == calls -0.0f and 0.0f equal and would miss a lost sign.
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(std::bit_cast<uint32_t>(back[i]), std::bit_cast<uint32_t>(values[i]))
            << i << " in " << Prefs::getString("Floats");
    }

    // NaN is kept apart from the list because it has many bit patterns and never equals itself;
    // only its being NaN is required.
    ASSERT_TRUE(DB::SetFloatArray("NaN", {std::numeric_limits<float>::quiet_NaN()}));
    const std::vector<float> nan = DB::GetFloatArray("NaN");
    ASSERT_EQ(nan.size(), 1u);
    EXPECT_TRUE(std::isnan(nan[0]));
}

// ---- arrays ----

TEST_F(DBTest, ArrayReadsWithDefaultsHaveTheDocumentedSizes) {
    struct Case {
        const char* stored;  // nullptr: absent
        int defaultSize;
        std::vector<int> ints;      // GetIntArray(key, 7, size)
        std::vector<float> floats;  // GetFloatArray(key, 1.5, size)
    };
    // For an absent key the default fills the array, and a size of 0 or -4 still gives one
    // element. For a stored array the size is a minimum for ints only, padded with 0 and not with
    // the default: 1|2 with size 3 gives 1, 2, 0, while the floats stay at two. Longer stored
    // arrays are never cut. An empty text gives two zeros as ints but no floats.
    const std::vector<Case> cases = {
        {nullptr, 3, {7, 7, 7}, {1.5f, 1.5f, 1.5f}},
        {nullptr, 0, {7}, {1.5f}},
        {nullptr, -4, {7}, {1.5f}},
        {"1|2", 3, {1, 2, 0}, {1.0f, 2.0f}},
        {"2|3", 4, {2, 3, 0, 0}, {2.0f, 3.0f}},
        {"1|2|3|4", 3, {1, 2, 3, 4}, {1.0f, 2.0f, 3.0f, 4.0f}},
        {"", 2, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        Prefs::deleteAll();
        // A null pointer leaves the key absent, while an empty string is stored as a present
        // value; the two rows expect different results.
        if (c.stored) Prefs::setString("Array", c.stored);
        EXPECT_EQ(DB::GetIntArray("Array", 7, c.defaultSize), c.ints);
        EXPECT_EQ(DB::GetFloatArray("Array", 1.5f, c.defaultSize), c.floats);
    }

    // Without a default the getters answer an empty array for an absent key, not the single
    // element that a default of size 0 gives.
    Prefs::deleteAll();
    EXPECT_TRUE(DB::GetIntArray("Array").empty());
    EXPECT_TRUE(DB::GetFloatArray("Array").empty());
    EXPECT_TRUE(DB::GetBoolArray("Array").empty());
    EXPECT_EQ(DB::GetBoolArray("Array", true, 2), (std::vector<bool>{true, true}));
    EXPECT_EQ(DB::GetStringArray("Array", "x", 0), (std::vector<std::string>{"x"}));
    EXPECT_EQ(DB::GetStringArray("Array", ',', "y", 2), (std::vector<std::string>{"y", "y"}));

    // Bools are read in any letter case, and three stored elements stay three although five were
    // asked for.
    Prefs::setString("Array", "True|false|TRUE");
    EXPECT_EQ(DB::GetBoolArray("Array", false, 5), (std::vector<bool>{true, false, true}));
    Prefs::setString("Array", "a,b");
    EXPECT_EQ(DB::GetStringArray("Array", ',', "y", 5), (std::vector<std::string>{"a", "b"}));
}

TEST_F(DBTest, EmptyArraysAreNeverStored) {
    Prefs::setString("Key", "old");
    // No elements would join to the same empty text as one empty string, so an empty array could
    // not be told apart when read back. The setters answer false and leave the old value in place.
    EXPECT_FALSE(DB::SetIntArray("Key", {}));
    EXPECT_FALSE(DB::SetFloatArray("Key", {}));
    EXPECT_FALSE(DB::SetBoolArray("Key", {}));
    EXPECT_FALSE(DB::SetStringArray("Key", {}));
    EXPECT_FALSE(DB::SetStringArray("Key", ',', {}));
    EXPECT_EQ(Prefs::getString("Key"), "old");

    // On an absent key the refusal must not create an entry either.
    EXPECT_FALSE(DB::SetIntArray("Absent", {}));
    EXPECT_FALSE(DB::HasKey("Absent"));
}

TEST_F(DBTest, VectorNeedsThreeStoredFloats) {
    ASSERT_TRUE(DB::SetVector3("Pos", {1.0f, -2.0f, 3.5f}));
    const platform::Vector3 v = DB::GetVector3("Pos");
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.y, -2.0f);
    EXPECT_EQ(v.z, 3.5f);

    // With fewer than three floats the whole vector is zero: 1|2 does not become 1, 2, 0.
    for (const char* stored : {"1|2", ""}) {
        Prefs::setString("Pos", stored);
        const platform::Vector3 zero = DB::GetVector3("Pos");
        EXPECT_EQ(zero.x, 0.0f) << stored;
        EXPECT_EQ(zero.y, 0.0f) << stored;
        EXPECT_EQ(zero.z, 0.0f) << stored;
    }
    // Extra floats are ignored, so z is the third one, 6.
    Prefs::setString("Pos", "4|5|6|7");
    EXPECT_EQ(DB::GetVector3("Pos").z, 6.0f);
    EXPECT_EQ(DB::GetVector3("Absent").x, 0.0f);
}

TEST_F(DBTest, StringArraysSplitOnTheirSeparatorAndKeepEmptyPieces) {
    struct Case {
        char separator;
        std::vector<std::string> written;
        std::string stored;
        std::vector<std::string> readBack;
    };
    // Nothing is escaped on writing, so an element that holds the separator comes back as two.
    // Empty pieces count, also at the ends: |x| is three elements.
    const std::vector<Case> cases = {
        {'\n', {"one", "two"}, "one\ntwo", {"one", "two"}},
        {',', {"a,b", "c"}, "a,b,c", {"a", "b", "c"}},  // an element holding the separator splits
        {',', {""}, "", {""}},                          // one empty element stays one element
        {'|', {"", "x", ""}, "|x|", {"", "x", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(DB::SetStringArray("Strings", c.separator, c.written));
        // The fallback text separates a stored empty string from a missing key, which matters for
        // the row with one empty element.
        EXPECT_EQ(Prefs::getString("Strings", "(absent)"), c.stored);
        EXPECT_EQ(DB::GetStringArray("Strings", c.separator), c.readBack);
        // Here the default and its size apply to absent keys only; a size of 9 pads nothing.
        EXPECT_EQ(DB::GetStringArray("Strings", c.separator, "d", 9), c.readBack);
    }
    // An absent key has no elements, unlike a stored empty text, which has one empty element.
    EXPECT_TRUE(DB::GetStringArray("Absent").empty());
    EXPECT_TRUE(DB::GetStringArray("Absent", ',').empty());

    ASSERT_TRUE(DB::SetStringArray("Default", {"x", "y"}));
    EXPECT_EQ(DB::GetStringArray("Default"), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(DB::GetStringArray("Default", "d", 4), (std::vector<std::string>{"x", "y"}));
}

// ---- text that does not read as its kind ----

TEST_F(DBTest, UnreadableStoredTextGivesNeutralValuesAndALoggedError) {
    // Called without a default, GetLong treats an absent key as an error and still answers 0.
    EXPECT_EQ(DB::GetLong("RegDay"), 0);
    EXPECT_TRUE(LoggedError("GetLong(\"RegDay\")"));

    // The whole text must be a number: the leading 12 is not used, and the caller's default is
    // returned when there is one.
    Prefs::setString("Long", "12abc");
    EXPECT_EQ(DB::GetLong("Long"), 0);
    EXPECT_EQ(DB::GetLong("Long", 44), 44);
    Prefs::setString("Long", "99999999999999999999");  // does not fit
    EXPECT_EQ(DB::GetLong("Long", 45), 45);
    // A long is kept as text, so an int under the same key does not count as one, even though 3
    // would fit.
    Prefs::setInt("Long", 3);  // another kind under the key
    EXPECT_EQ(DB::GetLong("Long", 46), 46);
    EXPECT_TRUE(LoggedError("GetLong(\"Long\")"));

    platform::Log::clear();
    // A bad or empty piece becomes 0 in its own place, so the 3 stays at index 3.
    Prefs::setString("Ints", "1|x||3");
    EXPECT_EQ(DB::GetIntArray("Ints"), (std::vector<int>{1, 0, 0, 3}));
    // The default 5 appears nowhere: bad pieces and the padding up to six are both 0.
    EXPECT_EQ(DB::GetIntArray("Ints", 5, 6), (std::vector<int>{1, 0, 0, 3, 0, 0}));
    EXPECT_TRUE(LoggedError("GetIntArray(\"Ints\")"));

    Prefs::setString("Floats", "1.5|one|2");
    EXPECT_EQ(DB::GetFloatArray("Floats"), (std::vector<float>{1.5f, 0.0f, 2.0f}));
    EXPECT_TRUE(LoggedError("GetFloatArray(\"Floats\")"));

    // Only true and false are words a bool can have; a stored 1 reads as false.
    Prefs::setString("Bools", "true|maybe|FALSE|1");
    EXPECT_EQ(DB::GetBoolArray("Bools"), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(LoggedError("GetBoolArray(\"Bools\")"));

    // The bad middle piece still counts as one of the three floats, so z is read and not zeroed.
    Prefs::setString("Pos", "1|x|3");
    EXPECT_EQ(DB::GetVector3("Pos").z, 3.0f);
}

// ---- change tracking ----

TEST_F(DBTest, IntCoreResourceKeepsTheSumOfItsChanges) {
    // Written through Prefs and before tracking starts, so this balance must not show up in the
    // counter later.
    Prefs::setInt("UserCoin", 100);  // holds 100, no counter
    DB::InitCoreResourcesSyncField({"UserCoin", "UserMoney"});
    ASSERT_TRUE(DB::CheckSyncKey("UserCoin"));
    // The counter's own key is not tracked; otherwise each counter write would need a counter of
    // its own.
    EXPECT_FALSE(DB::CheckSyncKey("UserCoin_Change"));
    EXPECT_FALSE(DB::HasKey("UserCoin_Change"));

    // The counter adds new value less old: 150 - 100 gives 50, then 120 - 150 takes off 30 and
    // leaves 20.
    DB::SetInt("UserCoin", 150);
    EXPECT_EQ(DB::GetInt("UserCoin_Change", 0), 50);
    EXPECT_EQ(DB::GetInt("UserCoin"), 150);
    DB::SetInt("UserCoin", 120);
    EXPECT_EQ(DB::GetInt("UserCoin_Change", 0), 20);
    EXPECT_FALSE(DB::HasKey("UserCoin_Change_Change"));

    DB::SetString("UserCoin", "9");  // records nothing
    EXPECT_EQ(DB::GetInt("UserCoin_Change", 0), 20);

    // Clearing removes the counter's key and does not store a 0.
    DB::ClearCoreResourceChange("UserCoin");
    EXPECT_FALSE(DB::HasKey("UserCoin_Change"));

    // An absent key counts as 0; the counter arithmetic wraps like a 32-bit int.
    DB::SetInt("UserMoney", 5);
    EXPECT_EQ(DB::GetInt("UserMoney_Change", 0), 5);
    // From 5 down to the minimum brings the counter to the minimum. The step up to the maximum is
    // 2^32 - 1, which wraps to -1, and the minimum less 1 wraps to the maximum.
    DB::SetInt("UserMoney", std::numeric_limits<int32_t>::min());
    DB::SetInt("UserMoney", std::numeric_limits<int32_t>::max());
    EXPECT_EQ(DB::GetInt("UserMoney_Change", 0), std::numeric_limits<int32_t>::max());
}

TEST_F(DBTest, LongAndFloatCoreResourcesKeepCountersInTheirOwnEncoding) {
    DB::InitCoreResourcesSyncField({"Gems", "Energy"});
    // Both values lie beyond 32 bits, so a counter kept as an int would fail. It goes from
    // 10000000000 to 9999999990, and the drop to -10 then brings it to -10.
    DB::SetLong("Gems", 10'000'000'000LL);
    DB::SetLong("Gems", 9'999'999'990LL);
    EXPECT_EQ(Prefs::getString("Gems_Change"), "9999999990");
    DB::SetLong("Gems", -10);
    EXPECT_EQ(DB::GetLong("Gems_Change", 0), -10);

    // The changes are 1.5 and -1.25. All these values are exact in binary, so the sum can be
    // compared with equality.
    DB::SetFloat("Energy", 1.5f);
    DB::SetFloat("Energy", 0.25f);
    EXPECT_EQ(DB::GetFloat("Energy_Change"), 0.25f);
}

TEST_F(DBTest, IntArrayCoreResourceCountsElementWise) {
    DB::InitCoreResourcesSyncField({"Boosters"});
    struct Step {
        std::vector<int> value;
        const char* counter;  // stored counter text afterwards; nullptr: absent
    };
    // Each row builds on the one before. Dropping 2 and 9 takes the counter from 3|0|9 to 3|-2|0.
    // When index 1 comes back as 1 its counter is set to 1, not to -2 + 1. Unlike an int key, an
    // array's first value counts as no change.
    const std::vector<Step> steps = {
        {{1, 2}, nullptr},          // the first value is no change
        {{4, 2, 9}, "3|0|9"},       // a new element is set, not added
        {{4}, "3|-2|0"},            // a dropped element is taken off
        {{5, 1, 1, 7}, "4|1|1|7"},  // regrown elements are set again
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.counter ? step.counter : "(absent)");
        ASSERT_TRUE(DB::SetIntArray("Boosters", step.value));
        EXPECT_EQ(DB::GetIntArray("Boosters"), step.value);
        if (step.counter) {
            EXPECT_EQ(Prefs::getString("Boosters_Change", "(absent)"), step.counter);
        } else {
            EXPECT_FALSE(DB::HasKey("Boosters_Change"));
        }
    }
}

TEST_F(DBTest, ClearingTheCounterOfAKeyThatIsNotCoreDeletesNothing) {
    DB::InitCoreResourcesSyncField({"UserCoin"});
    // An ordinary value whose name merely ends like a counter; clearing must check that the key is
    // tracked before it deletes anything.
    Prefs::setInt("Hearts_Change", 4);
    DB::ClearCoreResourceChange("Hearts");
    EXPECT_EQ(DB::GetInt("Hearts_Change"), 4);

    DB::SetInt("Hearts", 3);  // not tracked
    EXPECT_EQ(DB::GetInt("Hearts_Change"), 4);
}

// ---- refused writes ----

TEST_F(DBTest, RefusedArrayWritesAnswerFalseAndKeepTheOldValue) {
    ASSERT_TRUE(DB::SetIntArray("Ints", {1, 2}));
    ASSERT_TRUE(DB::SetFloatArray("Floats", {1.0f}));
    ASSERT_TRUE(DB::SetBoolArray("Bools", {true}));
    ASSERT_TRUE(DB::SetVector3("Pos", {1.0f, 2.0f, 3.0f}));
    ASSERT_TRUE(DB::SetStringArray("Strings", {"a"}));

    // Five refusals for five setters: these keys are not counted, so each call has to use exactly
    // one. A setter that used two would let the last write through and fail the test.
    Prefs::failNextWrites(5);
    EXPECT_FALSE(DB::SetIntArray("Ints", {9}));
    EXPECT_FALSE(DB::SetFloatArray("Floats", {9.0f}));
    EXPECT_FALSE(DB::SetBoolArray("Bools", {false}));
    EXPECT_FALSE(DB::SetVector3("Pos", {9.0f, 9.0f, 9.0f}));
    EXPECT_FALSE(DB::SetStringArray("Strings", {"z"}));

    EXPECT_EQ(DB::GetIntArray("Ints"), (std::vector<int>{1, 2}));
    EXPECT_EQ(DB::GetFloatArray("Floats"), (std::vector<float>{1.0f}));
    EXPECT_EQ(DB::GetBoolArray("Bools"), (std::vector<bool>{true}));
    EXPECT_EQ(DB::GetVector3("Pos").x, 1.0f);
    EXPECT_EQ(DB::GetStringArray("Strings"), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(LoggedError("SetIntArray(\"Ints\") was not stored"));
}

TEST_F(DBTest, RefusedScalarWritesKeepTheOldValueAndLeaveCountersAlone) {
    DB::SetInt("Plain", 1);
    // A scalar setter returns nothing, so a refusal shows only in the unchanged value and the log.
    Prefs::failNextWrites(1);
    DB::SetInt("Plain", 2);
    EXPECT_EQ(DB::GetInt("Plain"), 1);
    EXPECT_TRUE(LoggedError("SetInt(\"Plain\") was not stored"));

    DB::InitCoreResourcesSyncField({"UserCoin", "Boosters"});
    DB::SetInt("UserCoin", 100);
    ASSERT_EQ(DB::GetInt("UserCoin_Change"), 100);

    // Refused writes of a tracked key: neither the value nor its counter moves, and the next
    // accepted write counts from the value that is really stored.
    for (int refused : {1, 2}) {
        SCOPED_TRACE(refused);
        // One refusal catches a writer that stores value and counter separately: the second write
        // would get through and the two would disagree.
        Prefs::failNextWrites(refused);
        DB::SetInt("UserCoin", 150);
        // The setter may stop at the first refusal, and one left over would hit the accepted write
        // after the loop.
        Prefs::failNextWrites(0);
        EXPECT_EQ(DB::GetInt("UserCoin"), 100);
        EXPECT_EQ(DB::GetInt("UserCoin_Change"), 100);
    }
    // 130 is counted from the stored 100, not from the refused 150, so the counter gains 30.
    DB::SetInt("UserCoin", 130);
    EXPECT_EQ(DB::GetInt("UserCoin_Change"), 130);

    ASSERT_TRUE(DB::SetIntArray("Boosters", {1}));
    ASSERT_TRUE(DB::SetIntArray("Boosters", {3}));
    // Had it been accepted, the counter would have grown by 7, from 2 to 9.
    Prefs::failNextWrites(1);
    EXPECT_FALSE(DB::SetIntArray("Boosters", {10}));
    EXPECT_EQ(DB::GetIntArray("Boosters"), (std::vector<int>{3}));
    EXPECT_EQ(Prefs::getString("Boosters_Change"), "2");

    DB::SetString("Text", "kept");
    // One refusal for the write and one for the deletion, which counts as a write too.
    Prefs::failNextWrites(2);
    DB::SetString("Text", "lost");
    DB::DeleteKey("Text");
    EXPECT_EQ(DB::GetString("Text"), "kept");
}

// ---- persistence ----

TEST(DBStoreTest, EveryWriteSurvivesARestartOfTheStore) {
    // Tracking has to be on before the first write. Both writes are then counted, 100 and 50,
    // giving the counter of 150 expected after the restart.
    DB::InitCoreResourcesSyncField({"UserCoin"});
    platform::TestHost host;
    DB::SetInt("UserCoin", 100);
    DB::SetInt("UserCoin", 150);
    DB::SetLong("RegDay", 20240101);
    DB::SetFloat("Volume", 0.3f);
    DB::SetString("Record", "{\"a\":1}");
    ASSERT_TRUE(DB::SetIntArray("Ints", {3, 0, -1}));
    ASSERT_TRUE(DB::SetFloatArray("Floats", {0.1f, 2.5f}));
    ASSERT_TRUE(DB::SetBoolArray("Bools", {false, true}));
    ASSERT_TRUE(DB::SetVector3("Pos", {1.0f, 2.0f, 3.0f}));
    ASSERT_TRUE(DB::SetStringArray("Lines", {"x", "y"}));
    DB::SetInt("Deleted", 1);
    DB::DeleteKey("Deleted");
    DB::Save();

    host.restart();

    EXPECT_EQ(DB::GetInt("UserCoin"), 150);
    // The counter is stored like any other value, so it must come back together with the coins.
    EXPECT_EQ(DB::GetInt("UserCoin_Change"), 150);
    EXPECT_EQ(DB::GetLong("RegDay"), 20240101);
    EXPECT_EQ(DB::GetFloat("Volume"), 0.3f);
    EXPECT_EQ(DB::GetString("Record"), "{\"a\":1}");
    EXPECT_EQ(DB::GetIntArray("Ints"), (std::vector<int>{3, 0, -1}));
    EXPECT_EQ(DB::GetFloatArray("Floats"), (std::vector<float>{0.1f, 2.5f}));
    EXPECT_EQ(DB::GetBoolArray("Bools"), (std::vector<bool>{false, true}));
    EXPECT_EQ(DB::GetVector3("Pos").y, 2.0f);
    EXPECT_EQ(DB::GetStringArray("Lines"), (std::vector<std::string>{"x", "y"}));
    EXPECT_FALSE(DB::HasKey("Deleted"));

    // There is no Save between this and the restart: the deletion has to reach the store by
    // itself.
    DB::DeleteAll();
    host.restart();
    EXPECT_FALSE(DB::HasKey("UserCoin"));
    EXPECT_FALSE(DB::HasKey("Lines"));
}

}  // namespace
}  // namespace tovanest
