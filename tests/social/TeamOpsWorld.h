#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/BucketScope.h"
#include "cloud/CloudBucket.h"
#include "cloud/CloudLoginManager.h"
#include "cloud/CloudLoginState.h"
#include "platform/json/Value.h"
#include "player/GameRewardManager.h"
#include "player/LocalUser.h"
#include "social/FilterWord.h"
#include "social/MemberType.h"
#include "social/TeamConfig.h"
#include "social/TeamInfo.h"
#include "social/TeamManager.h"
#include "social/TeamMember.h"
#include "social/TeamMessage.h"
#include "social/TeamMessageType.h"
#include "social/TeamResult.h"
#include "tests/cloud/CloudTestSupport.h"

namespace tovanest::testing {

// The team manager of player "alice" against a loopback backend that keeps the team tables'
// write rules. Rows the tests lay out are seeded as written by the player they name (a user of
// that login is made on first use); what the backend then holds is read back with Rows.
class TeamOpsWorld : public CloudTest {
protected:
    void SetUp() override {
        CloudTest::SetUp();
        Use(BackendKind::Kii);
        login = std::make_unique<CloudLoginManager>();
        login->Account = "alice";
        login->CurrLoginState = CloudLoginState::LoginSuccess;
        rewards = std::make_unique<GameRewardManager>();
        TeamConfig::Reset();
        teams = std::make_unique<TeamManager>();
        teams->isActive = true;
        teams->InitData();
        LocalUser& user = LocalUser::Current();
        user.Money = 100;
        user.Coins = 0;
        user.AvailabeStage = 60;
        user.NickName = "Alice";
        user.SetTeamId("");
    }

    void TearDown() override {
        teams.reset();
        rewards.reset();
        login.reset();
        TeamConfig::Reset();
        CloudTest::TearDown();
    }

    static LocalUser& User() { return LocalUser::Current(); }

    // Runs an operation and steps frames until it has answered; none when it never does.
    std::optional<TeamResult> Answer(const std::function<void(TeamManager::ResultCallback)>& operation) {
        auto answers = std::make_shared<std::vector<TeamResult>>();
        operation([answers](TeamResult result) { answers->push_back(result); });
        PumpUntil([&] { return !answers->empty(); });
        Settle();
        EXPECT_LE(answers->size(), 1u) << "an operation answers once";
        if (answers->empty()) return std::nullopt;
        return answers->front();
    }
    // Steps until no request is running (the background saves of an operation).
    void Settle() { PumpUntil([&] { return Running() == 0; }); }

    // ---- the backend's rows ----
    // The backend user of a login, made when there is none.
    std::string UserOf(const std::string& login) {
        if (auto id = m_backend.userIdOf(m_kind, login)) return *id;
        return m_backend.seedUser(m_kind, login, login + "-secret-pw");
    }
    std::string SeedTeam(const std::string& name, bool open, int memberCount, const std::string& founder = "alice") {
        platform::json::Value fields = platform::json::Value::object();
        fields["teamName"] = name;
        fields["teamType"] = open;
        fields["memberCount"] = memberCount;
        fields["requiredLevel"] = 0;
        fields["language"] = 10;
        return m_backend.seedRecord(m_kind, TeamManager::TeamDataTable, UserOf(founder), fields);
    }
    std::string SeedMember(const std::string& teamId, const std::string& account, MemberType role, int level = 10) {
        platform::json::Value fields = platform::json::Value::object();
        fields["teamId"] = teamId;
        fields["userId"] = account;
        fields["userName"] = account;
        fields["memberType"] = static_cast<int>(role);
        fields["userLevel"] = level;
        return m_backend.seedRecord(m_kind, TeamManager::TeamMemberTable, UserOf(account), fields);
    }
    std::string SeedMessage(const std::string& teamId, const std::string& account, TeamMessageType type,
                            const std::string& content, const std::string& fromMessage = "") {
        platform::json::Value fields = platform::json::Value::object();
        fields["teamId"] = teamId;
        fields["userId"] = account;
        fields["userName"] = account;
        fields["messageType"] = static_cast<int>(type);
        fields["content"] = content;
        fields["fromMessage"] = fromMessage;
        return m_backend.seedRecord(m_kind, TeamManager::TeamMessageTable, UserOf(account), fields);
    }
    std::vector<platform::json::Value> Rows(const char* table) const { return m_backend.records(m_kind, table); }
    std::optional<platform::json::Value> Row(const char* table, const std::string& id) const {
        for (const auto& row : Rows(table)) {
            if (row.contains("_id") && row["_id"].get<std::string>() == id) return row;
        }
        return std::nullopt;
    }
    static std::string Text(const platform::json::Value& row, const char* key) {
        return row.contains(key) && row[key].is_string() ? row[key].get<std::string>() : std::string();
    }
    static int Int(const platform::json::Value& row, const char* key) {
        return row.contains(key) && row[key].is_number() ? row[key].get<int>() : 0;
    }

    // A typed client record as the feeds would hold it, bound to its table.
    template <class T>
    static std::shared_ptr<T> Local(const char* table, const std::string& id, const std::function<void(T&)>& fill) {
        auto record = CloudBucket::Make(table, BucketScope::Application)->CreateNewObj<T>();
        record->Item("_id", id);
        if (fill) fill(*record);
        return record;
    }
    // The manager's current team and own record as the feeds leave them for a member of `teamId`.
    void BeIn(const std::string& teamId, const std::string& memberId, MemberType role, bool open = false, int memberCount = 1) {
        teams->currentTeam = Local<TeamInfo>(TeamManager::TeamDataTable, teamId, [&](TeamInfo& t) {
            t.teamName("Pines");
            t.teamType(open);
            t.memberCount(memberCount);
        });
        teams->currentMember = Local<TeamMember>(TeamManager::TeamMemberTable, memberId, [&](TeamMember& m) {
            m.teamId(teamId);
            m.userId("alice");
            m.memberType(role);
        });
        User().SetTeamId(teamId);
    }

    std::unique_ptr<CloudLoginManager> login;
    std::unique_ptr<GameRewardManager> rewards;
    std::unique_ptr<TeamManager> teams;
};

}  // namespace tovanest::testing
