/*
 * Scripts faults into a backend and checks what a client then sees: a replaced status or body, a
 * dropped connection, a late answer, one spread over lines, or none. The fixture keeps one backend
 * with a client and a token for each kind, so a fault set for one kind can be shown to leave the
 * other alone. A test sets a fault, makes a call, and where needed reads the request log or the
 * stored records to see what the backend did. The last test makes its held calls on another
 * thread, because they return only once they are released.
 */
#include "tools/cloud_backend/CloudBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "platform/json/Document.h"
#include "platform/json/Value.h"
#include "tests/tools/cloud_backend/BackendClient.h"

namespace cloud_backend {
namespace {

using platform::json::dumpCompact;
using platform::json::Value;

// A well-formed query, so a status other than 200 comes from the fault and not from the request.
constexpr const char* kAll = R"({"bucketQuery":{"clause":{"type":"all"}}})";

class CloudBackendFaults : public testing::Test {
protected:
    CloudBackendFaults()
        : kii(backend.baseUrl(BackendKind::Kii), BackendKind::Kii, backend.settings().appId, backend.settings().appKey),
          quillora(backend.baseUrl(BackendKind::Quillora), BackendKind::Quillora, backend.settings().appId, "") {
        // "ann" is seeded once for each kind, and each token is issued for that kind's own user.
        kiiToken = backend.issueToken(BackendKind::Kii, backend.seedUser(BackendKind::Kii, "ann", "pw"));
        quilloraToken = backend.issueToken(BackendKind::Quillora, backend.seedUser(BackendKind::Quillora, "ann", "pw"));
    }

    // Declared before both clients, which are built from its addresses and settings.
    CloudBackend backend;
    BackendClient kii;
    BackendClient quillora;
    std::string kiiToken;
    std::string quilloraToken;
};

TEST_F(CloudBackendFaults, AScriptedAnswerHitsItsEndpointAndKindOnlyAndDoesNothing) {
    backend.fault(BackendKind::Kii, BackendEndpoint::CreateRecord, BackendFault::Status(503));
    auto refused = kii.call("POST", "/buckets/T/objects", kiiToken, R"({"n":1})");
    EXPECT_EQ(refused.status, 503);
    EXPECT_EQ(refused.body, R"({"errorCode":"SCRIPTED_FAULT"})");
    // The scripted answer replaces the create itself, so no record may be left behind.
    EXPECT_TRUE(backend.records(BackendKind::Kii, "T").empty());
    EXPECT_EQ(kii.call("POST", "/buckets/T/query", kiiToken, kAll).status, 200);
    EXPECT_EQ(quillora.call("POST", "/buckets/T/objects", quilloraToken, R"({"n":1})").status, 201);

    // A scripted body: what a server code might answer instead of an object.
    backend.fault(BackendEndpoint::ServerCode, BackendFault::Status(200, "[]"));
    // The fault was set without a kind, and it reaches a call of this kind.
    EXPECT_EQ(quillora.call("POST", "/server-code/versions/current/clear_user", quilloraToken, "").body, "[]");

    // A counted fault clears itself.
    backend.fault(BackendKind::Quillora, BackendEndpoint::Query, BackendFault::Status(500).Times(2));
    EXPECT_EQ(quillora.call("POST", "/buckets/T/query", quilloraToken, kAll).status, 500);
    EXPECT_EQ(quillora.call("POST", "/buckets/T/query", quilloraToken, kAll).status, 500);
    // Times(2) covers the two calls above, so the third is answered normally without clearFaults.
    EXPECT_EQ(quillora.call("POST", "/buckets/T/query", quilloraToken, kAll).status, 200);

    // The faulty requests are logged like any other.
    auto logged = backend.requests(BackendEndpoint::Query);
    // One query of the first kind and three of the second. Index 1 is the first faulted one and
    // index 3 the one after the fault ran out; the assert guards these index reads.
    ASSERT_EQ(logged.size(), 4u);
    EXPECT_EQ(logged[1].status, 500);
    EXPECT_EQ(logged[3].status, 200);
}

TEST_F(CloudBackendFaults, ADroppedConnectionAnswersNothing) {
    backend.fault(BackendKind::Kii, BackendEndpoint::Login, BackendFault::Drop());
    // Sent by hand because login returns only a token and could not show whether an answer came.
    auto r = kii.send("POST", "/api/oauth2/token", kii.app("application/json"), R"({"username":"ann","password":"pw"})");
    EXPECT_FALSE(r.answered);
    // A dropped request is still logged, with status 0 in place of an HTTP status.
    EXPECT_EQ(backend.requests(BackendEndpoint::Login).at(0).status, 0);
    backend.clearFaults();
    // The same credentials now work, so the failure above came from the fault.
    EXPECT_FALSE(kii.login("ann", "pw").empty());
}

TEST_F(CloudBackendFaults, ADelayedAnswerStillComesAndASpreadOneReadsTheSame) {
    backend.fault(BackendKind::Quillora, BackendEndpoint::TokenLogin, BackendFault::Delay(50));
    EXPECT_EQ(quillora.call("GET", "/users/me", quilloraToken).status, 200);

    // Must be read before the fault is set, as the baseline for the spread answer.
    const std::string compact = quillora.call("POST", "/buckets/T/query", quilloraToken, kAll).body;
    backend.fault(BackendKind::Quillora, BackendEndpoint::Query, BackendFault::SpreadOverLines());
    const std::string spread = quillora.call("POST", "/buckets/T/query", quilloraToken, kAll).body;
    EXPECT_NE(spread.find('\n'), std::string::npos);
    EXPECT_EQ(compact.find('\n'), std::string::npos);
    // Parsing the spread body and printing it compactly gives the baseline back, so only the
    // layout differs and not the content.
    EXPECT_EQ(dumpCompact(*platform::json::parse(spread)), compact);
}

TEST_F(CloudBackendFaults, ANeverAnsweredRequestIsHeldUntilClearedOrStopped) {
    backend.fault(BackendKind::Kii, BackendEndpoint::ReadRecord, BackendFault::NeverAnswer());
    // The request arrives from another thread, so the count is polled. After ten seconds the last
    // count is returned, which turns a missing request into a failed comparison instead of an
    // endless loop.
    auto waitForHeld = [&](int n) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (backend.heldCount() != n && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        return backend.heldCount();
    };
    // The async policy is needed: a deferred call would start only at get(), and the held count
    // would never reach 1.
    auto held = std::async(std::launch::async, [&] { return kii.call("GET", "/buckets/T/objects/y", kiiToken); });
    EXPECT_EQ(waitForHeld(1), 1);
    // Must follow the wait above; if the fault were cleared before the request arrived, the call
    // would be answered normally.
    backend.clearFaults();
    EXPECT_FALSE(held.get().answered);
    EXPECT_EQ(waitForHeld(0), 0);

    // Stopping releases what is held and refuses what comes later.
    backend.fault(BackendKind::Kii, BackendEndpoint::ReadRecord, BackendFault::NeverAnswer());
    auto heldAtStop = std::async(std::launch::async, [&] { return kii.call("GET", "/buckets/T/objects/z", kiiToken); });
    EXPECT_EQ(waitForHeld(1), 1);
    // Must come before get(), which would otherwise block on the held request.
    backend.stop();
    EXPECT_FALSE(heldAtStop.get().answered);
    EXPECT_FALSE(backend.running());
    EXPECT_FALSE(kii.call("GET", "/users/me", kiiToken).answered);
}

}  // namespace
}  // namespace cloud_backend
