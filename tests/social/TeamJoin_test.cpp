// Join approvals on both sides, the battle-pass gift and its claim, and the one-time join reward,
// against a loopback backend.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/data/SettingParts.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "platform/prefs/Prefs.h"
#include "tests/social/TeamOpsWorld.h"

namespace tovanest {
namespace {

using testing::TeamOpsWorld;
using Operation = TeamManager::ResultCallback;

class TeamJoin : public TeamOpsWorld {
protected:
    void TearDown() override {
        SettingParts::SetLookup(nullptr);
        TeamOpsWorld::TearDown();
    }

    // An own join request as the own-messages feed brings it.
    std::shared_ptr<TeamMessage> OwnRequest(const std::string& teamId, const std::string& state) {
        const std::string id = SeedMessage(teamId, "alice", TeamMessageType::RequestJoin, state);
        auto message = Local<TeamMessage>(TeamManager::TeamMessageTable, id, [&](TeamMessage& m) {
            m.teamId(teamId);
            m.userId("alice");
            m.messageType(TeamMessageType::RequestJoin);
            m.content(state);
        });
        teams->sendTeamMessages.push_back(message);
        return message;
    }
    // The applicant's check of the own requests, as the check of the own team messages runs it,
    // then the frames its reads and writes take.
    void CheckOwnRequests() {
        const auto walk = teams->sendTeamMessages;
        for (const auto& message : walk) teams->CheckJoinMessageState(message);
        Settle();
    }
    // A member of the team (carol) corrects its member count, as her member check does.
    void SetMemberCount(const std::string& teamId, int count) {
        ActAs(m_backend.issueToken(m_kind, UserOf("carol")));
        auto team = Local<TeamInfo>(TeamManager::TeamDataTable, teamId, [&](TeamInfo& t) { t.memberCount(count); });
        EXPECT_EQ(Answer([&](Operation done) { TeamManager::SaveCloudObject(team, done); }), TeamResult::Success);
        ActAs(aliceToken);
    }
    int MembersOf(const std::string& teamId) const {
        int n = 0;
        for (const auto& row : Rows(TeamManager::TeamMemberTable)) n += Text(row, "teamId") == teamId && Text(row, "userId") == "alice";
        return n;
    }
    std::vector<platform::json::Value> MessagesOf(TeamMessageType type) const {
        std::vector<platform::json::Value> found;
        for (const auto& row : Rows(TeamManager::TeamMessageTable)) {
            if (Int(row, "messageType") == static_cast<int>(type)) found.push_back(row);
        }
        return found;
    }
    // The team settings in force for the next TeamConfig::Instance.
    static void UseConfig(const TeamConfig& config) {
        static TeamConfig held;
        held = config;
        SettingParts::SetLookup([](std::type_index part) -> void* { return part == typeid(TeamConfig) ? &held : nullptr; });
        TeamConfig::Reset();
    }
};

// ---- the applicant's side ----

// Agreed while the team was full: the applicant stays out, and joins at a later check once a
// place has freed up.
TEST_F(TeamJoin, AnApplicantAgreedWhileTheTeamIsFullJoinsWhenAPlaceFreesUp) {
    const int capacity = TeamConfig::Instance().teamCapacity;
    const std::string teamId = SeedTeam("Pines", false, capacity, "carol");
    SeedMember(teamId, "carol", MemberType::Leader);
    OwnRequest(teamId, "Agree");
    CheckOwnRequests();
    EXPECT_EQ(User().GetTeamId(), "");
    EXPECT_EQ(MembersOf(teamId), 0);
    EXPECT_FALSE(teams->HasJoinReward());

    SetMemberCount(teamId, capacity - 1);
    CheckOwnRequests();
    EXPECT_EQ(User().GetTeamId(), teamId);
    EXPECT_EQ(MembersOf(teamId), 1);
    EXPECT_TRUE(teams->HasJoinReward()) << "a first join as a plain member arms the reward";
    EXPECT_EQ(MessagesOf(TeamMessageType::JoinTip).size(), 1u);

    CheckOwnRequests();
    EXPECT_EQ(MembersOf(teamId), 1) << "once in the team, the agreed request goes and nothing joins twice";
    EXPECT_TRUE(MessagesOf(TeamMessageType::RequestJoin).empty());
}

// Once the player is in a team, every open or agreed request goes, on the backend and in the list;
// a refusal stays and keeps that team closed to the player.
TEST_F(TeamJoin, InATeamTheOtherRequestsGoAndARefusalStays) {
    const std::string joined = SeedTeam("Joined", false, 3);
    const std::string agreed = SeedTeam("Agreed", false, 3);
    const std::string waiting = SeedTeam("Waiting", false, 3);
    const std::string refused = SeedTeam("Refused", false, 3);
    User().SetTeamId(joined);
    struct Case {
        std::string team;
        const char* state;
        bool stays;
    };
    const std::vector<Case> cases = {{joined, "Request", false}, {agreed, "Agree", false}, {waiting, "Request", false},
                                     {refused, "Disagree", true}};
    std::vector<std::string> ids;
    for (const Case& c : cases) ids.push_back(OwnRequest(c.team, c.state)->Id());
    CheckOwnRequests();
    ASSERT_EQ(teams->sendTeamMessages.size(), 1u);
    EXPECT_EQ(teams->sendTeamMessages[0]->Id(), ids[3]);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(Row(TeamManager::TeamMessageTable, ids[i]).has_value(), cases[i].stays) << cases[i].state << " " << i;
    }
    EXPECT_EQ(MembersOf(agreed), 0) << "an agreement that comes too late joins nothing";
    EXPECT_EQ(User().GetTeamId(), joined);
}

// Waiting and refused requests of a player without a team change nothing.
TEST_F(TeamJoin, WithoutATeamAWaitingOrRefusedRequestChangesNothing) {
    const std::string teamId = SeedTeam("Pines", false, 3);
    OwnRequest(teamId, "Request");
    OwnRequest(teamId, "Disagree");
    m_backend.clearRequests();
    CheckOwnRequests();
    EXPECT_TRUE(m_backend.requests().empty());
    EXPECT_EQ(teams->sendTeamMessages.size(), 2u);
}

// ---- the leaders' side ----

TEST_F(TeamJoin, OnlyLeadersAndCoLeadersAnswerARequest) {
    struct Case {
        MemberType role;
        bool agree;
        TeamResult expected;
        const char* stored;
    };
    const std::vector<Case> cases = {{MemberType::Member, true, TeamResult::NetworkError, "Request"},
                                     {MemberType::CoLeader, true, TeamResult::Success, "Agree"},
                                     {MemberType::Leader, false, TeamResult::Success, "Disagree"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.role));
        const std::string teamId = SeedTeam("Pines", false, 3);
        BeIn(teamId, SeedMember(teamId, "alice", c.role), c.role);
        if (c.role != MemberType::Leader) SeedMember(teamId, "carol", MemberType::Leader);
        const std::string id = SeedMessage(teamId, "dave", TeamMessageType::RequestJoin, "Request");
        auto request = Local<TeamMessage>(TeamManager::TeamMessageTable, id, [&](TeamMessage& m) {
            m.teamId(teamId);
            m.userId("dave");
            m.messageType(TeamMessageType::RequestJoin);
            m.content("Request");
        });
        teams->receiveTeamMessages = {request};
        teams->pendingMessageCount = 1;
        const auto answer = Answer([&](Operation done) {
            if (c.agree) teams->AgreeJoinMessage(request, done);
            else teams->DisagreeJoinMessage(request, done);
        });
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(Text(*Row(TeamManager::TeamMessageTable, id), "content"), c.stored);
        const bool answered = c.expected == TeamResult::Success;
        EXPECT_EQ(teams->receiveTeamMessages.empty(), answered);
        EXPECT_EQ(teams->pendingMessageCount, answered ? 0 : 1);
    }
}

// ---- the battle-pass gift ----

// The pass's purchase is heard through its message: outside a team nothing is posted; in one, a
// gift is posted, shown in the chat, and the own record notes the ticket.
TEST_F(TeamJoin, APremiumPassBoughtOutsideATeamPostsNoGift) {
    MessageCenter::Instance().SendMessage(MessageName::ON_BUY_BATTLE_PASS);
    Settle();
    EXPECT_TRUE(Rows(TeamManager::TeamMessageTable).empty());

    const std::string teamId = SeedTeam("Pines", true, 2);
    const std::string own = SeedMember(teamId, "alice", MemberType::Member);
    BeIn(teamId, own, MemberType::Member);
    MessageCenter::Instance().SendMessage(MessageName::ON_BUY_BATTLE_PASS);
    Settle();
    const auto gifts = MessagesOf(TeamMessageType::SendBattlePassGift);
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_EQ(Text(gifts[0], "teamId"), teamId);
    EXPECT_EQ(Text(gifts[0], "content"), "");
    ASSERT_EQ(teams->receiveTeamMessages.size(), 1u);
    EXPECT_TRUE(Row(TeamManager::TeamMemberTable, own)->value("hasTicket", false));
    MessageCenter::Instance().ClearMessage();
}

// A gift is claimed once: the second claim answers AlreadyClaim at once, before the first one's
// save has even been answered, and pays nothing more.
TEST_F(TeamJoin, ASecondClaimOfOneGiftAnswersAlreadyClaim) {
    const std::string teamId = SeedTeam("Pines", true, 2);
    const std::string giftId = SeedMessage(teamId, "bob", TeamMessageType::SendBattlePassGift, "");
    auto gift = Local<TeamMessage>(TeamManager::TeamMessageTable, giftId, [&](TeamMessage& m) {
        m.teamId(teamId);
        m.userId("bob");
        m.messageType(TeamMessageType::SendBattlePassGift);
    });
    const int money = User().Money;
    const int diamonds = TeamConfig::Instance().battlePassGift.count;
    EXPECT_EQ(Answer([&](Operation done) { teams->SendClaimBattlePassGiftMessage(gift, done); }), TeamResult::NetworkError)
        << "without a team the claim cannot be posted";
    EXPECT_EQ(User().Money, money) << "and pays nothing";

    BeIn(teamId, SeedMember(teamId, "alice", MemberType::Member), MemberType::Member);
    std::vector<TeamResult> answers;
    teams->SendClaimBattlePassGiftMessage(gift, [&](TeamResult r) { answers.push_back(r); });
    teams->SendClaimBattlePassGiftMessage(gift, [&](TeamResult r) { answers.push_back(r); });
    EXPECT_EQ(answers, (std::vector<TeamResult>{TeamResult::Success, TeamResult::AlreadyClaim}));
    EXPECT_TRUE(teams->HasClaimGift(gift));
    Settle();
    EXPECT_EQ(User().Money, money + diamonds);
    const auto claims = MessagesOf(TeamMessageType::ClaimBattlePassGift);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(Text(claims[0], "content"), "bob");
    EXPECT_EQ(Text(claims[0], "fromMessage"), giftId);
}

// ---- the join reward ----

// The reward is paid only while armed and only when it pays something; the grant and the cleared
// flag are stored together.
TEST_F(TeamJoin, TheJoinRewardIsPaidOnceAndAnEmptyRewardKeepsItsFlag) {
    struct Case {
        const char* what;
        bool armed;
        int count;
        bool paid;
    };
    const std::vector<Case> cases = {{"not armed", false, 50, false}, {"a reward of 0", true, 0, false}, {"armed", true, 50, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TeamConfig config;
        config.joinReward.count = c.count;
        UseConfig(config);
        teams->HasJoinReward(c.armed);
        User().Coins = 0;
        EXPECT_EQ(teams->SendJoinReward(), c.paid);
        EXPECT_EQ(User().Coins, c.paid ? 50 : 0);
        EXPECT_EQ(platform::Prefs::getInt("HasJoinReward"), c.armed && !c.paid ? 1 : 0);
        EXPECT_EQ(teams->HasJoinReward(), c.armed && !c.paid);
    }
    EXPECT_FALSE(teams->SendJoinReward()) << "a paid reward is not paid again";
}

}  // namespace
}  // namespace tovanest
