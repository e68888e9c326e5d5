/*
 * Tests platform::json: what parse accepts and how it words a refusal, how deep nesting may go,
 * how values are dumped, and how the lenient getters convert. The doc helper parses the literals
 * in the tables and reports a failure itself. Three ways to write numbers are told apart:
 * dumpCompact writes JSON, shortestDouble adds words for infinity and NaN, and textForm gives
 * plain text without a trailing .0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/json/Document.h"
#include "tests/platform/json/DeepJson.h"

namespace json = platform::json;
using json::Value;

namespace {

Value doc(const char* text) {
    std::string error;
    auto v = json::parse(text, &error);
    EXPECT_TRUE(v) << text << ": " << error;
    // A text that fails to parse has already been reported above, so a null Value is returned in
    // place of dereferencing an empty optional, and the test goes on.
    return v ? *v : Value();
}

TEST(JsonDocument, ParseRejectsBadTextWithReason) {
    // 1e400 is well-formed but too large for a double, and "//" counts as rubbish after the value,
    // since comments are not accepted. 600 brackets pass the depth limit of 512 and get their own
    // reason.
    const struct {
        std::string text;
        const char* errorPart;
    } cases[] = {
        {"", "malformed"},
        {"{\"a\":1", "malformed"},
        {"[1,2,]", "malformed"},
        {"{\"a\":1}//", "malformed"},
        {"nul", "malformed"},
        {"[1e400]", "malformed"},
        {"\"\xC3\"", "malformed"},  // cut-off UTF-8 sequence
        {std::string(600, '[') + std::string(600, ']'), "deeper"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(json::parse(c.text, &error)) << c.text.substr(0, 20);
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
    EXPECT_FALSE(json::parse("{"));
    // Brackets inside strings do not count as nesting; a byte order mark is skipped.
    EXPECT_TRUE(json::parse("[\"" + std::string(600, '[') + "\"]"));
    EXPECT_TRUE(json::parse(std::string(500, '[') + std::string(500, ']')));
    EXPECT_EQ(doc("\xEF\xBB\xBF{\"a\":1}")["a"], 1);
}

// `depth` levels of arrays, or of objects whose one member holds the next level.
std::string nestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }
std::string nestedObjects(int depth) {
    std::string text;
    // Starts at 1 because the innermost "{}" is a level too: depth 3 gives {"k":{"k":{}}}.
    for (int i = 1; i < depth; ++i) text += "{\"k\":";
    return text + "{}" + std::string(depth - 1, '}');
}

TEST(JsonDocument, NestingDeeperThanTheLimitIsRefused) {
    // The cases below, and the message in kTooDeep, spell out 512; a changed limit should stop
    // here first and not as a row of puzzling failures.
    ASSERT_EQ(json::MaxParseDepth, 512);
    const char* const deeper = platform::kTooDeep;
    // Only real nesting counts, so brackets within a string are ignored, whatever escapes come
    // before them. The cut-off case keeps the 5 bytes of {"a": and 29995 open brackets; it is
    // incomplete as well, but the depth reason has to win.
    const struct {
        const char* what;
        std::string text;
        const char* errorPart;  // nullptr: accepted
    } cases[] = {
        {"arrays at the limit", nestedArrays(512), nullptr},
        {"arrays one past it", nestedArrays(513), deeper},
        {"objects at the limit", nestedObjects(512), nullptr},
        {"objects one past it", nestedObjects(513), deeper},
        {"a deep member with a sibling after it, at the limit", platform::deepJson(512), nullptr},
        {"the same one past it", platform::deepJson(513), deeper},
        {"the same, hostile deep", platform::deepJson(), deeper},
        {"hostile deep, then cut off", platform::deepJson().substr(0, 30000), deeper},
        {"brackets inside a string", "[\"" + std::string(600, '[') + "\"]", nullptr},
        {"brackets after an escaped quote stay in the string", "[\"\\\"" + std::string(600, '[') + "\"]", nullptr},
        {"brackets after an escaped backslash are real", "[\"\\\\\"," + nestedArrays(600) + "]", deeper},
        // A stray closer ends the parse before any of the nesting after it is read.
        {"closers first, then deep", "[" + std::string(600, ']') + nestedArrays(600) + "]", "malformed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto value = json::parse(c.text, &error);
        EXPECT_EQ(value.has_value(), c.errorPart == nullptr) << error;
        if (c.errorPart) {
            EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        }
    }
    // A value at the limit reads in full and dumps back to the same text.
    EXPECT_EQ(json::dumpCompact(*json::parse(platform::deepJson(512))), platform::deepJson(512));
}

TEST(JsonDocument, DumpCompact) {
    // Built by hand, because JSON text cannot carry NaN and parse refuses broken UTF-8. NaN is
    // dumped as null, the largest uint64_t keeps its unsigned digits, and the stray byte FF
    // becomes U+FFFD, the bytes EF BF BD.
    Value built = Value::object();
    built["f"] = std::numeric_limits<double>::quiet_NaN();
    built["big"] = std::numeric_limits<uint64_t>::max();
    built["bad"] = std::string("a\xFFz");
    const struct {
        Value value;
        const char* expected;
    } cases[] = {
        {doc(R"( { "b" : [ 1 , 2.0 , -0.5 ] , "a" : { } , "c" : [ ] } )"), R"({"b":[1,2.0,-0.5],"a":{},"c":[]})"},
        {doc(R"({"s":"grüße 😀 \u00e9 \/"})"), "{\"s\":\"grüße 😀 é /\"}"},
        {doc(R"(["q\"b\\n\n\t\u0001\u001f\u007f"])"), "[\"q\\\"b\\\\n\\n\\t\\u0001\\u001f\x7f\"]"},
        {doc("[1.0,100,1e-05,1e300,0.1,-0.0,true,false,null]"), "[1.0,100,1e-05,1e+300,0.1,-0.0,true,false,null]"},
        {doc("[123456789012345678, -9223372036854775808]"), "[123456789012345678,-9223372036854775808]"},
        {built, "{\"f\":null,\"big\":18446744073709551615,\"bad\":\"a\xEF\xBF\xBDz\"}"},
    };
    for (const auto& c : cases) EXPECT_EQ(json::dumpCompact(c.value), c.expected);
}

TEST(JsonDocument, ReplacingAKeyKeepsItsPosition) {
    Value v = doc(R"({"z":1,"a":2,"m":3})");
    v["a"] = "two";
    v["new"] = 4;
    // Assigning to a present key replaces the value in its slot, even when the kind changes, so z
    // stays first; only the absent key new goes to the end.
    v["z"] = Value::array({1});
    EXPECT_EQ(json::dumpCompact(v), R"({"z":[1],"a":"two","m":3,"new":4})");
}

TEST(JsonDocument, ShortestDouble) {
    // The text is the shortest that reads back as the same double, hence 17 significant digits for
    // 0.30000000000000004. The notation switches between 0.0001 and 1e-05 at the small end, and
    // between 1e14, written out with .0, and 1e15 at the large end.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.0, "1.0"},       {0.1, "0.1"},         {1e-05, "1e-05"},     {0.0001, "0.0001"},
        {1e15, "1e+15"},    {1e14, "100000000000000.0"}, {-2.5, "-2.5"}, {0.30000000000000004, "0.30000000000000004"},
        {5e-324, "5e-324"}, {1.7976931348623157e308, "1.7976931348623157e+308"}, {123456.789, "123456.789"},
        {std::numeric_limits<double>::infinity(), "Infinity"}, {std::nan(""), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(json::shortestDouble(c.value), c.text);
    EXPECT_EQ(json::shortestFloat(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST(JsonDocument, TextForm) {
    // Here a string comes out without quotes, null as empty text, and numbers lose noise: 0.1 +
    // 0.2 gives 0.3 and -0.0 gives 0. The exponent has a capital E.
    const struct {
        Value value;
        const char* text;
    } cases[] = {
        {Value(12), "12"},
        {Value("12"), "12"},
        {Value("raw \"text\""), "raw \"text\""},
        {Value(0.5), "0.5"},
        {Value(1.0), "1"},
        {Value(1e-05), "1E-05"},
        {Value(0.1 + 0.2), "0.3"},
        {Value(-0.0), "0"},
        {Value(uint64_t{18446744073709551615u}), "18446744073709551615"},
        {Value(true), "true"},
        {Value(false), "false"},
        {Value(nullptr), ""},
        {doc(R"({"a": [1, "x"]})"), R"({"a":[1,"x"]})"},
    };
    for (const auto& c : cases) EXPECT_EQ(json::textForm(c.value), c.text) << json::dumpCompact(c.value);
    EXPECT_EQ(json::textForm(12), json::textForm("12"));
}

TEST(JsonDocument, TolerantGettersNeverThrow) {
    const Value obj = doc(R"({"int":12,"neg":-3,"text":" 42 ","plus":"+7","dec":"12.5","word":"abc",)"
                          R"("float":2.5,"float2":3.5,"huge":1e30,"big":3000000000,"null":null,"arr":[1],)"
                          R"("yes":"TRUE","no":"False","bool":true,"s":"hi","num":12,"obj":{"a":1},"ms":"1700000000000"})");
    struct IntCase {
        const char* key;
        int expected;
    };
    // -1 is the default passed in. Fractions round half to even: 2.5 gives 2 and 3.5 gives 4.
    // Strings may carry spaces or a plus sign, but "12.5" is not read as an int. 3000000000 is
    // above the largest int, 2147483647, so it falls back instead of wrapping.
    const IntCase ints[] = {{"int", 12},    {"neg", -3},   {"text", 42},   {"plus", 7},  {"dec", -1},
                            {"word", -1},   {"float", 2},  {"float2", 4},  {"huge", -1}, {"big", -1},
                            {"null", -1},   {"arr", -1},   {"bool", -1},   {"missing", -1}};
    for (const auto& c : ints) EXPECT_EQ(json::getInt(obj, c.key, -1), c.expected) << c.key;

    EXPECT_EQ(json::getInt64(obj, "big", -1), 3000000000);
    EXPECT_EQ(json::getInt64(obj, "ms", -1), 1700000000000);
    EXPECT_EQ(json::getInt64(obj, "huge", -1), -1);
    EXPECT_EQ(json::getDouble(obj, "float", -1), 2.5);
    EXPECT_EQ(json::getDouble(obj, "int", -1), 12.0);
    EXPECT_EQ(json::getDouble(obj, "dec", -1), 12.5);
    EXPECT_EQ(json::getDouble(obj, "word", -1), -1);
    EXPECT_EQ(json::getDouble(obj, "null", -1), -1);

    // For bool, yes and no the default is the opposite of the expected value, so a getter that
    // merely returned the default would fail. The strings TRUE and False are read whatever their
    // case.
    const struct {
        const char* key;
        bool def;
        bool expected;
    } bools[] = {{"bool", false, true}, {"yes", false, true}, {"no", true, false},
                 {"int", true, true},   {"word", false, false}, {"missing", true, true}};
    for (const auto& c : bools) EXPECT_EQ(json::getBool(obj, c.key, c.def), c.expected) << c.key;

    // Numbers and bools are turned into text, but null and objects give the default, the same as a
    // missing key.
    EXPECT_EQ(json::getString(obj, "s", "d"), "hi");
    EXPECT_EQ(json::getString(obj, "num", "d"), "12");
    EXPECT_EQ(json::getString(obj, "bool", "d"), "true");
    EXPECT_EQ(json::getString(obj, "null", "d"), "d");
    EXPECT_EQ(json::getString(obj, "obj", "d"), "d");
    EXPECT_EQ(json::getString(obj, "missing", "d"), "d");

    // Not an object at all.
    for (const Value& notObject : {Value(nullptr), Value(5), Value::array({1, 2})}) {
        EXPECT_EQ(json::getInt(notObject, "a", 9), 9);
        EXPECT_EQ(json::getString(notObject, "a", "x"), "x");
    }
}

}  // namespace
