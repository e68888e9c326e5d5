// The team's upkeep against the loopback backend: the member check (count, score, activity,
// successor, removal, capacity), the weekly help reset, the stage change and the name sync.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/data/LocalizationManager.h"
#include "platform/json/Value.h"
#include "social/MemberType.h"
#include "social/TeamActivity.h"
#include "social/TeamConfig.h"
#include "social/TeamInfo.h"
#include "social/TeamManager.h"
#include "social/TeamMember.h"
#include "tests/social/TeamBackendFixture.h"

namespace tovanest {
namespace {

using platform::json::Value;
using testing::BackendEndpoint;
using RS = CloudDataState::RequestState;

class TeamUpkeepTest : public testing::TeamBackendTest {
protected:
    // Reads the team and its members as the player's own feeds would, then runs the member check.
    void ReadAndCheck(const std::string& team) {
        bool read = false;
        teams->RefreshTeam(team, [&](TeamResult) { read = true; });
        ASSERT_TRUE(PumpUntil([&] { return read; }));
        teams->teamState->SetState(RS::Checked);
        CheckMembersOf(team);
    }
    void CheckMembersOf(const std::string& team) {
        bool read = false;
        teams->RefreshMembers(team, [&](TeamResult) { read = true; });
        ASSERT_TRUE(PumpUntil([&] { return read; }));
        ASSERT_EQ(teams->memberState->GetState(), RS::RequestSuccess);
        teams->CheckMembers();
        EXPECT_EQ(teams->memberState->GetState(), RS::Checked);
        ASSERT_TRUE(PumpUntil([&] { return Running() == 0; }));
    }
    Value Stored(const char* table, const std::string& id) const {
        for (const Value& row : m_backend.records(m_kind, table)) {
            if (row.value("_id", std::string()) == id) return row;
        }
        return Value();
    }
    std::vector<int> Levels() const {
        std::vector<int> levels;
        for (const auto& member : teams->teamMembers) levels.push_back(member->userLevel());
        return levels;
    }
};

// Levels 30, 45 and 25 make the score 100 and the count 3, saved on the team record; the list is
// sorted by level afterwards, highest first.
TEST_F(TeamUpkeepTest, TheMemberCheckCountsAndScoresTheTeamAndSortsTheMembers) {
    const std::string team = SeedTeam(Value{{"memberCount", 1}, {"teamScore", 0}});
    SeedMember(team, "alice", 1, 30);
    SeedMember(team, "bob", 0, 45);
    SeedMember(team, "carol", 0, 25);
    LocalUser::Current().AvailabeStage = 30;
    LocalUser::Current().SetTeamId(team);
    ReadAndCheck(team);
    EXPECT_EQ(Levels(), (std::vector<int>{45, 30, 25}));
    const Value stored = Stored(TeamManager::TeamDataTable, team);
    EXPECT_EQ(stored["memberCount"], 3);
    EXPECT_EQ(stored["teamScore"], 100);
    EXPECT_EQ(stored["language"], LocalizationManager::GetRankLanguage()) << "the leader sets the team's language";
}

// Activity: nobody modified since Sunday 00:00 is Low whatever the help counts; otherwise the
// help counts of the members modified since then decide: more than 99 High, else Medium.
TEST_F(TeamUpkeepTest, TheWeeksActivityFollowsTheHelpsOfMembersSeenThisWeek) {
    struct Case {
        const char* name;
        int helps;
        bool weekStartsLater;  // every record was modified before the week began
        TeamActivity expected;
    };
    for (const Case c : {Case{"quiet week", 500, true, TeamActivity::Low}, Case{"100 helps", 100, false, TeamActivity::High},
                         Case{"99 helps", 99, false, TeamActivity::Medium}}) {
        SCOPED_TRACE(c.name);
        const std::string team = SeedTeam(Value{{"activity", -1}});
        SeedMember(team, "alice", 1, 50, Value{{"helpTimes", c.helps}});
        LocalUser::Current().SetTeamId(team);
        teams->lastSunday = c.weekStartsLater ? Now().addDays(3650) : platform::DateTime::MinValue;
        ReadAndCheck(team);
        EXPECT_EQ(teams->currentTeam->activity(), c.expected);
        EXPECT_EQ(Stored(TeamManager::TeamDataTable, team)["activity"], static_cast<int>(c.expected));
    }
}

// A team without a leader: the last co-leader of the list takes the lead, with no co-leader the
// first member of the list; the promotion is saved (the player is a plain member of the team).
TEST_F(TeamUpkeepTest, ATeamWithoutALeaderGetsOne) {
    struct Case {
        const char* name;
        std::vector<int> roles;  // in the backend's order; the player is the one at 1
        size_t promoted;
    };
    for (const Case& c : {Case{"co-leaders at 2 and 4", {0, 0, 2, 0, 2}, 4}, Case{"no co-leader", {0, 0, 0}, 0}}) {
        SCOPED_TRACE(c.name);
        const std::string team = SeedTeam(Value::object());
        std::vector<std::string> ids;
        for (size_t i = 0; i < c.roles.size(); ++i) {
            const std::string who = i == 1 ? "alice" : "member" + std::to_string(i);
            ids.push_back(SeedMember(team, who, c.roles[i], 60 - static_cast<int>(i)));
        }
        LocalUser::Current().SetTeamId(team);
        ReadAndCheck(team);
        for (size_t i = 0; i < ids.size(); ++i) {
            const int role = Stored(TeamManager::TeamMemberTable, ids[i])["memberType"].get<int>();
            EXPECT_EQ(role, i == c.promoted ? static_cast<int>(MemberType::Leader) : c.roles[i]) << i;
        }
    }
}

// The player's own record gone from the team: the team id goes at the next member check, but only
// when the team checked is the player's own.
TEST_F(TeamUpkeepTest, APlayerRemovedFromTheTeamLosesTheTeamIdOnlyWhenItIsTheCurrentTeam) {
    const std::string mine = SeedTeam(Value{{"teamName", "Mine"}});
    const std::string other = SeedTeam(Value{{"teamName", "Other"}});
    SeedMember(mine, "bob", 1, 40);
    SeedMember(other, "carol", 1, 40);
    struct Case {
        const char* name;
        std::string current;
        std::string keptTeamId;
    };
    for (const Case& c : {Case{"looking at another team", other, mine}, Case{"own team", mine, ""}}) {
        SCOPED_TRACE(c.name);
        LocalUser::Current().SetTeamId(mine);
        bool read = false;
        teams->RefreshTeam(c.current, [&](TeamResult) { read = true; });
        ASSERT_TRUE(PumpUntil([&] { return read; }));
        CheckMembersOf(mine);
        EXPECT_EQ(LocalUser::Current().GetTeamId(), c.keptTeamId);
    }
}

// More members than the capacity: the plain member whose place in the level order is the capacity
// or beyond is asked to leave; a co-leader there is not.
TEST_F(TeamUpkeepTest, APlainMemberBeyondTheCapacityIsAskedToLeave) {
    const int capacity = TeamConfig::Instance().teamCapacity;
    struct Case {
        const char* name;
        int role;
        bool leaves;
    };
    for (const Case c : {Case{"plain member", 0, true}, Case{"co-leader", 2, false}}) {
        SCOPED_TRACE(c.name);
        const std::string team = SeedTeam(Value::object());
        SeedMember(team, "bob", 1, 500);
        for (int i = 1; i < capacity; ++i) SeedMember(team, "m" + std::to_string(i), 0, 100 + i);
        SeedMember(team, "alice", c.role, 10);
        LocalUser::Current().SetTeamId(team);
        LocalUser::Current().AvailabeStage = 10;
        teams->needLeaveTeam = false;
        ReadAndCheck(team);
        EXPECT_EQ(teams->teamMembers.size(), static_cast<size_t>(capacity + 1));
        EXPECT_EQ(teams->needLeaveTeam, c.leaves);
    }
}

// The weekly help reset: on a Sunday the own count goes back to 0 once (a count of 0 saves nothing
// but the flag is still set); a failed save clears the flag for another try; a later day clears it.
TEST_F(TeamUpkeepTest, OnSundayTheOwnHelpCountIsResetOnce) {
    const platform::DateTime sunday(2026, 3, 8, 9, 0, 0, 0, platform::DateTimeKind::Utc);
    struct Case {
        const char* name;
        int helps;
        bool saveFails;
        int updates;
        bool flag;
        int storedHelps;
    };
    for (const Case c : {Case{"no helps", 0, false, 0, true, 0}, Case{"five helps", 5, false, 1, true, 0},
                         Case{"save fails", 5, true, 1, false, 5}}) {
        SCOPED_TRACE(c.name);
        SetNow(sunday);
        teams->HasResetHelps(false);
        const std::string team = SeedTeam(Value::object());
        const std::string own = SeedMember(team, "alice", 1, 50, Value{{"helpTimes", c.helps}});
        LocalUser::Current().SetTeamId(team);
        ReadAndCheck(team);
        if (c.saveFails) m_backend.fault(m_kind, BackendEndpoint::UpdateRecord, cloud_backend::BackendFault::Status(503).Times(1));
        const size_t before = Requests(BackendEndpoint::UpdateRecord).size();
        teams->ResetMemberHelps();
        ASSERT_TRUE(PumpUntil([&] { return Running() == 0; }));
        Step(2);
        EXPECT_EQ(Requests(BackendEndpoint::UpdateRecord).size() - before, static_cast<size_t>(c.updates));
        EXPECT_EQ(teams->HasResetHelps(), c.flag);
        EXPECT_EQ(DB::GetInt("HasResetHelps", 0), c.flag ? 1 : 0);
        EXPECT_EQ(Stored(TeamManager::TeamMemberTable, own)["helpTimes"], c.storedHelps);
    }
    teams->HasResetHelps(true);
    SetNow(sunday.addDays(1));
    teams->ResetMemberHelps();
    EXPECT_FALSE(teams->HasResetHelps()) << "Monday clears the flag";
}

// A stage change moves the own level and the team score in the client copies only; the name sync
// saves the new nickname on the own record.
TEST_F(TeamUpkeepTest, TheStageAndTheNameReachTheOwnRecord) {
    const std::string team = SeedTeam(Value::object());
    const std::string own = SeedMember(team, "alice", 1, 50, Value{{"userName", "Old"}});
    SeedMember(team, "bob", 0, 60);
    LocalUser::Current().SetTeamId(team);
    LocalUser::Current().NickName = "Old";
    ReadAndCheck(team);
    EXPECT_EQ(teams->currentTeam->teamScore(), 110);
    const size_t updates = Requests(BackendEndpoint::UpdateRecord).size();

    LocalUser::Current().AvailabeStage = 70;
    teams->OnStageChange();
    EXPECT_EQ(teams->currentMember->userLevel(), 70);
    EXPECT_EQ(teams->currentTeam->teamScore(), 130);
    EXPECT_EQ(Levels(), (std::vector<int>{70, 60}));
    EXPECT_EQ(teams->GetChangeStage(), 0) << "the score already took the change";

    LocalUser::Current().NickName = "New";
    teams->SyncMemberName();
    ASSERT_TRUE(PumpUntil([&] { return Running() == 0; }));
    EXPECT_EQ(Requests(BackendEndpoint::UpdateRecord).size(), updates + 1) << "only the name is saved";
    EXPECT_EQ(Stored(TeamManager::TeamMemberTable, own)["userName"], "New");
}

}  // namespace
}  // namespace tovanest
