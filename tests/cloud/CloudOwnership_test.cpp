// Whose records a token reaches, what the server codes erase, and that no log line ever holds a
// token, a password or the app key.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "cloud/CloudBucket.h"
#include "cloud/CloudServerCodeEntry.h"
#include "platform/json/Value.h"
#include "tests/cloud/CloudTestSupport.h"

namespace tovanest {
namespace {

using platform::json::Value;
using testing::BackendEndpoint;
using testing::BackendKind;

// Runs its tests once per server kind, as the suite is instantiated with Kii and Quillora and each
// test passes GetParam() to Use. The access tests switch the caller with ActAs, start a client
// operation and wait for its outcome. Where records are seeded, they also read the backend's
// store, because a refusal alone would not prove that nothing changed. Run and ClearUser1 return
// after the callback, so the store is read once the answer is in. The last test drives several
// operations, failing ones included, and then searches the whole log.
class CloudOwnershipTest : public testing::CloudTest, public ::testing::WithParamInterface<BackendKind> {
protected:
    // Alice's record as another client would hold it, read from her copy.
    std::shared_ptr<CloudObject> AlicesRecord(const std::string& id) {
        auto record = CloudBucket::Make("Notes", BucketScope::Application)->CreateNewObj();
        // Setting "_id" by hand points the record at the stored one, so saving it asks for a
        // change and not for a new record.
        record->Item("_id", id);
        record->Item("text", "mine");
        return record;
    }
    // Runs a record operation and waits; its outcome.
    template <class Op>
    CloudRequestState Run(Op op) {
        bool called = false;
        CloudRequestState outcome;
        // The record argument is dropped; callers judge by the outcome and by what the server
        // still holds.
        op([&](std::shared_ptr<CloudObject>, const CloudRequestState& s) {
            called = true;
            outcome = s;
        });
        EXPECT_TRUE(PumpUntil([&] { return called; }));
        return outcome;
    }
    CloudRequestState ClearUser1(const std::string& loginName) {
        bool called = false;
        CloudRequestState outcome;
        // The login name is only what the caller asks for. Who is asking comes from the token set
        // with ActAs, and the two can differ.
        CloudServerCodeEntry().Execute("clear_user1", Value::object({{"loginName", loginName}}),
                                       [&](std::optional<Value>, const CloudRequestState& s) {
                                           called = true;
                                           outcome = s;
                                       });
        EXPECT_TRUE(PumpUntil([&] { return called; }));
        return outcome;
    }
};

TEST_P(CloudOwnershipTest, AnotherUsersTokenNeitherReadsChangesNorDeletesARecord) {
    Use(GetParam());
    // Seeding writes straight to the backend's store under alice's id, so no client request has to
    // be made with her token first.
    const std::string id = m_backend.seedRecord(GetParam(), "Notes", alice, Value::object({{"text", "mine"}}));
    ActAs(bobToken);
    struct Case {
        const char* name;
        std::function<void(CloudObject::Callback)> op;
    };
    // Each case builds its own record, so one refused operation leaves nothing behind for the
    // next. In "read" and "delete" the caller's pointer is gone once the call returns, and the
    // callback must still come.
    const Case cases[] = {
        {"read", [&](CloudObject::Callback cb) { AlicesRecord(id)->Refresh(std::move(cb)); }},
        {"change",
         [&](CloudObject::Callback cb) {
             auto r = AlicesRecord(id);
             r->Item("text", "bob was here");
             r->Save(std::move(cb));
         }},
        {"delete", [&](CloudObject::Callback cb) { AlicesRecord(id)->Delete(std::move(cb)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CloudRequestState outcome = Run(c.op);
        // 403 means a known user without the right to this record. ResultCode is 3 here and also
        // for the 401 of a bad token, so only ResponseCode tells the two apart.
        EXPECT_EQ(outcome.ResponseCode, 403);
        EXPECT_EQ(outcome.ResultCode(), 3);
    }
    auto stored = m_backend.records(GetParam(), "Notes");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["text"], "mine");

    bool called = false;
    std::optional<CloudBucket::Records> seen;
    CloudBucket::Make("Notes", BucketScope::Application)->Query(std::nullopt, [&](auto records, const CloudRequestState&) {
        called = true;
        seen = std::move(records);
    });
    ASSERT_TRUE(PumpUntil([&] { return called; }));
    // Unlike the operations on a single record, the query is not refused: it has a list, and that
    // list is empty.
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->empty()) << "a query shows only the caller's own records";
}

TEST_P(CloudOwnershipTest, NoTokenOrAnUnknownOneIsRefused) {
    Use(GetParam());
    // A missing token and an unknown one must get the same 401, before ownership plays any part.
    for (const char* token : {"", "not-a-token"}) {
        SCOPED_TRACE(token);
        ActAs(token);
        bool called = false;
        CloudRequestState outcome;
        CloudBucket::Make("Notes", BucketScope::Application)->Query(std::nullopt, [&](auto, const CloudRequestState& s) {
            called = true;
            outcome = s;
        });
        ASSERT_TRUE(PumpUntil([&] { return called; }));
        EXPECT_EQ(outcome.ResponseCode, 401);
        EXPECT_EQ(outcome.ResultCode(), 3);
    }
}

TEST_P(CloudOwnershipTest, ClearUser1ErasesOnlyTheCallersOwnAccount) {
    Use(GetParam());
    // One record per user, so the count and the text left over show whose data was erased: 2 after
    // the refused call, then 1, alice's.
    m_backend.seedRecord(GetParam(), "Notes", alice, Value::object({{"text", "alice's"}}));
    m_backend.seedRecord(GetParam(), "Notes", bob, Value::object({{"text", "bob's"}}));
    ActAs(bobToken);
    CloudRequestState refused = ClearUser1("alice");
    EXPECT_EQ(refused.ResponseCode, 403);
    EXPECT_EQ(refused.ResultCode(), 3);
    EXPECT_EQ(m_backend.records(GetParam(), "Notes").size(), 2u);

    CloudRequestState own = ClearUser1("bob");
    EXPECT_TRUE(own.IsSuccess());
    auto left = m_backend.records(GetParam(), "Notes");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["text"], "alice's");
}

TEST_P(CloudOwnershipTest, NoLogLineHoldsATokenAPasswordOrTheAppKey) {
    Use(GetParam());
    // Turned on so that whatever debug mode logs is searched as well.
    m_settings->IsDebug = true;
    m_backend.fault(BackendEndpoint::UpdateRecord, Answering(500));
    auto bucket = CloudBucket::Make("Notes", BucketScope::Application);
    auto record = bucket->CreateNewObj();
    record->Item("text", "hello");
    int done = 0;
    record->Save([&](auto&&...) { ++done; });
    // The first save must finish before the next one: it gives the record its id, which sends the
    // second save to the update endpoint where the fault waits.
    ASSERT_TRUE(PumpUntil([&] { return done == 1; }));
    record->Item("text", "again");
    record->Save([&](auto&&...) { ++done; });
    bucket->Query(std::nullopt, [&](auto&&...) { ++done; });
    bucket->Count(std::nullopt, [&](auto&&...) { ++done; });
    CloudServerCodeEntry().Execute("del_friend", Value::object({{"id", bob}}), [&](auto&&...) { ++done; });
    // One finished save plus the four operations just started: a failed update, a query, a count
    // and a server code.
    ASSERT_TRUE(PumpUntil([&] { return done == 5; }));
    // With the server stopped, Refresh can get no answer, which brings the log lines of a failed
    // connection into the search.
    m_backend.stop();
    record->Refresh([&](auto&&...) { ++done; });
    ASSERT_TRUE(PumpUntil([&] { return done == 6; }));

    // At least one entry for each of the six operations; with an empty log the loop below would
    // pass without checking anything.
    ASSERT_GE(platform::Log::entries().size(), 6u);
    for (const auto& entry : platform::Log::entries()) {
        for (const std::string& secret : {aliceToken, bobToken, std::string(kAlicePassword), std::string(kBobPassword),
                                          m_backend.settings().appKey}) {
            EXPECT_EQ(entry.text.find(secret), std::string::npos) << entry.text;
        }
    }
}

// The generator names the runs after the server kind instead of 0 and 1. GoogleTest needs these
// names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(BothKinds, CloudOwnershipTest, ::testing::Values(BackendKind::Kii, BackendKind::Quillora),
                         [](const auto& info) { return std::string(cloud_backend::KindSegment(info.param)); });

}  // namespace
}  // namespace tovanest
