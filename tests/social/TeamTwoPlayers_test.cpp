// Two players on one loopback backend, each through their own account, token and team manager:
// alice founds a closed team, bob asks to join, alice agrees, bob's client joins by itself, and
// each sees the other's chat line. The backend judges every write by the team tables' rules, and
// none of the run's writes is refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/CloudLoginManager.h"
#include "cloud/CloudLoginState.h"
#include "platform/text/DateTime.h"
#include "player/LocalUser.h"
#include "social/FilterWord.h"
#include "social/JoinMessageState.h"
#include "social/MemberType.h"
#include "social/TeamInfo.h"
#include "social/TeamManager.h"
#include "social/TeamMember.h"
#include "social/TeamMessage.h"
#include "social/TeamMessageType.h"
#include "social/TeamResult.h"
#include "tests/cloud/CloudTestSupport.h"

namespace tovanest {
namespace {

using platform::DateTime;
using testing::BackendEndpoint;
using testing::BackendKind;
using testing::CloudTest;

// What one player's client holds of their own: the account and session, the player record's
// team fields, and their team manager.
struct Seat {
    std::string account;
    std::string token;
    std::string nickName;
    std::string teamId;
    int stage = 40;
    int money = 100;
    std::unique_ptr<TeamManager> manager;
};

class TeamTwoPlayersTest : public CloudTest {
protected:
    void SetUp() override {
        CloudTest::SetUp();
        Use(BackendKind::Kii);
        DateTime::setUtcNowSource([this] { return m_now.ticks(); });
        m_login = std::make_unique<CloudLoginManager>();
        m_login->CurrLoginState = CloudLoginState::LoginSuccess;
        m_filter = std::make_unique<FilterWord>();
        m_alice = MakeSeat("alice", aliceToken, "Alice");
        m_bob = MakeSeat("bob", bobToken, "Bob");
    }
    void TearDown() override {
        TeamManager::Instance = nullptr;
        m_alice.manager.reset();
        m_bob.manager.reset();
        m_filter.reset();
        m_login.reset();
        LocalUser::Current().SetTeamId("");
        DateTime::setUtcNowSource({});
        CloudTest::TearDown();
    }

    Seat MakeSeat(const std::string& account, const std::string& token, const std::string& nickName) {
        Seat seat;
        seat.account = account;
        seat.token = token;
        seat.nickName = nickName;
        TeamManager::Instance = nullptr;
        seat.manager = std::make_unique<TeamManager>();
        TeamManager::Instance = nullptr;
        return seat;
    }

    // The device changes hands: what the last player's record holds stays with their seat.
    TeamManager& Sit(Seat& seat) {
        if (m_seated != nullptr) {
            m_seated->teamId = LocalUser::Current().GetTeamId();
            m_seated->money = LocalUser::Current().Money;
        }
        m_seated = &seat;
        TeamManager::Instance = seat.manager.get();
        m_login->Account = seat.account;
        ActAs(seat.token);
        LocalUser& user = LocalUser::Current();
        user.SetTeamId(seat.teamId);
        user.NickName = seat.nickName;
        user.AvailabeStage = seat.stage;
        user.Money = seat.money;
        TeamManager& manager = *seat.manager;
        if (!manager.initData) {
            manager.DetectActive();
            manager.isActive = true;
            manager.InitData();
        }
        return manager;
    }

    // Frames of the home map: the manager's per-frame step, until `done` holds and nothing of the
    // seated player is in flight.
    bool Frames(const std::function<bool()>& done) {
        TeamManager& manager = *m_seated->manager;
        return PumpUntil([&] {
            manager.Update();
            return done() && Running() == 0 && manager.sendingTeamMessage.empty() &&
                   manager.sendingPersonalMessage.empty();
        });
    }
    // The home map opens again: every feed refetches and is checked. A join resets the feeds on
    // the way, and the page then asks again, as the team page does after an operation.
    bool Refresh() {
        TeamManager& manager = *m_seated->manager;
        manager.ResetRefreshTime();
        manager.RequestData();
        return Frames([&] {
            if (!manager.allDataChecked && Idle(manager)) manager.RequestData();
            return manager.allDataChecked;
        });
    }
    static bool Idle(const TeamManager& manager) {
        for (const auto* feed : {manager.teamState.get(), manager.memberState.get(), manager.receiveTeamMessageState.get(),
                                 manager.sendTeamMessageState.get(), manager.receivePersonalMessageState.get(),
                                 manager.sendPersonalMessageState.get(), manager.joinTeamsState.get()}) {
            const auto state = feed->GetState();
            if (state == CloudDataState::RequestState::Requesting || state == CloudDataState::RequestState::RequestSuccess) {
                return false;
            }
        }
        return true;
    }
    // Runs an operation and waits for its one answer.
    std::optional<TeamResult> Answer(const std::function<void(TeamManager::ResultCallback)>& operation) {
        std::optional<TeamResult> answer;
        int answers = 0;
        operation([&](TeamResult result) {
            answer = result;
            ++answers;
        });
        EXPECT_TRUE(Frames([&] { return answer.has_value(); }));
        EXPECT_EQ(answers, 1);
        return answer;
    }
    static std::vector<std::string> ChatLines(const TeamManager& manager) {
        std::vector<std::string> lines;
        for (const auto& message : manager.receiveTeamMessages) {
            if (message->messageType() == TeamMessageType::Dialog) lines.push_back(message->userId() + ": " + message->content());
        }
        return lines;
    }
    std::vector<platform::json::Value> Stored(const char* bucket) const { return m_backend.records(BackendKind::Kii, bucket); }

    DateTime m_now = DateTime(2026, 12, 9, 18, 0, 0, 0);
    std::unique_ptr<CloudLoginManager> m_login;
    std::unique_ptr<FilterWord> m_filter;
    Seat m_alice, m_bob;
    Seat* m_seated = nullptr;
};

TEST_F(TeamTwoPlayersTest, AClosedTeamTakesTheApplicantItAgreedToAndBothSeeTheirChat) {
    // Alice founds a closed team.
    {
        TeamManager& alice = Sit(m_alice);
        ASSERT_TRUE(Refresh());
        auto edit = std::make_shared<TeamInfo>();
        edit->teamName("Home Makers");
        edit->description("We furnish together");
        edit->teamType(false);
        edit->requiredLevel(0);
        edit->teamLogo("team_logo_3");
        EXPECT_EQ(Answer([&](auto done) { alice.CreateTeam(edit, done); }), TeamResult::Success);
        ASSERT_FALSE(LocalUser::Current().GetTeamId().empty());
    }
    const std::string teamId = LocalUser::Current().GetTeamId();
    ASSERT_EQ(Stored(TeamManager::TeamDataTable).size(), 1u);

    // Bob finds it by name and asks to join: a closed team answers with a request, not a place.
    {
        TeamManager& bob = Sit(m_bob);
        ASSERT_TRUE(Refresh());
        EXPECT_EQ(Answer([&](auto done) { bob.RefreshSearchTeams("Home Makers", done); }), TeamResult::Success);
        ASSERT_EQ(bob.searchTeams.size(), 1u);
        bob.SetCurrentTeam(bob.searchTeams[0]);
        EXPECT_EQ(Answer([&](auto done) { bob.JoinTeam(done); }), TeamResult::Success);
        EXPECT_TRUE(LocalUser::Current().GetTeamId().empty()) << "bob waits for an answer";
        EXPECT_EQ(Answer([&](auto done) { bob.JoinTeam(done); }), TeamResult::JoinResult) << "asking twice";
    }

    // Alice's chat holds the request, awaiting her; she agrees.
    {
        TeamManager& alice = Sit(m_alice);
        ASSERT_TRUE(Refresh());
        std::shared_ptr<TeamMessage> request;
        for (const auto& message : alice.receiveTeamMessages) {
            if (message->messageType() == TeamMessageType::RequestJoin) request = message;
        }
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->userId(), "bob");
        EXPECT_EQ(alice.GetPendingMessageCount(), 1);
        EXPECT_EQ(Answer([&](auto done) { alice.AgreeJoinMessage(request, done); }), TeamResult::Success);
        EXPECT_EQ(alice.GetPendingMessageCount(), 0);
    }

    // Bob's client sees the answer at its next read of its own entries and joins by itself.
    {
        TeamManager& bob = Sit(m_bob);
        ASSERT_TRUE(Refresh());
        ASSERT_TRUE(Frames([] { return !LocalUser::Current().GetTeamId().empty(); }));
        EXPECT_EQ(LocalUser::Current().GetTeamId(), teamId);
        ASSERT_TRUE(Refresh());
        ASSERT_NE(bob.currentMember, nullptr);
        EXPECT_EQ(bob.currentMember->memberType(), MemberType::Member);
        EXPECT_EQ(bob.teamMembers.size(), 2u);
        m_now = m_now.addSeconds(5);
        EXPECT_EQ(Answer([&](auto done) { bob.SendDialogMessage("Thanks for having me!", done); }), TeamResult::Success);
    }

    // Alice sees bob's line and his join, and answers; bob sees her line.
    {
        TeamManager& alice = Sit(m_alice);
        ASSERT_TRUE(Refresh());
        EXPECT_EQ(ChatLines(alice), (std::vector<std::string>{"bob: Thanks for having me!"}));
        EXPECT_TRUE(std::any_of(alice.receiveTeamMessages.begin(), alice.receiveTeamMessages.end(), [](const auto& m) {
            return m->messageType() == TeamMessageType::JoinTip && m->userId() == "bob";
        }));
        EXPECT_EQ(alice.teamMembers.size(), 2u);
        m_now = m_now.addSeconds(5);
        EXPECT_EQ(Answer([&](auto done) { alice.SendDialogMessage("Welcome, Bob!", done); }), TeamResult::Success);
    }
    {
        TeamManager& bob = Sit(m_bob);
        ASSERT_TRUE(Refresh());
        EXPECT_EQ(ChatLines(bob), (std::vector<std::string>{"bob: Thanks for having me!", "alice: Welcome, Bob!"}));
    }

    // Every write of the run was one the table rules allow.
    for (const auto& request : m_backend.requests()) {
        if (request.endpoint == BackendEndpoint::CreateRecord || request.endpoint == BackendEndpoint::UpdateRecord ||
            request.endpoint == BackendEndpoint::DeleteRecord) {
            EXPECT_LT(request.status, 300) << request.method << " " << request.path << " " << request.body;
        }
    }
    const auto members = Stored(TeamManager::TeamMemberTable);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(Stored(TeamManager::TeamDataTable)[0]["memberCount"].get<int>(), 2);
}

}  // namespace
}  // namespace tovanest
