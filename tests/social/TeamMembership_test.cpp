// Founding, editing, joining, leaving, removing, co-leaders and the search, against a loopback
// backend: what each operation answers and what the backend holds afterwards.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/Prefs.h"
#include "social/PersonalMessage.h"
#include "social/PersonalMessageType.h"
#include "tests/social/TeamOpsWorld.h"

namespace tovanest {
namespace {

using cloud_backend::BackendEndpoint;
using cloud_backend::BackendFault;
using testing::TeamOpsWorld;
using Operation = TeamManager::ResultCallback;

class TeamMembership : public TeamOpsWorld {
protected:
    std::shared_ptr<TeamInfo> Edit(const std::string& name, const std::string& description = "Friendly", bool open = true) {
        auto edit = std::make_shared<TeamInfo>();
        edit->teamName(name);
        edit->description(description);
        edit->teamType(open);
        edit->requiredLevel(50);
        edit->teamLogo("team_logo_3");
        return edit;
    }
};

// ---- founding ----

// The checks come in order (the name before the filter, the filter before the price), and only a
// founding that stores both records spends the diamonds: exactly the price is enough.
TEST_F(TeamMembership, FoundingChecksNameWordsAndPriceBeforeAnythingIsSaved) {
    FilterWord filter;
    filter.LoadDictionary({"darn"});
    const int price = TeamConfig::Instance().createTeamPrice;
    struct Case {
        const char* what;
        std::string name;
        std::string description;
        int money;
        TeamResult expected;
    };
    const std::vector<Case> cases = {
        {"blank", "   ", "", 1000, TeamResult::WrongName},
        {"two characters, even a listed word", "da", "darn", 1000, TeamResult::WrongName},
        {"a listed word in the name", "darn it", "", 1000, TeamResult::IllegalWord},
        {"a listed word in the description", "Pines", "oh darn", 1000, TeamResult::IllegalWord},
        {"one diamond short", "Pines", "", price - 1, TeamResult::MoneyNotEnough},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        User().Money = c.money;
        EXPECT_EQ(Answer([&](Operation done) { teams->CreateTeam(Edit(c.name, c.description), done); }), c.expected);
        EXPECT_TRUE(Rows(TeamManager::TeamDataTable).empty());
        EXPECT_EQ(User().Money, c.money);
    }

    User().Money = price;
    ASSERT_EQ(Answer([&](Operation done) { teams->CreateTeam(Edit("Oak"), done); }), TeamResult::Success) << "three characters";
    EXPECT_EQ(User().Money, 0);
    const auto teamRows = Rows(TeamManager::TeamDataTable);
    const auto memberRows = Rows(TeamManager::TeamMemberTable);
    ASSERT_EQ(teamRows.size(), 1u);
    ASSERT_EQ(memberRows.size(), 1u);
    const std::string teamId = Text(teamRows[0], "_id");
    EXPECT_EQ(Text(teamRows[0], "teamName"), "Oak");
    EXPECT_EQ(Int(teamRows[0], "requiredLevel"), 50);
    EXPECT_EQ(Int(teamRows[0], "memberCount"), 1);
    EXPECT_EQ(Text(memberRows[0], "teamId"), teamId);
    EXPECT_EQ(Text(memberRows[0], "userId"), "alice");
    EXPECT_EQ(Int(memberRows[0], "memberType"), static_cast<int>(MemberType::Leader));
    EXPECT_EQ(User().GetTeamId(), teamId);
    ASSERT_TRUE(teams->currentMember);
    EXPECT_EQ(teams->currentMember->memberType(), MemberType::Leader);
    EXPECT_FALSE(teams->HasJoinReward()) << "founding arms no join reward";
    EXPECT_TRUE(Rows(TeamManager::TeamMessageTable).empty()) << "founding posts no join tip";
}

// The leader's record is refused: no team stays behind without members, no diamond goes, and the
// player is in no team.
TEST_F(TeamMembership, AFoundingWhoseLeaderRecordFailsDeletesTheNewTeam) {
    User().Money = 500;
    std::optional<TeamResult> answer;
    // The team record's create is held a moment on arrival (and goes through); the create that
    // follows it, the leader's record, is refused.
    m_backend.fault(BackendEndpoint::CreateRecord, BackendFault::Delay(200).Times(1));
    teams->CreateTeam(Edit("Pines"), [&](TeamResult r) { answer = r; });
    ASSERT_TRUE(PumpUntil([&] { return Requests(BackendEndpoint::CreateRecord).size() == 1; }));
    m_backend.fault(BackendEndpoint::CreateRecord, Answering(500));
    ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); }));
    Settle();
    EXPECT_EQ(answer, TeamResult::NetworkError);
    EXPECT_TRUE(Rows(TeamManager::TeamDataTable).empty()) << "the new team record went again";
    EXPECT_TRUE(Rows(TeamManager::TeamMemberTable).empty());
    EXPECT_EQ(User().Money, 500);
    EXPECT_EQ(User().GetTeamId(), "");
    EXPECT_FALSE(teams->currentTeam) << "no team that is gone stays current";
}

// The diamonds go elsewhere while the records are saved: the spend is refused, and the team and its
// leader record go again, so no team is had for free.
TEST_F(TeamMembership, AFoundingWhosePriceCanNoLongerBePaidTakesTheTeamBack) {
    User().Money = TeamConfig::Instance().createTeamPrice;
    std::optional<TeamResult> answer;
    teams->CreateTeam(Edit("Pines"), [&](TeamResult r) { answer = r; });
    User().Money = 0;
    ASSERT_TRUE(PumpUntil([&] { return answer.has_value(); }));
    Settle();
    EXPECT_EQ(answer, TeamResult::MoneyNotEnough);
    EXPECT_TRUE(Rows(TeamManager::TeamMemberTable).empty());
    EXPECT_TRUE(Rows(TeamManager::TeamDataTable).empty());
    EXPECT_EQ(User().GetTeamId(), "");
    EXPECT_EQ(User().Money, 0);
    EXPECT_FALSE(teams->currentMember);
}

// ---- editing ----

// Nothing among description, type and required level changed: Success at once, no request, even
// with a name the filter refuses.
TEST_F(TeamMembership, AnEditThatChangesNothingAnswersSuccessWithoutARequest) {
    FilterWord filter;
    filter.LoadDictionary({"darn"});
    const std::string teamId = SeedTeam("Pines", false, 1);
    BeIn(teamId, SeedMember(teamId, "alice", MemberType::Leader), MemberType::Leader);
    teams->currentTeam->description("Friendly");
    teams->currentTeam->requiredLevel(50);
    auto edit = Edit("darn", "Friendly", false);
    m_backend.clearRequests();
    EXPECT_EQ(Answer([&](Operation done) { teams->SaveTeamInfo(edit, done); }), TeamResult::Success);
    EXPECT_TRUE(m_backend.requests().empty());

    edit->description("Friendlier");
    EXPECT_EQ(Answer([&](Operation done) { teams->SaveTeamInfo(edit, done); }), TeamResult::IllegalWord);
    edit->teamName("Pines");
    EXPECT_EQ(Answer([&](Operation done) { teams->SaveTeamInfo(edit, done); }), TeamResult::Success);
    EXPECT_EQ(Text(*Row(TeamManager::TeamDataTable, teamId), "description"), "Friendlier");
    EXPECT_EQ(teams->currentTeam->description(), "Friendlier");
}

// ---- joining ----

// The join's rules over what the feeds brought, first rule first.
TEST_F(TeamMembership, AJoinIsRefusedForAFullTeamAWaitingRequestARefusalAndARemoval) {
    const int capacity = TeamConfig::Instance().teamCapacity;
    struct Case {
        const char* what;
        int memberCount;
        const char* request;    // own RequestJoin to the team: its content, or none
        bool blacklisted;
        TeamResult expected;
    };
    const std::vector<Case> cases = {
        {"full", capacity, nullptr, false, TeamResult::TeamFull},
        {"full even with a request sent before", capacity, "Request", false, TeamResult::TeamFull},
        {"a request waits", capacity - 1, "Request", false, TeamResult::JoinResult},
        {"the team refused", capacity - 1, "Disagree", true, TeamResult::JoinDisagree},
        {"removed from the team", capacity - 1, nullptr, true, TeamResult::InBlacklist},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        teams->currentTeam = Local<TeamInfo>(TeamManager::TeamDataTable, "t-closed", [&](TeamInfo& t) {
            t.teamType(false);
            t.memberCount(c.memberCount);
        });
        teams->sendTeamMessages.clear();
        teams->receiveBlackListMessages.clear();
        if (c.request) {
            teams->sendTeamMessages.push_back(Local<TeamMessage>(TeamManager::TeamMessageTable, "m1", [&](TeamMessage& m) {
                m.teamId("t-closed");
                m.messageType(TeamMessageType::RequestJoin);
                m.content(c.request);
            }));
        }
        if (c.blacklisted) {
            teams->receiveBlackListMessages.push_back(
                Local<PersonalMessage>(TeamManager::PersonalMessageTable, "p1", [](PersonalMessage& m) {
                    m.messageType(PersonalMessageType::Blacklist);
                    m.content("t-closed");
                }));
        }
        std::optional<TeamResult> answer;
        teams->onJoinTeam = [&](TeamResult r) { answer = r; };
        teams->ProcessJoinTeam();
        EXPECT_EQ(answer, c.expected);
    }
    EXPECT_TRUE(m_backend.requests().empty()) << "every refusal comes before the backend is asked";
}

// The whole join through the feeds: an open team takes the player as a member (with the join tip
// and the join reward armed); a closed one gets a join request.
TEST_F(TeamMembership, JoiningAnOpenTeamMakesAMemberAndAClosedOneAsks) {
    const std::string open = SeedTeam("Open", true, 1);
    SeedMember(open, "carol", MemberType::Leader);
    teams->currentTeam = Local<TeamInfo>(TeamManager::TeamDataTable, open, [](TeamInfo& t) {
        t.teamType(true);
        t.memberCount(1);
    });
    // The home map's load, and the page's refresh after an operation: every feed read and checked.
    auto refresh = [&] {
        teams->RequestData();
        return PumpUntil([&] {
            teams->Update();
            return teams->allDataChecked;
        });
    };
    ASSERT_TRUE(refresh());
    auto join = [&] {
        auto answers = std::make_shared<std::vector<TeamResult>>();
        teams->JoinTeam([answers](TeamResult r) { answers->push_back(r); });
        PumpUntil([&] {
            teams->Update();
            return !answers->empty();
        });
        Settle();
        return answers->empty() ? std::optional<TeamResult>() : answers->front();
    };
    EXPECT_EQ(join(), TeamResult::Success);
    EXPECT_EQ(User().GetTeamId(), open);
    ASSERT_TRUE(teams->currentMember);
    EXPECT_EQ(teams->currentMember->memberType(), MemberType::Member);
    EXPECT_TRUE(teams->HasJoinReward());
    EXPECT_EQ(platform::Prefs::getInt("HasJoinReward"), 1);
    EXPECT_EQ(Int(*Row(TeamManager::TeamDataTable, open), "memberCount"), 2);
    bool tip = false;
    for (const auto& row : Rows(TeamManager::TeamMessageTable)) tip |= Int(row, "messageType") == static_cast<int>(TeamMessageType::JoinTip);
    EXPECT_TRUE(tip);

    ASSERT_EQ(Answer([&](Operation done) { teams->LeaveTeam(done); }), TeamResult::Success);
    ASSERT_TRUE(refresh());
    const std::string closed = SeedTeam("Closed", false, 1, "dave");
    SeedMember(closed, "dave", MemberType::Leader);
    teams->currentTeam = Local<TeamInfo>(TeamManager::TeamDataTable, closed, [](TeamInfo& t) { t.memberCount(1); });
    EXPECT_EQ(join(), TeamResult::Success);
    EXPECT_EQ(User().GetTeamId(), "") << "a request, not a membership";
    bool asked = false;
    for (const auto& row : Rows(TeamManager::TeamMessageTable)) {
        asked |= Text(row, "teamId") == closed && Int(row, "messageType") == static_cast<int>(TeamMessageType::RequestJoin) &&
                 Text(row, "content") == "Request";
    }
    EXPECT_TRUE(asked);
}

// ---- leaving ----

// Who leads after the leader leaves: the first co-leader in the answer's order, else the first
// member; the last member takes the team record with them.
TEST_F(TeamMembership, ALeaderLeavingHandsTheLeadOnAndTheLastMemberDeletesTheTeam) {
    struct Case {
        const char* what;
        std::vector<MemberType> others;
        int successor;  // index into others, -1: the team goes
    };
    const std::vector<Case> cases = {
        {"a co-leader among the members", {MemberType::Member, MemberType::CoLeader, MemberType::CoLeader}, 1},
        {"no co-leader", {MemberType::Member, MemberType::Member}, 0},
        {"nobody else", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string teamId = SeedTeam("Pines", true, static_cast<int>(c.others.size()) + 1);
        const std::string own = SeedMember(teamId, "alice", MemberType::Leader);
        std::vector<std::string> others;
        for (size_t i = 0; i < c.others.size(); ++i) others.push_back(SeedMember(teamId, "m" + std::to_string(i), c.others[i]));
        BeIn(teamId, own, MemberType::Leader);

        EXPECT_EQ(Answer([&](Operation done) { teams->LeaveTeam(done); }), TeamResult::Success);
        EXPECT_EQ(User().GetTeamId(), "");
        EXPECT_FALSE(Row(TeamManager::TeamMemberTable, own)) << "the own record goes";
        EXPECT_EQ(Row(TeamManager::TeamDataTable, teamId).has_value(), c.successor >= 0);
        for (size_t i = 0; i < others.size(); ++i) {
            const auto row = Row(TeamManager::TeamMemberTable, others[i]);
            ASSERT_TRUE(row);
            const MemberType expected = static_cast<int>(i) == c.successor ? MemberType::Leader : c.others[i];
            EXPECT_EQ(Int(*row, "memberType"), static_cast<int>(expected)) << "member " << i;
        }
    }
}

// The member list cannot be read after the own record went: the leave reads it again a few
// times before the team id goes, so a read that fails twice still hands the lead on. When every
// read fails the player is out and the lead waits for the next member check of those who stay.
TEST_F(TeamMembership, ALeaveReadsTheMembersAgainBeforeItGivesUpOnTheSuccessor) {
    struct Case {
        const char* what;
        int failingReads;
        TeamResult expected;
        bool handedOn;
    };
    for (const Case& c : {Case{"two reads fail", 2, TeamResult::Success, true}, Case{"every read fails", 3, TeamResult::NetworkError, false}}) {
        SCOPED_TRACE(c.what);
        const std::string teamId = SeedTeam("Pines", true, 2);
        const std::string own = SeedMember(teamId, "alice", MemberType::Leader);
        const std::string bob = SeedMember(teamId, "bob", MemberType::Member);
        BeIn(teamId, own, MemberType::Leader);
        m_backend.clearRequests();
        m_backend.fault(BackendEndpoint::Query, BackendFault::Status(500).Times(c.failingReads));
        EXPECT_EQ(Answer([&](Operation done) { teams->LeaveTeam(done); }), c.expected);
        m_backend.clearFaults();
        EXPECT_EQ(Requests(BackendEndpoint::Query).size(), 3u);
        EXPECT_EQ(User().GetTeamId(), "");
        EXPECT_FALSE(Row(TeamManager::TeamMemberTable, own));
        EXPECT_EQ(Int(*Row(TeamManager::TeamMemberTable, bob), "memberType"),
                  static_cast<int>(c.handedOn ? MemberType::Leader : MemberType::Member));
    }
}

// ---- the leader's and co-leaders' operations ----

// The roles the team info window offers are checked again before anything is asked.
TEST_F(TeamMembership, RemovalsAndCoLeaderChangesFollowTheRoles) {
    struct Case {
        const char* what;
        MemberType self;
        MemberType target;
        bool kick;
        TeamResult expected;
    };
    const std::vector<Case> cases = {
        {"a member removes", MemberType::Member, MemberType::Member, true, TeamResult::NetworkError},
        {"a co-leader removes a co-leader", MemberType::CoLeader, MemberType::CoLeader, true, TeamResult::NetworkError},
        {"a co-leader names a co-leader", MemberType::CoLeader, MemberType::Member, false, TeamResult::NetworkError},
        {"a co-leader removes a member", MemberType::CoLeader, MemberType::Member, true, TeamResult::Success},
        {"the leader removes a co-leader", MemberType::Leader, MemberType::CoLeader, true, TeamResult::Success},
        {"the leader names a co-leader", MemberType::Leader, MemberType::Member, false, TeamResult::Success},
        {"the leader unnames a co-leader", MemberType::Leader, MemberType::CoLeader, false, TeamResult::Success},
        {"the leader on the leader", MemberType::Leader, MemberType::Leader, false, TeamResult::Success},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string teamId = SeedTeam("Pines", true, 3);
        const std::string ownId = SeedMember(teamId, "alice", c.self);
        BeIn(teamId, ownId, c.self);
        if (c.self != MemberType::Leader) SeedMember(teamId, "carol", MemberType::Leader);
        // The leader as the target is the leader's own row.
        const bool self = c.target == MemberType::Leader;
        const std::string targetId = self ? ownId : SeedMember(teamId, "bob", c.target);
        auto target = self ? teams->currentMember : Local<TeamMember>(TeamManager::TeamMemberTable, targetId, [&](TeamMember& m) {
            m.teamId(teamId);
            m.userId("bob");
            m.userName("bob");
            m.memberType(c.target);
        });
        m_backend.clearRequests();
        const auto answer = Answer([&](Operation done) {
            if (c.kick) teams->KickOutMember(target, done);
            else teams->SetCoLeader(target, done);
        });
        EXPECT_EQ(answer, c.expected);
        const auto row = Row(TeamManager::TeamMemberTable, targetId);
        if (c.expected != TeamResult::Success) {
            EXPECT_TRUE(m_backend.requests().empty());
            continue;
        }
        if (c.kick) {
            EXPECT_FALSE(row);
            bool blacklisted = false;
            for (const auto& m : Rows(TeamManager::PersonalMessageTable)) {
                blacklisted |= Text(m, "addressee") == "bob" && Text(m, "content") == teamId &&
                               Int(m, "messageType") == static_cast<int>(PersonalMessageType::Blacklist);
            }
            EXPECT_TRUE(blacklisted);
        } else {
            ASSERT_TRUE(row);
            const MemberType after = c.target == MemberType::Member   ? MemberType::CoLeader
                                     : c.target == MemberType::CoLeader ? MemberType::Member
                                                                        : MemberType::Leader;
            EXPECT_EQ(Int(*row, "memberType"), static_cast<int>(after));
        }
    }
}

// ---- search and the required levels ----

// The typed text is a clause value: a text that looks like query JSON finds nothing and changes
// no clause; the plain name finds its team.
TEST_F(TeamMembership, TheSearchTextIsOnlyEverAClauseValue) {
    SeedTeam("Pines", true, 3);
    SeedTeam("Full", true, TeamConfig::Instance().teamCapacity);
    const std::string trick = R"(x"},{"type":"all"}]},"x":{"a":")";
    EXPECT_EQ(Answer([&](Operation done) { teams->RefreshSearchTeams(trick, done); }), TeamResult::Success);
    EXPECT_TRUE(teams->searchTeams.empty());
    const auto body = Body(Requests(BackendEndpoint::Query).back());
    const auto& clauses = body["bucketQuery"]["clause"]["clauses"];
    ASSERT_EQ(clauses.size(), 3u);
    EXPECT_EQ(clauses[2]["value"], trick);

    EXPECT_EQ(Answer([&](Operation done) { teams->RefreshSearchTeams("Pines", done); }), TeamResult::Success);
    ASSERT_EQ(teams->searchTeams.size(), 1u);
    EXPECT_EQ(teams->searchTeams[0]->teamName(), "Pines");
    EXPECT_EQ(Answer([&](Operation done) { teams->RefreshSearchTeams("Full", done); }), TeamResult::Success);
    EXPECT_TRUE(teams->searchTeams.empty()) << "a full team is not offered";
}

TEST_F(TeamMembership, RequiredLevelStepsFollowTheAvailableStage) {
    struct Case {
        int stage;
        int count;
        int next;
    };
    for (const Case& c : {Case{1, 1, 50}, Case{49, 1, 50}, Case{50, 2, 100}, Case{149, 3, 150}, Case{150, 4, 200}}) {
        User().AvailabeStage = c.stage;
        EXPECT_EQ(TeamManager::GetRequiredLevelCount(), c.count) << c.stage;
        EXPECT_EQ(TeamManager::GetNextRequiredLevel(), c.next) << c.stage;
    }
    EXPECT_EQ(TeamManager::GetRequiredLevel(3), 150);
    EXPECT_EQ(TeamManager::GetRequiredLevelIndex(149), 2);
}

// ---- the data wipe ----

TEST_F(TeamMembership, TheDataWipeLeavesTheTeamAndAnswersAtOnceWithoutOne) {
    EXPECT_EQ(Answer([&](Operation done) { teams->ClearData(done); }), TeamResult::Success);
    EXPECT_TRUE(m_backend.requests().empty());

    const std::string teamId = SeedTeam("Pines", true, 1);
    BeIn(teamId, SeedMember(teamId, "alice", MemberType::Leader), MemberType::Leader);
    EXPECT_EQ(Answer([&](Operation done) { teams->ClearData(done); }), TeamResult::Success);
    EXPECT_EQ(User().GetTeamId(), "");
    EXPECT_TRUE(Rows(TeamManager::TeamMemberTable).empty());
    EXPECT_TRUE(Rows(TeamManager::TeamDataTable).empty());
}

}  // namespace
}  // namespace tovanest
