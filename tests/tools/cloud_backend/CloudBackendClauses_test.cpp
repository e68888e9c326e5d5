/*
 * Posts JSON queries to a backend that the fixture owns and compares the ids of the rows in the
 * answer with fixed expectations. The fixture's constructor seeds two users and five rows and
 * issues a token for ann; the tests then call Where or Select, which send the query under that
 * token and fold the reply into one string. A refusal takes the same string form as a result, so
 * one table can hold accepted and refused clauses. The suite runs for both backend kinds, and each
 * test gets a new fixture with newly seeded data.
 */
#include "tools/cloud_backend/CloudBackend.h"

#include <gtest/gtest.h>

#include "platform/json/Document.h"
#include "platform/json/Value.h"
#include "tests/tools/cloud_backend/BackendClient.h"

namespace cloud_backend {
namespace {

using platform::json::dumpCompact;
using platform::json::Value;

// Four rows of ann's, one field of each value type, and one row of bob's that no query of ann's
// may return:
//
//   id   i (int)  l (long)       d (double)  s (text)   b (bool)
//   r1   1        5000000000     0.5         "apple"    true
//   r2   2        5000000001     1.5         "apricot"  false
//   r3   3        -5000000000    2.0         "banana"   true
//   r4   (none)   (none)         (none)      (none)     (none)      n: null
//   bob  2        5000000001     1.5         "apricot"  false
class CloudBackendClauses : public testing::TestWithParam<BackendKind> {
protected:
    // The client takes its address and app settings from the backend, so the backend must exist
    // before this initializer runs; the member order below provides that.
    CloudBackendClauses()
        : client(backend.baseUrl(GetParam()), GetParam(), backend.settings().appId, backend.settings().appKey) {
        const std::string ann = backend.seedUser(GetParam(), "ann", "pw");
        const std::string bob = backend.seedUser(GetParam(), "bob", "pw");
        token = backend.issueToken(GetParam(), ann);
        // The "_id" in the seeded row fixes its id, which is how the expectations can name r1 to
        // r4. Queries without an order are expected to answer in the order seeded here.
        backend.seedRecord(GetParam(), "T", ann, Value::parse(R"({"_id":"r1","i":1,"l":5000000000,"d":0.5,"s":"apple","b":true})"));
        backend.seedRecord(GetParam(), "T", ann, Value::parse(R"({"_id":"r2","i":2,"l":5000000001,"d":1.5,"s":"apricot","b":false})"));
        backend.seedRecord(GetParam(), "T", ann, Value::parse(R"({"_id":"r3","i":3,"l":-5000000000,"d":2.0,"s":"banana","b":true})"));
        // This row holds a stored null, while r1 to r3 have no "n" at all. An equal clause on null
        // must select r4 alone, so a missing field does not count as null.
        backend.seedRecord(GetParam(), "T", ann, Value::parse(R"({"_id":"r4","n":null})"));
        // The values are the same as in r2, so a query that matched r2 without regard to the owner
        // would also return "bob" and fail the comparison.
        backend.seedRecord(GetParam(), "T", bob, Value::parse(R"({"_id":"bob","i":2,"l":5000000001,"d":1.5,"s":"apricot","b":false})"));
        annId = ann;
    }

    // The ids a query of ann's selects, in answer order; "error <status>" when it is refused.
    std::string Select(const Value& query) {
        auto r = client.call("POST", "/buckets/T/query", token, dumpCompact(query));
        // Returning here keeps the body of a refusal from being read as a list of results.
        if (r.status != 200) return "error " + std::to_string(r.status);
        const Value answer = r.json();
        std::string ids;
        // The space goes in only once an id is there, so one row gives "r2" and two give "r2 r3".
        // An empty string therefore means status 200 with no rows, never a refusal.
        for (const Value& row : answer["results"]) ids += (ids.empty() ? "" : " ") + row["_id"].get<std::string>();
        return ids;
    }
    // The clause text must itself be valid JSON, because it is parsed here before anything is
    // sent. The refused clauses in the table are wrong in structure, not in syntax.
    std::string Where(const std::string& clause) {
        return Select(Value{{"bucketQuery", {{"clause", Value::parse(clause)}}}});
    }

    // Must stay declared before the client: members are initialized in declaration order, and the
    // client's initializer calls baseUrl and settings on this one.
    CloudBackend backend;
    BackendClient client;
    std::string token;
    // Known only at run time, so the table writes "ANN" where this id belongs and the test
    // replaces it.
    std::string annId;
};

TEST_P(CloudBackendClauses, EveryClauseKindSelectsOnEveryValueType) {
    struct Case {
        const char* clause;
        // The string Select must give: ids in answer order, an empty string for no match, or
        // "error 400".
        const char* ids;
    };
    // A row without the field is outside a range or an equal clause but inside its negation: r4
    // has no "b", so "not b = true" gives r2 and r4. In the nested case the inner "or" gives r1
    // and r2, the "not" gives r2 and r4, and their overlap is r2. The long values lie beyond 32
    // bits, and two of them differ by one, so single precision would merge them.
    const std::vector<Case> cases = {
        {R"({"type":"all"})", "r1 r2 r3 r4"},
        // equal, on each type; an int and a double meet by value, a text never meets a number
        {R"({"type":"eq","field":"i","value":2})", "r2"},
        {R"({"type":"eq","field":"i","value":2.0})", "r2"},
        {R"({"type":"eq","field":"i","value":"2"})", ""},
        {R"({"type":"eq","field":"l","value":5000000001})", "r2"},
        {R"({"type":"eq","field":"d","value":2})", "r3"},
        {R"({"type":"eq","field":"s","value":"banana"})", "r3"},
        {R"({"type":"eq","field":"b","value":true})", "r1 r3"},
        {R"({"type":"eq","field":"b","value":1})", ""},
        {R"({"type":"eq","field":"n","value":null})", "r4"},
        {R"({"type":"eq","field":"_owner","value":"ANN"})", "r1 r2 r3 r4"},
        // not: a missing field is "not equal"
        {R"({"type":"not","clause":{"type":"eq","field":"b","value":true}})", "r2 r4"},
        {R"({"type":"not","clause":{"type":"eq","field":"s","value":"apple"}})", "r2 r3 r4"},
        // ranges, both edges, included or not
        {R"({"type":"range","field":"i","lowerLimit":2,"lowerIncluded":false})", "r3"},
        {R"({"type":"range","field":"i","lowerLimit":2,"lowerIncluded":true})", "r2 r3"},
        {R"({"type":"range","field":"i","upperLimit":2,"upperIncluded":false})", "r1"},
        {R"({"type":"range","field":"i","upperLimit":2,"upperIncluded":true})", "r1 r2"},
        {R"({"type":"range","field":"l","lowerLimit":5000000000,"lowerIncluded":false})", "r2"},
        {R"({"type":"range","field":"l","upperLimit":0,"upperIncluded":false})", "r3"},
        {R"({"type":"range","field":"d","lowerLimit":1.5,"lowerIncluded":true})", "r2 r3"},
        {R"({"type":"range","field":"d","upperLimit":1,"upperIncluded":true})", "r1"},
        {R"({"type":"range","field":"s","lowerLimit":"apricot","lowerIncluded":true})", "r2 r3"},
        {R"({"type":"range","field":"s","upperLimit":"b","upperIncluded":false})", "r1 r2"},
        {R"({"type":"range","field":"b","lowerLimit":0,"lowerIncluded":true})", ""},
        {R"({"type":"range","field":"s","lowerLimit":0,"lowerIncluded":true})", ""},
        // one of
        {R"({"type":"in","field":"i","values":[1,3,7]})", "r1 r3"},
        {R"({"type":"in","field":"l","values":[-5000000000]})", "r3"},
        {R"({"type":"in","field":"d","values":[0.5,2.0]})", "r1 r3"},
        {R"({"type":"in","field":"s","values":["apricot","cherry"]})", "r2"},
        {R"({"type":"in","field":"_owner","values":["nobody","ANN"]})", "r1 r2 r3 r4"},
        // prefix: texts only
        {R"({"type":"prefix","field":"s","prefix":"ap"})", "r1 r2"},
        {R"({"type":"prefix","field":"i","prefix":"1"})", ""},
        // all of, any of, nested
        {R"({"type":"and","clauses":[{"type":"eq","field":"b","value":true},{"type":"range","field":"i","lowerLimit":2,"lowerIncluded":true}]})", "r3"},
        {R"({"type":"or","clauses":[{"type":"eq","field":"s","value":"apple"},{"type":"eq","field":"n","value":null}]})", "r1 r4"},
        {R"({"type":"and","clauses":[{"type":"or","clauses":[{"type":"eq","field":"i","value":1},{"type":"eq","field":"i","value":2}]},{"type":"not","clause":{"type":"eq","field":"b","value":true}}]})", "r2"},
        // malformed clauses are refused, not guessed at
        {R"({"type":"near","field":"i","value":1})", "error 400"},
        {R"({"type":"eq","value":1})", "error 400"},
        {R"({"type":"and","clauses":[]})", "error 400"},
        {R"({"type":"in","field":"i","values":[]})", "error 400"},
        {R"({"type":"range","field":"i"})", "error 400"},
        {R"({"type":"range","field":"i","lowerLimit":1,"lowerIncluded":"yes"})", "error 400"},
        {R"({"type":"or","clauses":[{"type":"all"},{"type":"eq"}]})", "error 400"},
    };
    for (const Case& c : cases) {
        // The table holds pointers to literals, so the replacement below needs its own copy.
        std::string clause = c.clause;
        // The pattern includes both quotes, hence the length of 5, and so replaces only a whole
        // JSON string. The search restarts from the beginning each time and ends because the
        // inserted id is not itself "ANN".
        for (size_t at; (at = clause.find("\"ANN\"")) != std::string::npos;) clause.replace(at, 5, "\"" + annId + "\"");
        // The message shows the clause as written in the table, with the placeholder, so a failing
        // entry can be found by searching for it.
        EXPECT_EQ(Where(clause), c.ids) << c.clause;
    }
}

TEST_P(CloudBackendClauses, SortsLimitsAndCounts) {
    // Builds only the inner bucketQuery object. The limit belongs beside it, at the top level of
    // the query, so the callers add it there.
    auto sorted = [](const char* field, bool descending) {
        return Value{{"clause", {{"type", "all"}}}, {"orderBy", field}, {"descending", descending}};
    };
    // A row without the field sorts first.
    EXPECT_EQ(Select(Value{{"bucketQuery", sorted("i", true)}}), "r3 r2 r1 r4");
    // r4 has no "l" and comes first, then r3 with -5000000000, then r1 and r2, which differ by
    // one.
    EXPECT_EQ(Select(Value{{"bucketQuery", sorted("l", false)}}), "r4 r3 r1 r2");
    // The limit cuts after sorting: banana, apricot, apple, then r4 without a text, of which the
    // first two remain.
    EXPECT_EQ(Select(Value{{"bucketQuery", sorted("s", true)}, {"bestEffortLimit", 2}}), "r3 r2");
    // A limit above the number of rows is no error and returns all four.
    EXPECT_EQ(Select(Value{{"bucketQuery", sorted("d", false)}, {"bestEffortLimit", 10}}), "r4 r1 r2 r3");
    // Zero is refused; it means neither "no limit" nor "no rows".
    EXPECT_EQ(Select(Value{{"bucketQuery", sorted("d", false)}, {"bestEffortLimit", 0}}), "error 400");

    // A limit of 0 here means that the field is left out, since sending 0 would be refused as
    // above. The name given in putAggregationInto is the key under which the answer carries the
    // number.
    auto count = [&](const std::string& clause, int limit) {
        Value q{{"bucketQuery",
                 {{"clause", Value::parse(clause)},
                  {"orderBy", "i"},
                  {"descending", true},
                  {"aggregations", Value::array({Value{{"type", "COUNT"}, {"putAggregationInto", "count_field"}}})}}}};
        if (limit > 0) q["bestEffortLimit"] = limit;
        auto r = client.call("POST", "/buckets/T/query", token, dumpCompact(q));
        EXPECT_EQ(r.status, 200);
        return r.json()["aggregations"]["count_field"];
    };
    // The table holds five rows, but bob's is not ann's to see, so the count is 4.
    EXPECT_EQ(count(R"({"type":"all"})", 0), 4);
    EXPECT_EQ(count(R"({"type":"all"})", 1), 4);  // the limit bounds the rows, not the count
    EXPECT_EQ(count(R"({"type":"eq","field":"b","value":true})", 0), 2);
    // The three counting queries above are logged under their own endpoint; the plain queries
    // earlier in this test do not add to the number.
    EXPECT_EQ(backend.requests(BackendEndpoint::Count).size(), 3u);

    // An empty bucket answers an empty list; a query without its clause is refused.
    EXPECT_EQ(client.call("POST", "/buckets/Empty/query", token, R"({"bucketQuery":{"clause":{"type":"all"}}})").body,
              R"x({"queryDescription":"WHERE ( true )","results":[]})x");
    EXPECT_EQ(client.call("POST", "/buckets/T/query", token, R"({"bucketQuery":{}})").status, 400);
    EXPECT_EQ(client.call("POST", "/buckets/T/query", token, "not json").status, 400);
    // The text "yes" is not converted to a boolean.
    EXPECT_EQ(Select(Value{{"bucketQuery", {{"clause", {{"type", "all"}}}, {"orderBy", "i"}, {"descending", "yes"}}}}),
              "error 400");
    // Each entry breaks one rule: an empty list, a type other than COUNT, a count without a target
    // name, and an entry that is no object.
    const char* badCounts[] = {
        R"({"bucketQuery":{"clause":{"type":"all"},"aggregations":[]}})",
        R"({"bucketQuery":{"clause":{"type":"all"},"aggregations":[{"type":"SUM","putAggregationInto":"n"}]}})",
        R"({"bucketQuery":{"clause":{"type":"all"},"aggregations":[{"type":"COUNT"}]}})",
        R"({"bucketQuery":{"clause":{"type":"all"},"aggregations":[7]}})",
    };
    for (const char* bad : badCounts) EXPECT_EQ(client.call("POST", "/buckets/T/query", token, bad).status, 400) << bad;
}

// The lambda turns the parameter into a readable suffix for the test name, where GoogleTest would
// otherwise put an index.
INSTANTIATE_TEST_SUITE_P(Kinds, CloudBackendClauses, testing::Values(BackendKind::Kii, BackendKind::Quillora),
                         [](const testing::TestParamInfo<BackendKind>& info) {
                             return std::string(info.param == BackendKind::Kii ? "Kii" : "Quillora");
                         });

}  // namespace
}  // namespace cloud_backend
