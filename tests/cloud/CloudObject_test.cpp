// Records: typed reads, times, URLs, the first save and later saves on each server kind (whole
// copy on Kii, the delta on Quillora), deletes, loading, and record bodies.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cloud/CloudBucket.h"
#include "cloud/CloudObject.h"
#include "cloud/CloudObjectBody.h"
#include "platform/json/Document.h"
#include "platform/json/Record.h"
#include "platform/json/Value.h"
#include "platform/text/DateTime.h"
#include "tests/cloud/CloudTestSupport.h"

namespace tovanest {
namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::json::Value;
using testing::BackendEndpoint;
using testing::BackendKind;

// Checks cloud records from the caller's side: two plain tests load JSON into a CloudObject and
// read it back, and the fixture tests run against m_backend after Use has picked the server kind.
// Those that talk to the server start an operation, pump until its callback has run, then compare
// the record's m_clientdata and m_serverdata with the requests the backend recorded. A fault has
// to be set before the operation it should hit. Json dereferences the parse result unchecked, so
// it takes valid JSON only.
Value Json(const char* text) { return *platform::json::parse(text); }

TEST(CloudObject, TypedReadsGiveTheDefaultForWhatDoesNotConvert) {
    CloudObject record;
    // The two raw literals join into one JSON text, so the first has to end in a comma.
    record.LoadFromJObject(Json(R"({"n":7,"s":"12","x":"abc","nul":null,"f":1.5,"b":true,"bs":"TRUE",)"
                                R"("num":12,"obj":{},"day":"2030-01-01 12:00:00"})"));
    struct IntCase {
        const char* key;
        int value;
    };
    // The text "12" converts, while a word, a null, an absent key and an object fall back to 0.
    // Only the first entry names IntCase; the list takes its element type from it, so a new first
    // entry must name it too.
    for (const IntCase& c : {IntCase{"n", 7}, {"s", 12}, {"x", 0}, {"nul", 0}, {"missing", 0}, {"obj", 0}}) {
        EXPECT_EQ(record.Get<int>(c.key), c.value) << c.key;
    }
    EXPECT_EQ(record.Get<int>("missing", 5), 5);
    struct BoolCase {
        const char* key;
        bool value;
    };
    // "bs" holds "TRUE", so the word is matched without regard to its capitals.
    for (const BoolCase& c : {BoolCase{"b", true}, {"bs", true}, {"missing", false}, {"x", false}, {"nul", false}}) {
        EXPECT_EQ(record.Get<bool>(c.key), c.value) << c.key;
    }
    struct TextCase {
        const char* key;
        std::optional<std::string> value;
    };
    // The optional keeps "no text" apart from an empty text: numbers and booleans turn into their
    // JSON spelling, but a null, an absent key and an object give nullopt.
    for (const TextCase& c : {TextCase{"num", "12"}, {"x", "abc"}, {"f", "1.5"}, {"b", "true"}, {"missing", std::nullopt},
                              {"nul", std::nullopt}, {"obj", std::nullopt}}) {
        EXPECT_EQ(record.Get<std::optional<std::string>>(c.key), c.value) << c.key;
    }
    EXPECT_EQ(record.Get<DateTime>("day"), DateTime(2030, 1, 1, 12));
    EXPECT_EQ(record.Get<DateTime>("x"), DateTime::MinValue);
    // Get<int> gave 0 for both of these keys, so Has is what tells a null field from an absent
    // one.
    EXPECT_TRUE(record.Has("nul")) << "a null counts as present";
    EXPECT_FALSE(record.Has("missing"));
    EXPECT_EQ(record.Id(), "");
}

TEST(CloudObject, TimesCountMillisecondsFrom1970) {
    CloudObject record;
    // One time is a number and the other a text, and both are read as milliseconds. 1893456000000
    // is 21915 days: 60 years of 365 days plus 15 leap days, hence 2030-01-01. Zero is a real time
    // here and not a missing value.
    record.LoadFromJObject(Json(R"({"_modified":0,"_created":"1893456000000"})"));
    EXPECT_EQ(record.ModifyTime(), DateTime(1970, 1, 1, 0, 0, 0));
    EXPECT_EQ(record.CreateTime(), DateTime(2030, 1, 1, 0, 0, 0));
}

// Save and QueryFirst turn callback operations into waiting ones. Their callbacks write to locals
// by reference, so the wait belongs in the same method as the call.
class CloudObjectTest : public testing::CloudTest {
protected:
    // Saves and waits; the record handed back (none on failure) and the outcome.
    std::pair<std::shared_ptr<CloudObject>, CloudRequestState> Save(const std::shared_ptr<CloudObject>& record,
                                                                    bool safety = false) {
        bool called = false;
        std::pair<std::shared_ptr<CloudObject>, CloudRequestState> got;
        record->SafeSave(
            [&](std::shared_ptr<CloudObject> r, const CloudRequestState& s) {
                called = true;
                got = {std::move(r), s};
            },
            safety);
        // A callback that runs inside SafeSave is covered too: the flag is then already set and
        // the wait ends at once.
        EXPECT_TRUE(PumpUntil([&] { return called; }));
        return got;
    }
    std::shared_ptr<CloudObject> QueryFirst(const char* bucket) {
        std::shared_ptr<CloudObject> first;
        bool called = false;
        CloudBucket::Make(bucket, BucketScope::Application)
            ->Query(std::nullopt, [&](std::optional<CloudBucket::Records> records, const CloudRequestState&) {
                called = true;
                // A failed query has no list and a successful one may have an empty list; both
                // leave first null, so callers must check it.
                if (records && !records->empty()) first = records->front();
            });
        EXPECT_TRUE(PumpUntil([&] { return called; }));
        return first;
    }
};

TEST_F(CloudObjectTest, AKiiRecordLearnsItsIdAndCreationAndSendsItsWholeCopy) {
    Use(BackendKind::Kii);
    auto bucket = CloudBucket::Make("Notes", BucketScope::Application);
    auto record = bucket->CreateNewObj();
    // Without an id the URL stops at the collection; after the first save it goes on to the record
    // itself.
    EXPECT_EQ(record->CreateUrl(), m_backend.baseUrl(BackendKind::Kii) + "/api/apps/" + m_backend.settings().appId +
                                       "/buckets/Notes/objects");
    record->Item("score", 3);
    auto [saved, outcome] = Save(record);
    ASSERT_EQ(saved, record);
    EXPECT_EQ(outcome.ResponseCode, 201) << "a creation answered 201 is a success";
    EXPECT_TRUE(outcome.IsSuccess());
    EXPECT_EQ(outcome.DataText, outcome.Message) << "only a 200 keeps the answer text";
    EXPECT_TRUE(record->m_clientdata["_id"].is_string());
    EXPECT_TRUE(record->m_clientdata["_created"].is_string());
    EXPECT_FALSE(record->Has("_modified"));
    EXPECT_TRUE(record->m_serverdata.empty());
    // "objects/" has 8 characters, so the tail compared is 8 plus the id's length: an id of 10
    // characters means the last 18.
    EXPECT_EQ(record->CreateUrl().substr(record->CreateUrl().size() - 8 - record->Id().size()),
              "objects/" + record->Id());

    record->Item("score", 4);
    // Copied before the save, because the answer adds "_modified" to the record and the live copy
    // would no longer match what was sent.
    const Value sentCopy = record->m_clientdata;
    Save(record);
    auto update = Requests(BackendEndpoint::UpdateRecord);
    ASSERT_EQ(update.size(), 1u);
    EXPECT_EQ(Body(update[0]), sentCopy) << "Kii gets the whole client copy";
    EXPECT_TRUE(record->Has("_modified")) << "an update takes what the server answered";
}

TEST_F(CloudObjectTest, AQuilloraRecordSendsOnlyWhatChanged) {
    Use(BackendKind::Quillora);
    auto bucket = CloudBucket::Make("Notes", BucketScope::Application);
    auto record = bucket->CreateNewObj();
    // Adds "coverid":1 to the creating request, which makes the server use the writer's user id as
    // the record id.
    record->CoverIdWithUserId = true;
    record->Item("score", 3);
    auto [saved, outcome] = Save(record);
    ASSERT_EQ(saved, record);
    EXPECT_EQ(Body(Requests(BackendEndpoint::CreateRecord).at(0)), Json(R"({"score":3,"coverid":1})"));
    EXPECT_EQ(record->Id(), alice) << "the record took the writer's id";
    for (const char* key : {"_id", "_created", "_modified"}) EXPECT_TRUE(record->m_clientdata[key].is_string()) << key;
    // Equal copies are the base of the delta: a later save sends the fields in which the client
    // copy differs from the server copy.
    EXPECT_EQ(record->m_serverdata, record->m_clientdata);

    // Nothing changed: nothing is sent, and the callback runs inside the call.
    m_backend.clearRequests();
    bool called = false;
    CloudRequestState nothing;
    record->Save([&](std::shared_ptr<CloudObject> r, const CloudRequestState& s) {
        called = r == record;
        nothing = s;
    });
    // No pump comes before this check, since one would also accept a callback that arrives late.
    EXPECT_TRUE(called);
    // The caller sees a 200 although no server answered, so an unchanged record is handled like a
    // saved one.
    EXPECT_EQ(nothing.ResponseCode, 200);
    EXPECT_TRUE(nothing.IsSuccess());
    EXPECT_TRUE(LogHas("--- request need't to upload server!"));

    // A record read by a query: one field set, one field sent (and "_modified" with safety).
    auto read = QueryFirst("Notes");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_serverdata, read->m_clientdata);
    // Each new score must differ from the last saved one (3, then 5, then 6); an equal value would
    // leave no delta and no request to count.
    read->Item("score", 5);
    Save(read);
    read->Item("score", 6);
    Save(read, true);
    auto updates = Requests(BackendEndpoint::UpdateRecord);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(Body(updates[0]), Json(R"({"score":5})"));
    // The value of "_modified" comes from the server, so this body is checked field by field and
    // not against fixed JSON.
    Value safety = Body(updates[1]);
    EXPECT_EQ(safety["score"], 6);
    EXPECT_TRUE(safety.contains("_modified"));
    for (const char* key : {"_id", "_created", "_version", "_createTime"}) {
        EXPECT_FALSE(Body(updates[0]).contains(key)) << key;
        EXPECT_FALSE(safety.contains(key)) << key;
    }
    EXPECT_EQ(Running(), 0u);
}

// jsonFields names the members that go into the JSON, so Score{"alice", 9} is sent as
// {"name":"alice","points":9}. That initialisation also relies on the order of the members.
struct Score {
    std::string name;
    int points = 0;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(name), PJ_FIELD(points)};
};

// The record supplies the place and takes in the id and times from the answer, while the body
// comes from the data object alone. The callback hands back the caller's own pointer, not a copy.
TEST_F(CloudObjectTest, APlainDataObjectSavesWholeAtTheRecordsPlace) {
    Use(BackendKind::Quillora);
    auto record = CloudBucket::Make("Scores", BucketScope::Application)->CreateNewObj();
    auto data = std::make_shared<Score>(Score{"alice", 9});
    bool called = false;
    std::shared_ptr<Score> got;
    record->Save<Score>(data, [&](std::shared_ptr<Score> d, const CloudRequestState&) {
        called = true;
        got = std::move(d);
    });
    ASSERT_TRUE(PumpUntil([&] { return called; }));
    EXPECT_EQ(got, data);
    EXPECT_EQ(Body(Requests(BackendEndpoint::CreateRecord).at(0)), Json(R"({"name":"alice","points":9})"));
    for (const char* key : {"_id", "_created", "_modified"}) EXPECT_TRUE(record->Has(key)) << key;
    EXPECT_TRUE(record->m_serverdata.empty()) << "no delta, so no server copy";

    // The record has an id by now, so the second save goes to the update endpoint and the fault
    // must sit there.
    m_backend.fault(BackendEndpoint::UpdateRecord, Answering(500));
    // Reset, or the wait below would end on the first save's flag. got still holds data, so a null
    // afterwards can only come from the second callback.
    called = false;
    record->Save<Score>(data, [&](std::shared_ptr<Score> d, const CloudRequestState&) {
        called = true;
        got = std::move(d);
    });
    ASSERT_TRUE(PumpUntil([&] { return called; }));
    EXPECT_EQ(got, nullptr);
}

TEST_F(CloudObjectTest, AFailedDeleteStillCallsBackWithNothing) {
    Use(BackendKind::Kii);
    auto record = CloudBucket::Make("Notes", BucketScope::Application)->CreateNewObj();
    Save(record);
    struct Case {
        const char* name;
        bool fault;
        bool gone;
    };
    // The refused case has to come first: it leaves the record on the server for the second case
    // to delete.
    for (const Case& c : {Case{"refused", true, false}, {"deleted", false, true}}) {
        SCOPED_TRACE(c.name);
        if (c.fault) m_backend.fault(BackendEndpoint::DeleteRecord, Answering(500));
        else m_backend.clearFaults();
        bool called = false;
        std::shared_ptr<CloudObject> got;
        record->Delete([&](std::shared_ptr<CloudObject> r, const CloudRequestState&) {
            called = true;
            got = std::move(r);
        });
        ASSERT_TRUE(PumpUntil([&] { return called; }));
        // gone drives both checks: the callback gets the record exactly when the server's store
        // has become empty.
        EXPECT_EQ(got == record, c.gone);
        EXPECT_EQ(m_backend.records(BackendKind::Kii, "Notes").empty(), c.gone);
        EXPECT_TRUE(record->Has("_id")) << "the record object keeps its copies";
    }
}

TEST_F(CloudObjectTest, UrlsAndLoadingFollowTheBucket) {
    Use(BackendKind::Kii);
    auto app = CloudBucket::Make("Notes", BucketScope::Application);
    auto group = CloudBucket::Make("Notes", BucketScope::Group);
    EXPECT_EQ(group->CreateNewObj()->CreateUrl(), "") << "no group records on Kii";
    EXPECT_EQ(group->CreateUrl(BucketOpt::Query), "");
    const std::string base = m_backend.baseUrl(BackendKind::Kii) + "/api/apps/" + m_backend.settings().appId;
    EXPECT_EQ(app->CreateUrl(BucketOpt::Delete), base + "/buckets/Notes/");
    EXPECT_EQ(app->CreateUrl(BucketOpt::Query), base + "/buckets/Notes/query");
    EXPECT_EQ(CloudBucket::Make("Notes", BucketScope::User)->CreateUrl(BucketOpt::Query),
              base + "/users/me/buckets/Notes/query");

    auto source = app->CreateNewObj();
    source->Item("a", 1);
    auto other = CloudBucket::Make("Other", BucketScope::User);
    auto target = other->CreateNewObj();
    // The fields, m_url and Body come from the source, but the bucket stays the target's own. The
    // target thus belongs to "Other" while its URL is that of a "Notes" record.
    target->LoadFromCloudObject(*source, false);
    EXPECT_EQ(target->BelongBucket, other);
    EXPECT_EQ(target->m_url, source->m_url);
    EXPECT_EQ(target->Body, source->Body);
    EXPECT_EQ(target->Get<int>("a"), 1);
}

TEST_F(CloudObjectTest, BodiesUploadDownloadAndPublishForFiftyYears) {
    Use(BackendKind::Kii);
    // Stops the clock, so that the expiry Publish works out from the current time can be compared
    // exactly.
    platform::DateTime::setUtcNowSource(
        [] { return DateTime(2030, 1, 1, 12, 0, 0, 0, DateTimeKind::Utc).ticks(); });
    auto record = CloudBucket::Make("HeadBucket", BucketScope::Application)->CreateNewObj();
    Save(record);
    bool uploaded = false;
    std::shared_ptr<CloudObject> owner;
    // The bytes above 0x7F show that the body travels unchanged in both directions. The escape
    // \xD8 ends before "p" because that is not a hex digit.
    record->Body->UploadImgBody("\xFF\xD8picture\xFF\xD9", [&](std::shared_ptr<CloudObject> r, const CloudRequestState&) {
        uploaded = true;
        owner = std::move(r);
    });
    ASSERT_TRUE(PumpUntil([&] { return uploaded; }));
    EXPECT_EQ(owner, record);
    std::optional<std::string> text;
    bool downloaded = false;
    record->Body->DownLoadText([&](auto r, const std::optional<std::string>& t, const CloudRequestState&) {
        // A callback with another record leaves the flag false, so the wait fails instead of
        // passing with the wrong owner.
        downloaded = r == record;
        text = t;
    });
    ASSERT_TRUE(PumpUntil([&] { return downloaded; }));
    EXPECT_EQ(text, "\xFF\xD8picture\xFF\xD9");

    std::optional<std::string> link;
    bool published = false;
    record->Body->Publish([&](const std::optional<std::string>& url) {
        published = true;
        link = url;
    });
    ASSERT_TRUE(PumpUntil([&] { return published; }));
    // The clock source is static and would outlive this test. It is dropped only after Publish has
    // used it.
    platform::DateTime::setUtcNowSource({});
    EXPECT_TRUE(link.has_value());
    // The fifty years are calendar years, from 2030 to the same day and hour of 2080. Counting 50
    // times 365 days would end 12 leap days too early.
    EXPECT_EQ(Body(Requests(BackendEndpoint::PublishBody).at(0))["expiresAt"],
              DateTime(2080, 1, 1, 12, 0, 0, 0, DateTimeKind::Utc).toUnixTimeMilliseconds());

    // Failures give nothing in place of the record, the data and the link.
    m_backend.fault(BackendEndpoint::UploadBody, Answering(500));
    m_backend.fault(BackendEndpoint::DownloadBody, Answering(404));
    // A 200 without a link in it: Publish has to look at the answer's content, not just at its
    // code.
    m_backend.fault(BackendEndpoint::PublishBody, Answering(200, R"({"expiresAt":1})"));
    // The three operations run side by side, and each callback adds 1 only if it got nothing. A
    // single wrong value keeps the sum below 3 and the wait fails.
    int failures = 0;
    record->Body->UploadTextBody("x", [&](auto r, const CloudRequestState&) { failures += r == nullptr; });
    record->Body->DownLoadText([&](auto r, const std::optional<std::string>& t, const CloudRequestState&) {
        failures += r == nullptr && !t;
    });
    record->Body->Publish([&](const std::optional<std::string>& url) { failures += !url; });
    ASSERT_TRUE(PumpUntil([&] { return failures == 3; }));
    // Counted just before the call, as earlier steps have already left requests behind; the steps
    // after it give a request time to show up.
    const size_t sent = m_backend.requests().size();
    record->Body->BreakpointUpload();
    Step(3);
    EXPECT_EQ(m_backend.requests().size(), sent);
}

}  // namespace
}  // namespace tovanest
