// How every request ends: the outcome and log line of each kind of ending, the time-out, answers
// that are not what the operation expects, and what the outcome keeps for the log.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "cloud/CloudBucket.h"
#include "cloud/CloudServerCodeEntry.h"
#include "cloud/CloudTool.h"
#include "cloud/HeadLoader.h"
#include "cloud/RequestHelper.h"
#include "platform/json/Document.h"
#include "platform/json/Value.h"
#include "platform/time/Time.h"
#include "tests/cloud/CloudTestSupport.h"

namespace tovanest {
namespace {

using platform::WebResult;
using platform::json::Value;
using testing::BackendEndpoint;
using testing::BackendKind;

// What one query handed to its callback.
struct QueryAnswer {
    // A separate flag is needed because an empty `records` also means a request that ended without
    // a list, so it cannot tell whether the callback ran.
    bool called = false;
    std::optional<CloudBucket::Records> records;
    CloudRequestState outcome;
};

// Holds the answer of one query at a time. The callback writes into the fixture's single slot, so
// every reference handed out by the two helpers names the same object and shows whatever the
// latest query left there.
class CloudRequestTest : public testing::CloudTest {
protected:
    // Starts a query of "Notes"; `inCall` tells whether its callback ran inside the call.
    QueryAnswer& StartQuery(bool* inCall = nullptr) {
        // Clearing the slot sets `called` back to false. Without it PumpUntil would return at once
        // on the previous query's answer, and a test with several queries would check old results.
        m_answer = {};
        CloudBucket::Make("Notes", BucketScope::Application)
            ->Query(std::nullopt, [this](std::optional<CloudBucket::Records> records, const CloudRequestState& s) {
                m_answer.called = true;
                m_answer.records = std::move(records);
                m_answer.outcome = s;
            });
        // Read before any frame is stepped, so true here can only mean that the callback ran
        // inside Query itself.
        if (inCall) *inCall = m_answer.called;
        return m_answer;
    }
    QueryAnswer& Query() {
        StartQuery();
        EXPECT_TRUE(PumpUntil([&] { return m_answer.called; }));
        return m_answer;
    }

    QueryAnswer m_answer;
};

// With nobody listening there is no HTTP status, so the outcome carries -1 as its response code
// and result 2. The failure is still delivered through the callback in a later frame, never inside
// the call.
TEST_F(CloudRequestTest, AStoppedBackendIsAConnectionErrorWithoutStatus) {
    Use(BackendKind::Kii);
    m_backend.stop();
    // Starts as true so that the check below passes only if StartQuery really wrote false.
    bool inCall = true;
    QueryAnswer& answer = StartQuery(&inCall);
    EXPECT_FALSE(inCall);
    ASSERT_TRUE(PumpUntil([&] { return answer.called; }));
    EXPECT_FALSE(answer.records.has_value());
    EXPECT_EQ(answer.outcome.ResultCode(), 2);
    EXPECT_EQ(answer.outcome.ResponseCode, -1);
    EXPECT_TRUE(LogHas("<QuilloraApp><Cloud>")) << "the runner logs under the tag Cloud";
    EXPECT_TRUE(LogHas("--- can't connect server!"));
    EXPECT_EQ(Running(), 0u);
}

TEST_F(CloudRequestTest, AnswersThatAreNotTheExpectedJsonEndAsTheirResult) {
    Use(BackendKind::Quillora);
    // 600 arrays inside each other. The text around them still begins with { and ends with }, so
    // it passes the shape check and fails only in the full parse, which gives result 3 and not 4.
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    struct Case {
        const char* name;
        cloud_backend::BackendFault fault;
        int result;
        int status;
        const char* logTail;  // the line is made when the answer arrives, before it is read
    };
    // Result 4 means the text failed the shape check, as "OK" and the blank answer do. Result 3
    // means either a bad status or a text of the right shape with the wrong content: "[]" is well
    // formed but no object, "{results}" has its braces but does not parse. In both groups the
    // status the server sent is kept, so 200 stands beside a failure.
    const Case cases[] = {
        {"a conflict", Answering(409), 3, 409, "\r\n request error!"},
        {"a server error", Answering(500), 3, 500, "\r\n request error!"},
        {"JSON over several lines", SpreadOverLines(), 4, 200, "POST code:200"},
        {"a blank answer", Answering(200, " "), 4, 200, "POST code:200"},
        {"text that is no JSON", Answering(200, "OK"), 4, 200, "POST code:200"},
        {"an array for the object", Answering(200, "[]"), 3, 200, "POST code:200"},
        {"no results member", Answering(200, "{\"rows\":[]}"), 3, 200, "POST code:200"},
        {"braces that do not parse", Answering(200, "{results}"), 3, 200, "POST code:200"},
        {"nested past the reader's depth", Answering(200, "{\"results\":[" + deep + "]}"), 3, 200,
         "POST code:200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases expect the same "POST code:200", so a line left over from the case before
        // would satisfy the check for this one.
        platform::Log::clear();
        m_backend.fault(BackendEndpoint::Query, c.fault);
        QueryAnswer& answer = Query();
        EXPECT_FALSE(answer.records.has_value());
        EXPECT_EQ(answer.outcome.ResultCode(), c.result);
        EXPECT_EQ(answer.outcome.ResponseCode, c.status);
        EXPECT_TRUE(LogHas(c.logTail));
    }
    // With the faults gone the backend answers by itself. Nothing has been saved in "Notes", so
    // this is the successful empty answer that the failures above must stay distinguishable from.
    m_backend.clearFaults();
    QueryAnswer& fine = Query();
    ASSERT_TRUE(fine.records.has_value());
    EXPECT_TRUE(fine.records->empty()) << "a query that found nothing gives an empty list, not none";
    EXPECT_EQ(fine.outcome.ResultCode(), 1);
}

TEST_F(CloudRequestTest, ARequestNeverAnsweredEndsAtItsTimeOutInALaterFrame) {
    Use(BackendKind::Kii);
    // Replaces the 600 seconds that Use sets, so it has to come after that call and before the
    // query starts.
    m_settings->RequestTimeout = 10.0;
    m_backend.fault(BackendEndpoint::Query, NeverAnswering());
    const double start = platform::Time::unscaledTimeAsDouble();
    QueryAnswer& answer = StartQuery();
    // Waiting until the backend holds the request makes sure that what runs out is the wait for an
    // answer, not an attempt to connect.
    ASSERT_TRUE(PumpUntil([&] { return m_backend.heldCount() == 1; }, 300));
    // Steps only while the next frame would still end before the limit. With frames of 1/60 s, a
    // clock at 9.97 s allows one more step, to about 9.987 s, while at 9.99 s the loop stops,
    // because the step would reach 10.007 s. The callback must stay silent through all of these
    // frames.
    while (platform::Time::unscaledTimeAsDouble() + 1.0 / 60.0 < start + 10.0) {
        Step();
        ASSERT_FALSE(answer.called) << "at " << platform::Time::unscaledTimeAsDouble() - start << " s";
    }
    // The first frame crosses the ten seconds; the second leaves room for an ending that is
    // delivered one frame after the limit was noticed.
    Step(2);
    ASSERT_TRUE(answer.called);
    EXPECT_FALSE(answer.records.has_value());
    EXPECT_EQ(answer.outcome.ResultCode(), 2);
    EXPECT_EQ(answer.outcome.ResponseCode, -1);
    EXPECT_TRUE(LogHas("--- can't connect server!"));
    EXPECT_EQ(Running(), 0u) << "the request is released";
}

TEST_F(CloudRequestTest, ServerCodeAnswersAnObjectOrNone) {
    Use(BackendKind::Quillora);
    struct Case {
        const char* body;
        bool object;
        int result;
    };
    // An empty object is a full success. "[]" passes the shape check but is no object, hence 3;
    // "done" has no brackets at all, hence 4.
    const Case cases[] = {{"{}", true, 1}, {"[]", false, 3}, {"{\"done\":1}", true, 1}, {"done", false, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        m_backend.fault(BackendEndpoint::ServerCode, Answering(200, c.body));
        bool called = false;
        std::optional<Value> got;
        CloudRequestState outcome;
        CloudServerCodeEntry().Execute("del_friend", Value::object({{"id", bob}}),
                                       [&](std::optional<Value> answer, const CloudRequestState& s) {
                                           called = true;
                                           got = std::move(answer);
                                           outcome = s;
                                       });
        // The callback captures this round's locals by reference and may not run inside Execute;
        // the pump below brings it in before they go out of scope.
        EXPECT_FALSE(called);
        ASSERT_TRUE(PumpUntil([&] { return called; }));
        EXPECT_EQ(got.has_value(), c.object);
        EXPECT_EQ(outcome.ResultCode(), c.result);
    }
    m_backend.clearFaults();
    // Drops the calls recorded by the table above, so that the count of one below refers to the
    // next call alone.
    m_backend.clearRequests();
    bool called = false;
    // Without arguments the call is still a POST, with an empty body rather than "{}" or "null".
    CloudServerCodeEntry().Execute("del_friend", std::nullopt, [&](auto&&...) { called = true; });
    ASSERT_TRUE(PumpUntil([&] { return called; }));
    auto sent = Requests(BackendEndpoint::ServerCode);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].body, "");
}

TEST_F(CloudRequestTest, TheOutcomeKeepsTheRequestTextOnlyWithIsDebug) {
    Use(BackendKind::Kii);
    // `quiet` and `debug` are the same object, the fixture's slot, so the checks on `quiet` have
    // to be finished before the second query starts.
    QueryAnswer& quiet = Query();
    EXPECT_EQ(quiet.outcome.RequestData, "");
    EXPECT_NE(quiet.outcome.DataText.find("\"results\""), std::string::npos) << "status 200 keeps the answer";

    m_settings->IsDebug = true;
    platform::Log::clear();
    QueryAnswer& debug = Query();
    // A query without a condition is sent as the clause "all"; nullopt does not leave the clause
    // out.
    EXPECT_EQ(debug.outcome.RequestData, R"({"bucketQuery":{"clause":{"type":"all"}}})");
    // The complete line: method and status, two spaces, the address, a line break, then the
    // request text, which is there because IsDebug is on.
    EXPECT_TRUE(LogHas("POST code:200  " + m_backend.baseUrl(BackendKind::Kii) + "/api/apps/" +
                       m_backend.settings().appId + "/buckets/Notes/query\r\n" + debug.outcome.RequestData));

    auto bucket = CloudBucket::Make("Notes", BucketScope::Application);
    auto record = bucket->CreateNewObj();
    bool saved = false;
    // The record has to exist on the server before Refresh has anything to read back.
    record->Save([&](auto&&...) { saved = true; });
    ASSERT_TRUE(PumpUntil([&] { return saved; }));
    bool read = false;
    CloudRequestState outcome;
    record->Refresh([&](auto, const CloudRequestState& s) {
        read = true;
        outcome = s;
    });
    ASSERT_TRUE(PumpUntil([&] { return read; }));
    EXPECT_EQ(outcome.Method, "GET");
    EXPECT_EQ(outcome.RequestData, "") << "a GET uploads nothing";
}

// The registration's and the password login's texts hold the password, the login's answer the
// token: with IsDebug on, their outcomes keep neither and their log lines show neither.
TEST_F(CloudRequestTest, SecretBodiesAndAnswersAreNeverKept) {
    // IsDebug is what makes outcomes and log lines carry the request text, so the secrecy setting
    // is tested against the noisiest configuration.
    Use(BackendKind::Kii);
    m_settings->IsDebug = true;
    const std::string base = m_backend.baseUrl(BackendKind::Kii);
    const HeadParameters head = HeadParameters::FromSettings();
    struct Case {
        const char* name;
        std::string url;
        std::string body;
        // The head setter differs from request to request; a pointer to the member lets one loop
        // apply the right one through the HeadLoader instance.
        void (HeadLoader::*set)(platform::WebRequest&, const HeadParameters&) const;
        CloudSecrecy secrecy;
        int status;
    };
    // The order matters: the first row creates carol's account, and the second logs in to it with
    // the same password. Only the login's answer contains a token, so only that row hides the
    // answer as well.
    const Case cases[] = {
        {"registration", base + "/api/apps/" + m_backend.settings().appId + "/users",
         R"({"loginName":"carol","password":"carol-secret-pw"})", &HeadLoader::SetRegisterHead, CloudSecrecy::Body, 201},
        {"password login", base + "/api/oauth2/token", R"({"username":"carol","password":"carol-secret-pw"})",
         &HeadLoader::SetLoginHead, CloudSecrecy::BodyAndAnswer, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = RequestHelper::POST(c.url, c.body);
        (HeadLoader::Instance().*c.set)(*request, head);
        bool called = false;
        CloudRequestState outcome;
        std::string answer;
        CloudInitializing::Run(request, c.secrecy, [&](CloudRequestState& s, const platform::WebRequest& done) {
            called = true;
            outcome = s;
            // Copied out of the finished request, because the text is examined after the callback
            // has returned.
            answer = std::string(done.text());
        });
        ASSERT_TRUE(PumpUntil([&] { return called; }));
        EXPECT_EQ(outcome.ResponseCode, c.status);
        EXPECT_EQ(outcome.RequestData, "");
        // The token is new with each login, so it is read from the raw answer first and then
        // searched for in the outcome and in every log entry.
        if (c.secrecy == CloudSecrecy::BodyAndAnswer) {
            auto token = platform::json::parse(answer);
            ASSERT_TRUE(token && token->contains("access_token")) << "the operation still reads the answer";
            EXPECT_EQ(outcome.DataText.find((*token)["access_token"].get<std::string>()), std::string::npos);
            for (const auto& entry : platform::Log::entries()) {
                EXPECT_EQ(entry.text.find((*token)["access_token"].get<std::string>()), std::string::npos);
            }
        }
    }
    // The log is not cleared between the rows, so this one pass covers the lines of both requests.
    for (const auto& entry : platform::Log::entries()) {
        EXPECT_EQ(entry.text.find("carol-secret-pw"), std::string::npos) << entry.text;
    }
}

// Use is not called here, so the settings keep the server kind they start with. The query throws
// inside the call, and no request is left running after a frame.
TEST_F(CloudRequestTest, NoRequestIsBuiltForTheServerKindNone) {
    auto bucket = CloudBucket::Make("Notes", BucketScope::Application);
    EXPECT_THROW(bucket->Query(std::nullopt, [](auto&&...) {}), std::logic_error);
    Step();
    EXPECT_EQ(Running(), 0u);
}

TEST(CloudTool, ValidateJsonLooksAtTheShapeOnly) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The blanks and line breaks around the text are ignored; what remains must open and close
    // with a matching pair of brackets and hold no line break. So "{not json}" passes though no
    // parser would accept it, "{]" fails on the pair, and "{\n\"a\":1}" fails on the break inside,
    // while the same kind of break before and after the braces does no harm.
    const Case cases[] = {
        {"{}", true},          {"[]", true},          {"  {\"a\":1}\t", true}, {"{not json}", true},
        {"", false},           {"   ", false},        {"{", false},            {"{]", false},
        {"\"text\"", false},   {"12", false},         {"{\n\"a\":1}", false},  {"[1,\r2]", false},
        {"\n{\"a\":1}\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CloudRequestState outcome;
        EXPECT_EQ(CloudTool::ValidateJson(c.text, outcome), c.valid);
        // The check records its verdict in the outcome itself: 1 when the shape fits, 4 when it
        // does not.
        EXPECT_EQ(outcome.ResultCode(), c.valid ? 1 : 4);
    }
}

}  // namespace
}  // namespace tovanest
