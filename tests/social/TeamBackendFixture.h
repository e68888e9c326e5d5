/*
 * Runs a TeamManager against a loopback backend, with a logged-in player and a clock that stands
 * still until the test moves it. SetUp builds on CloudTest: it installs the clock, clears the
 * reward flags and team id, then creates the login before the manager, and TearDown undoes this in
 * reverse. A test seeds team and member records, pumps frames until a condition holds, and then
 * compares the queries the backend received as short text descriptions. The clock is static and
 * shared by the tests, so SetUp sets it anew for each one.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cloud/CloudLoginManager.h"
#include "cloud/CloudLoginState.h"
#include "framework/data/DB.h"
#include "platform/json/Value.h"
#include "platform/text/DateTime.h"
#include "player/LocalUser.h"
#include "social/TeamManager.h"
#include "tests/cloud/CloudTestSupport.h"

namespace tovanest::testing {

// The team manager of player "alice" (logged in, stage 50) against a loopback backend, on a server
// clock the test moves. The manager is active and initialised; frames run its per-frame step.
class TeamBackendTest : public CloudTest {
protected:
    void SetUp() override {
        CloudTest::SetUp();
        s_now = platform::DateTime(2026, 3, 4, 12, 0, 0, 0, platform::DateTimeKind::Utc).ticks();  // a Wednesday
        // The lambda captures nothing and reads s_now whenever it is called, so Advance and SetNow
        // take effect without installing the source again.
        platform::DateTime::setUtcNowSource([] { return s_now; });
        Use(BackendKind::Kii);
        // Flags left in the preferences by another test would otherwise be there when the new
        // manager starts.
        for (const char* key : {"HasResetHelps", "ClaimedJoinReward", "HasJoinReward"}) DB::DeleteKey(key);
        LocalUser& user = LocalUser::Current();
        user.SetTeamId("");
        user.AvailabeStage = 50;
        login = std::make_unique<CloudLoginManager>();
        login->Account = "alice";
        login->CurrLoginState = CloudLoginState::LoginSuccess;
        teams = std::make_unique<TeamManager>();
        teams->isActive = true;
        teams->InitData();
    }
    void TearDown() override {
        // The manager goes first, while the login it was created after still exists.
        teams.reset();
        login.reset();
        LocalUser::Current().SetTeamId("");
        platform::DateTime::setUtcNowSource(nullptr);
        CloudTest::TearDown();
    }

    static platform::DateTime Now() { return platform::DateTime(s_now, platform::DateTimeKind::Utc); }
    // Advance(86400) moves the starting Wednesday noon to Thursday noon; a negative value moves
    // the clock back.
    static void Advance(double seconds) { s_now = Now().addSeconds(seconds).ticks(); }
    static void SetNow(const platform::DateTime& time) { s_now = time.ticks(); }

    // Frames with the manager's per-frame step until pred holds (bounded).
    bool Pump(const std::function<bool()>& pred) {
        return PumpUntil([&] {
            // The frame's step runs before the condition is tested, so pred sees the state that
            // this step left.
            teams->Update();
            return pred();
        });
    }
    // Until every feed is checked and every request has reached the backend.
    bool PumpUntilChecked() { return Pump([&] { return teams->allDataChecked && Running() == 0; }); }

    // The record belongs to bob, so alice meets the team as one that another user created.
    std::string SeedTeam(platform::json::Value fields) { return m_backend.seedRecord(m_kind, TeamManager::TeamDataTable, bob, fields); }
    // The parameter hides the fixture's login member. Any login other than "alice" is seeded under
    // bob's account, whatever userId the record carries.
    std::string SeedMember(const std::string& teamId, const std::string& login, int memberType, int level,
                           platform::json::Value extra = platform::json::Value::object()) {
        // These four fields are written over extra, so values given there under the same names are
        // lost.
        extra["teamId"] = teamId;
        extra["userId"] = login;
        extra["memberType"] = memberType;
        extra["userLevel"] = level;
        return m_backend.seedRecord(m_kind, TeamManager::TeamMemberTable, login == "alice" ? alice : bob, extra);
    }

    // The queries asked since `from`, each as its table and the fields of its clause.
    std::vector<std::string> QueriesSince(size_t from) const {
        std::vector<std::string> asked;
        const auto all = Requests(BackendEndpoint::Query);
        for (size_t i = from; i < all.size(); ++i) asked.push_back(Describe(all[i]));
        // Sorted because requests that run side by side may arrive in varying order, so an
        // expected list must be sorted too. Repeats are kept: a query asked twice is listed twice.
        std::sort(asked.begin(), asked.end());
        return asked;
    }
    // Taken before the step under test, this count is the `from` that makes QueriesSince skip the
    // earlier queries.
    size_t QueryCount() const { return Requests(BackendEndpoint::Query).size(); }

    // A path holding "buckets/T/query" whose clause names teamId and then userId becomes "T
    // teamId,userId". The fields keep the order of the request, and the values compared against
    // are left out.
    static std::string Describe(const cloud_backend::BackendRequest& request) {
        const std::string marker = "buckets/";
        std::string table;
        if (const size_t at = request.path.find(marker); at != std::string::npos) {
            table = request.path.substr(at + marker.size());
            // Without a further slash, find returns npos and the rest of the path is kept as the
            // table.
            table = table.substr(0, table.find('/'));
        }
        platform::json::Value body = Body(request);
        platform::json::Value clause = body.is_object() ? body["bucketQuery"]["clause"] : platform::json::Value();
        std::string fields;
        auto add = [&](const platform::json::Value& c) {
            // Only one level is read: a clause without a "field", such as a nested group, adds
            // nothing.
            if (c.is_object() && c.contains("field")) fields += (fields.empty() ? "" : ",") + c["field"].get<std::string>();
        };
        // A combined condition carries its parts in "clauses"; a single condition is the clause
        // itself and takes the other branch.
        if (clause.is_object() && clause.contains("clauses")) {
            for (const auto& c : clause["clauses"]) add(c);
        } else {
            add(clause);
        }
        return table + " " + fields;
    }

    static inline int64_t s_now = 0;
    // Declared before teams, so that member destruction also releases the manager first.
    std::unique_ptr<CloudLoginManager> login;
    std::unique_ptr<TeamManager> teams;
};

}  // namespace tovanest::testing
