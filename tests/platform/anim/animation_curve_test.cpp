/*
 * Checks how a curve turns a time into a value and how it passes through JSON. A parameterised
 * table drives evaluate() over key interpolation, steps, jumps and wrap modes, with small builders
 * supplying the curves. Plain tests then cover the stored keys and the order that addKey and
 * setKeys keep. The JSON tests share a fixture that captures the log, because a bad member is
 * reported there while the rest of the curve is still read. The last test uses a curve as a field
 * of a larger record.
 */
#include "platform/anim/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/device/Log.h"
#include "platform/json/Json.h"
#include "platform/json/Value.h"

namespace platform {
namespace {

// As a tangent, infinity marks a step; as a time, it tests the limits of wrapping and key
// insertion.
constexpr float kInf = std::numeric_limits<float>::infinity();

// One row of the table: the curve, the time to evaluate it at, and the value expected there.
struct CurveCase {
    const char* name;
    AnimationCurve curve;
    float t;
    float expected;
};

// googletest finds this by argument-dependent lookup and prints the row by its name and time;
// without it, a failure would show the raw bytes of the struct.
void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name << " at t=" << c.t; }

class CurveValues : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveValues, Evaluate) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(c.curve.evaluate(c.t), c.expected, 1e-5f) << c.name << " at t=" << c.t;
}

// Keys (0, 0, out 2) and (2, 4, in -1): dt = 2, so the tangent terms are dt*out0 = 4, dt*in1 = -2.
// At s = 0.5: h00 = 0.5, h10 = 0.125, h01 = 0.5, h11 = -0.125 -> 0 + 0.5 + 2 + 0.25 = 2.75.
// At s = 0.25 (t = 0.5): h10 = 0.140625, h01 = 0.15625, h11 = -0.046875 -> 0.5625 + 0.625 + 0.09375.
AnimationCurve hermite() { return AnimationCurve({{0, 0, 0, 2}, {2, 4, -1, 0}}); }

// Three keys, the middle one a step on its right: 1 is held from t = 1 until t = 3, then 5.
AnimationCurve stepped() { return AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, kInf}, {3, 5, 0, 0}}); }

// Between its keys the line has the value 10 * t, so an expected value shows which time was really
// sampled: 25 means the wrapped time was 2.5.
AnimationCurve wrapped(CurveWrapMode pre, CurveWrapMode post) {
    // The straight line from (1, 10) to (3, 30).
    AnimationCurve c = AnimationCurve::linear(1, 10, 3, 30);
    c.setPreWrapMode(pre);
    c.setPostWrapMode(post);
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    AnimationCurve, CurveValues,
    ::testing::Values(
        CurveCase{"empty", AnimationCurve(), 0.5f, 0.0f},
        CurveCase{"single key before", AnimationCurve({{2, 7, 3, 3}}), -10.0f, 7.0f},
        CurveCase{"single key after", AnimationCurve({{2, 7, 3, 3}}), 10.0f, 7.0f},
        CurveCase{"hermite first key", hermite(), 0.0f, 0.0f},
        CurveCase{"hermite midpoint", hermite(), 1.0f, 2.75f},
        CurveCase{"hermite quarter", hermite(), 0.5f, 1.28125f},
        CurveCase{"hermite last key", hermite(), 2.0f, 4.0f},
        CurveCase{"keys given out of order", AnimationCurve({{2, 4, -1, 0}, {0, 0, 0, 2}}), 1.0f, 2.75f},
        CurveCase{"linear midpoint", AnimationCurve::linear(0, 2, 4, 10), 1.0f, 4.0f},
        CurveCase{"constant inside", AnimationCurve::constant(0, 1, 3), 0.3f, 3.0f},
        CurveCase{"ease in-out midpoint", AnimationCurve::easeInOut(0, 0, 1, 1), 0.5f, 0.5f},
        CurveCase{"ease in-out slow start", AnimationCurve::easeInOut(0, 0, 1, 1), 0.1f, 0.028f},
        CurveCase{"default ease is a straight line", AnimationCurve::defaultEase(), 0.3f, 0.3f},
        CurveCase{"default ease end", AnimationCurve::defaultEase(), 1.0f, 1.0f},
        CurveCase{"step before its key is smooth", stepped(), 0.5f, 0.5f},
        CurveCase{"step holds at its key", stepped(), 1.0f, 1.0f},
        CurveCase{"step holds inside", stepped(), 2.9f, 1.0f},
        CurveCase{"step ends at the next key", stepped(), 3.0f, 5.0f},
        CurveCase{"step from an infinite in-tangent",
                  AnimationCurve({{0, 2, 0, 0}, {1, 6, -kInf, 0}}), 0.99f, 2.0f},
        CurveCase{"step from a NaN tangent",
                  AnimationCurve({{0, 2, 0, std::numeric_limits<float>::quiet_NaN()}, {1, 6, 0, 0}}), 0.5f,
                  2.0f},
        // Two keys at t = 1 make a jump: before it the first, from it on the second.
        CurveCase{"jump before", AnimationCurve({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}}), 0.99f,
                  0.0f},
        CurveCase{"jump at", AnimationCurve({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}}), 1.0f, 5.0f},
        CurveCase{"NaN time gives the first key", hermite(), std::numeric_limits<float>::quiet_NaN(), 0.0f},
        // Wrap modes on the line (1, 10)-(3, 30): range length 2.
        CurveCase{"clamp before", wrapped(CurveWrapMode::Clamp, CurveWrapMode::Clamp), -5.0f, 10.0f},
        CurveCase{"clamp after", wrapped(CurveWrapMode::Clamp, CurveWrapMode::Clamp), 9.0f, 30.0f},
        CurveCase{"clamp at minus infinity", wrapped(CurveWrapMode::Clamp, CurveWrapMode::Clamp), -kInf, 10.0f},
        CurveCase{"loop before", wrapped(CurveWrapMode::Loop, CurveWrapMode::Clamp), 0.5f, 25.0f},
        CurveCase{"loop far before", wrapped(CurveWrapMode::Loop, CurveWrapMode::Clamp), -4.5f, 15.0f},
        CurveCase{"loop after", wrapped(CurveWrapMode::Clamp, CurveWrapMode::Loop), 3.5f, 15.0f},
        CurveCase{"loop after, whole passes", wrapped(CurveWrapMode::Clamp, CurveWrapMode::Loop), 7.0f, 10.0f},
        CurveCase{"loop at infinity clamps", wrapped(CurveWrapMode::Clamp, CurveWrapMode::Loop), kInf, 30.0f},
        CurveCase{"ping-pong before", wrapped(CurveWrapMode::PingPong, CurveWrapMode::Clamp), 0.5f, 15.0f},
        CurveCase{"ping-pong far before", wrapped(CurveWrapMode::PingPong, CurveWrapMode::Clamp), -0.5f, 25.0f},
        CurveCase{"ping-pong after", wrapped(CurveWrapMode::Clamp, CurveWrapMode::PingPong), 3.5f, 25.0f},
        CurveCase{"ping-pong after, second pass", wrapped(CurveWrapMode::Clamp, CurveWrapMode::PingPong), 5.5f,
                  15.0f},
        CurveCase{"pre mode does not act after", wrapped(CurveWrapMode::Loop, CurveWrapMode::Clamp), 3.5f, 30.0f},
        CurveCase{"post mode does not act before", wrapped(CurveWrapMode::Clamp, CurveWrapMode::PingPong), 0.0f,
                  10.0f}));

TEST(AnimationCurve, DefaultEaseIsTheStraightLineWithItsStoredKeys) {
    // Its outer tangents are 0, but only the inner ones shape the range: it matches a plain line.
    const AnimationCurve ease = AnimationCurve::defaultEase();
    const AnimationCurve line = AnimationCurve::linear(0, 0, 1, 1);
    // The step 0.125 is exact in binary, so the loop reaches t = 1 without drift and includes the
    // last key.
    for (float t = 0.0f; t <= 1.0f; t += 0.125f) EXPECT_NEAR(ease.evaluate(t), line.evaluate(t), 1e-6f) << t;
    ASSERT_EQ(ease.keyCount(), 2u);
    // Keyframe lists time, value, in-tangent, out-tangent. The inner pair, the first key's out and
    // the last key's in, is 1, which is the slope of the line.
    EXPECT_EQ(ease.keys()[0], (Keyframe{0, 0, 0, 1}));
    EXPECT_EQ(ease.keys()[1], (Keyframe{1, 1, 1, 0}));
}

// addKey returns the index at which the key was placed, or -1 when it was refused. Inserting 0
// before 2 and then 1 between them gives the indices 0, 0, 1.
TEST(AnimationCurve, AddKeyKeepsTimeOrderAndDropsNonFiniteTimes) {
    AnimationCurve c;
    EXPECT_EQ(c.addKey({2, 20, 0, 0}), 0);
    EXPECT_EQ(c.addKey({0, 0, 0, 0}), 0);
    EXPECT_EQ(c.addKey({1, 10, 0, 0}), 1);
    EXPECT_EQ(c.addKey({1, 15, 0, 0}), 2);  // after the key with the same time
    EXPECT_EQ(c.addKey({kInf, 1, 0, 0}), -1);
    ASSERT_EQ(c.keyCount(), 4u);
    EXPECT_EQ(c.keys()[2].value, 15.0f);
    // Of two keys at the same time, the one added later decides the value from that time on, which
    // makes a jump.
    EXPECT_EQ(c.evaluate(1.0f), 15.0f);

    // setKeys drops non-finite times as well. One key is left, and a single key gives its value at
    // every time, so t = 0 yields 4 although the key sits at 5.
    c.setKeys({{std::numeric_limits<float>::quiet_NaN(), 3, 0, 0}, {5, 4, 0, 0}});
    ASSERT_EQ(c.keyCount(), 1u);
    EXPECT_EQ(c.evaluate(0.0f), 4.0f);
}

class AnimationCurveJson : public ::testing::Test {
protected:
    // Starts each test with an empty captured log, because some of them check that nothing at all
    // was logged.
    void SetUp() override {
        Log::setCapture(true);
        Log::clear();
    }
    void TearDown() override {
        Log::clear();
        Log::setCapture(false);
    }

    static json::Value parse(const std::string& text) { return json::Value::parse(text); }
};

TEST_F(AnimationCurveJson, RoundTripKeepsKeysStepsAndModes) {
    // The middle key has infinite tangents on both sides, the hard case for JSON, which has no
    // number for infinity.
    AnimationCurve c({{0, 0, 0, 0.5f}, {0.1f, 3, kInf, -kInf}, {1, -2.5f, 1, 0}});
    c.setPreWrapMode(CurveWrapMode::PingPong);
    c.setPostWrapMode(CurveWrapMode::Loop);

    const json::Value v = json::toValue(c);
    // Infinite tangents are written as text, and wrap modes as numbers: PingPong is 2 and Loop is
    // 1.
    EXPECT_EQ(v["keys"][1]["inTangent"], "Infinity");
    EXPECT_EQ(v["keys"][1]["outTangent"], "-Infinity");
    EXPECT_EQ(v["preWrapMode"], 2);
    EXPECT_EQ(v["postWrapMode"], 1);
    // Through text as well: the shortest float text reads back exactly.
    const json::Value reparsed = parse(v.dump());
    // The float 0.1 is written as 0.1 and not with the digits it would show as a double, and
    // reading that text gives the same float back.
    EXPECT_EQ(reparsed["keys"][1]["time"].dump(), "0.1");

    AnimationCurve back;
    ASSERT_TRUE(json::readInto(reparsed, back));
    EXPECT_EQ(back, c);
    // t = 0.5 lies between the keys at 0.1 and 1, and the infinite out-tangent holds the value 3
    // there. Had the infinity been lost, the curve would already be falling towards -2.5.
    EXPECT_EQ(back.evaluate(0.5f), 3.0f);  // still a step
    EXPECT_TRUE(Log::entries().empty());
}

TEST_F(AnimationCurveJson, MissingMembersKeepTheCurrentValues) {
    AnimationCurve c = AnimationCurve::defaultEase();
    c.setPostWrapMode(CurveWrapMode::Loop);

    // Reading works on top of the curve's present state: only the named mode changes, and the keys
    // and the other mode stay.
    ASSERT_TRUE(json::readInto(parse(R"({"preWrapMode":1})"), c));
    EXPECT_EQ(c.keys(), AnimationCurve::defaultEase().keys());
    EXPECT_EQ(c.preWrapMode(), CurveWrapMode::Loop);
    EXPECT_EQ(c.postWrapMode(), CurveWrapMode::Loop);

    // Inside a key, missing members are 0.
    ASSERT_TRUE(json::readInto(parse(R"({"keys":[{"time":1,"value":2},{"time":0.5,"outTangent":4}]})"), c));
    ASSERT_EQ(c.keyCount(), 2u);
    EXPECT_EQ(c.keys()[0], (Keyframe{0.5f, 0, 0, 4}));  // sorted by time
    EXPECT_EQ(c.keys()[1], (Keyframe{1, 2, 0, 0}));
    EXPECT_TRUE(Log::entries().empty());
}

// A bad member does not make readInto fail. It logs an error, keeps that member's old value and
// goes on with the others.
TEST_F(AnimationCurveJson, BadMembersAreLoggedAndKept) {
    struct Case {
        const char* name;
        const char* text;
        const char* logged;
        std::size_t keyCount;
        CurveWrapMode pre;
        CurveWrapMode post;
    };
    // The count of 2 is reached in different ways: a "keys" that is no array leaves the two keys
    // the curve had, while the 7 inside an array is skipped and its two neighbours are read. In
    // the third case the pre mode 5 is refused but the post mode 2 is still applied.
    const Case cases[] = {
        {"keys not an array", R"({"keys":{"time":1}})", "\"keys\" is not an array", 2, CurveWrapMode::Clamp,
         CurveWrapMode::Clamp},
        {"a key that is not an object", R"({"keys":[{"time":0},7,{"time":1}]})", "key 1 is not an object", 2,
         CurveWrapMode::Clamp, CurveWrapMode::Clamp},
        {"unknown wrap number", R"({"preWrapMode":5,"postWrapMode":2})", "\"preWrapMode\" is not a wrap mode", 2,
         CurveWrapMode::Clamp, CurveWrapMode::PingPong},
        {"wrap as text", R"({"postWrapMode":"Loop"})", "\"postWrapMode\" is not a wrap mode", 2,
         CurveWrapMode::Clamp, CurveWrapMode::Clamp},
        {"negative wrap number", R"({"postWrapMode":-1})", "\"postWrapMode\" is not a wrap mode", 2,
         CurveWrapMode::Clamp, CurveWrapMode::Clamp},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Log::clear();
        // A fresh curve for each case, with two keys and Clamp on both sides, so that a kept value
        // can be told from a read one.
        AnimationCurve c = AnimationCurve::defaultEase();
        ASSERT_TRUE(json::readInto(parse(tc.text), c));
        EXPECT_TRUE(Log::contains(LogLevel::Error, tc.logged));
        EXPECT_EQ(c.keyCount(), tc.keyCount);
        EXPECT_EQ(c.preWrapMode(), tc.pre);
        EXPECT_EQ(c.postWrapMode(), tc.post);
    }
}

TEST_F(AnimationCurveJson, UnreadableKeyMembersKeepZeroAndTangentTextIsChecked) {
    AnimationCurve c;
    // "Inf" is not an accepted spelling, unlike "Infinity" and "NaN", so this in-tangent falls
    // back to 0, as do the text time and the null out-tangent. The key itself is kept with its
    // value of 1.
    const char* text = R"({"keys":[{"time":"soon","value":1,"inTangent":"Inf","outTangent":null},)"
                       R"({"time":1,"inTangent":"NaN"}]})";
    ASSERT_TRUE(json::readInto(parse(text), c));
    ASSERT_EQ(c.keyCount(), 2u);
    EXPECT_EQ(c.keys()[0], (Keyframe{0, 1, 0, 0}));
    // NaN is not equal to itself, so comparing whole keys would fail here.
    EXPECT_TRUE(std::isnan(c.keys()[1].inTangent));
}

// When the top-level value is not an object, readInto returns false and leaves the target as it
// was, unlike with a bad member inside an object.
TEST_F(AnimationCurveJson, NonObjectLeavesTheCurveUnchanged) {
    AnimationCurve c = AnimationCurve::linear(0, 1, 2, 3);
    for (const char* text : {"[]", "3", "null", "\"curve\""}) {
        EXPECT_FALSE(json::readInto(parse(text), c)) << text;
        EXPECT_EQ(c, AnimationCurve::linear(0, 1, 2, 3)) << text;
    }
}

// A curve inside a record uses the same form, and a record default survives a missing member.
struct ChannelRecord {
    std::string id;
    // The initialiser is the value that remains when the JSON has no "curve" member.
    AnimationCurve curve = AnimationCurve::defaultEase();
    // Lists the members that the JSON code reads and writes for this record; the curve needs no
    // special handling here.
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(id), PJ_FIELD(curve)};
};

TEST_F(AnimationCurveJson, WorksAsARecordField) {
    auto rec = json::fromJson<ChannelRecord>(R"({"id":"show"})");
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->curve, AnimationCurve::defaultEase());

    ChannelRecord custom;
    // Differs from the record's default, so the round trip cannot pass by falling back to the
    // initialiser.
    custom.curve = AnimationCurve::constant(0, 1, 0.5f);
    auto back = json::fromJson<ChannelRecord>(json::toJson(custom));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->curve, custom.curve);
}

}  // namespace
}  // namespace platform
