/*
 * Checks that a RecordList subclass is stored as JSON with its records alone, under the key given
 * as template argument, and that unusable text leaves existing records untouched. ListCell names
 * its vector through kRecords, which Records() returns by reference.
 */
#include "framework/data/RecordList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace tovanest {
namespace {

using platform::json::fromJson;
using platform::json::fromJsonOverwrite;
using platform::json::toJson;

struct Cell {
    int x = 0;
    int y = 0;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(x), PJ_FIELD(y)};
    bool operator==(const Cell&) const = default;
};

// A list whose run-time member must never reach the stored text.
class ListCell : public RecordList<ListCell, Cell, "cells"> {
public:
    std::vector<Cell> cells;
    static constexpr auto kRecords = &ListCell::cells;
    int picked = 0;
};

TEST(RecordList, StoresOnlyItsRecordsUnderItsKeyAndReadsThemBack) {
    ListCell list;
    list.cells = {{1, 2}, {3, 4}};
    list.picked = 7;
    const std::string text = toJson(list);
    EXPECT_EQ(text, R"({"cells":[{"x":1,"y":2},{"x":3,"y":4}]})");
    auto back = fromJson<ListCell>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->cells, list.cells);
    // The value 7 was never written, so the list read back has the member's initial 0.
    EXPECT_EQ(back->picked, 0);
    EXPECT_EQ(&list.Records(), &list.cells);
}

// Stored text that does not hold the list keeps the records there are.
TEST(RecordList, TextWithoutAReadableListKeepsTheRecords) {
    const char* texts[] = {R"({})", R"({"Cells":[{"x":9}]})", R"({"cells":5})", R"({"cells":"a"})"};
    for (const char* text : texts) {
        ListCell list;
        list.cells = {{1, 2}};
        // Overwriting reports success even though nothing was taken over, so the result does not
        // tell whether records were read. "Cells" fails to match because keys are case-sensitive.
        ASSERT_TRUE(fromJsonOverwrite(text, list)) << text;
        EXPECT_EQ(list.cells, (std::vector<Cell>{{1, 2}})) << text;
    }
}

}  // namespace
}  // namespace tovanest
