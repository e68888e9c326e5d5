// The team manager's messages: chat text and its cool-down, the sends answering at once while
// the save runs, the chat check (which entries stay, which await the player, their order) and the
// result texts. The sends talk to the loopback backend; the chat check works on records made here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cloud/CloudLoginManager.h"
#include "cloud/CloudLoginState.h"
#include "framework/data/LocalizationManager.h"
#include "platform/json/Document.h"
#include "platform/text/DateTime.h"
#include "player/LocalUser.h"
#include "social/FilterWord.h"
#include "social/MemberType.h"
#include "social/PersonalMessage.h"
#include "social/PersonalMessageType.h"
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
using Type = TeamMessageType;

constexpr const char* kTeamId = "team-1";

// One team record the player is in, a manager, a word list, and the server clock in the test's hand.
class TeamMessagesTest : public CloudTest {
protected:
    void SetUp() override {
        CloudTest::SetUp();
        Use(BackendKind::Kii);
        // On the backend alice leads team-1 and bob is in it; carol has no team.
        carol = m_backend.seedUser(BackendKind::Kii, "carol", "carol-secret-pw");
        m_backend.seedRecord(BackendKind::Kii, TeamManager::TeamDataTable, alice,
                             platform::json::Value{{"_id", kTeamId}, {"teamName", "Home Makers"}, {"teamType", false},
                                                   {"memberCount", 2}});
        m_backend.seedRecord(BackendKind::Kii, TeamManager::TeamMemberTable, alice,
                             platform::json::Value{{"teamId", kTeamId}, {"userId", "alice"}, {"memberType", 1}});
        m_backend.seedRecord(BackendKind::Kii, TeamManager::TeamMemberTable, bob,
                             platform::json::Value{{"teamId", kTeamId}, {"userId", "bob"}, {"memberType", 0}});
        DateTime::setUtcNowSource([this] { return m_now.ticks(); });
        m_login = std::make_unique<CloudLoginManager>();
        m_login->CurrLoginState = CloudLoginState::LoginSuccess;
        m_login->Account = "alice";
        m_filter = std::make_unique<FilterWord>();
        m_filter->LoadDictionary({"badword"});
        m_manager = std::make_unique<TeamManager>();
        m_manager->isActive = true;
        m_manager->InitData();
        team = std::make_shared<TeamInfo>();
        team->Item("_id", kTeamId);
        m_manager->currentTeam = team;
        LocalUser::Current().SetTeamId(kTeamId);
        LocalUser::Current().NickName = "Alice";
    }
    void TearDown() override {
        m_manager.reset();
        m_filter.reset();
        m_login.reset();
        LocalUser::Current().SetTeamId("");
        DateTime::setUtcNowSource({});
        CloudTest::TearDown();
    }

    void At(double seconds) { m_now = kStart.addSeconds(seconds); }

    // A saved chat entry as the team feed would deliver it.
    static std::shared_ptr<TeamMessage> Entry(Type type, const std::string& id, const std::string& userId,
                                              const std::string& content = "", std::optional<std::int64_t> created = {}) {
        auto message = std::make_shared<TeamMessage>();
        message->Item("_id", id);
        if (created) message->Item("_created", *created);
        message->teamId(kTeamId);
        message->userId(userId);
        message->messageType(type);
        message->content(content);
        return message;
    }
    static std::shared_ptr<TeamMember> Member(const std::string& userId, MemberType role) {
        auto member = std::make_shared<TeamMember>();
        member->teamId(kTeamId);
        member->userId(userId);
        member->memberType(role);
        return member;
    }
    std::vector<std::string> ChatIds() const {
        std::vector<std::string> ids;
        for (const auto& message : m_manager->receiveTeamMessages) ids.push_back(message->Id().empty() ? "(sending)" : message->Id());
        return ids;
    }
    std::vector<platform::json::Value> Stored(const char* bucket) const { return m_backend.records(BackendKind::Kii, bucket); }

    static inline const DateTime kStart = DateTime(2026, 12, 6, 12, 0, 0, 0);
    DateTime m_now = kStart;
    std::unique_ptr<CloudLoginManager> m_login;
    std::unique_ptr<FilterWord> m_filter;
    std::unique_ptr<TeamManager> m_manager;
    std::shared_ptr<TeamInfo> team;
    std::string carol;
};

// ---- chat text ----

// One player typing on the server clock: a second line within 10 s waits, one exactly 10 s after
// the last goes; a listed word is refused also within the cool-down and does not restart it; a
// blank line and a line longer than the chat field takes are refused too. Only the lines that
// went reach the backend, in order.
TEST_F(TeamMessagesTest, ChatTextKeepsItsCoolDownAndRefusesWhatTheFieldsWouldNot) {
    struct Step {
        double at;
        std::string text;
        TeamResult expected;
    };
    const std::vector<Step> steps = {
        {0.0, "hello", TeamResult::Success},
        {5.0, "again", TeamResult::WaitDialogInterval},
        {9.999, "almost", TeamResult::WaitDialogInterval},
        {10.0, "ten seconds on", TeamResult::Success},
        {12.0, "   ", TeamResult::EmptyContent},
        {15.0, "a BadWord here", TeamResult::IllegalWord},
        {16.0, std::string(201, 'a'), TeamResult::IllegalWord},
        {20.0, "after the refusals", TeamResult::Success},
    };
    for (const Step& step : steps) {
        At(step.at);
        std::optional<TeamResult> answer;
        m_manager->SendDialogMessage(step.text, [&answer](TeamResult result) { answer = result; });
        ASSERT_TRUE(answer.has_value()) << "a chat send answers at once, at " << step.at;
        EXPECT_EQ(*answer, step.expected) << "at " << step.at << " s: " << step.text.substr(0, 20);
    }
    ASSERT_TRUE(PumpUntil([&] { return m_manager->sendingTeamMessage.empty(); }));

    std::vector<std::string> stored;
    for (const auto& record : Stored(TeamManager::TeamMessageTable)) {
        EXPECT_EQ(record["teamId"].get<std::string>(), kTeamId);
        EXPECT_EQ(record["userId"].get<std::string>(), "alice");
        EXPECT_EQ(record["userName"].get<std::string>(), "Alice");
        EXPECT_EQ(record["messageType"].get<int>(), static_cast<int>(Type::Dialog));
        stored.push_back(record["content"].get<std::string>());
    }
    // The saves run side by side: the backend holds them in the order they arrived.
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, (std::vector<std::string>{"after the refusals", "hello", "ten seconds on"}));
    EXPECT_EQ(m_manager->receiveTeamMessages.size(), 3u) << "the player's own lines show at once";
}

// A chat text is outside input: quotes, braces and a team id of its own stay text in the record.
TEST_F(TeamMessagesTest, ChatTextWithJsonInItStaysTextInTheRecord) {
    const std::string text = R"(hi"}],"teamId":"other","x":{"a":"\u0000 队伍)";
    std::optional<TeamResult> answer;
    m_manager->SendDialogMessage(text, [&answer](TeamResult result) { answer = result; });
    ASSERT_EQ(answer, TeamResult::Success);
    ASSERT_TRUE(PumpUntil([&] { return m_manager->sendingTeamMessage.empty(); }));
    const auto stored = Stored(TeamManager::TeamMessageTable);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["content"].get<std::string>(), text);
    EXPECT_EQ(stored[0]["teamId"].get<std::string>(), kTeamId);
    EXPECT_FALSE(stored[0].contains("x"));
}

// A player who only looks at a team (the join flow's current team) writes no chat line into it.
TEST_F(TeamMessagesTest, ChatTextGoesOnlyToThePlayersOwnTeam) {
    LocalUser::Current().SetTeamId("");
    std::optional<TeamResult> answer;
    m_manager->SendDialogMessage("hello", [&answer](TeamResult result) { answer = result; });
    EXPECT_EQ(answer, TeamResult::NetworkError);
    EXPECT_TRUE(m_manager->sendTeamMessages.empty());
    EXPECT_TRUE(m_manager->receiveTeamMessages.empty());
    // ... and the refusal did not start the cool-down.
    LocalUser::Current().SetTeamId(kTeamId);
    m_manager->SendDialogMessage("hello", [&answer](TeamResult result) { answer = result; });
    EXPECT_EQ(answer, TeamResult::Success);
}

// ---- the two send paths ----

// A send answers Success before its save; the record is in flight until the save completes. A
// failed save of a claim or of a gift of lives puts the answered message's id into the
// reply-failed set, so the reward cannot be taken twice; other failed saves only drop the record.
TEST_F(TeamMessagesTest, SendsAnswerAtOnceAndAFailedRewardedSaveBlocksTheMessage) {
    struct Case {
        const char* name;
        bool personal;
        int type;
        bool fails;
        bool blocked;
    };
    const Case cases[] = {
        {"claim saved", false, static_cast<int>(Type::ClaimBattlePassGift), false, false},
        {"claim lost", false, static_cast<int>(Type::ClaimBattlePassGift), true, true},
        {"chat lost", false, static_cast<int>(Type::Dialog), true, false},
        {"gift of lives lost", true, static_cast<int>(PersonalMessageType::GiveLives), true, true},
        {"gift of lives saved", true, static_cast<int>(PersonalMessageType::GiveLives), false, false},
        {"removal notice lost", true, static_cast<int>(PersonalMessageType::Blacklist), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_manager->replyFailedMessage.replyFailedMessage.clear();
        m_backend.clearFaults();
        if (c.fails) m_backend.fault(BackendEndpoint::CreateRecord, Answering(500));
        std::optional<TeamResult> answer;
        if (c.personal) {
            m_manager->SendPersonalMessage(static_cast<PersonalMessageType>(c.type), "bob", "answered-id", "",
                                           [&answer](TeamResult result) { answer = result; });
            EXPECT_EQ(m_manager->sendingPersonalMessage.size(), 1u);
        } else {
            m_manager->SendTeamMessage(static_cast<Type>(c.type), "bob", "answered-id",
                                       [&answer](std::shared_ptr<TeamMessage> message, TeamResult result) {
                                           EXPECT_NE(message, nullptr);
                                           answer = result;
                                       });
            EXPECT_EQ(m_manager->sendingTeamMessage.size(), 1u);
        }
        EXPECT_EQ(answer, TeamResult::Success) << "answered before the save";
        ASSERT_TRUE(PumpUntil([&] {
            return m_manager->sendingTeamMessage.empty() && m_manager->sendingPersonalMessage.empty();
        }));
        EXPECT_EQ(m_manager->IsReplyFailed("answered-id"), c.blocked);
    }
    m_backend.clearFaults();
}

TEST_F(TeamMessagesTest, ARemovalNoticeGoesToTheRemovedMemberWithTheTeamsId) {
    m_manager->SendBlacklistMessage(Member("carol", MemberType::Member));
    ASSERT_TRUE(PumpUntil([&] { return m_manager->sendingPersonalMessage.empty(); }));
    const auto stored = Stored(TeamManager::PersonalMessageTable);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["messageType"].get<int>(), static_cast<int>(PersonalMessageType::Blacklist));
    EXPECT_EQ(stored[0]["addressee"].get<std::string>(), "carol");
    EXPECT_EQ(stored[0]["userId"].get<std::string>(), "alice");
    EXPECT_EQ(stored[0]["content"].get<std::string>(), kTeamId);
    EXPECT_LT(LastRequest().status, 300) << "the backend took it from the team's leader";
    EXPECT_EQ(stored[0]["fromMessage"].get<std::string>(), "");
}

// ---- the chat check ----

// Which entries stay in the chat and which await the player, for a plain member and a co-leader
// of one team of alice, bob and carol (dave has left).
TEST_F(TeamMessagesTest, TheChatCheckKeepsWhatThePlayerShouldSeeAndCountsWhatAwaitsThem) {
    struct Row {
        const char* id;
        Type type;
        const char* from;
        const char* content;
        bool staysForMember, staysForCoLeader;
        bool pending;  // for either role, where it stays
    };
    const Row rows[] = {
        {"chat", Type::Dialog, "bob", "hi", true, true, false},
        {"own-chat", Type::Dialog, "alice", "hi", true, true, false},
        {"lives-open", Type::RequestLives, "bob", "5|2", true, true, true},
        {"lives-full", Type::RequestLives, "bob", "5|5", false, false, false},
        {"lives-left", Type::RequestLives, "dave", "5|0", false, false, false},
        {"lives-own", Type::RequestLives, "alice", "5|1", true, true, false},
        {"lives-bad", Type::RequestLives, "bob", "x|y", false, false, false},
        {"join-request", Type::RequestJoin, "erin", "Request", false, true, true},
        {"join-agreed", Type::RequestJoin, "frank", "Agree", false, false, false},
        {"join-refused", Type::RequestJoin, "gina", "Disagree", false, false, false},
        {"join-tip", Type::JoinTip, "carol", "", true, true, false},
        {"own-join-tip", Type::JoinTip, "alice", "", false, false, false},
        {"leave-tip", Type::LeaveTip, "dave", "", true, true, false},
        {"kick-tip", Type::KickOutTip, "bob", "dave", true, true, false},
        {"gift", Type::SendBattlePassGift, "bob", "", true, true, true},
        {"claim-of-mine", Type::ClaimBattlePassGift, "bob", "alice", true, true, false},
        {"own-claim", Type::ClaimBattlePassGift, "alice", "alice", false, false, false},
        {"claim-of-bobs", Type::ClaimBattlePassGift, "carol", "bob", false, false, false},
    };
    for (MemberType role : {MemberType::Member, MemberType::CoLeader}) {
        SCOPED_TRACE(static_cast<int>(role));
        m_manager->teamMembers = {Member("alice", role), Member("bob", MemberType::Leader), Member("carol", MemberType::Member)};
        m_manager->currentMember = m_manager->teamMembers[0];
        m_manager->receiveTeamMessages.clear();
        std::int64_t created = 1000;
        for (const Row& row : rows) m_manager->receiveTeamMessages.push_back(Entry(row.type, row.id, row.from, row.content, created++));

        m_manager->CheckReceiveTeamMessage();

        int pending = 0;
        std::vector<std::string> expected;
        for (const Row& row : rows) {
            if (role == MemberType::Member ? row.staysForMember : row.staysForCoLeader) {
                expected.push_back(row.id);
                pending += row.pending;
            }
        }
        std::vector<std::string> shown = ChatIds();
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(m_manager->pendingMessageCount, pending);
        ASSERT_NE(m_manager->lastLiveMessage, nullptr);
        EXPECT_EQ(m_manager->lastLiveMessage->Id(), "lives-own");
    }
}

// The order: plain entries by creation, then claim notices, then lives requests the player has
// not answered, then join requests; the same group keeps creation order whatever the feed's
// order, and an entry the backend has not stamped is the newest of its group.
TEST_F(TeamMessagesTest, TheChatSortsRequestsToTheEndAndKeepsCreationOrderWithinAGroup) {
    m_manager->teamMembers = {Member("alice", MemberType::Leader), Member("bob", MemberType::Member)};
    m_manager->currentMember = m_manager->teamMembers[0];
    // The player has answered lives-answered already.
    auto gift = std::make_shared<PersonalMessage>();
    gift->fromMessage("lives-answered");
    m_manager->sendPersonalMessages = {gift};
    m_manager->receiveTeamMessages = {
        Entry(Type::RequestJoin, "join-2", "erin", "Request", 900),
        Entry(Type::RequestLives, "lives-2", "bob", "5|0", 800),
        Entry(Type::Dialog, "chat-3", "bob", "c", 700),
        Entry(Type::ClaimBattlePassGift, "claim-1", "bob", "alice", 650),
        Entry(Type::RequestJoin, "join-1", "frank", "Request", 100),
        Entry(Type::Dialog, "chat-1", "bob", "a", 200),
        Entry(Type::RequestLives, "lives-answered", "bob", "5|1", 300),
        Entry(Type::RequestLives, "lives-1", "bob", "5|0", 400),
        Entry(Type::Dialog, "chat-unstamped", "bob", "new"),
        Entry(Type::Dialog, "chat-2", "bob", "b", 500),
        Entry(Type::RequestJoin, "join-3", "gina", "Request", 950),
    };
    m_manager->CheckReceiveTeamMessage();
    EXPECT_EQ(ChatIds(), (std::vector<std::string>{"chat-1", "lives-answered", "chat-2", "chat-3", "chat-unstamped",
                                                   "claim-1", "lives-1", "lives-2", "join-1", "join-2", "join-3"}));
}

// Own records still being saved: a lives request still short of its count and a gift go back into
// the chat after the feed replaced it (the gift awaits the player until claimed); chat text does not.
TEST_F(TeamMessagesTest, TheChatCheckPutsBackInFlightRequestsAndGiftsButNotChatText) {
    m_manager->teamMembers = {Member("alice", MemberType::Member)};
    m_manager->currentMember = m_manager->teamMembers[0];
    auto lives = Entry(Type::RequestLives, "", "alice", "5|0");
    auto gift = Entry(Type::SendBattlePassGift, "", "alice");
    auto chat = Entry(Type::Dialog, "", "alice", "typing");
    m_manager->sendingTeamMessage = {lives, gift, chat};
    m_manager->receiveTeamMessages = {Entry(Type::Dialog, "old", "alice", "earlier", 10)};

    m_manager->CheckReceiveTeamMessage();

    ASSERT_EQ(m_manager->receiveTeamMessages.size(), 3u);
    EXPECT_EQ(m_manager->receiveTeamMessages[0]->Id(), "old");
    EXPECT_EQ(m_manager->receiveTeamMessages[1], gift) << "a gift awaits, sorted among the plain entries";
    EXPECT_EQ(m_manager->receiveTeamMessages[2], lives) << "the player's own unanswered request sits at the end";
    EXPECT_EQ(m_manager->lastLiveMessage, lives);
    EXPECT_EQ(m_manager->pendingMessageCount, 1);
}

// The pending count reads 0 without a team id, whatever the last check counted.
TEST_F(TeamMessagesTest, ThePendingCountIsZeroWithoutATeamId) {
    m_manager->pendingMessageCount = 3;
    EXPECT_EQ(m_manager->GetPendingMessageCount(), 3);
    LocalUser::Current().SetTeamId("");
    EXPECT_EQ(m_manager->GetPendingMessageCount(), 0);
    LocalUser::Current().SetTeamId("   ");
    EXPECT_EQ(m_manager->GetPendingMessageCount(), 0);
}

// The own sent entries: the last lives request in list order becomes the player's current one,
// and records still being saved join the list the feed replaced.
TEST_F(TeamMessagesTest, TheOwnEntriesCheckFindsTheLastLivesRequestAndKeepsInFlightOnes) {
    auto first = Entry(Type::RequestLives, "lives-a", "alice", "5|0", 10);
    auto second = Entry(Type::RequestLives, "lives-b", "alice", "5|0", 20);
    auto sending = Entry(Type::Dialog, "", "alice", "typing");
    m_manager->sendTeamMessages = {first, Entry(Type::Dialog, "chat", "alice", "x", 15), second};
    m_manager->sendingTeamMessage = {sending};
    m_manager->CheckSendTeamMessage();
    EXPECT_EQ(m_manager->lastLiveMessage, second);
    ASSERT_EQ(m_manager->sendTeamMessages.size(), 4u);
    EXPECT_EQ(m_manager->sendTeamMessages.back(), sending);

    auto personal = std::make_shared<PersonalMessage>();
    m_manager->sendingPersonalMessage = {personal};
    m_manager->sendPersonalMessages.clear();
    m_manager->CheckSendPersonalMessage();
    ASSERT_EQ(m_manager->sendPersonalMessages.size(), 1u);
    EXPECT_EQ(m_manager->sendPersonalMessages[0], personal);
}

// In a team, the player's own open and agreed join requests to other teams go, one after another
// in the list, and a refusal stays: the walk looks at every entry once though entries leave.
TEST_F(TeamMessagesTest, TheOwnEntriesCheckLooksAtEveryJoinRequestWhileTheyLeave) {
    const auto request = [this](const char* teamId, const char* content) {
        return m_backend.seedRecord(BackendKind::Kii, TeamManager::TeamMessageTable, alice,
                                    platform::json::Value{{"teamId", teamId}, {"userId", "alice"},
                                                          {"messageType", static_cast<int>(Type::RequestJoin)},
                                                          {"content", content}});
    };
    request("team-2", "Request");
    request("team-3", "Agree");
    request("team-4", "Request");
    const std::string refused = request("team-5", "Disagree");
    std::optional<TeamResult> read;
    m_manager->RefreshSendTeamMessage([&read](TeamResult result) { read = result; });
    ASSERT_TRUE(PumpUntil([&] { return read.has_value(); }));
    ASSERT_EQ(m_manager->sendTeamMessages.size(), 4u);

    m_manager->CheckSendTeamMessage();

    ASSERT_EQ(m_manager->sendTeamMessages.size(), 1u);
    EXPECT_EQ(m_manager->sendTeamMessages[0]->Id(), refused);
    ASSERT_TRUE(PumpUntil([&] { return Stored(TeamManager::TeamMessageTable).size() == 1; }));
    EXPECT_EQ(Stored(TeamManager::TeamMessageTable)[0]["_id"].get<std::string>(), refused);
}

// A gifted life taken while its deletion failed is in the reply-failed set: the check deletes it
// again on the backend and never shows it.
TEST_F(TeamMessagesTest, AGiftedLifeWhoseDeletionFailedIsDeletedAgainAndHidden) {
    const std::string taken = m_backend.seedRecord(BackendKind::Kii, TeamManager::PersonalMessageTable, bob,
                                                   platform::json::Value{{"userId", "bob"}, {"addressee", "alice"},
                                                                         {"messageType", 0}, {"fromMessage", "r"}});
    const std::string waiting = m_backend.seedRecord(BackendKind::Kii, TeamManager::PersonalMessageTable, bob,
                                                     platform::json::Value{{"userId", "bob"}, {"addressee", "alice"},
                                                                           {"messageType", 0}, {"fromMessage", "s"}});
    m_manager->RefreshReceivePersonalMessage();
    ASSERT_TRUE(PumpUntil([&] { return m_manager->receiveLivesMessages.size() == 2; }));
    m_manager->AddReplyFailedMessage(taken);

    m_manager->CheckReceivePersonalMessage();

    ASSERT_EQ(m_manager->receiveLivesMessages.size(), 1u);
    EXPECT_EQ(m_manager->receiveLivesMessages[0]->Id(), waiting);
    ASSERT_TRUE(PumpUntil([&] { return Stored(TeamManager::PersonalMessageTable).size() == 1; }));
    EXPECT_EQ(Stored(TeamManager::PersonalMessageTable)[0]["_id"].get<std::string>(), waiting);
}

// ---- result texts ----

// Each result reads "Team_" + its name; three fill {0} with their setting, the others keep the
// text as it stands.
TEST_F(TeamMessagesTest, EachResultReadsItsKeyAndOnlyThreeAreFormatted) {
    struct Case {
        TeamResult result;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {TeamResult::Success, "Success", "Success {0}"},
        {TeamResult::NetworkError, "NetworkError", "NetworkError {0}"},
        {TeamResult::MoneyNotEnough, "MoneyNotEnough", "MoneyNotEnough 50"},
        {TeamResult::WrongName, "WrongName", "WrongName {0}"},
        {TeamResult::EmptyContent, "EmptyContent", "EmptyContent {0}"},
        {TeamResult::NotFindTeam, "NotFindTeam", "NotFindTeam {0}"},
        {TeamResult::TeamFull, "TeamFull", "TeamFull {0}"},
        {TeamResult::LivesFull, "LivesFull", "LivesFull {0}"},
        {TeamResult::LivesLimit, "LivesLimit", "LivesLimit 10"},
        {TeamResult::LivesInterval, "LivesInterval", "LivesInterval {0}"},
        {TeamResult::AlreadySendLives, "AlreadySendLives", "AlreadySendLives {0}"},
        {TeamResult::AlreadyClaim, "AlreadyClaim", "AlreadyClaim {0}"},
        {TeamResult::JoinResult, "JoinResult", "JoinResult {0}"},
        {TeamResult::JoinDisagree, "JoinDisagree", "JoinDisagree {0}"},
        {TeamResult::LostMember, "LostMember", "LostMember {0}"},
        {TeamResult::IllegalWord, "IllegalWord", "IllegalWord {0}"},
        {TeamResult::InBlacklist, "InBlacklist", "InBlacklist {0}"},
        {TeamResult::WaitDialogInterval, "WaitDialogInterval", "WaitDialogInterval 10"},
    };
    LocalizationManager::m_LocalizationData.clear();
    for (const Case& c : cases) LocalizationManager::m_LocalizationData["Team_" + std::string(c.name)] = std::string(c.name) + " {0}";
    for (const Case& c : cases) EXPECT_EQ(TeamManager::GetResultContent(c.result), c.expected) << c.name;
    LocalizationManager::m_LocalizationData.clear();
}

// The shipped languages have a text for every result, and the cool-down's says its 10 seconds.
TEST_F(TeamMessagesTest, EveryShippedLanguageHasEveryResultText) {
    const char* names[] = {"Success",       "NetworkError", "MoneyNotEnough", "WrongName",     "EmptyContent",
                           "NotFindTeam",   "TeamFull",     "LivesFull",      "LivesLimit",    "LivesInterval",
                           "AlreadySendLives", "AlreadyClaim", "JoinResult",  "JoinDisagree",  "LostMember",
                           "IllegalWord",   "InBlacklist",  "WaitDialogInterval"};
    for (const char* file : {"assets/language/lang_en/English.json", "assets/language/lang_ge/German.json"}) {
        SCOPED_TRACE(file);
        std::ifstream in(std::string(TOVANEST_SOURCE_DIR) + "/" + file);
        std::stringstream text;
        text << in.rdbuf();
        const auto table = platform::json::parse(text.str());
        ASSERT_TRUE(table.has_value());
        LocalizationManager::m_LocalizationData.clear();
        for (const auto& item : (*table)["LocalizationItems"]) {
            LocalizationManager::m_LocalizationData[item["Key"].get<std::string>()] = item["Value"].get<std::string>();
        }
        for (const char* name : names) {
            EXPECT_TRUE(LocalizationManager::m_LocalizationData.count("Team_" + std::string(name))) << name;
        }
        EXPECT_NE(TeamManager::GetResultContent(TeamResult::WaitDialogInterval).find("10"), std::string::npos);
    }
    LocalizationManager::m_LocalizationData.clear();
}

}  // namespace
}  // namespace tovanest
