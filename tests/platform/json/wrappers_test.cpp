// Wrapper records as the game builds them on top of plain records: lists, dictionaries and grids
// carried through fixed JSON shapes by the serialise hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace json = platform::json;

namespace {

// The member name is the JSON key, so this differs from Serialization below only in storing its
// list under "values" instead of "target".
template<class T>
struct JsonTemplate {
    std::vector<T> values;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(values)};
};

template<class T>
struct Serialization {
    std::vector<T> target;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(target)};
};

// Wrapping the inner list in a record makes a list of lists a list of objects: {{1, 2}, {3}} is
// stored as `{"target":[{"target":[1,2]},{"target":[3]}]}`.
struct IntArray {
    std::vector<int> target;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(target)};
};

using ListInt = Serialization<int>;
using ListIntArray = Serialization<IntArray>;

// A dictionary carried as two parallel lists; `target` itself is not written.
template<class K, class V>
struct KeyedSerialization {
    // `keys` and `values` are only the stored form. Writing rebuilds them from `target`, so
    // changes made to them directly are lost.
    std::vector<K> keys;
    std::vector<V> values;
    std::map<K, V> target;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(keys), PJ_FIELD(values)};

    // Clearing first keeps a second write from appending the pairs again. Both lists are filled in
    // one pass, so index i in each belongs to the same pair, and the map's ordering makes the text
    // come out sorted by key.
    void onBeforeSerialize() {
        keys.clear();
        values.clear();
        for (const auto& [k, v] : target) {
            keys.push_back(k);
            values.push_back(v);
        }
    }
    void onAfterDeserialize() {
        target.clear();
        const size_t n = std::min(keys.size(), values.size());
        // Pairs end with the shorter list, so keys a, b, c with values 1, 2 drop c. emplace does
        // not replace an existing key, so for a repeated key the first value stays.
        for (size_t i = 0; i < n; ++i) target.emplace(keys[i], values[i]);
    }
};

// A row × col grid carried as one flat list, row by row. It has no default constructor: the grid
// keeps the size it was built with.
template<class T>
struct SerializationArray {
    // `row` and `col` are in the field table, so reading can change them, while `target` keeps the
    // size given to the constructor.
    int row;
    int col;
    std::vector<T> values;
    std::vector<std::vector<T>> target;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(row), PJ_FIELD(col), PJ_FIELD(values)};

    // `values` gets its full size here because onBeforeSerialize assigns by index and never grows
    // it.
    SerializationArray(int rows, int cols)
        : row(rows), col(cols), values(static_cast<size_t>(rows * cols)),
          target(static_cast<size_t>(rows), std::vector<T>(static_cast<size_t>(cols))) {}

    void onBeforeSerialize() {
        // Cell (i, j) goes to i * col + j, so in a 2 × 3 grid cell (1, 2) lands at index 5.
        // `target` must have at least `row` rows of `col` cells.
        for (int i = 0; i < row; ++i)
            for (int j = 0; j < col; ++j) values[static_cast<size_t>(i * col + j)] = target[i][j];
    }
    void onAfterDeserialize() {
        // By now `row`, `col` and `values` may have come from the text and need not match the
        // grid, hence a limit for each. With row 3 read into a grid of 2 rows, the third is
        // ignored; cells without a stored value keep what they had.
        for (int i = 0; i < row && i < static_cast<int>(target.size()); ++i)
            for (int j = 0; j < col && j < static_cast<int>(target[i].size()); ++j)
                if (static_cast<size_t>(i * col + j) < values.size()) target[i][j] = values[static_cast<size_t>(i * col + j)];
    }
};

using Dict = KeyedSerialization<std::string, int>;

TEST(JsonWrappers, ShapesMatchTheStoredFormats) {
    Dict twoPairs;
    twoPairs.target = {{"a", 1}, {"b", 2}};
    ListIntArray nested;
    nested.target = {IntArray{{1, 2}}, IntArray{{3}}};
    ListInt ints;
    ints.target = {4, 5};
    JsonTemplate<IntArray> list;
    list.values = {IntArray{{9}}};
    SerializationArray<int> grid(2, 3);
    grid.target = {{1, 2, 3}, {4, 5, 6}};

    const struct {
        const char* name;
        std::string text;
        const char* expected;
    } cases[] = {
        {"dictionary", json::toJson(twoPairs), R"({"keys":["a","b"],"values":[1,2]})"},
        {"empty dictionary", json::toJson(Dict{}), R"({"keys":[],"values":[]})"},
        {"list of int arrays", json::toJson(nested), R"({"target":[{"target":[1,2]},{"target":[3]}]})"},
        {"list of ints", json::toJson(ints), R"({"target":[4,5]})"},
        {"record list", json::toJson(list), R"({"values":[{"target":[9]}]})"},
        {"grid row by row", json::toJson(grid), R"({"row":2,"col":3,"values":[1,2,3,4,5,6]})"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST(JsonWrappers, DictionaryReadsBackUpToTheShorterList) {
    const struct {
        const char* text;
        std::map<std::string, int> expected;
    } cases[] = {
        {R"({"keys":["a","b"],"values":[1,2]})", {{"a", 1}, {"b", 2}}},
        {R"({"keys":["a","b","c"],"values":[1,2]})", {{"a", 1}, {"b", 2}}},
        {R"({"keys":["a"],"values":[1,2,3]})", {{"a", 1}}},
        {R"({"keys":[],"values":[]})", {}},
        {R"({})", {}},
    };
    // The `{}` case leaves both lists empty, so the hook produces an empty map and the read still
    // succeeds.
    for (const auto& c : cases) {
        const auto dict = json::fromJson<Dict>(c.text);
        ASSERT_TRUE(dict) << c.text;
        EXPECT_EQ(dict->target, c.expected) << c.text;
    }
    Dict original;
    original.target = {{"a", 1}, {"b", 2}};
    EXPECT_EQ(json::fromJson<Dict>(json::toJson(original))->target, original.target);
}

TEST(JsonWrappers, GridRestoresEveryCellIntoItsConstructedSize) {
    SerializationArray<int> grid(2, 3);
    grid.target = {{1, 2, 3}, {4, 5, 6}};
    SerializationArray<int> back(2, 3);
    // Overwriting an existing record suits this type, which has no default constructor. `back`
    // needs the same 2 × 3 size, because reading does not resize `target`.
    ASSERT_TRUE(json::fromJsonOverwrite(json::toJson(grid), back));
    EXPECT_EQ(back.target, grid.target);
}

// Hooks on records nested as a member, in a list and in an optional.
std::vector<std::string> g_calls;

// The hooks log to the global g_calls, shared by the tests below, so each of them clears it before
// it starts.
struct Hooked {
    std::string tag;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(tag)};
    void onBeforeSerialize() { g_calls.push_back("before " + tag); }
    void onAfterDeserialize() { g_calls.push_back("after " + tag); }
};

// Places a hooked record in each kind of nesting and has hooks of its own, so the order between
// outer and inner calls shows up in the log.
struct Holder {
    Hooked single{"single"};
    std::vector<Hooked> many{Hooked{"m0"}, Hooked{"m1"}};
    std::optional<Hooked> maybe;
    std::string tag = "holder";
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(single), PJ_FIELD(many), PJ_FIELD(maybe), PJ_FIELD(tag)};
    void onBeforeSerialize() { g_calls.push_back("before holder"); }
    void onAfterDeserialize() { g_calls.push_back("after holder"); }
};

TEST(JsonWrappers, HooksRunOnNestedRecords) {
    g_calls.clear();
    Holder holder;
    holder.maybe = Hooked{"opt"};
    const std::string text = json::toJson(holder);
    // The outer hook comes first because it may rebuild the members about to be written, as
    // KeyedSerialization does with its lists.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"before holder", "before single", "before m0", "before m1",
                                                 "before opt"}));
    EXPECT_EQ(text, R"({"single":{"tag":"single"},"many":[{"tag":"m0"},{"tag":"m1"}],"maybe":{"tag":"opt"},"tag":"holder"})");

    // Drops the calls made while writing, so the next comparison sees those of reading alone.
    g_calls.clear();
    ASSERT_TRUE(json::fromJson<Holder>(text));
    // Each record's own hook runs after its members are read, so inner records come first.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"after single", "after m0", "after m1", "after opt", "after holder"}));
}

TEST(JsonWrappers, EmptyOptionalRecordIsWrittenAsItsDefault) {
    g_calls.clear();
    Holder holder;
    const std::string text = json::toJson(holder);
    // A default Hooked has an empty tag, so that is what stands in the text for the empty
    // optional. Since an object fills an optional on reading, emptiness does not survive a round
    // trip.
    EXPECT_NE(text.find(R"("maybe":{"tag":""})"), std::string::npos) << text;
    EXPECT_EQ(text.find("null"), std::string::npos) << text;
}

}  // namespace
