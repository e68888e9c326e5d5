/*
 * Pins the JSON shape of the framework's wrapper records and checks that they read back: lists,
 * dictionaries kept as parallel key and value lists, and a grid of fixed size. Texts are compared
 * exactly, so field names and their order are part of what is fixed. Data that parses but does not
 * fit is not a failed read: the wrapper keeps what it can use and reports an error. The tests
 * therefore check the resulting values and the captured reports side by side.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/services/CrashReport.h"
#include "framework/data/IntArray.h"
#include "framework/data/JsonTemplate.h"
#include "framework/data/ListInt.h"
#include "framework/data/ListIntArray.h"
#include "framework/services/LocalCrashReportKit.h"
#include "framework/data/SerializableDictionary.h"
#include "framework/data/Serialization.h"
#include "framework/data/SerializationArray.h"
#include "platform/device/Log.h"
#include "platform/json/Document.h"
#include "platform/json/Json.h"
#include "tests/framework/CapturedReports.h"

namespace tovanest {
namespace {

using platform::json::fromJson;
using platform::json::fromJsonOverwrite;
using platform::json::toJson;

// A small record to put inside the wrappers. The order in jsonFields is the order of the written
// text, and the defaulted equality compares both members.
struct Item {
    std::string name;
    int count = 0;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(name), PJ_FIELD(count)};
    bool operator==(const Item&) const = default;
};

// Errors of the wrappers go to the log or the crash-report kit depending on the mode; the tests
// look at both.
class WrapperTest : public ::testing::Test {
protected:
    bool ErrorReported(const std::string& part) const { return reports.ErrorReported(part); }
    bool AnyError() const { return reports.AnyError(); }
    testing::CapturedReports reports;
};

TEST_F(WrapperTest, ListShapesWriteAndReadBack) {
    JsonTemplate<Item> items;
    EXPECT_TRUE(items.values.empty());
    items.values = {{"chair", 2}, {"lamp", 0}};
    const std::string itemsText = toJson(items);
    EXPECT_EQ(itemsText, R"({"values":[{"name":"chair","count":2},{"name":"lamp","count":0}]})");
    EXPECT_EQ(fromJson<JsonTemplate<Item>>(itemsText)->values, items.values);

    ListInt ints;
    EXPECT_TRUE(ints.target.empty());
    ints.target = {3, -1, 7};
    EXPECT_EQ(toJson(ints), R"({"target":[3,-1,7]})");
    EXPECT_EQ(fromJson<ListInt>(toJson(ints))->target, ints.target);

    IntArray array;
    array.target = {4, 5};
    EXPECT_EQ(toJson(array), R"({"target":[4,5]})");

    // Each inner array is a record of its own, so its numbers sit under a second target and not
    // directly in the outer list.
    ListIntArray lists;
    lists.target = {IntArray{{1, 2}}, IntArray{{3}}};
    const std::string listsText = toJson(lists);
    EXPECT_EQ(listsText, R"({"target":[{"target":[1,2]},{"target":[3]}]})");
    auto back = fromJson<ListIntArray>(listsText);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->target.size(), 2u);
    EXPECT_EQ(back->target[0].target, (std::vector<int>{1, 2}));
    EXPECT_EQ(back->target[1].target, (std::vector<int>{3}));

    // With one type argument Serialization wraps a list; with two, as in the next test, it is a
    // dictionary.
    Serialization<std::string> names;
    names.target = {"a", "b"};
    EXPECT_EQ(toJson(names), R"({"target":["a","b"]})");
}

TEST_F(WrapperTest, DictionaryWritesParallelListsAndReadsBack) {
    Serialization<std::string, int> dict;
    dict.target = {{"a", 1}, {"b", 2}};
    const std::string text = toJson(dict);
    // Key and value share an index in the two lists, so a and 1 both come first.
    EXPECT_EQ(text, R"({"keys":["a","b"],"values":[1,2]})");
    // Writing works on a copy: the caller's record is left as it was.
    EXPECT_TRUE(dict.keys.empty());

    auto back = fromJson<Serialization<std::string, int>>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->target, dict.target);

    // An empty dictionary still writes both lists, and reading them back is no error.
    Serialization<std::string, int> empty;
    EXPECT_EQ(toJson(empty), R"({"keys":[],"values":[]})");
    EXPECT_TRUE((fromJson<Serialization<std::string, int>>(toJson(empty))->target.empty()));
    EXPECT_FALSE(AnyError());
}

// Both dictionary wrappers rebuild from the stored lists the same way.
template<class Dict>
std::map<std::string, int> ReadPairs(const std::string& text) {
    // Unreadable text gives a pair that no case expects, so a failed parse cannot pass for an
    // empty dictionary.
    auto rec = fromJson<Dict>(text);
    if (!rec) return {{"<unreadable>", -1}};
    // One wrapper holds its map in target, the other is itself the map; the shape is picked at
    // compile time.
    if constexpr (requires { rec->target; })
        return rec->target;
    else
        return std::map<std::string, int>(rec->begin(), rec->end());
}

TEST_F(WrapperTest, DictionaryReadingTakesPairsUpToTheShorterList) {
    struct Case {
        const char* text;
        std::map<std::string, int> expected;
        bool error;
    };
    // Lists of unequal length, or none at all, are accepted quietly: three keys and two values
    // give two pairs. Only a repeated key is reported; in the last row a keeps 1 and the 3 is
    // dropped.
    const Case cases[] = {
        {R"({"keys":["a","b","c"],"values":[1,2]})", {{"a", 1}, {"b", 2}}, false},
        {R"({"keys":["a"],"values":[1,2,3]})", {{"a", 1}}, false},
        {R"({"keys":[],"values":[5]})", {}, false},
        {R"({})", {}, false},
        // A repeated key is bad data: reported, the first pair kept.
        {R"({"keys":["a","b","a"],"values":[1,2,3]})", {{"a", 1}, {"b", 2}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        reports.Clear();
        EXPECT_EQ((ReadPairs<Serialization<std::string, int>>(c.text)), c.expected);
        EXPECT_EQ(AnyError(), c.error);
        // Cleared again so that the second wrapper is judged by its own reports and not by those
        // of the first.
        reports.Clear();
        EXPECT_EQ((ReadPairs<SerializableDictionary<std::string, int>>(c.text)), c.expected);
        EXPECT_EQ(AnyError(), c.error);
        if (c.error) {
            EXPECT_TRUE(ErrorReported("repeats an earlier key"));
        }
    }
}

TEST_F(WrapperTest, ReadingReplacesTheWholeDictionary) {
    SerializableDictionary<std::string, int> dict;
    // An overwrite reads into an object that already has content; an entry missing from the text
    // must not survive it.
    dict["old"] = 9;
    ASSERT_TRUE(fromJsonOverwrite(R"({"keys":["x"],"values":[4]})", dict));
    EXPECT_EQ((std::map<std::string, int>(dict.begin(), dict.end())), (std::map<std::string, int>{{"x", 4}}));

    Serialization<std::string, int> wrapped;
    wrapped.target["old"] = 9;
    ASSERT_TRUE(fromJsonOverwrite(R"({"keys":["x"],"values":[4]})", wrapped));
    EXPECT_EQ(wrapped.target, (std::map<std::string, int>{{"x", 4}}));
}

TEST_F(WrapperTest, SerializableDictionaryRoundTripsRecordValues) {
    SerializableDictionary<int, Item> dict;
    // Inserted after 7 but written before it, because the map keeps its keys sorted.
    dict[7] = {"sofa", 1};
    dict[2] = {"rug", 3};
    const std::string text = toJson(dict);
    EXPECT_EQ(text, R"({"keys":[2,7],"values":[{"name":"rug","count":3},{"name":"sofa","count":1}]})");
    auto back = fromJson<SerializableDictionary<int, Item>>(text);
    ASSERT_TRUE(back);
    using ItemMap = std::map<int, Item>;
    // Both sides are cast to the base map, so the comparison is the map's own and covers keys and
    // records.
    EXPECT_EQ(static_cast<const ItemMap&>(*back), static_cast<const ItemMap&>(dict));
}

// A derived dictionary record (as the game's data files define them) keeps the shape and hooks.
class DictOfItems : public Serialization<int, Item> {};

TEST_F(WrapperTest, DerivedDictionaryRecordsKeepShapeAndHooks) {
    // The derived type declares nothing itself, so its fields and the steps that fill the lists
    // must be found through the base. Without them the text would lack the pair.
    DictOfItems dict;
    dict.target[1] = {"bed", 2};
    const std::string text = toJson(dict);
    EXPECT_EQ(text, R"({"keys":[1],"values":[{"name":"bed","count":2}]})");
    auto back = fromJson<DictOfItems>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->target, dict.target);
}

TEST_F(WrapperTest, GridWritesRowByRowAndRestoresEveryCell) {
    // The arguments are rows, then columns, and every cell exists from the start with a zero
    // value.
    SerializationArray<int> grid(2, 3);
    EXPECT_EQ(grid.row, 2);
    EXPECT_EQ(grid.col, 3);
    EXPECT_EQ(grid.values.size(), 6u);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(grid.target(i, j), 0);
    // Each cell holds its own position, so swapped indexes show up: row 1, column 0 is 10, while
    // row 0, column 1 is 1.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) grid.target(i, j) = 10 * i + j;

    const std::string text = toJson(grid);
    EXPECT_EQ(text, R"({"row":2,"col":3,"values":[0,1,2,10,11,12]})");

    // The grid is built at its full size before reading, because that size is what the stored one
    // is checked against.
    SerializationArray<int> back(2, 3);
    ASSERT_TRUE(fromJsonOverwrite(text, back));
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(back.target(i, j), 10 * i + j) << i << "," << j;
    EXPECT_FALSE(AnyError());
}

TEST_F(WrapperTest, GridRejectsStoredSizesThatDoNotFit) {
    struct Case {
        const char* text;
        std::vector<int> cells;  // the 2x3 grid afterwards, row by row
        const char* error;       // nullptr: no error
    };
    // Cells are found with the stored column count and kept where the grid has room. In the 2 by 4
    // text row 1 starts at the fifth value, so 5, 6, 7 are kept and 4 and 8 dropped. A negative
    // size fills nothing. With four values for six cells the first four are used and the rest stay
    // 0.
    const Case cases[] = {
        // A smaller stored grid fills only its own cells, with its own column stride.
        {R"({"row":1,"col":2,"values":[7,8]})", {7, 8, 0, 0, 0, 0}, nullptr},
        {R"({"row":3,"col":3,"values":[1,2,3,4,5,6,7,8,9]})", {1, 2, 3, 4, 5, 6}, "does not fit the grid"},
        {R"({"row":2,"col":4,"values":[1,2,3,4,5,6,7,8]})", {1, 2, 3, 5, 6, 7}, "does not fit the grid"},
        {R"({"row":-1,"col":3,"values":[1]})", {0, 0, 0, 0, 0, 0}, "does not fit the grid"},
        {R"({"row":2,"col":3,"values":[1,2,3,4]})", {1, 2, 3, 4, 0, 0}, "4 cells, 6 expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        reports.Clear();
        SerializationArray<int> grid(2, 3);
        // The read answers true even for sizes that do not fit; the misfit shows only in the
        // reports.
        ASSERT_TRUE(fromJsonOverwrite(c.text, grid));
        std::vector<int> cells;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 3; ++j) cells.push_back(grid.target(i, j));
        EXPECT_EQ(cells, c.cells);
        if (c.error) {
            EXPECT_TRUE(ErrorReported(c.error));
        } else {
            EXPECT_FALSE(AnyError());
        }
        // Whatever was read, writing again stays within the grid.
        EXPECT_LE(grid.row, 2);
        EXPECT_LE(grid.col, 3);
        // The size and the number of values written must agree, or the next read would report a
        // wrong cell count.
        const auto again = platform::json::parse(toJson(grid));
        ASSERT_TRUE(again);
        EXPECT_EQ((*again)["values"].size(), static_cast<size_t>(grid.row * grid.col));
    }
}

TEST_F(WrapperTest, GridOfRecordsRoundTrips) {
    SerializationArray<Item> grid(1, 2);
    // Only one cell is set; the other must come back as a default Item.
    grid.target(0, 1) = {"vase", 5};
    SerializationArray<Item> back(1, 2);
    ASSERT_TRUE(fromJsonOverwrite(toJson(grid), back));
    EXPECT_EQ(back.target(0, 0), Item{});
    EXPECT_EQ(back.target(0, 1), (Item{"vase", 5}));
    // The grid has a single row, so row 1 is outside it; access is checked and throws.
    EXPECT_THROW(back.target(1, 0), std::out_of_range);
}

}  // namespace
}  // namespace tovanest
