// The team records over their JSON bodies, the lives-request content, the team enumerations'
// stored numbers, and the team settings with their remote override.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/data/SettingParts.h"
#include "framework/services/CloudFlag.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/json/Document.h"
#include "social/JoinMessageState.h"
#include "social/MemberType.h"
#include "social/PersonalMessage.h"
#include "social/PersonalMessageType.h"
#include "social/TeamActivity.h"
#include "social/TeamConfig.h"
#include "social/TeamInfo.h"
#include "social/TeamManager.h"
#include "social/TeamMember.h"
#include "social/TeamMessage.h"
#include "social/TeamMessageType.h"
#include "social/TeamResult.h"
#include "tests/support/ScriptedFlags.h"

namespace tovanest {
namespace {

// Neutral means an empty string, 0, false, or for an enumeration the value numbered 0: Low,
// Member, Dialog and GiveLives. The getters are checked on records that never held the key and on
// a body whose values are null or of the wrong type; neither may throw or leak a half-read value.
TEST(TeamRecords, AMissingNullOrMistypedKeyReadsNeutral) {
    TeamInfo team;
    EXPECT_EQ(team.teamName(), "");
    EXPECT_EQ(team.teamLogo(), "");
    EXPECT_EQ(team.description(), "");
    EXPECT_FALSE(team.teamType());
    EXPECT_EQ(team.requiredLevel(), 0);
    EXPECT_EQ(team.teamScore(), 0);
    EXPECT_EQ(team.activity(), TeamActivity::Low);
    EXPECT_EQ(team.memberCount(), 0);
    EXPECT_EQ(team.language(), 0) << "a team never given a language";

    TeamMember member;
    // Three faults in one body: null for userId, hasTicket and memberType; a wrong type for
    // userLevel (text), userHead (object) and helpTimes (array); and no key at all for teamId and
    // achievementPoint, which are read further down.
    member.LoadFromJObject(*platform::json::parse(
        R"({"userId":null,"userLevel":"many","hasTicket":null,"userHead":{"a":1},"helpTimes":[1],"memberType":null})"));
    EXPECT_EQ(member.userId(), "");
    EXPECT_EQ(member.userLevel(), 0);
    EXPECT_FALSE(member.hasTicket());
    EXPECT_EQ(member.userHead(), "");
    EXPECT_EQ(member.helpTimes(), 0);
    EXPECT_EQ(member.memberType(), MemberType::Member);
    EXPECT_EQ(member.teamId(), "");
    EXPECT_EQ(member.achievementPoint(), 0);

    TeamMessage message;
    EXPECT_EQ(message.messageType(), TeamMessageType::Dialog);
    EXPECT_EQ(message.fromMessage(), "");
    PersonalMessage personal;
    EXPECT_EQ(personal.messageType(), PersonalMessageType::GiveLives);
    EXPECT_EQ(personal.addressee(), "");
}

// Setter and getter share a name, so a round trip alone would pass even with a misspelt key.
// Reading through Get with the literal key pins the name and the JSON type that stored records
// depend on.
TEST(TeamRecords, SettersWriteTheirKeysInTheClientCopy) {
    TeamInfo team;
    team.teamName("Tea Club");
    team.teamType(true);
    team.requiredLevel(150);
    team.activity(TeamActivity::High);
    team.language(10);
    // The enumeration goes into the body as its number: High is stored as 2, not as a name.
    EXPECT_EQ(team.Get<int>("activity"), 2);
    EXPECT_EQ(team.Get<int>("language"), 10);
    EXPECT_EQ(team.Get<int>("requiredLevel"), 150);
    EXPECT_EQ(team.Get<std::string>("teamName"), "Tea Club");
    EXPECT_TRUE(team.Get<bool>("teamType"));
    // Five setters ran on a fresh record, so exactly five keys may exist; a setter that also wrote
    // a second key would show up here.
    EXPECT_EQ(team.m_clientdata.size(), 5u);
    EXPECT_TRUE(team.Id().empty()) << "nothing is sent before a save";

    TeamMember member;
    member.memberType(MemberType::CoLeader);
    member.userHead("7");
    member.hasTicket(true);
    EXPECT_EQ(member.memberType(), MemberType::CoLeader);
    EXPECT_EQ(member.userHead(), "7");
    EXPECT_TRUE(member.hasTicket());

    PersonalMessage personal;
    personal.messageType(PersonalMessageType::Blacklist);
    personal.content("team-1");
    EXPECT_EQ(personal.Get<int>("messageType"), 1);
    EXPECT_EQ(personal.content(), "team-1");
}

// The content has the form "limit|lives". Each half is read by itself and falls back to 0 when it
// is not a whole number, and AddLives writes both halves back with the lives raised by one.
TEST(TeamRecords, ALivesRequestCountsLimitAndLivesGiven) {
    struct Case {
        const char* content;
        int limit;
        int lives;
        const char* afterAdd;
    };
    // Empty pieces between bars are skipped, so "||5||2" reads as limit 5 and lives 2 and becomes
    // "5|3". In "a|3" the bad limit reads 0 while the 3 survives, giving "0|4". "2.5" is not cut
    // down to 2 but reads 0, giving "5|1". A negative limit is kept as it is.
    const Case cases[] = {
        {"5|0", 5, 0, "5|1"},   {"5|4", 5, 4, "5|5"}, {"5|x", 5, 0, "5|1"}, {"||5||2", 5, 2, "5|3"},
        {"", 0, 0, "0|1"},      {"5", 5, 0, "5|1"},   {"a|3", 0, 3, "0|4"}, {"5|2.5", 5, 0, "5|1"},
        {"-3|1", -3, 1, "-3|2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // A fresh message for each case, because AddLives rewrites the content.
        TeamMessage message;
        message.messageType(TeamMessageType::RequestLives);
        message.content(c.content);
        EXPECT_EQ(message.GetLivesLimit(), c.limit);
        EXPECT_EQ(message.GetLives(), c.lives);
        message.AddLives();
        EXPECT_EQ(message.content(), c.afterAdd);
    }
}

// Records carry some of these enumerations as plain numbers, so inserting or reordering an
// enumerator would change the meaning of data already saved. A new value belongs at the end, with
// a new row here.
TEST(TeamEnumerations, KeepTheirStoredNumbers) {
    struct Case {
        const char* name;
        int value;
        int number;
    };
    const Case cases[] = {
        {"Dialog", static_cast<int>(TeamMessageType::Dialog), 0},
        {"RequestLives", static_cast<int>(TeamMessageType::RequestLives), 1},
        {"RequestJoin", static_cast<int>(TeamMessageType::RequestJoin), 2},
        {"JoinTip", static_cast<int>(TeamMessageType::JoinTip), 3},
        {"LeaveTip", static_cast<int>(TeamMessageType::LeaveTip), 4},
        {"KickOutTip", static_cast<int>(TeamMessageType::KickOutTip), 5},
        {"SendBattlePassGift", static_cast<int>(TeamMessageType::SendBattlePassGift), 6},
        {"ClaimBattlePassGift", static_cast<int>(TeamMessageType::ClaimBattlePassGift), 7},
        {"Request", static_cast<int>(JoinMessageState::Request), 0},
        {"Agree", static_cast<int>(JoinMessageState::Agree), 1},
        {"Disagree", static_cast<int>(JoinMessageState::Disagree), 2},
        {"GiveLives", static_cast<int>(PersonalMessageType::GiveLives), 0},
        {"Blacklist", static_cast<int>(PersonalMessageType::Blacklist), 1},
        {"Member", static_cast<int>(MemberType::Member), 0},
        {"Leader", static_cast<int>(MemberType::Leader), 1},
        {"CoLeader", static_cast<int>(MemberType::CoLeader), 2},
        {"Low", static_cast<int>(TeamActivity::Low), 0},
        {"Medium", static_cast<int>(TeamActivity::Medium), 1},
        {"High", static_cast<int>(TeamActivity::High), 2},
        {"Success", static_cast<int>(TeamResult::Success), 0},
        {"NetworkError", static_cast<int>(TeamResult::NetworkError), 1},
        {"MoneyNotEnough", static_cast<int>(TeamResult::MoneyNotEnough), 2},
        {"WrongName", static_cast<int>(TeamResult::WrongName), 3},
        {"EmptyContent", static_cast<int>(TeamResult::EmptyContent), 4},
        {"NotFindTeam", static_cast<int>(TeamResult::NotFindTeam), 5},
        {"TeamFull", static_cast<int>(TeamResult::TeamFull), 6},
        {"LivesFull", static_cast<int>(TeamResult::LivesFull), 7},
        {"LivesLimit", static_cast<int>(TeamResult::LivesLimit), 8},
        {"LivesInterval", static_cast<int>(TeamResult::LivesInterval), 9},
        {"AlreadySendLives", static_cast<int>(TeamResult::AlreadySendLives), 10},
        {"AlreadyClaim", static_cast<int>(TeamResult::AlreadyClaim), 11},
        {"JoinResult", static_cast<int>(TeamResult::JoinResult), 12},
        {"JoinDisagree", static_cast<int>(TeamResult::JoinDisagree), 13},
        {"LostMember", static_cast<int>(TeamResult::LostMember), 14},
        {"IllegalWord", static_cast<int>(TeamResult::IllegalWord), 15},
        {"InBlacklist", static_cast<int>(TeamResult::InBlacklist), 16},
        {"WaitDialogInterval", static_cast<int>(TeamResult::WaitDialogInterval), 17},
        {"UNKNOW", static_cast<int>(TeamManager::ESource::UNKNOW), 0},
        {"FTUE", static_cast<int>(TeamManager::ESource::FTUE), 1},
        {"HELP", static_cast<int>(TeamManager::ESource::HELP), 2},
    };
    // Casting to int lets different enumeration types share one table. EXPECT rather than ASSERT
    // lets one run report every number that moved, each by its name.
    for (const Case& c : cases) EXPECT_EQ(c.value, c.number) << c.name;
}

// Unlike the message types, this state is saved as text. The round trip only proves that the two
// functions agree with each other, so one spelling is also pinned literally; parsing is
// case-sensitive and yields no value for unknown text.
TEST(TeamEnumerations, AJoinRequestStoresTheStateByName) {
    for (JoinMessageState state : {JoinMessageState::Request, JoinMessageState::Agree, JoinMessageState::Disagree}) {
        EXPECT_EQ(ParseJoinMessageState(JoinMessageStateName(state)), state);
    }
    EXPECT_EQ(JoinMessageStateName(JoinMessageState::Disagree), "Disagree");
    EXPECT_FALSE(ParseJoinMessageState("1").has_value()) << "the number is never the stored form";
    EXPECT_FALSE(ParseJoinMessageState("agree").has_value());
}

// Replaces the process-wide sources TeamConfig reads from, the cloud flag and the settings lookup,
// and puts the shared state back afterwards so that other tests are not affected.
class TeamConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        wasEditor = platform::DeviceProfile::current().isEditor;
        platform::DeviceProfile::current().isEditor = true;
        platform::Log::setCapture(true);
        platform::Log::clear();
        // The raw pointer is taken before the move because `owned` is empty after it. Tests script
        // flag values through `flags`, which must not be used once TearDown has replaced the
        // instance.
        auto owned = std::make_unique<testsupport::ScriptedFlags>();
        flags = owned.get();
        CloudFlag::SetInstance(std::move(owned));
        settings = TeamConfig{};
        // 25 and "badge_" differ from the defaults 20 and "team_logo_", so a test can tell from
        // the values which source was used.
        settings.teamCapacity = 25;
        settings.logoHead = "badge_";
        SettingParts::SetLookup([](std::type_index part) -> void* {
            return part == std::type_index(typeid(TeamConfig)) ? &settings : nullptr;
        });
        // Comes after both sources are in place: a record kept from an earlier test would
        // otherwise be returned without consulting them.
        TeamConfig::Reset();
    }
    void TearDown() override {
        TeamConfig::Reset();
        SettingParts::SetLookup(nullptr);
        CloudFlag::SetInstance(nullptr);
        platform::Log::clear();
        platform::Log::setCapture(false);
        platform::DeviceProfile::current().isEditor = wasEditor;
    }
    static int LoggedErrors() { return platform::Log::count(platform::LogLevel::Error, "团队数据配置错误"); }

    // Static so that the lookup lambda can reach it without a capture. It therefore outlives a
    // single test, which is why SetUp assigns a fresh TeamConfig first.
    static inline TeamConfig settings;
    testsupport::ScriptedFlags* flags = nullptr;
    bool wasEditor = false;
};

// Builds the record directly instead of through Instance(), so the fixture's flag and settings
// have no say in these values.
TEST_F(TeamConfigTest, TheDefaultsAreTheTeamsOwn) {
    const TeamConfig defaults;
    EXPECT_EQ(defaults.teamOpenLevel, 21);
    EXPECT_EQ(defaults.teamCapacity, 20);
    EXPECT_EQ(defaults.teamListLength, 15);
    EXPECT_EQ(defaults.createTeamPrice, 50);
    EXPECT_EQ(defaults.livesInterval, 240);
    EXPECT_EQ(defaults.livesLimit, 10);
    EXPECT_EQ(defaults.joinReward, (CommonReward{ResType::Coin, GameItem::ItemPreGame_Rainbow, 50, 0}));
    EXPECT_EQ(defaults.helpReward, (CommonReward{ResType::Coin, GameItem::ItemPreGame_Rainbow, 5, 0}));
    EXPECT_EQ(defaults.battlePassGift, (CommonReward{ResType::Money, GameItem::ItemPreGame_Rainbow, 10, 0}));
    EXPECT_EQ(defaults.logoHead, "team_logo_");
    EXPECT_EQ(defaults.logoCount, 10);
}

TEST_F(TeamConfigTest, TheRemoteFlagReplacesTheSettingsWhenItReads) {
    struct Case {
        const char* name;
        const char* flag;
        int capacity;
        const char* logoHead;
        int errors;
    };
    // The flag replaces the whole record and is not merged with the settings: with only
    // teamCapacity given, logoHead is the default "team_logo_", not the settings' "badge_". A
    // blank flag counts as absent and logs nothing, while broken JSON falls back to the settings
    // and logs one error.
    const Case cases[] = {
        {"no flag: the settings' record", "", 25, "badge_", 0},
        {"white space: the settings' record", " \n\t ", 25, "badge_", 0},
        {"only the capacity: every other field its default", R"({"teamCapacity":30})", 30, "team_logo_", 0},
        {"unreadable: the settings' record and one error", "{teamCapacity", 25, "badge_", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset every later case would get the first case's record; clearing the log
        // makes the error count belong to this case alone.
        TeamConfig::Reset();
        platform::Log::clear();
        flags->strings["TeamConfig"] = c.flag;
        const TeamConfig& config = TeamConfig::Instance();
        EXPECT_EQ(config.teamCapacity, c.capacity);
        EXPECT_EQ(config.logoHead, c.logoHead);
        // No source here changes the price, so it is 50 whichever one was used.
        EXPECT_EQ(config.createTeamPrice, 50);
        EXPECT_EQ(LoggedErrors(), c.errors);
    }
}

// Instance() reads its sources once and keeps the result, so the values cannot change in the
// middle of a session. Changing the flag from 30 to 40 without a Reset() still gives 30.
TEST_F(TeamConfigTest, TheRecordIsKeptUntilTheNextStart) {
    flags->strings["TeamConfig"] = R"({"teamCapacity":30})";
    EXPECT_EQ(TeamConfig::Instance().teamCapacity, 30);
    flags->strings["TeamConfig"] = R"({"teamCapacity":40})";
    EXPECT_EQ(TeamConfig::Instance().teamCapacity, 30) << "a later flag waits for the next start";
}

TEST_F(TeamConfigTest, WithoutSettingsTheDefaultsServe) {
    // This still takes effect because nothing has called Instance() since the reset in SetUp. No
    // flag is scripted either, which leaves only the built-in defaults.
    SettingParts::SetLookup(nullptr);
    EXPECT_EQ(TeamConfig::Instance(), TeamConfig{});
}

}  // namespace
}  // namespace tovanest
