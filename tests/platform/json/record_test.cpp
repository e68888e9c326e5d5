/*
 * Checks the conversion between C++ records and JSON text in both directions, with emphasis on
 * what happens to input that does not fit. A record names its members in a static `jsonFields`
 * table; writing follows that table, `fromJson` fills a fresh record and `fromJsonOverwrite` fills
 * one that already holds values. Level gathers the built-in kinds of member, so the tests for
 * reading, writing and failure run on it. Money takes the other route into the same machinery, a
 * Converter specialisation, and Price then uses it like a built-in kind. The tests share no
 * mutable state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Document.h"
#include "platform/json/Json.h"
#include "tests/platform/json/DeepJson.h"

namespace json = platform::json;

namespace {

// The numbers have gaps so that a stored value cannot be mistaken for a position: Coin is the
// second entry but is written as 3.
enum class Kind { None = 0, Coin = 3, Gem = 7 };

struct Slot {
    int element = 0;
    int count = 0;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(element), PJ_FIELD(count)};
};

// The initial values are part of the expectations. A read that leaves a member alone is recognised
// by them (moves 25, tier 2, scale 1.0), and the full expected text below spells them out, so
// changing one here means changing the tests too.
struct Level {
    std::string bundle = "main";
    int moves = 25;
    float scale = 1.0f;
    float ratio = 0.1f;
    double weight = 1e-05;
    bool hard = false;
    Kind kind = Kind::Coin;
    std::vector<int> colors{1, 2};
    // Not empty by default, so a list that was left alone (7 slots) differs from one replaced by
    // the text.
    std::vector<Slot> dropCount = std::vector<Slot>(7);
    std::array<int, 3> stars{10, 20, 30};
    Slot goal;
    // Starts empty, yet is written as a default Slot and not as null, as the expected text shows.
    std::optional<Slot> bonus;
    // uint8_t is normally a character type; the expected text `"tier":2` pins down that it is
    // written as a number.
    uint8_t tier = 2;
    int64_t stamp = 0;
    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(bundle), PJ_FIELD(moves), PJ_FIELD(scale), PJ_FIELD(ratio), PJ_FIELD(weight),
                   PJ_FIELD(hard), PJ_FIELD(kind), PJ_FIELD(colors), PJ_FIELD(dropCount), PJ_FIELD(stars),
                   PJ_FIELD(goal), PJ_FIELD(bonus), PJ_FIELD(tier), PJ_FIELD(stamp)};
};

// Level has no operator==, so equality is judged on the written text. An empty `bonus` and one
// holding a default Slot give the same text and count as equal here; a test that cares about the
// difference has to look at `bonus` itself.
bool sameLevel(const Level& a, const Level& b) { return json::toJson(a) == json::toJson(b); }

TEST(JsonRecord, WritesEveryFieldCompactInDeclarationOrder) {
    Level level;
    EXPECT_EQ(json::toJson(level),
              R"({"bundle":"main","moves":25,"scale":1.0,"ratio":0.1,"weight":1e-05,"hard":false,"kind":3,)"
              R"("colors":[1,2],"dropCount":[{"element":0,"count":0},{"element":0,"count":0},)"
              R"({"element":0,"count":0},{"element":0,"count":0},{"element":0,"count":0},)"
              R"({"element":0,"count":0},{"element":0,"count":0}],"stars":[10,20,30],)"
              R"("goal":{"element":0,"count":0},"bonus":{"element":0,"count":0},"tier":2,"stamp":0})");
}

TEST(JsonRecord, RoundTripsEveryFieldKind) {
    Level level;
    // One string with each kind of escaping: two UTF-8 bytes for é, quotes, a backslash, a newline
    // with a short escape and a control character without one.
    level.bundle = "caf\xC3\xA9 \"q\" \\ \n\x01";
    level.moves = -7;
    level.scale = 3.4028235e38f;
    level.ratio = 0.3f;
    level.weight = 0.30000000000000004;
    level.hard = true;
    level.kind = Kind::Gem;
    // The empty list must replace the default {1, 2}. If reading skipped empty arrays, the final
    // sameLevel check would fail.
    level.colors = {};
    level.dropCount = {Slot{4, 5}};
    level.stars = {1, 2, 3};
    level.goal = Slot{1, 9};
    level.bonus = Slot{2, 8};
    level.tier = 255;
    // -2^63 has no positive counterpart in int64_t, so reading the digits first and negating
    // afterwards would overflow.
    level.stamp = INT64_MIN;
    const std::string text = json::toJson(level);
    // In a raw string the backslashes are literal, so this searches for the escaped forms, while é
    // is expected unescaped.
    EXPECT_NE(text.find(R"("bundle":"café \"q\" \\ \n\u0001")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("ratio":0.3,)"), std::string::npos) << text;
    std::string error;
    const auto back = json::fromJson<Level>(text, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->bundle, level.bundle);
    EXPECT_EQ(back->scale, level.scale);
    EXPECT_EQ(back->ratio, level.ratio);
    EXPECT_EQ(back->weight, level.weight);
    EXPECT_EQ(back->kind, Kind::Gem);
    EXPECT_EQ(back->stamp, INT64_MIN);
    ASSERT_TRUE(back->bonus);
    EXPECT_EQ(back->bonus->count, 8);
    EXPECT_TRUE(sameLevel(*back, level));
}

// Each case reads one text into a fresh Level and checks one consequence of the reading rules.
struct ReadCase {
    const char* name;
    const char* text;
    // The checks capture nothing, so lambdas convert to this plain function pointer.
    bool (*check)(const Level&);
};

// Each text is a well-formed object, so the read as a whole succeeds even when a member is
// refused. A refused plain member keeps its initial value, whereas a null string becomes empty and
// refused list elements become defaults. The out-of-range case uses the first integer past each
// limit: 2147483648 for int, 256 for uint8_t and 9223372036854775808 for int64_t.
const ReadCase kReadCases[] = {
    {"missing members keep constructor values", R"({})",
     [](const Level& l) { return sameLevel(l, Level{}); }},
    {"an omitted 7-slot list keeps its 7 slots", R"({"moves":3})",
     [](const Level& l) { return l.dropCount.size() == 7 && l.moves == 3; }},
    {"a stored list replaces the slots", R"({"dropCount":[{"element":2}]})",
     [](const Level& l) { return l.dropCount.size() == 1 && l.dropCount[0].element == 2 && l.dropCount[0].count == 0; }},
    {"members in any order", R"({"stamp":5,"bundle":"b","moves":1})",
     [](const Level& l) { return l.stamp == 5 && l.bundle == "b" && l.moves == 1; }},
    {"unknown members are skipped", R"({"extra":{"deep":[1,2]},"moves":4,"Other":null})",
     [](const Level& l) { return l.moves == 4; }},
    {"names are case-sensitive", R"({"Moves":4,"BUNDLE":"x"})",
     [](const Level& l) { return l.moves == 25 && l.bundle == "main"; }},
    {"wrong kind keeps the value", R"({"moves":"4","bundle":5,"hard":1,"scale":"2","colors":{},"goal":[1]})",
     [](const Level& l) { return sameLevel(l, Level{}); }},
    {"non-integral int keeps the value", R"({"moves":2.5,"kind":1.5})",
     [](const Level& l) { return l.moves == 25 && l.kind == Kind::Coin; }},
    {"whole float reads as int", R"({"moves":4.0})", [](const Level& l) { return l.moves == 4; }},
    {"out-of-range ints keep the value", R"({"moves":2147483648,"tier":256,"stamp":9223372036854775808})",
     [](const Level& l) { return l.moves == 25 && l.tier == 2 && l.stamp == 0; }},
    {"negative into unsigned keeps the value", R"({"tier":-1})", [](const Level& l) { return l.tier == 2; }},
    {"int range edges read", R"({"moves":-2147483648,"tier":255,"stamp":-9223372036854775808})",
     [](const Level& l) { return l.moves == INT32_MIN && l.tier == 255 && l.stamp == INT64_MIN; }},
    {"float beyond float range keeps the value", R"({"scale":1e39})", [](const Level& l) { return l.scale == 1.0f; }},
    {"int reads into float", R"({"scale":2})", [](const Level& l) { return l.scale == 2.0f; }},
    {"null string reads empty", R"({"bundle":null})", [](const Level& l) { return l.bundle.empty(); }},
    {"null number keeps the value", R"({"moves":null})", [](const Level& l) { return l.moves == 25; }},
    {"bad list elements become default elements", R"({"colors":[5,"x",null,1.5,7],"dropCount":[3,{"count":2}]})",
     [](const Level& l) {
         // Refused elements hold their place instead of being dropped, so later ones keep their
         // index: 7 stays fifth, and the slot with count 2 stays second behind a default one made
         // from the 3.
         return l.colors == std::vector<int>{5, 0, 0, 0, 7} && l.dropCount.size() == 2 &&
                l.dropCount[0].count == 0 && l.dropCount[1].count == 2;
     }},
    {"fixed array: short input defaults the rest", R"({"stars":[7]})",
     [](const Level& l) { return l.stars == std::array<int, 3>{7, 0, 0}; }},
    {"fixed array: surplus is ignored", R"({"stars":[1,2,3,4,5]})",
     [](const Level& l) { return l.stars == std::array<int, 3>{1, 2, 3}; }},
    {"nested record reads per member", R"({"goal":{"count":6,"element":"bad"}})",
     [](const Level& l) { return l.goal.count == 6 && l.goal.element == 0; }},
    {"optional record fills from an object", R"({"bonus":{"count":4}})",
     [](const Level& l) { return l.bonus && l.bonus->count == 4 && l.bonus->element == 0; }},
    {"optional record stays empty on null", R"({"bonus":null})", [](const Level& l) { return !l.bonus; }},
    {"enum numbers read", R"({"kind":7})", [](const Level& l) { return l.kind == Kind::Gem; }},
};

TEST(JsonRecord, ReadingRules) {
    for (const auto& c : kReadCases) {
        std::string error;
        const auto level = json::fromJson<Level>(c.text, &error);
        // Must be an ASSERT, because the next check dereferences the result.
        ASSERT_TRUE(level) << c.name << ": " << error;
        EXPECT_TRUE(c.check(*level)) << c.name << "\n  got " << json::toJson(*level);
    }
}

TEST(JsonRecord, BadTextFailsWithErrorAndLeavesRecordUnchanged) {
    // Malformed text is reported as such, a well-formed root that is not an object is reported by
    // the kind found, and nesting beyond the limit has its own message.
    const struct {
        std::string text;
        const char* errorPart;
    } cases[] = {
        {"", "malformed"},
        {"{\"moves\":", "malformed"},
        {"{\"moves\":1,}", "malformed"},
        {"{'moves':1}", "malformed"},
        {"{\"moves\":1} x", "malformed"},
        {"{\"bundle\":\"\xFF\"}", "malformed"},
        {"[1,2]", "array"},
        {"12", "number"},
        {"\"text\"", "string"},
        {"null", "null"},
        {platform::deepJson(), platform::kTooDeep},
    };
    for (const auto& c : cases) {
        std::string error;
        // Shortens the label for the deeply nested text. Position 0 is valid for substr even on
        // the empty first case.
        EXPECT_FALSE(json::fromJson<Level>(c.text, &error)) << c.text.substr(0, 40);
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.text.substr(0, 40) << " -> " << error;

        Level level;
        // 99 is neither the initial 25 nor the 1 that some of the broken texts carry.
        // `{"moves":1,}` goes wrong only after a usable member, so a surviving 99 shows that
        // nothing is stored before the whole text has parsed.
        level.moves = 99;
        // Without this the message left by fromJson would satisfy the check after the overwrite.
        error.clear();
        EXPECT_FALSE(json::fromJsonOverwrite(c.text, level, &error)) << c.text.substr(0, 40);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(level.moves, 99);
    }
    EXPECT_FALSE(json::fromJson<Level>("{"));  // no error pointer: still fails quietly
}

// Absent members keep what the record holds now, not what its constructor gave: `bundle` stays
// "kept" and does not return to "main".
TEST(JsonRecord, OverwriteKeepsMembersAbsentFromText) {
    Level level;
    level.moves = 40;
    level.bundle = "kept";
    ASSERT_TRUE(json::fromJsonOverwrite(R"({"moves":41,"goal":{"count":2}})", level));
    EXPECT_EQ(level.moves, 41);
    EXPECT_EQ(level.bundle, "kept");
    EXPECT_EQ(level.goal.count, 2);
}

TEST(JsonRecord, FloatsUseShortestTextThatReadsBack) {
    struct Case {
        float value;
        const char* text;
    };
    // The values sit at the edges of the notation: 0.0001 is still decimal but 1e-05 is not, and
    // 1e8 still gets ".0" while 1e16 gets an exponent. 16777216 is 2^24, 3.4028235e38 is the
    // largest finite float, and the smallest positive one needs a single digit, 1e-45. Negative
    // zero keeps its sign.
    const Case cases[] = {{1.0f, "1.0"},        {0.1f, "0.1"},       {1e-05f, "1e-05"}, {-0.0f, "-0.0"},
                          {0.0001f, "0.0001"}, {1e8f, "100000000.0"}, {1e16f, "1e+16"},  {123.456f, "123.456"},
                          {16777216.0f, "16777216.0"}, {3.4028235e38f, "3.4028235e+38"}, {1.4e-45f, "1e-45"}};
    for (const auto& c : cases) {
        EXPECT_EQ(json::shortestFloat(c.value), c.text);
        // The route through a Value has to give the same text. Printed as a double, 0.1f would
        // come out as 0.10000000149011612.
        EXPECT_EQ(json::dumpCompact(json::toValue(c.value)), c.text) << c.text;
    }
    // Every float text must read back bit-exact, through a document too.
    uint32_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, and the start value is fixed, so each run tests
        // the same bit patterns.
        state = state * 1664525u + 1013904223u;
        float f;
        std::memcpy(&f, &state, sizeof f);
        // JSON has no number for NaN or infinity.
        if (!std::isfinite(f)) continue;
        const std::string text = json::dumpCompact(json::toValue(f));
        EXPECT_EQ(text, json::shortestFloat(f));
        float back = 0;
        ASSERT_TRUE(json::readInto(*json::parse(text), back)) << text;
        // Compares bits because == would accept 0.0 for -0.0.
        ASSERT_EQ(std::memcmp(&back, &f, sizeof f), 0) << text;
    }
}

// A type outside the built-ins plugs in through the open Converter trait: money as "12.50".
struct Money {
    int64_t cents = 0;
};

}  // namespace

// Stands outside the anonymous namespace because a specialisation must be declared in a scope that
// encloses the primary template, and ahead of Price, which relies on it.
template<>
struct platform::json::Converter<Money> {
    static void write(const Money& m, Value& out) {
        // The remainder is padded to two digits: 1205 cents gives "12", then "0" and "5", so
        // "12.05" and not "12.5".
        out = std::to_string(m.cents / 100) + "." + (m.cents % 100 < 10 ? "0" : "") + std::to_string(m.cents % 100);
    }
    static bool read(const Value& in, Money& m) {
        // Has to precede get_ref, which asks for the string itself. Returning false reports the
        // value as unreadable and leaves `m` untouched.
        if (!in.is_string()) return false;
        const std::string& s = in.get_ref<const std::string&>();
        const auto dot = s.find('.');
        if (dot == std::string::npos) return false;
        // For "3.05" the dot is at 1, so this adds 3 * 100 and 5 to get 305.
        m.cents = std::stoll(s.substr(0, dot)) * 100 + std::stoll(s.substr(dot + 1));
        return true;
    }
};

namespace {

struct Price {
    Money price;
    std::vector<Money> history;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(price), PJ_FIELD(history)};
};

TEST(JsonRecord, CustomConvertersPlugIntoRecordsAndLists) {
    Price p{Money{1250}, {Money{99}, Money{100}}};
    EXPECT_EQ(json::toJson(p), R"({"price":"12.50","history":["0.99","1.00"]})");
    // The 7 is a number, not a string, so Money's read refuses it and the list supplies a default
    // element.
    const auto back = json::fromJson<Price>(R"({"price":"3.05","history":["1.10",7]})");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->price.cents, 305);
    ASSERT_EQ(back->history.size(), 2u);
    EXPECT_EQ(back->history[0].cents, 110);
    EXPECT_EQ(back->history[1].cents, 0);  // unreadable element: default
    static_assert(json::Convertible<Money>);
    // A type with neither a field table nor a converter is turned down at compile time.
    static_assert(!json::Convertible<std::map<int, int>>);
}

struct Counter {
    int a = 1;
    std::string b = "x";
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(a), PJ_FIELD(b)};
};

TEST(JsonRecord, FieldVisitorsWalkTheTableInOrder) {
    Counter c;
    std::string names;
    json::forEachField(c, [&](std::string_view name, auto& member) {
        names += std::string(name) + ";";
        // The visitor is instantiated for each member type. Without the test the assignment would
        // also compile for `b`, since std::string accepts an int through its char assignment, and
        // would overwrite it. remove_cvref_t is needed because decltype(member) is a reference.
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(member)>, int>) member = 5;
    });
    EXPECT_EQ(names, "a;b;");
    EXPECT_EQ(c.a, 5);

    const Counter& constRef = c;
    int visited = 0;
    json::forEachField(constRef, [&](std::string_view, const auto&) { ++visited; });
    EXPECT_EQ(visited, 2);

    Counter dst;
    Counter src{9, "y"};
    // Walks two records of one type in step, so `d` and `s` are the same member of each and can be
    // assigned directly.
    json::forEachFieldPair(dst, src, [](std::string_view, auto& d, const auto& s) { d = s; });
    EXPECT_EQ(dst.a, 9);
    EXPECT_EQ(dst.b, "y");
    static_assert(json::Record<Counter>);
    static_assert(!json::Record<int>);
    static_assert(json::fieldCount<Counter> == 2);
}

}  // namespace
