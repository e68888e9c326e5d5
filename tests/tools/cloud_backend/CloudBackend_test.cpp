/*
 * Runs the same checks against the two kinds of cloud backend, Kii and Quillora, over HTTP from a
 * test client, and then looks into the backend object for what was really stored. The fixture
 * starts a fresh backend with its own client for each test, so accounts, records and user numbers
 * don't carry over. A test usually registers accounts, sends requests with their tokens, and
 * compares the status codes with the state held by the server. Where the kinds differ, the
 * expected value is picked by the test parameter. The last test leaves the fixture aside and
 * drives the standalone program as a child process, through a pipe and a signal.
 */
#include "tools/cloud_backend/CloudBackend.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "platform/json/Document.h"
#include "platform/json/Value.h"
#include "tests/tools/cloud_backend/BackendClient.h"

namespace cloud_backend {
namespace {

using platform::json::dumpCompact;
using platform::json::Value;

// Gives the readable suffix of each test's name. GoogleTest accepts only letters, digits and
// underscores here, and the names must differ within a suite.
std::string KindName(const testing::TestParamInfo<BackendKind>& info) {
    return info.param == BackendKind::Kii ? "Kii" : "Quillora";
}

// A backend with a client of the kind under test, and the log lines it wrote.
class CloudBackendTest : public testing::TestWithParam<BackendKind> {
protected:
    // The client copies its address, app id and key from the running backend, so the backend has
    // to be constructed first. The member order below ensures that.
    CloudBackendTest()
        : backend(Settings()),
          client(backend.baseUrl(GetParam()), GetParam(), backend.settings().appId, backend.settings().appKey) {}

    // Called while the members are still being initialised: it may touch only linesMutex and
    // lines, which are declared before the backend. The two platform tokens map to the player ids
    // that the platform token test expects back.
    BackendSettings Settings() {
        BackendSettings s;
        s.platformTokens = {{"kit-token-g7", "g-player-7"}, {"kit-token-g8", "g-player-8"}};
        // Captures this, so the fixture must stay in place while the backend can log. The lock
        // lets the backend write lines from a thread other than the one running the test.
        s.log = [this](const std::string& line) {
            std::lock_guard lock(linesMutex);
            lines.push_back(line);
        };
        return s;
    }

    bool kii() const { return GetParam() == BackendKind::Kii; }
    std::string idField() const { return kii() ? "userID" : "_id"; }

    // Registers and logs in; returns the token.
    std::string Account(const std::string& name, const std::string& password = "pw-secret") {
        // A function that returns a value can't use ASSERT, so a failed registration is recorded
        // and the login is still tried. A failed login shows up as an empty token, as the login
        // tests below check.
        EXPECT_EQ(client.registerUser(name, password).status, 201);
        return client.login(name, password);
    }

    // Order matters for the members from here on. The log callback uses the mutex and the lines,
    // so they are built before the backend and destroyed after it; the client comes last because
    // it is built from the backend.
    std::mutex linesMutex;
    std::vector<std::string> lines;
    CloudBackend backend;
    BackendClient client;
};

using CloudBackendAuth = CloudBackendTest;
using CloudBackendOwnership = CloudBackendTest;

// Follows one account from registration to deletion. The clock is set by hand so that the times in
// headers and bodies can be compared as exact text.
TEST_P(CloudBackendAuth, RegistersEachNameOnceAndLogsInWithTheServerClock) {
    backend.setClock(1893499200000);  // 2030-01-01 12:00:00 UTC
    auto first = client.registerUser("ann", "pw-1", Value{{"DisplayName", "Ann"}});
    ASSERT_EQ(first.status, 201);
    auto second = client.registerUser("bob", "pw-2");
    ASSERT_EQ(second.status, 201);
    // A taken name gives 409 even with another password, and an empty name gives 400. Both come
    // after the two good registrations, so the numbers checked below are simply the first two.
    EXPECT_EQ(client.registerUser("ann", "other").status, 409);
    EXPECT_EQ(client.registerUser("", "pw").status, 400);

    // The server numbers its users; `Kii` hides the number in a mail address.
    const std::string annId = first.json()[idField()].get<std::string>();
    EXPECT_FALSE(annId.empty());
    // Each kind answers with its own id field and must not carry the other's.
    EXPECT_FALSE(first.json().contains(kii() ? "_id" : "userID"));
    if (kii()) {
        EXPECT_EQ(first.json()["emailAddress"], "10000001" + backend.settings().emailSuffix);
        EXPECT_EQ(second.json()["emailAddress"], "10000002" + backend.settings().emailSuffix);
    } else {
        EXPECT_EQ(first.json()["numid"], 10000001);
        EXPECT_EQ(second.json()["numid"], 10000002);
    }

    EXPECT_EQ(client.login("ann", "wrong"), "");
    EXPECT_EQ(client.login("nobody", "pw-1"), "");
    // Sent by hand because client.login returns just the token, while this step also needs the
    // Date header and the body.
    auto login = client.send("POST", "/api/oauth2/token", client.app("application/json"),
                             dumpCompact(Value{{"username", "ann"}, {"password", "pw-1"}}));
    ASSERT_EQ(login.status, 200);
    EXPECT_EQ(login.json()["id"], annId);
    const std::string token = login.json()["access_token"].get<std::string>();
    EXPECT_EQ(login.header("Date"), "Tue, 01 Jan 2030 12:00:00 GMT");
    // Both kinds send the time in the Date header; Quillora repeats it in the body as _time, and
    // Kii must not.
    if (kii()) {
        EXPECT_FALSE(login.json().contains("_time"));
    } else {
        EXPECT_EQ(login.json()["_time"], "2030-01-01 12:00:00");
    }

    // 61 seconds change both the minute and the second: 12:00:00 becomes 12:01:01. A reply that
    // reused the login time would be caught.
    backend.advanceClock(61'000);
    auto me = client.call("GET", "/users/me", token);
    ASSERT_EQ(me.status, 200);
    EXPECT_EQ(me.json()[idField()], annId);
    EXPECT_EQ(me.json()["loginName"], "ann");
    EXPECT_EQ(me.json()["DisplayName"], "Ann");
    EXPECT_FALSE(me.json().contains("password"));
    EXPECT_EQ(me.header("Date"), "Tue, 01 Jan 2030 12:01:01 GMT");
    if (!kii()) {
        EXPECT_EQ(me.json()["_time"], "2030-01-01 12:01:01");
    }

    // Each answer is one line of compact JSON.
    EXPECT_EQ(me.body, dumpCompact(me.json()));

    // A deleted account's tokens and password no longer let anyone in; its name is free again.
    EXPECT_EQ(client.call("DELETE", "/users/me", token).status, 204);
    // The token was valid a moment ago, so 401 here comes from the deletion. The login after it
    // fails for the same reason, although name and password are unchanged.
    EXPECT_EQ(client.call("GET", "/users/me", token).status, 401);
    EXPECT_EQ(client.login("ann", "pw-1"), "");
    EXPECT_EQ(client.registerUser("ann", "pw-3").status, 201);
}

TEST_P(CloudBackendAuth, RefusesRequestsWithoutAValidTokenOfThisKindAndApp) {
    const std::string token = Account("ann");
    ASSERT_FALSE(token.empty());
    const BackendKind other = kii() ? BackendKind::Quillora : BackendKind::Kii;
    // The same login name can exist in both kinds, since their accounts are separate. The token
    // belongs to a real account, so its refusal can only come from being used on the wrong kind.
    const std::string otherToken = backend.issueToken(other, backend.seedUser(other, "ann", "pw"));
    BackendClient wrongApp(backend.baseUrl(GetParam()), GetParam(), "another-app", backend.settings().appKey);
    BackendClient wrongKey(backend.baseUrl(GetParam()), GetParam(), backend.settings().appId, "another-key");

    struct Case {
        const char* what;
        const BackendClient* with;
        std::string token;
        int status;
    };
    // The wrong app id and wrong app key cases use a token that is otherwise good, so each changes
    // one thing. The last case is the control: it shows that the paths and the query themselves
    // are accepted.
    const std::vector<Case> cases = {
        {"no token", &client, "", 401},
        {"an unknown token", &client, "0123456789abcdef", 401},
        {"the other kind's token", &client, otherToken, 401},
        {"another app id", &wrongApp, token, 401},
        {"another app key", &wrongKey, token, kii() ? 401 : 200},  // `Quillora` carries no key
        {"its own token", &client, token, 200},
    };
    const std::string query = dumpCompact(Value{{"bucketQuery", {{"clause", {{"type", "all"}}}}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Checked on a user path and on a bucket path, so a token check that covers just one of
        // them fails the test.
        EXPECT_EQ(c.with->call("GET", "/users/me", c.token).status, c.status);
        EXPECT_EQ(c.with->call("POST", "/buckets/Rank/query", c.token, query).status, c.status);
    }
}

TEST_P(CloudBackendOwnership, AnotherUsersRecordsAndUserRecordStayOutOfReach) {
    const std::string a = Account("ann");
    const std::string b = Account("bob");
    // The result is dereferenced without a check, so the account must already be registered.
    const std::string annId = *backend.userIdOf(GetParam(), "ann");
    const std::string bobId = *backend.userIdOf(GetParam(), "bob");

    // The writer is the owner, whatever the body claims.
    auto created = client.call("POST", "/buckets/Rank/objects", a, dumpCompact(Value{{"score", 5}, {"_owner", bobId}}));
    ASSERT_EQ(created.status, 201);
    const std::string id = created.json()["objectID"].get<std::string>();
    // The two kinds differ in the creation reply: modifiedAt is present for Quillora and absent
    // for Kii.
    EXPECT_EQ(created.json().contains("modifiedAt"), !kii());
    ASSERT_EQ(backend.records(GetParam(), "Rank").size(), 1u);
    EXPECT_EQ(backend.records(GetParam(), "Rank")[0]["_owner"], annId);

    // Turns a POST on a record into an update. The same header and body are used for bob's refused
    // attempt and ann's accepted one, so the token is the only difference.
    const platform::HeaderList patch = {{"X-HTTP-Method-Override", "PATCH"}};
    const std::string change = dumpCompact(Value{{"score", 99}});
    const std::string record = "/buckets/Rank/objects/" + id;
    EXPECT_EQ(client.call("GET", record, b).status, 403);
    EXPECT_EQ(client.call("POST", record, b, change, patch).status, 403);
    EXPECT_EQ(client.call("DELETE", record, b).status, 403);
    EXPECT_EQ(client.call("DELETE", "/buckets/Rank/", b).status, 403);
    EXPECT_EQ(client.call("GET", "/users/" + annId, b).status, 403);
    EXPECT_EQ(client.call("POST", "/users/" + annId, b, dumpCompact(Value{{"DisplayName", "x"}})).status, 403);
    EXPECT_EQ(client.call("GET", "/users/LOGIN_NAME:ann", b).status, 403);
    // A query is not refused like the direct requests above. It succeeds and leaves out records of
    // other users, so bob sees an empty list.
    auto bobsView = client.call("POST", "/buckets/Rank/query", b, R"({"bucketQuery":{"clause":{"type":"all"}}})");
    ASSERT_EQ(bobsView.status, 200);
    EXPECT_TRUE(bobsView.json()["results"].empty());
    // Reads the backend directly, because a 403 alone doesn't prove that nothing was written: the
    // score is still 5, not 99, and ann has no DisplayName.
    EXPECT_EQ(backend.records(GetParam(), "Rank")[0]["score"], 5);
    EXPECT_FALSE(backend.user(GetParam(), annId)->contains("DisplayName"));

    // The owner does all of it; a user bucket is reached through "me" only.
    EXPECT_EQ(client.call("POST", record, a, change, patch).status, 200);
    EXPECT_EQ(client.call("GET", record, a).json()["score"], 99);
    EXPECT_EQ(client.call("POST", "/users/me/buckets/Mine/objects", a, R"({"n":1})").status, 201);
    EXPECT_EQ(backend.userRecords(GetParam(), annId, "Mine").size(), 1u);
    // The path is the same one ann used, but "me" is resolved from the token. Bob therefore
    // queries his own Mine bucket, which is empty.
    EXPECT_TRUE(client.call("POST", "/users/me/buckets/Mine/query", b, R"({"bucketQuery":{"clause":{"type":"all"}}})")
                    .json()["results"]
                    .empty());
    EXPECT_EQ(client.call("DELETE", record, a).status, 204);
    EXPECT_TRUE(backend.records(GetParam(), "Rank").empty());
}

// Server codes receive ids and names as parameters, which a caller can fill in freely. The test
// checks that erasing works for the caller's own account only, and that bob's attempts leave ann's
// coins and record in place.
TEST_P(CloudBackendOwnership, ServerCodesTakeTheirTargetFromTheToken) {
    const std::string a = Account("ann");
    const std::string b = Account("bob");
    const std::string annId = *backend.userIdOf(GetParam(), "ann");
    const std::string bobId = *backend.userIdOf(GetParam(), "bob");
    ASSERT_EQ(client.call("POST", "/users/" + annId, a, R"({"coins":10})").status, 200);
    ASSERT_EQ(client.call("POST", "/buckets/Rank/objects", a, R"({"score":1})").status, 201);
    const std::string code = "/server-code/versions/current/";

    EXPECT_EQ(client.call("POST", code + "clear_user1", b, R"({"loginName":"ann"})").status, 403);
    EXPECT_EQ(client.call("POST", code + "clear_user", b, dumpCompact(Value{{"userid", annId}})).status, 403);
    EXPECT_EQ(backend.user(GetParam(), annId)->value("coins", 0), 10);
    EXPECT_EQ(backend.records(GetParam(), "Rank").size(), 1u);

    // Here the parameter is meant to name someone else: ann's id is accepted from bob, while his
    // own id gives 400.
    EXPECT_EQ(client.call("POST", code + "del_friend", b, dumpCompact(Value{{"id", annId}})).status, 200);
    EXPECT_EQ(client.call("POST", code + "del_friend", b, dumpCompact(Value{{"id", bobId}})).status, 400);
    // An unknown code gives 404, and parameters that are an array instead of an object give 400.
    EXPECT_EQ(client.call("POST", code + "no_such_code", b, "").status, 404);
    EXPECT_EQ(client.call("POST", code + "clear_user1", b, "[]").status, 400);

    auto erased = client.call("POST", code + "clear_user1", a, R"({"loginName":"ann"})");
    EXPECT_EQ(erased.status, 200);
    EXPECT_EQ(erased.body, "{}");
    // Erasing empties the account but doesn't delete it: coins and the Rank record are gone, while
    // loginName remains.
    EXPECT_FALSE(backend.user(GetParam(), annId)->contains("coins"));
    EXPECT_EQ(backend.user(GetParam(), annId)->value("loginName", ""), "ann");
    EXPECT_TRUE(backend.records(GetParam(), "Rank").empty());
}

TEST_P(CloudBackendOwnership, APlatformTokenProvesItsIdAndOpensOnlyTheAccountOfThatId) {
    const std::string device = Account("device-1");
    const std::string code = "/server-code/versions/current/verify_platform_token";

    // No account carries the id yet: the id alone, no session.
    auto fresh = client.call("POST", code, device, R"({"token":"kit-token-g7"})");
    // ASSERT rather than EXPECT, since the exact body below means nothing if the call failed.
    ASSERT_EQ(fresh.status, 200);
    EXPECT_EQ(fresh.body, R"({"id":"g-player-7"})");

    // An account carries it: a session of that account, which reaches that account's record.
    ASSERT_EQ(client.registerUser("g-player-7", "held-by-the-other-install").status, 201);
    // What ties the account to the platform id is its login name, which is the id itself. The
    // password plays no part in the calls that follow.
    const std::string holderId = *backend.userIdOf(GetParam(), "g-player-7");
    auto held = client.call("POST", code, device, R"({"token":"kit-token-g7"})");
    ASSERT_EQ(held.status, 200);
    auto answer = platform::json::parse(held.body);
    ASSERT_TRUE(answer && answer->is_object());
    EXPECT_EQ(answer->value("id", ""), "g-player-7");
    const std::string session = answer->value("access_token", "");
    ASSERT_FALSE(session.empty());
    // Another user's record would give 403, so 200 on this path shows that the new session belongs
    // to the holder and not to the device account.
    EXPECT_EQ(client.call("GET", "/users/" + holderId, session).status, 200);

    // The holder asking for its own id gets no second session.
    EXPECT_EQ(client.call("POST", code, session, R"({"token":"kit-token-g7"})").body, R"({"id":"g-player-7"})");

    struct Bad {
        const char* params;
        int status;
    };
    // An unknown, empty, non-text or absent token gives 403, so a bare id proves nothing.
    // Parameters that are not an object give 400.
    for (const Bad& bad : {Bad{R"({"token":"guessed"})", 403}, Bad{R"({"token":""})", 403}, Bad{R"({"token":7})", 403},
                           Bad{R"({"id":"g-player-7"})", 403}, Bad{"[]", 400}}) {
        SCOPED_TRACE(bad.params);
        auto refused = client.call("POST", code, device, bad.params);
        EXPECT_EQ(refused.status, bad.status);
        // Searches the raw text, so it holds whatever shape the refusal has.
        EXPECT_EQ(refused.body.find("access_token"), std::string::npos);
    }
    // A valid platform token doesn't replace the caller's own session.
    EXPECT_EQ(client.call("POST", code, "", R"({"token":"kit-token-g7"})").status, 401) << "a caller with a session only";
}

TEST_P(CloudBackendOwnership, TheFileServerRowGivesNoKeyAndATokenForTheCallersOwnFiles) {
    const std::string a = Account("ann");
    const std::string b = Account("bob");
    // Returns the single row that a caller finds in FileServerBucket, failing the test if there
    // are none or several.
    auto fileRow = [&](const std::string& token) {
        auto r = client.call("POST", "/buckets/FileServerBucket/query", token, R"({"bucketQuery":{"clause":{"type":"all"}}})");
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.json()["results"].size(), 1u);
        return r.json()["results"][0];
    };
    const Value annRow = fileRow(a);
    const Value bobRow = fileRow(b);
    EXPECT_FALSE(annRow.contains("AppKey"));
    EXPECT_EQ(annRow["AppId"], backend.settings().fileAppId);
    EXPECT_EQ(annRow["Url"], backend.fileServerUrl());
    // The token differs between accounts but stays the same when one account asks again.
    EXPECT_NE(annRow["Token"], bobRow["Token"]);
    EXPECT_EQ(fileRow(a)["Token"], annRow["Token"]);
    // Clients can read this bucket but not add to it, so no one can plant a row with other values.
    EXPECT_EQ(client.call("POST", "/buckets/FileServerBucket/objects", a, R"({"AppKey":"x"})").status, 403);

    // The file server is `Kii`, reached with the row's values and no app key.
    BackendClient files(annRow["Url"].get<std::string>(), BackendKind::Kii, annRow["AppId"].get<std::string>(), "");
    const std::string annFiles = annRow["Token"].get<std::string>();
    const std::string bobFiles = bobRow["Token"].get<std::string>();
    // The token from the main login is unknown to the file server; only the one from the row opens
    // it.
    EXPECT_EQ(files.call("POST", "/buckets/HeadBucket/objects", a, "{}").status, 401);
    auto head = files.call("POST", "/buckets/HeadBucket/objects", annFiles, "{}");
    ASSERT_EQ(head.status, 201);
    const std::string body = "/buckets/HeadBucket/objects/" + head.json()["objectID"].get<std::string>() + "/body";
    // These bytes are not valid UTF-8, so the upload, the stored body and the download are checked
    // as raw bytes rather than text.
    const std::string picture("\xFF\xD8\xFF\xE0 not really a picture", 24);
    platform::HeaderList image = {{"Authorization", "Bearer " + annFiles}, {"x-kii-appid", files.appId()},
                                  {"x-kii-appkey", ""}, {"Content-Type", "image/jpeg"}};
    EXPECT_EQ(files.send("PUT", "/api/apps/" + files.appId() + body, image, picture, true).status, 200);
    EXPECT_EQ(backend.fileBody("HeadBucket", head.json()["objectID"].get<std::string>()), picture);
    EXPECT_EQ(files.call("GET", body, bobFiles).status, 403);
    EXPECT_EQ(files.call("GET", "/users/me", annFiles).status, 403);  // a file token is no account

    // The LL suffix forces 64-bit arithmetic: 50 years of 365 days are 1,576,800,000,000 ms, far
    // beyond a 32-bit int. The sum is 3,470,299,200,000.
    const std::int64_t fiftyYears = 1893499200000 + 50LL * 365 * 24 * 3600 * 1000;
    auto published = files.call("POST", body + "/publish", annFiles, dumpCompact(Value{{"expiresAt", fiftyYears}}));
    ASSERT_EQ(published.status, 200);
    const std::string url = published.json()["url"].get<std::string>();
    ASSERT_TRUE(url.starts_with(backend.fileServerUrl()));
    // The whole link serves as the base address, and the request adds no path and no headers, so
    // the download relies on the link alone.
    BackendClient anyone(url, BackendKind::Kii, "", "");
    auto link = anyone.send("GET", "", {});
    EXPECT_EQ(link.status, 200);
    EXPECT_EQ(link.body, picture);
    EXPECT_EQ(link.header("Content-Type"), "image/jpeg");
}

TEST_P(CloudBackendOwnership, ABodyIsItsOwnersAndAPublishedLinkLastsUntilItExpires) {
    const std::string a = Account("ann");
    const std::string b = Account("bob");
    const std::string id =
        client.call("POST", "/users/me/buckets/Info/objects", a, "{}").json()["objectID"].get<std::string>();
    const std::string body = "/users/me/buckets/Info/objects/" + id + "/body";
    EXPECT_EQ(client.call("GET", body, a).status, 404);  // nothing uploaded yet
    EXPECT_EQ(client.call("POST", body + "/publish", a, R"({"expiresAt":1893456060000})").status, 404);

    platform::HeaderList text = client.auth(a, "text/plain");
    // Index 1 is the Content-Type in Quillora's header order, after quillora-token. For Kii it
    // would be a different header, so a change of order in the client breaks this line.
    if (!kii()) text[1].second = "text/plain;charset=utf-8";
    EXPECT_EQ(client.send("PUT", "/api/apps/" + client.appId() + body, text, "Grüße, 你好", true).status, 200);
    auto down = client.call("GET", body, a);
    EXPECT_EQ(down.status, 200);
    EXPECT_EQ(down.body, "Grüße, 你好");
    EXPECT_EQ(down.header("Content-Type"), kii() ? "text/plain" : "text/plain;charset=utf-8");
    // bob's "me" is bob: his bucket has no such record.
    EXPECT_EQ(client.call("GET", body, b).status, 404);

    // The expiry has to be a number; text gives 400.
    EXPECT_EQ(client.call("POST", body + "/publish", a, R"({"expiresAt":"soon"})").status, 400);
    // The expiry is 2030-01-01 00:01:00 UTC. No clock is set in this test, so it relies on the
    // backend starting before that time, by no more than the 60 seconds added below.
    auto published = client.call("POST", body + "/publish", a, R"({"expiresAt":1893456060000})");
    ASSERT_EQ(published.status, 200);
    BackendClient link(published.json()["url"].get<std::string>(), GetParam(), "", "");
    EXPECT_EQ(link.send("GET", "", {}).body, "Grüße, 你好");
    backend.advanceClock(60'000);
    EXPECT_EQ(link.send("GET", "", {}).status, 404);
}

// A save marked safetySave goes through only if its _modified stamp matches the stored one. The
// points show which saves landed: 1, then 2, then 3 refused twice, then 4, and 5 refused.
TEST_P(CloudBackendOwnership, ASafetySaveOverANewerCopyIsRefused) {
    const std::string a = Account("ann");
    const std::string id =
        client.call("POST", "/buckets/Country/objects", a, R"({"points":1})").json()["objectID"].get<std::string>();
    const std::string path = "/buckets/Country/objects/" + id;
    const platform::HeaderList patch = {{"X-HTTP-Method-Override", "PATCH"}};
    const Value read = client.call("GET", path, a).json();
    ASSERT_TRUE(read.contains("_modified"));

    // Another writer changes the row in the same millisecond: the stamp still moves on.
    auto first = client.call("POST", path, a, R"({"points":2})", patch);
    ASSERT_EQ(first.status, 200);
    // Strictly greater, not just different: with equal stamps a stale copy would look current and
    // overwrite the newer one.
    EXPECT_GT(first.json()["_modified"].get<std::int64_t>(), read["_modified"].get<std::int64_t>());

    Value stale{{"points", 3}, {"safetySave", 1}, {"_modified", read["_modified"]}};
    EXPECT_EQ(client.call("POST", path, a, dumpCompact(stale), patch).status, 409);
    // Leaving the stamp out is refused as well, so a client can't skip the comparison by
    // forgetting it.
    Value noStamp{{"points", 3}, {"safetySave", 1}};
    EXPECT_EQ(client.call("POST", path, a, dumpCompact(noStamp), patch).status, 409);
    EXPECT_EQ(backend.records(GetParam(), "Country")[0]["points"], 2);

    // The copy as last read, its stamp sent as text the way a first save leaves it.
    Value fresh{{"points", 4}, {"safetySave", 1}, {"_modified", std::to_string(first.json()["_modified"].get<std::int64_t>())}};
    EXPECT_EQ(client.call("POST", path, a, dumpCompact(fresh), patch).status, 200);
    const Value stored = backend.records(GetParam(), "Country")[0];
    EXPECT_EQ(stored["points"], 4);
    // safetySave is an instruction to the server and must not end up in the stored record.
    EXPECT_FALSE(stored.contains("safetySave"));

    // An update is a POST with the method override; without it nothing changes.
    EXPECT_EQ(client.call("POST", path, a, R"({"points":5})").status, 405);
    EXPECT_EQ(backend.records(GetParam(), "Country")[0]["points"], 4);
}

TEST_P(CloudBackendOwnership, ANewRecordWithCoverIdTakesTheWritersIdOnQuillora) {
    const std::string a = Account("ann");
    const std::string annId = *backend.userIdOf(GetParam(), "ann");
    auto created = client.call("POST", "/buckets/Share/objects", a, R"({"coverid":1,"n":1})");
    ASSERT_EQ(created.status, 201);
    // Compares two booleans: the ids must be equal on Quillora and must differ on Kii. The coverid
    // field is dropped on both.
    EXPECT_EQ(created.json()["objectID"] == annId, !kii());
    EXPECT_FALSE(backend.records(GetParam(), "Share")[0].contains("coverid"));
    if (!kii()) {
        // The second record would get the same id, ann's, so it collides with the first and gives
        // 409.
        EXPECT_EQ(client.call("POST", "/buckets/Share/objects", a, R"({"coverid":1})").status, 409);
    }
}

TEST_P(CloudBackendOwnership, EncodedNamesStayInsideTheirPathSegment) {
    const std::string a = Account("dev/1?x #2");
    // The encoded part decodes to dev/1?x #2: %2F is the slash, %3F the question mark, %20 the
    // space and %23 the hash. The path has to be split before decoding, or the name would break
    // apart at its slash.
    auto me = client.call("GET", "/users/LOGIN_NAME:dev%2F1%3Fx%20%232", a);
    EXPECT_EQ(me.status, 200);
    EXPECT_EQ(me.json()["loginName"], "dev/1?x #2");
    EXPECT_EQ(client.call("POST", "/buckets/a%2Fb/objects", a, R"({"n":1})").status, 201);
    EXPECT_EQ(backend.records(GetParam(), "a/b").size(), 1u);
    // Had the encoded slash split the path, the bucket name would have ended at "a".
    EXPECT_TRUE(backend.records(GetParam(), "a").empty());
    // The numeric id reaches the same user, with or without the mail suffix on `Kii`.
    const std::string number = kii() ? me.json()["emailAddress"].get<std::string>()
                                     : std::to_string(me.json()["numid"].get<std::int64_t>());
    EXPECT_EQ(client.call("GET", "/users/EMAIL:" + number, a).status, 200);
}

TEST_P(CloudBackendOwnership, TheRequestLogKeepsWireOrderAndNoLogLineHoldsASecret) {
    const std::string token = Account("ann", "pw-very-secret");
    // Drops the requests made by Account. The log lines are kept, so the search at the end also
    // covers registration and login, where the password was sent.
    backend.clearRequests();
    const platform::HeaderList patchFirst = {{"X-HTTP-Method-Override", "PATCH"}};
    // No such record exists, so the answer is 404; the request must be logged all the same.
    client.call("POST", "/buckets/Rank/objects/none", token, R"({"n":2})", patchFirst);

    auto logged = backend.requests(BackendEndpoint::UpdateRecord);
    ASSERT_EQ(logged.size(), 1u);
    const BackendRequest& r = logged[0];
    EXPECT_EQ(r.kind, GetParam());
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, std::string("/") + KindSegment(GetParam()) + "/api/apps/" + client.appId() + "/buckets/Rank/objects/none");
    EXPECT_EQ(r.body, R"({"n":2})");
    EXPECT_EQ(r.status, 404);
    std::vector<std::string> names;
    for (const auto& [name, value] : r.headers) {
        // Leaves out the two transport headers, so the comparison covers just those the client
        // sets on purpose.
        if (name != "Host" && name != "Content-Length") names.push_back(name);
    }
    // Headers given by the caller come first, followed by the client's own in an order that
    // differs by kind.
    const std::vector<std::string> expected =
        kii() ? std::vector<std::string>{"X-HTTP-Method-Override", "Content-Type", "Authorization", "x-kii-appid", "x-kii-appkey"}
              : std::vector<std::string>{"X-HTTP-Method-Override", "quillora-token", "Content-Type", "quillora-appid"};
    EXPECT_EQ(names, expected);

    std::lock_guard lock(linesMutex);
    // Without this check the loop below would pass on an empty log.
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find("pw-very-secret"), std::string::npos) << line;
    }
}

// The two suites are aliases of one fixture, and each needs its own instantiation, or its tests
// would not run. Every test in them runs once per kind.
INSTANTIATE_TEST_SUITE_P(Kinds, CloudBackendAuth, testing::Values(BackendKind::Kii, BackendKind::Quillora), KindName);
INSTANTIATE_TEST_SUITE_P(Kinds, CloudBackendOwnership, testing::Values(BackendKind::Kii, BackendKind::Quillora), KindName);

// The program prints its port, serves, and ends cleanly when killed.
TEST(CloudBackendProgram, PrintsItsPortServesAndEndsOnSigterm) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Standard output has to point at the pipe before both original ends are closed, since the
        // program prints its port there.
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execl(CLOUD_BACKEND_EXE, CLOUD_BACKEND_EXE, "--app-id", "ci-app", "--app-key", "ci-key", "--clock-ms",
              "1893499200000", static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit ends the child at once, without running the test
        // program's exit handlers or flushing buffers copied from the parent.
        _exit(127);
    }
    // The parent must give up its write end: otherwise fgets would wait forever if the child died
    // before printing, because the pipe would never reach its end.
    close(out[1]);
    FILE* from = fdopen(out[0], "r");
    char line[64] = {};
    ASSERT_NE(fgets(line, sizeof line, from), nullptr);
    // atoi gives 0 for text that isn't a number, which the next check rejects.
    const int port = std::atoi(line);
    ASSERT_GT(port, 0);

    BackendClient ci("http://127.0.0.1:" + std::to_string(port) + "/quillora", BackendKind::Quillora, "ci-app", "");
    EXPECT_EQ(ci.registerUser("ci", "pw").status, 201);
    auto login = ci.send("POST", "/api/oauth2/token", ci.app(""), R"({"username":"ci","password":"pw"})");
    // Shows that the clock given on the command line reached the server: 1893499200000 ms is this
    // time.
    EXPECT_EQ(login.json()["_time"], "2030-01-01 12:00:00");

    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Under the default action SIGTERM would end the process by signal and WIFEXITED would be
    // false, so the program has to handle it and exit with 0.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Also closes the pipe's read end. Doing it after waitpid keeps a reader open while the child
    // may still print.
    fclose(from);
}

}  // namespace
}  // namespace cloud_backend
