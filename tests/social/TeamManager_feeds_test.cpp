// The team manager's seven feeds against the loopback backend: what each RequestData fetches as
// the intervals pass, what the pages hear, the suggested teams' page, failures, and the data
// events' release handles.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/data/LocalizationManager.h"
#include "platform/json/Value.h"
#include "player/HeartManager.h"
#include "social/TeamResult.h"
#include "platform/text/Random.h"
#include "social/TeamConfig.h"
#include "social/TeamDataEvent.h"
#include "social/TeamInfo.h"
#include "social/TeamManager.h"
#include "social/TeamMember.h"
#include "tests/social/TeamBackendFixture.h"

namespace tovanest {
namespace {

using platform::json::Value;
using testing::BackendEndpoint;
using RS = CloudDataState::RequestState;

class TeamFeedsTest : public testing::TeamBackendTest {
protected:
    void SetUp() override {
        TeamBackendTest::SetUp();
        handles.push_back(teams->AddOnDataRequesting([this] { ++requesting; }));
        handles.push_back(teams->AddOnDataChecked([this] { ++checked; }));
        handles.push_back(teams->AddOnDataRequestFail([this] { ++failed; }));
    }
    void TearDown() override {
        handles.clear();
        TeamBackendTest::TearDown();
    }

    int requesting = 0;
    int checked = 0;
    int failed = 0;
    std::vector<TeamEventHandle> handles;
};

// With a team and every feed checked: within 180 s nothing is fetched and the pages hear at once
// that all is checked; after 180 s only the team's entries are fetched again, and after 300 s
// since the first fetch the members and the received direct messages too, while the pages hear
// that data is being fetched.
TEST_F(TeamFeedsTest, WithATeamEachFeedIsFetchedAgainOnlyOnceItsIntervalHasPassed) {
    const std::string team = SeedTeam(Value{{"teamName", "Otters"}, {"memberCount", 2}, {"teamType", true}});
    SeedMember(team, "alice", 0, 50);
    SeedMember(team, "bob", 1, 70);
    LocalUser::Current().SetTeamId(team);

    teams->RequestData();
    EXPECT_EQ(requesting, 1);
    ASSERT_TRUE(PumpUntilChecked());
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(QueriesSince(0), (std::vector<std::string>{"PersonalMessageTable addressee", "PersonalMessageTable userId",
                                                         "TeamDataTable _id", "TeamDataTable language,memberCount,requiredLevel",
                                                         "TeamMemberTable teamId", "TeamMessageTable teamId",
                                                         "TeamMessageTable userId"}));
    ASSERT_NE(teams->currentTeam, nullptr);
    EXPECT_EQ(teams->currentTeam->teamName(), "Otters");
    ASSERT_NE(teams->currentMember, nullptr);
    EXPECT_EQ(teams->currentMember->userId(), "alice");

    struct Step {
        double after;  // seconds since the first fetch
        std::vector<std::string> fetched;
    };
    const Step steps[] = {
        {179, {}},
        {181, {"TeamMessageTable teamId"}},
        {301, {"PersonalMessageTable addressee", "TeamMemberTable teamId"}},
    };
    const platform::DateTime first = Now();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.after);
        SetNow(first.addSeconds(step.after));
        const size_t before = QueryCount();
        const int checkedBefore = checked;
        const int requestingBefore = requesting;
        teams->RequestData();
        if (step.fetched.empty()) {
            EXPECT_EQ(checked, checkedBefore + 1) << "nothing due: checked at once";
            EXPECT_EQ(requesting, requestingBefore);
            EXPECT_TRUE(teams->allDataChecked);
            ASSERT_TRUE(PumpUntil([&] { return Running() == 0; }));
        } else {
            EXPECT_EQ(requesting, requestingBefore + 1);
            EXPECT_EQ(checked, checkedBefore);
            EXPECT_FALSE(teams->allDataChecked);
            ASSERT_TRUE(PumpUntilChecked());
            EXPECT_EQ(checked, checkedBefore + 1);
        }
        EXPECT_EQ(QueriesSince(before), step.fetched);
    }
    EXPECT_EQ(failed, 0);
}

// A player without a team: the three team feeds are checked without a request, the own entries
// are fetched again only 300 s apart, and the pages hear once the other four are checked.
TEST_F(TeamFeedsTest, WithoutATeamTheTeamFeedsAreCheckedWithoutARequest) {
    teams->RequestData();
    EXPECT_EQ(teams->teamState->GetState(), RS::Checked);
    EXPECT_EQ(teams->memberState->GetState(), RS::Checked);
    EXPECT_EQ(teams->receiveTeamMessageState->GetState(), RS::Checked);
    ASSERT_TRUE(PumpUntilChecked());
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(QueriesSince(0), (std::vector<std::string>{"PersonalMessageTable addressee", "PersonalMessageTable userId",
                                                         "TeamDataTable language,memberCount,requiredLevel",
                                                         "TeamMessageTable userId"}));

    Advance(299);
    size_t before = QueryCount();
    teams->RequestData();
    ASSERT_TRUE(PumpUntilChecked());
    EXPECT_EQ(QueriesSince(before), std::vector<std::string>{}) << "the suggested teams stay as they are too";
    Advance(2);
    before = QueryCount();
    teams->RequestData();
    ASSERT_TRUE(PumpUntilChecked());
    EXPECT_EQ(QueriesSince(before), (std::vector<std::string>{"PersonalMessageTable addressee", "TeamMessageTable userId"}));
}

// Suggested teams: teams of the player's language with room and a required level below the stage;
// the page is L = 15 teams from an offset drawn from 0 to N - L + 1 when more match, else from 0.
TEST_F(TeamFeedsTest, SuggestedTeamsAreOnePageOfTheMatchingTeams) {
    const int language = LocalizationManager::GetRankLanguage();
    const int capacity = TeamConfig::Instance().teamCapacity;
    // Teams that never match: full, too demanding, another language.
    SeedTeam(Value{{"language", language}, {"memberCount", capacity}, {"requiredLevel", 0}});
    SeedTeam(Value{{"language", language}, {"memberCount", 3}, {"requiredLevel", 50}});
    SeedTeam(Value{{"language", language + 1}, {"memberCount", 3}, {"requiredLevel", 0}});
    struct Case {
        int matching;
        int lowestOffset, highestOffset;
        size_t listed;
    };
    int seeded = 0;
    for (const Case c : {Case{10, 0, 0, 10}, Case{40, 0, 26, 15}}) {
        SCOPED_TRACE(c.matching);
        for (; seeded < c.matching; ++seeded) {
            SeedTeam(Value{{"language", language}, {"memberCount", 1 + seeded % 5}, {"requiredLevel", 49 - seeded % 50}});
        }
        for (int seed : {1, 7, 99}) {
            platform::Random::setSeed(seed);
            const size_t before = Requests(BackendEndpoint::Query).size();
            teams->RefreshJoinTeams();
            ASSERT_TRUE(Pump([&] { return teams->joinTeamsState->GetState() == RS::Checked; }));
            const auto asked = Requests(BackendEndpoint::Query);
            ASSERT_EQ(asked.size(), before + 1);
            const Value body = Body(asked.back());
            EXPECT_EQ(body["bestEffortLimit"], 15);
            const std::string key = body["paginationKey"].get<std::string>();
            ASSERT_EQ(key.rfind("15/", 0), 0u) << key;
            const int offset = std::stoi(key.substr(3));
            EXPECT_GE(offset, c.lowestOffset);
            EXPECT_LE(offset, c.highestOffset);
            EXPECT_LE(teams->joinTeams.size(), c.listed);
            if (c.listed == 10) {
                EXPECT_EQ(teams->joinTeams.size(), 10u);
            }
            for (const auto& team : teams->joinTeams) EXPECT_EQ(team->language(), language);
        }
    }
}

// Two feeds failing in one fetch tell the pages twice; the failed feeds keep their lists and are
// fetched again by the next RequestData.
TEST_F(TeamFeedsTest, EachFailedFeedTellsThePages) {
    m_backend.fault(m_kind, BackendEndpoint::Query, cloud_backend::BackendFault::Status(503).Times(2));
    teams->RequestData();
    ASSERT_TRUE(Pump([&] { return Running() == 0 && teams->joinTeamsState->GetState() != RS::Requesting; }));
    Step(3);
    EXPECT_EQ(failed, 2);
    EXPECT_FALSE(teams->allDataChecked);
    EXPECT_EQ(checked, 0);

    teams->RequestData();
    ASSERT_TRUE(PumpUntilChecked());
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(checked, 1);
}

// Without a backend login nothing reaches the backend: every due feed fails at once.
TEST_F(TeamFeedsTest, WithoutALoginEveryDueFeedFailsAtOnce) {
    login->CurrLoginState = CloudLoginState::UnLogin;
    teams->RequestData();
    EXPECT_EQ(failed, 4) << "received and sent direct messages, own entries, suggested teams";
    EXPECT_TRUE(Requests(BackendEndpoint::Query).empty());
    EXPECT_TRUE(Requests(BackendEndpoint::Count).empty());
}

// A gifted life taken leaves the list and the backend; one whose deletion fails counts as answered
// from then on (its id is kept), so the same gift cannot be taken twice.
TEST_F(TeamFeedsTest, ATakenGiftedLifeIsDeletedOrKeptAsAnswered) {
    HeartManager::AddHeart(-HeartManager::GetHeartCount(), "Test", false);
    for (const bool deleteFails : {false, true}) {
        SCOPED_TRACE(deleteFails ? "the delete fails" : "deleted");
        const std::string gift = m_backend.seedRecord(m_kind, TeamManager::PersonalMessageTable, bob,
                                                      Value{{"userId", "bob"}, {"addressee", "alice"}, {"messageType", 0}});
        bool read = false;
        teams->RefreshReceivePersonalMessage([&](TeamResult) { read = true; });
        ASSERT_TRUE(Pump([&] { return read; }));
        ASSERT_EQ(teams->receiveLivesMessages.size(), 1u);
        if (deleteFails) m_backend.fault(m_kind, BackendEndpoint::DeleteRecord, cloud_backend::BackendFault::Status(503).Times(1));
        std::optional<TeamResult> answer;
        teams->AddTeamLives(teams->receiveLivesMessages.front(), [&](TeamResult result) { answer = result; }, false);
        EXPECT_EQ(answer, TeamResult::Success);
        EXPECT_TRUE(teams->receiveLivesMessages.empty());
        ASSERT_TRUE(PumpUntil([&] { return Running() == 0; }));
        Step(2);
        EXPECT_EQ(m_backend.records(m_kind, TeamManager::PersonalMessageTable).size(), deleteFails ? 1u : 0u);
        EXPECT_EQ(teams->IsReplyFailed(gift), deleteFails);
    }
}

// A registration holds as long as its handle: a released handler, also one released by an
// earlier handler of the same firing, is never called again; a handle may outlive its event.
TEST(TeamDataEventTest, AReleasedHandlerIsNeverCalledAgain) {
    std::vector<std::string> calls;
    TeamEventHandle late;
    {
        TeamDataEvent event;
        TeamEventHandle second;
        TeamEventHandle first = event.Add([&] {
            calls.push_back("first");
            second.Release();
        });
        second = event.Add([&] { calls.push_back("second"); });
        TeamEventHandle third = event.Add([&] { calls.push_back("third"); });
        event.Fire();
        EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));

        calls.clear();
        first.Release();
        first.Release();
        event.Fire();
        EXPECT_EQ(calls, std::vector<std::string>{"third"});

        calls.clear();
        { TeamEventHandle gone = std::move(third); }
        event.Fire();
        EXPECT_TRUE(calls.empty()) << "a handle that went released its handler";
        EXPECT_FALSE(event.HasHandlers());
        late = event.Add([&] { calls.push_back("late"); });
    }
    late.Release();  // the event is gone: nothing to release, nothing breaks
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace tovanest
