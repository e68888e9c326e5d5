// The query and clause builders: the JSON they write, the arguments they refuse, and what the
// backend selects with each clause kind on each value type.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cloud/CloudBucket.h"
#include "cloud/CloudClause.h"
#include "cloud/CloudQuery.h"
#include "platform/json/Document.h"
#include "platform/json/Value.h"
#include "tests/cloud/CloudTestSupport.h"

namespace tovanest {
namespace {

using platform::json::Value;
using testing::BackendEndpoint;
using testing::BackendKind;
using Clauses = std::vector<std::optional<CloudClause>>;
using Texts = std::vector<CloudClause::Text>;

// Gives the compact JSON of a clause, so the cases compare whole strings: member order, the form
// of numbers and the flags all count. Within this file plain Text means this function, which is
// why the optional string type is written CloudClause::Text.
std::string Text(const CloudClause& clause) { return platform::json::dumpCompact(clause.ToJson()); }

// Each case holds its builder in a lambda, so the clause is built inside the loop and a mismatch
// is reported with the name of its case. The expected strings fix the wire format, so a change in
// the order of members fails here even when the JSON means the same.
TEST(CloudClause, BuildersWriteTheirClauseJson) {
    struct Case {
        const char* name;
        std::function<CloudClause()> build;
        const char* json;
    };
    // The C++ type of the argument decides the form of the number: 1.5e12 is a double and is
    // written 1500000000000.0, the int 900 stays 900, and 5000000000 is passed as std::int64_t
    // because it does not fit in 32 bits. A range clause writes only the limit it was given, with
    // a flag that says whether the limit itself belongs to the range.
    const Case cases[] = {
        {"one clause alone is not wrapped", [] { return CloudClause::And(Clauses{CloudClause::Equals("language", 3)}); },
         R"({"type":"eq","field":"language","value":3})"},
        {"a none text is a null value", [] { return CloudClause::Equals("userId", CloudClause::Text()); },
         R"({"type":"eq","field":"userId","value":null})"},
        {"a double limit stays floating", [] { return CloudClause::GreaterThan("_modified", 1.5e12); },
         R"({"type":"range","field":"_modified","lowerLimit":1500000000000.0,"lowerIncluded":false})"},
        {"an int limit stays integral", [] { return CloudClause::LessThanOrEqual("userLevel", 900); },
         R"({"type":"range","field":"userLevel","upperLimit":900,"upperIncluded":true})"},
        {"greater or equal", [] { return CloudClause::GreaterThanOrEqual("n", std::int64_t{5000000000}); },
         R"({"type":"range","field":"n","lowerLimit":5000000000,"lowerIncluded":true})"},
        {"less", [] { return CloudClause::LessThan("name", "m"); },
         R"({"type":"range","field":"name","upperLimit":"m","upperIncluded":false})"},
        {"not wraps the equal clause", [] { return CloudClause::NotEquals("vip", true); },
         R"({"type":"not","clause":{"type":"eq","field":"vip","value":true}})"},
        {"a date is ISO text",
         [] { return CloudClause::Equals("day", platform::DateTime(2030, 1, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc)); },
         R"({"type":"eq","field":"day","value":"2030-01-01T12:00:00.0000000Z"})"},
        {"one of, in order", [] { return CloudClause::InWithStringValue("c", Texts{"DE", "AT"}); },
         R"({"type":"in","field":"c","values":["DE","AT"]})"},
        {"one of doubles", [] { return CloudClause::InWithDoubleValue("d", std::vector<double>{1.0, 2.5}); },
         R"({"type":"in","field":"d","values":[1.0,2.5]})"},
        {"prefix", [] { return CloudClause::StartsWith("name", "Tea"); },
         R"({"type":"prefix","field":"name","prefix":"Tea"})"},
        {"any of",
         [] { return CloudClause::Or(Clauses{CloudClause::Equals("a", 1), CloudClause::Equals("b", "x")}); },
         R"({"type":"or","clauses":[{"type":"eq","field":"a","value":1},{"type":"eq","field":"b","value":"x"}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(c.build()), c.json);
    }
}

// The builders and the query setters check their arguments when they are called, not when the JSON
// is written: no case calls ToJson or ToString, and each must throw all the same.
TEST(CloudClause, InvalidArgumentsThrowTheirMessage) {
    struct Case {
        std::function<void()> build;
        const char* message;
        bool exact = true;  // else: the message starts with it, the cause follows
    };
    // A list of values is refused both when it is empty and when it is nullopt, with the same
    // message, while And and Or tell the two apart: nullopt gives "Clause can not be null" and an
    // empty list "No clause found". In the case with two sort calls the first succeeds and the
    // second throws, so a query takes one sort key.
    const Case cases[] = {
        {[] { CloudClause::NotEquals("userId", CloudClause::Text()); }, "value is null"},
        {[] { CloudClause::InWithIntValue("a", std::vector<int>{}); }, "value is null"},
        {[] { CloudClause::InWithLongValue("a", std::nullopt); }, "value is null"},
        {[] { CloudClause::StartsWith("a", CloudClause::Text()); }, "value is null"},
        {[] { CloudClause::GreaterThan(CloudClause::Text(), 1); }, "key is null"},
        {[] { CloudClause::InWithStringValue("a", Texts{"x", std::nullopt}); }, "Invalid param given!", false},
        {[] { CloudClause::And(std::nullopt); }, "Clause can not be null"},
        {[] { CloudClause::Or(Clauses{}); }, "No clause found"},
        {[] { CloudClause::And(Clauses{CloudClause::Equals("a", 1), std::nullopt}); }, "Invalid arugment.", false},
        {[] { CloudQuery().SortByDesc("a").SortByAsc("b"); }, "Invalid arugment."},
        {[] { CloudQuery().SortByAsc(""); }, "Empty key is not acceptable."},
        {[] { CloudQuery().SortByDesc(std::nullopt); }, "Empty key is not acceptable."},
        {[] { CloudQuery().Limit(0); }, "Expects value higher than 0 for limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // ADD_FAILURE stands right after the call, so a builder that accepts the argument fails
        // its case. Only std::invalid_argument is caught here; an exception of another type leaves
        // the loop and ends the test as failed.
        try {
            c.build();
            ADD_FAILURE() << "nothing thrown";
        } catch (const std::invalid_argument& e) {
            const std::string what = e.what();
            // rfind with position 0 can match only at the very start, so the result 0 means that
            // the text begins with the expected words, whatever cause follows them.
            if (c.exact) EXPECT_EQ(what, c.message);
            else EXPECT_EQ(what.rfind(c.message, 0), 0u) << what;
        }
    }
}

TEST(CloudQuery, SerialisesOnlyWhatIsSet) {
    // Without a clause the query still writes one, of type "all", and leaves out the sort, the
    // limit and the page key instead of writing them as null. Passing nullopt must give the same
    // text as passing nothing.
    EXPECT_EQ(CloudQuery().ToString(), R"({"bucketQuery":{"clause":{"type":"all"}}})");
    EXPECT_EQ(CloudQuery(std::nullopt).ToString(), CloudQuery().ToString());
    CloudQuery sorted(CloudClause::Equals("language", 3));
    sorted.SortByDesc("teamScore");
    sorted.Limit(100);
    // The sort belongs to the inner bucketQuery object, while the limit stands beside it at the
    // top level. The page key set further down is read from the top level too.
    EXPECT_EQ(sorted.ToString(),
              R"({"bucketQuery":{"clause":{"type":"eq","field":"language","value":3},"orderBy":"teamScore",)"
              R"("descending":true},"bestEffortLimit":100})");
    sorted.NextPaginationKey("page2");
    EXPECT_EQ(sorted.toJson()["paginationKey"], "page2");
    // A clause is a value: one clause may stand in several queries.
    const CloudClause shared = CloudClause::Equals("a", 1);
    EXPECT_EQ(CloudQuery(shared).ToString(), CloudQuery(shared).ToString());
}

// Runs its tests once for each backend kind and reads through CloudBucket, as game code does, so
// the clause JSON is judged by the records it selects and not by its text. The rows are seeded
// straight into the test backend under an owner, without going through the client.
class CloudSelectionTest : public testing::CloudTest, public ::testing::WithParamInterface<BackendKind> {
protected:
    void SetUp() override {
        CloudTest::SetUp();
        Use(GetParam());
        // i, l and d rise together from row to row, so sorting by i gives apple, banana, apricot.
        // The texts do not follow that order, since apricot sorts between apple and banana, and
        // the l values lie above the 32-bit range.
        const char* rows[] = {
            R"({"i":1,"l":5000000000,"d":1.5,"t":"apple","b":true})",
            R"({"i":2,"l":6000000000,"d":2.5,"t":"banana","b":false})",
            R"({"i":3,"l":7000000000,"d":3.5,"t":"apricot","b":true})",
        };
        for (const char* row : rows) m_backend.seedRecord(GetParam(), "Things", alice, *platform::json::parse(row));
        // Shares i = 1 with the apple row but belongs to another player. If it were selected, the
        // case "in int" with 1 and 3 would find "bobs" besides apple and apricot.
        m_backend.seedRecord(GetParam(), "Things", bob, *platform::json::parse(R"({"i":1,"t":"bobs"})"));
    }

    // The "t" of the records the query finds, in answer order; "failed" when it fails.
    std::string Found(const CloudQuery& query) {
        bool called = false;
        // Starts as "failed" and is cleared only when records arrive. A query that fails and one
        // that finds nothing therefore give different results, "failed" and an empty string.
        std::string found = "failed";
        CloudBucket::Make("Things", BucketScope::Application)
            ->Query(query, [&](std::optional<CloudBucket::Records> records, const CloudRequestState&) {
                called = true;
                if (!records) return;
                found.clear();
                for (const auto& r : *records) found += (found.empty() ? "" : " ") + r->Get<std::string>("t");
            });
        // The callback writes to the locals of this function, so Found must not return before it
        // has run. The check is EXPECT_TRUE because a fatal ASSERT needs a function that returns
        // void.
        EXPECT_TRUE(PumpUntil([&] { return called; }));
        return found;
    }
};

TEST_P(CloudSelectionTest, TheBackendSelectsByEveryClauseKindOnEveryValueType) {
    using C = CloudClause;
    struct Case {
        const char* name;
        std::function<CloudClause()> clause;
        const char* found;
    };
    // The limits are values that occur in the rows, so including or excluding them changes the
    // result: l >= 6000000000 keeps banana, d < 2.5 drops it, and d <= 2.5 has it again. The text
    // comparison "greater than apricot" leaves banana alone, because apple sorts before apricot.
    const Case cases[] = {
        {"eq int", [] { return C::Equals("i", 2); }, "banana"},
        {"eq long", [] { return C::Equals("l", std::int64_t{6000000000}); }, "banana"},
        {"eq double", [] { return C::Equals("d", 3.5); }, "apricot"},
        {"eq text", [] { return C::Equals("t", "apple"); }, "apple"},
        {"eq bool", [] { return C::Equals("b", true); }, "apple apricot"},
        {"eq owner", [this] { return C::Equals("_owner", alice); }, "apple banana apricot"},
        {"not bool", [] { return C::NotEquals("b", true); }, "banana"},
        {"not text", [] { return C::NotEquals("t", "apple"); }, "banana apricot"},
        {"greater int", [] { return C::GreaterThan("i", 1); }, "banana apricot"},
        {"greater or equal long", [] { return C::GreaterThanOrEqual("l", std::int64_t{6000000000}); }, "banana apricot"},
        {"less double", [] { return C::LessThan("d", 2.5); }, "apple"},
        {"less or equal double", [] { return C::LessThanOrEqual("d", 2.5); }, "apple banana"},
        {"greater text", [] { return C::GreaterThan("t", "apricot"); }, "banana"},
        {"in int", [] { return C::InWithIntValue("i", std::vector<int>{1, 3}); }, "apple apricot"},
        {"in long", [] { return C::InWithLongValue("l", std::vector<std::int64_t>{5000000000}); }, "apple"},
        {"in double", [] { return C::InWithDoubleValue("d", std::vector<double>{2.5, 3.5}); }, "banana apricot"},
        {"in text", [] { return C::InWithStringValue("t", Texts{"banana"}); }, "banana"},
        {"prefix", [] { return C::StartsWith("t", "ap"); }, "apple apricot"},
        {"and", [] { return C::And(Clauses{C::Equals("b", true), C::GreaterThan("i", 1)}); }, "apricot"},
        {"or", [] { return C::Or(Clauses{C::Equals("i", 1), C::Equals("i", 2)}); }, "apple banana"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloudQuery query(c.clause());
        // The expected text lists the records in order, so each query is sorted by i; without it
        // the comparison would depend on the order in which the backend happens to answer.
        query.SortByAsc("i");
        EXPECT_EQ(Found(query), c.found);
    }
    // No clause selects all three rows. Sorted downwards by i they are apricot, banana, apple, and
    // the limit of 2 keeps the first two, which shows that the sort is applied before the limit.
    CloudQuery top(std::nullopt);
    top.SortByDesc("i");
    top.Limit(2);
    EXPECT_EQ(Found(top), "apricot banana");
}

// Covers the three ways a count can end: a number from the backend, an HTTP error, and a good
// answer without the number.
TEST_P(CloudSelectionTest, ACountCarriesTheAggregationInsideTheQuery) {
    CloudQuery query(CloudClause::StartsWith("t", "ap"));
    query.SortByDesc("i");
    // -1 stands for "not answered yet". 0 could not serve, because it is also the number a failed
    // count reports.
    int count = -1;
    CloudRequestState outcome;
    CloudBucket::Make("Things", BucketScope::Application)->Count(query, [&](int n, const CloudRequestState& s) {
        count = n;
        outcome = s;
    });
    EXPECT_EQ(count, -1) << "never inside the call";
    ASSERT_TRUE(PumpUntil([&] { return count >= 0; }));
    // The prefix "ap" fits apple and apricot, but not banana.
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(outcome.IsSuccess());
    auto sent = Requests(BackendEndpoint::Count);
    ASSERT_EQ(sent.size(), 1u);
    // The aggregation is added as one more member of bucketQuery, after the clause and the sort,
    // which are sent unchanged. The result is asked for under the name count_field.
    EXPECT_EQ(sent[0].body, R"({"bucketQuery":{"clause":{"type":"prefix","field":"t","prefix":"ap"},"orderBy":"i",)"
                            R"("descending":true,"aggregations":[{"type":"COUNT","putAggregationInto":"count_field"}]}})");

    struct Case {
        cloud_backend::BackendFault fault;
        int result;
    };
    // The first fault is a plain 503. The second is a 200 whose aggregations object lacks
    // count_field. Both must reach the caller alike, as the number 0 with result code 3, so a
    // caller has to look at the state to tell a failure from a bucket with no match.
    const Case failures[] = {{Answering(503), 3}, {Answering(200, R"({"aggregations":{}})"), 3}};
    for (const Case& c : failures) {
        m_backend.fault(BackendEndpoint::Count, c.fault);
        // Set back before each call; otherwise the wait below would end at once on the number left
        // from the round before.
        count = -1;
        CloudBucket::Make("Things", BucketScope::Application)->Count(std::nullopt, [&](int n, const CloudRequestState& s) {
            count = n;
            outcome = s;
        });
        ASSERT_TRUE(PumpUntil([&] { return count >= 0; }));
        EXPECT_EQ(count, 0);
        EXPECT_EQ(outcome.ResultCode(), c.result);
    }
}

// Names the two runs by the segment of their backend kind instead of by an index. GoogleTest
// accepts only letters, digits and underscores here, and the names must differ.
INSTANTIATE_TEST_SUITE_P(BothKinds, CloudSelectionTest, ::testing::Values(BackendKind::Kii, BackendKind::Quillora),
                         [](const auto& info) { return std::string(cloud_backend::KindSegment(info.param)); });

}  // namespace
}  // namespace tovanest
