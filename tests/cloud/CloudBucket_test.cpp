// Buckets: the read-modify-write SafeSave in each of its roads, and the file bucket whose
// credentials come from the main backend's file-server row.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/CloudBucket.h"
#include "cloud/CloudFileBucket.h"
#include "cloud/CloudObjectBody.h"
#include "platform/json/Record.h"
#include "platform/json/Value.h"
#include "tests/cloud/CloudTestSupport.h"

namespace tovanest {
namespace {

using platform::json::Value;
using testing::BackendEndpoint;
using testing::BackendKind;
using Records = CloudBucket::Records;

// Runs buckets against a fake backend that keeps its records in memory and lists the requests it
// got. A test picks the backend kind, seeds rows or sets a fault, starts a call and then pumps
// frames until the callback has run, since answers arrive in later frames. The fixture's SafeSave
// covers the reading half and gathers the save results, which the tests wait for themselves. The
// second fixture covers the file bucket, whose server details are loaded once and shared by
// buckets made afterwards.
class CloudBucketTest : public testing::CloudTest, public ::testing::WithParamInterface<BackendKind> {
protected:
    // What one save callback delivered. The index is the row's place in the list handed back for
    // writing, and the record is null when the save was refused.
    struct Saved {
        std::shared_ptr<CloudObject> record;
        CloudRequestState outcome;
        int index;
    };

    // Runs a SafeSave of "Points"; `write` decides what to write from what was found.
    void SafeSave(std::function<std::optional<Records>(const std::optional<Records>&)> write) {
        // Cleared before the call, so a test counts only the results of its latest SafeSave. The
        // function returns as soon as the read has been answered and `write` has run; the saves
        // may still be under way, so callers pump on m_saved. That wait is also what lets a
        // `write` lambda refer to locals of its test.
        m_asked = false;
        m_saved.clear();
        CloudBucket::Make("Points", BucketScope::Application)
            ->SafeSave(
                std::nullopt,
                [this, write](const std::optional<Records>& found, const CloudRequestState& outcome) {
                    m_asked = true;
                    m_found = found;
                    m_readOutcome = outcome;
                    return write(found);
                },
                [this](std::shared_ptr<CloudObject> record, const CloudRequestState& outcome, int index) {
                    m_saved.push_back({std::move(record), outcome, index});
                });
        EXPECT_TRUE(PumpUntil([&] { return m_asked; }));
    }
    // Frames enough for any save started to come back.
    void Settle() {
        // For tests that expect no save: waiting for a callback would not work there, so this
        // waits until no request is running and gives late callbacks three more frames.
        PumpUntil([&] { return Running() == 0; });
        Step(3);
    }

    bool m_asked = false;
    std::optional<Records> m_found;
    CloudRequestState m_readOutcome;
    std::vector<Saved> m_saved;
};

TEST_P(CloudBucketTest, SafeSaveMarksOnlyRowsThatWereRead) {
    Use(GetParam());
    auto bucket = CloudBucket::Make("Points", BucketScope::Application);
    SafeSave([&](const std::optional<Records>& found) {
        // A read that succeeds without finding rows hands over an empty list; a missing list means
        // that the read failed.
        EXPECT_TRUE(found && found->empty());
        auto row = bucket->CreateNewObj();
        row->Item("country", "DE");
        row->Item("points", 5);
        return Records{row};
    });
    ASSERT_TRUE(PumpUntil([&] { return m_saved.size() == 1; }));
    EXPECT_TRUE(m_saved[0].outcome.IsSuccess());
    EXPECT_EQ(m_saved[0].index, 0);
    // A new row has no earlier copy to be compared with, so it goes out without the mark.
    EXPECT_FALSE(Body(Requests(BackendEndpoint::CreateRecord).at(0)).contains("safetySave"));

    // Together with the row just created, the next read finds two.
    m_backend.seedRecord(GetParam(), "Points", alice, Value::object({{"country", "AT"}, {"points", 1}}));
    SafeSave([](const std::optional<Records>& found) {
        EXPECT_EQ(found ? found->size() : 0u, 2u);
        // Each row is changed from the value that was read: 5 becomes 15 and 1 becomes 11.
        // Returning the same list sends both as updates.
        for (const auto& row : *found) row->Item("points", row->Get<int>("points") + 10);
        return found;
    });
    ASSERT_TRUE(PumpUntil([&] { return m_saved.size() == 2; }));
    std::vector<int> indices;
    for (const Saved& s : m_saved) {
        EXPECT_TRUE(s.outcome.IsSuccess()) << s.outcome.ResponseCode;
        indices.push_back(s.index);
    }
    // The saves may finish in either order, so the indices are sorted before they are compared.
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ(indices, (std::vector<int>{0, 1}));
    for (const auto& update : Requests(BackendEndpoint::UpdateRecord)) {
        // The mark comes with the modification time that was read, which lets the backend notice
        // that a row has changed since.
        EXPECT_EQ(Body(update)["safetySave"], 1);
        EXPECT_TRUE(Body(update).contains("_modified")) << update.body;
    }
    // The smaller of the two results is 1 + 10 = 11, so a lower value would mean that a row was
    // not updated.
    for (const Value& row : m_backend.records(GetParam(), "Points")) EXPECT_GE(row["points"].get<int>(), 11);
}

TEST_P(CloudBucketTest, SafeSaveWritesNothingWithoutRowsToWrite) {
    Use(GetParam());
    auto bucket = CloudBucket::Make("Points", BucketScope::Application);
    struct Case {
        const char* name;
        bool failRead;
        bool returnNone;
    };
    // The third case does hand back a row, yet it must not be written: after a failed read there
    // is no knowing what it would overwrite.
    for (const Case& c : {Case{"an empty list", false, false}, {"none", false, true}, {"after a failed read", true, false}}) {
        SCOPED_TRACE(c.name);
        if (c.failRead) m_backend.fault(BackendEndpoint::Query, Answering(500));
        SafeSave([&](const std::optional<Records>&) -> std::optional<Records> {
            if (c.returnNone) return std::nullopt;
            if (c.failRead) return Records{bucket->CreateNewObj()};
            return Records{};
        });
        EXPECT_EQ(m_found.has_value(), !c.failRead);
        EXPECT_EQ(m_readOutcome.IsSuccess(), !c.failRead);
        // All three cases expect silence, so the requests get time to finish before the lists are
        // checked for being empty.
        Settle();
        EXPECT_TRUE(m_saved.empty());
        EXPECT_TRUE(Requests(BackendEndpoint::CreateRecord).empty());
        // Otherwise a fault would carry over into the next case.
        m_backend.clearFaults();
    }
}

TEST_P(CloudBucketTest, ASafetySaveOverANewerCopyIsRefused) {
    Use(GetParam());
    m_backend.seedRecord(GetParam(), "Points", alice, Value::object({{"country", "DE"}, {"points", 1}}));
    std::shared_ptr<CloudObject> stale;
    SafeSave([&](const std::optional<Records>& found) -> std::optional<Records> {
        // Keeps the record as first read, with its old modification time. Returning an empty list
        // ends this SafeSave without a write.
        stale = found->front();
        return Records{};
    });
    // Someone writes the row after it was read.
    m_backend.advanceClock(1000);
    SafeSave([](const std::optional<Records>& found) {
        found->front()->Item("points", 2);
        return found;
    });
    ASSERT_TRUE(PumpUntil([&] { return m_saved.size() == 1; }));
    ASSERT_TRUE(m_saved[0].outcome.IsSuccess());

    m_saved.clear();
    stale->Item("points", 7);
    // The record is saved directly here and not through the bucket, so the test sets the mark
    // itself.
    stale->Item("safetySave", 1);
    stale->SafeSave(
        [&](std::shared_ptr<CloudObject> r, const CloudRequestState& s) { m_saved.push_back({std::move(r), s, 0}); },
        true);
    ASSERT_TRUE(PumpUntil([&] { return m_saved.size() == 1; }));
    // A refusal reaches the callback as a null record with result code 3 and response 409. The
    // stored row keeps the 2 of the write in between; the stale 7 is dropped.
    EXPECT_EQ(m_saved[0].record, nullptr);
    EXPECT_EQ(m_saved[0].outcome.ResultCode(), 3);
    EXPECT_EQ(m_saved[0].outcome.ResponseCode, 409);
    EXPECT_EQ(m_backend.records(GetParam(), "Points").at(0)["points"], 2);
}

// A plain row for the typed query. Only members listed in jsonFields are filled, and their names
// must match the keys of the stored row.
struct PointsRow {
    std::string country;
    int points = 0;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(country), PJ_FIELD(points)};
};

TEST_P(CloudBucketTest, ATypedQueryHandsOverPlainRowsBesideTheRecords) {
    Use(GetParam());
    m_backend.seedRecord(GetParam(), "Points", alice, Value::object({{"country", "DE"}, {"points", 4}}));
    bool called = false;
    std::optional<std::vector<PointsRow>> rows;
    std::optional<Records> records;
    CloudBucket::Make("Points", BucketScope::Application)
        ->Query<PointsRow>(std::nullopt, [&](auto r, auto recs, const CloudRequestState&) {
            called = true;
            rows = std::move(r);
            records = std::move(recs);
        });
    ASSERT_TRUE(PumpUntil([&] { return called; }));
    ASSERT_TRUE(rows && records);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front().country, "DE");
    EXPECT_EQ(rows->front().points, 4);
    // The record beside the plain row carries the same values and can still be changed and saved.
    EXPECT_EQ(records->front()->Get<int>("points"), 4);

    m_backend.fault(BackendEndpoint::Query, Answering(500));
    // Only the flag is reset. Rows and records still hold the first answer, so finding them empty
    // below proves that the failed query handed over nothing for either.
    called = false;
    CloudBucket::Make("Points", BucketScope::Application)
        ->Query<PointsRow>(std::nullopt, [&](auto r, auto recs, const CloudRequestState&) {
            called = true;
            rows = std::move(r);
            records = std::move(recs);
        });
    ASSERT_TRUE(PumpUntil([&] { return called; }));
    EXPECT_FALSE(rows.has_value());
    EXPECT_FALSE(records.has_value());
}

// Runs each parameterised test once per backend kind and puts the kind's name at the end of the
// test's name.
INSTANTIATE_TEST_SUITE_P(BothKinds, CloudBucketTest, ::testing::Values(BackendKind::Kii, BackendKind::Quillora),
                         [](const auto& info) { return std::string(cloud_backend::KindSegment(info.param)); });

// In the editor, where a successful request's log line also carries its answer.
class CloudFileBucketTest : public testing::CloudTest {
protected:
    // The profile text has to be set before the base SetUp, which starts the test's world from it.
    void SetUp() override {
        m_deviceProfileJson = R"({"isEditor": true})";
        CloudTest::SetUp();
    }
};

TEST_F(CloudFileBucketTest, TheFileBucketTalksToTheFileServerOnceItsRowHasArrived) {
    Use(BackendKind::Quillora);
    auto early = CloudFileBucket::Make("HeadBucket", BucketScope::Application);
    EXPECT_EQ(early->HeadPars.Url, m_backend.baseUrl(BackendKind::Quillora)) << "the main backend until then";

    CloudFileBucket::LoadFileServerInfo();
    // The shared pointer is null until the row has arrived, so it serves as the sign that loading
    // is done.
    ASSERT_TRUE(PumpUntil([&] { return CloudFileBucket::m_fileServer != nullptr; }));
    const std::string fileToken = CloudFileBucket::m_fileServer->Get<std::string>("Token");
    EXPECT_FALSE(fileToken.empty());
    EXPECT_FALSE(CloudFileBucket::m_fileServer->Has("AppKey"));

    // Made after the row arrived, so it takes address, app id and server type from the row. The
    // type is Kii although the main backend is Quillora: the two are independent.
    auto bucket = CloudFileBucket::Make("HeadBucket", BucketScope::Application);
    EXPECT_EQ(bucket->HeadPars.ServerType, CloudServerType::Kii);
    EXPECT_EQ(bucket->HeadPars.Url, m_backend.fileServerUrl());
    EXPECT_EQ(bucket->HeadPars.AppId, m_backend.settings().fileAppId);
    auto portrait = bucket->CreateNewObj();
    bool saved = false;
    // The record is saved before its body is uploaded; the stored body is later looked up by the
    // record's id.
    portrait->Save([&](auto r, const CloudRequestState&) { saved = r != nullptr; });
    ASSERT_TRUE(PumpUntil([&] { return saved; }));
    bool uploaded = false;
    portrait->Body->UploadImgBody("jpeg", [&](auto r, const CloudRequestState&) { uploaded = r != nullptr; });
    ASSERT_TRUE(PumpUntil([&] { return uploaded; }));
    EXPECT_EQ(m_backend.fileRecords("HeadBucket").size(), 1u);
    EXPECT_EQ(m_backend.fileBody("HeadBucket", portrait->Id()), "jpeg");

    EXPECT_TRUE(LogHas("\r\nResponse\r\n{\"modifiedAt\"")) << "the editor logs answers";
    // Answers are logged in the editor, and the answer with the file-server row contains the
    // token. Every entry is searched, to show that the token is kept out of the log.
    for (const auto& entry : platform::Log::entries()) {
        EXPECT_EQ(entry.text.find(fileToken), std::string::npos) << entry.text;
    }
}

TEST_F(CloudFileBucketTest, AFileServerRowThatCannotBeReadIsLoggedAndTriedAgain) {
    Use(BackendKind::Kii);
    struct Case {
        cloud_backend::BackendFault fault;
        const char* error;
    };
    // Two ways to end up without a row: the request fails, or it succeeds with an empty result
    // list. Each has its own error text.
    for (const Case& c : {Case{Answering(500), "load file server faile!"},
                          {Answering(200, R"({"results":[]})"), "you didn't config file server!"}}) {
        SCOPED_TRACE(c.error);
        m_backend.fault(BackendEndpoint::Query, c.fault);
        const size_t before = Requests(BackendEndpoint::Query).size();
        CloudFileBucket::LoadFileServerInfo();
        ASSERT_TRUE(PumpUntil([&] { return platform::Log::contains(platform::LogLevel::Error, c.error); }));
        EXPECT_EQ(CloudFileBucket::m_fileServer, nullptr);
        // Exactly one more query: a failed load is not repeated by itself. The pointer stays null,
        // and that is what lets a later call try again.
        EXPECT_EQ(Requests(BackendEndpoint::Query).size(), before + 1);
    }
    m_backend.clearFaults();
    CloudFileBucket::LoadFileServerInfo();
    ASSERT_TRUE(PumpUntil([&] { return CloudFileBucket::m_fileServer != nullptr; }));
    const size_t loaded = Requests(BackendEndpoint::Query).size();
    // With the row in place another call sends nothing, so the count stays the same after three
    // more frames.
    CloudFileBucket::LoadFileServerInfo();
    Step(3);
    EXPECT_EQ(Requests(BackendEndpoint::Query).size(), loaded) << "loaded once per run";
}

}  // namespace
}  // namespace tovanest
