#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/ValueFwd.h"
#include "tools/cloud_backend/BackendEndpoint.h"
#include "tools/cloud_backend/BackendFault.h"
#include "tools/cloud_backend/BackendKind.h"
#include "tools/cloud_backend/BackendRequest.h"
#include "tools/cloud_backend/BackendSettings.h"

namespace cloud_backend {

// A cloud backend on 127.0.0.1 at a port the OS picks, serving both server kinds over real HTTP
// on the loopback server of platform/testing until it is stopped or destroyed. Each kind lives
// under its own base URL (baseUrl) with its own users, tokens and buckets; the file server is a
// `Kii` app of its own (BackendSettings::fileAppId) under the `Kii` base URL.
//
// Wire rules (each answer is one line of compact JSON unless a fault spreads it):
//  - The app id of the path (or, for the password login, of the header) must be the settings'
//    one; `Kii` requests carry it as "x-kii-appid" and the app key as "x-kii-appkey",
//    `Quillora` requests as "quillora-appid" and no key. A wrong app id or key: 401.
//  - Registration and the password login need no token; every other request carries a token
//    that a login of this kind and app issued ("Authorization: Bearer <t>" on `Kii`,
//    "quillora-token" on `Quillora`): none or an unknown one gives 401.
//  - Registration answers 201 or 409 (the login name is taken); the server gives each user a
//    number id: "emailAddress" = id + BackendSettings::emailSuffix on `Kii`, "numid" on
//    `Quillora`. User ids are "userID" on `Kii` and "_id" on `Quillora`.
//  - The logins answer the server clock: "_time" ("yyyy-MM-dd HH:mm:ss", UTC) in the body on
//    `Quillora`; every answer's "Date" header (RFC 1123) on both kinds.
//  - A user reads, changes and deletes only their own user record and their own records; a
//    record is stamped "_owner" with its writer. Anything else: 403. A query sees only the
//    caller's own records. The "FileServerBucket" application bucket answers one row without
//    "AppKey" and with a "Token" made for the caller, which reaches only the caller's records on
//    the file server. The four team tables are the exception: every logged-in user reads them
//    whole, and their writes follow the team's roles (TeamTableRules.h).
//  - A query's "paginationKey" "<limit>/<offset>" answers the rows from that offset on.
//  - A record update ("X-HTTP-Method-Override: PATCH") carrying "safetySave": 1 whose
//    "_modified" is older than the stored one answers 409 and changes nothing.
//  - Server code: "clear_user" and "clear_user1" erase the caller's data (the custom fields of
//    their user record and all their records) and answer {}; a "userid" or "loginName" naming
//    another account is refused with 403 and erases nothing. "del_friend" answers {} for an "id"
//    naming another existing user.
//    "verify_platform_token" takes {"token": a games-platform identity token} and answers the
//    player id it proves, {"id": ...} (BackendSettings::platformTokens), adding
//    "access_token", a session of the account whose login name is that id, when such an
//    account exists and is not the caller; a token it does not know is refused with 403.
//
// Every member is thread-safe. Seeds and reads use the JSON of the platform (platform/json).
class CloudBackend {
public:
    // Starts listening; throws std::runtime_error when no socket can be opened.
    explicit CloudBackend(BackendSettings settings = {});
    ~CloudBackend();
    CloudBackend(const CloudBackend&) = delete;
    CloudBackend& operator=(const CloudBackend&) = delete;

    // Stops serving: held requests are dropped and later connections are refused. Idempotent.
    void stop();
    bool running() const;

    int port() const;
    // "http://127.0.0.1:<port>/kii" or "http://127.0.0.1:<port>/quillora", without a trailing
    // slash: the base URL a client of that kind is configured with.
    std::string baseUrl(BackendKind kind) const;
    // The file server's base URL, as the "FileServerBucket" row names it (the `Kii` one).
    std::string fileServerUrl() const;
    const BackendSettings& settings() const;

    // The server clock, in milliseconds since 1970-01-01 00:00 UTC: the times stamped on records
    // ("_created", "_modified"), answered by the logins and in the "Date" header.
    void setClock(std::int64_t unixMs);
    void advanceClock(std::int64_t ms);
    std::int64_t clock() const;

    // Seeding. A user as registered (fields: custom fields of the user record); returns the user
    // id, or "" when the login name is taken.
    std::string seedUser(BackendKind kind, const std::string& loginName, const std::string& password);
    std::string seedUser(BackendKind kind, const std::string& loginName, const std::string& password,
                         const platform::json::Value& fields);
    // A token as a password login of that user would give, for tests that skip the login.
    std::string issueToken(BackendKind kind, const std::string& userId);
    // A record written by `ownerUserId` into an application bucket (fields without system
    // fields; "_id" given in fields is kept as the record id); returns the record id.
    std::string seedRecord(BackendKind kind, const std::string& bucket, const std::string& ownerUserId,
                           const platform::json::Value& fields);
    // The same in the user's own bucket (users/me/buckets/...).
    std::string seedUserRecord(BackendKind kind, const std::string& userId, const std::string& bucket,
                               const platform::json::Value& fields);

    // What is stored. A user as the kind answers it (no password); none when absent.
    std::optional<platform::json::Value> user(BackendKind kind, const std::string& userId) const;
    std::optional<std::string> userIdOf(BackendKind kind, const std::string& loginName) const;
    // The records of an application bucket (of the user's bucket), in creation order, with their
    // system fields; the file server's records under fileRecords.
    std::vector<platform::json::Value> records(BackendKind kind, const std::string& bucket) const;
    std::vector<platform::json::Value> userRecords(BackendKind kind, const std::string& userId,
                                                   const std::string& bucket) const;
    std::vector<platform::json::Value> fileRecords(const std::string& bucket) const;
    // A record body on the file server (bytes as uploaded); none when there is none.
    std::optional<std::string> fileBody(const std::string& bucket, const std::string& recordId) const;

    // Faults: the endpoint misbehaves as `fault` says for the given kind (or both kinds);
    // replaces an earlier fault of that endpoint. Clearing drops the held requests.
    void fault(BackendKind kind, BackendEndpoint endpoint, BackendFault fault);
    void fault(BackendEndpoint endpoint, BackendFault fault);
    void clearFaults();
    // Requests held by a neverAnswer fault right now.
    int heldCount() const;

    // Every request received, in order of arrival; or those of one endpoint.
    std::vector<BackendRequest> requests() const;
    std::vector<BackendRequest> requests(BackendEndpoint endpoint) const;
    void clearRequests();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace cloud_backend
