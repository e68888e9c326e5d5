// The player's record through a loopback backend, as a player who changes devices meets it: what
// one install reached (stage, rooms, items, name, portrait, battle pass) goes to the backend in
// its cloud form and comes back on another install, or on the same one after its copy was lost.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/json/Document.h"
#include "tests/support/StoredPref.h"
#include "tools/cloud_backend/CloudBackend.h"

namespace {

namespace fs = std::filesystem;
using cloud_backend::BackendKind;

std::optional<std::string> ReadPref(const fs::path& db, const std::string& key) { return testsupport::ReadStoredPref(db, key); }

// Changes the stored preferences of an install that is not running, as its own play would have:
// `sql` with ?1 the key and ?2 the value.
void ChangePref(const fs::path& db, const char* sql, const std::string& key, const std::string& value, bool asInt) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (asInt) sqlite3_bind_int64(stmt, 2, std::stoll(value));
    else sqlite3_bind_text(stmt, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE) << sqlite3_errmsg(handle);
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
}
void SetIntPref(const fs::path& db, const std::string& key, int value) {
    ChangePref(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, 1, ?2)", key, std::to_string(value), true);
}
void SetTextPref(const fs::path& db, const std::string& key, const std::string& value) {
    ChangePref(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, 3, ?2)", key, value, false);
}
void DeletePref(const fs::path& db, const std::string& key) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(handle, "DELETE FROM prefs WHERE key = ?1", -1, &stmt, nullptr), SQLITE_OK);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
}

class CloudSyncRun : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tovanest-cloud-sync-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        std::ofstream(m_dir / "dev.json") << R"({"isDevelopmentBuild": true})";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // A data folder of a fresh install that talks to the loopback backend; when signed in, its
    // games-platform kit knows the player by kPlatformId.
    fs::path Install(const std::string& name, bool signedInToTheGamesPlatform) {
        const fs::path data = m_dir / name;
        fs::create_directories(data);
        platform::json::Value settings = {{"ServerType", 1},
                                          {"Url", m_backend.baseUrl(BackendKind::Kii)},
                                          {"AppID", m_backend.settings().appId},
                                          {"AppKey", m_backend.settings().appKey}};
        std::ofstream(data / "cloud_settings.json") << platform::json::dumpCompact(settings);
        if (signedInToTheGamesPlatform) {
            platform::json::Value kit = {
                {"PlayerId", kPlatformId}, {"DisplayName", "Mira"}, {"IdentityToken", kKitToken}, {"Succeeds", true}};
            std::ofstream(data / "games_platform.json") << platform::json::dumpCompact(kit);
        }
        return data;
    }
    static fs::path Prefs(const fs::path& data) { return data / "prefs.sqlite"; }

    // A headless run of `frames` frames paced to real time (the backend's answers arrive within
    // the frames they would on a device); its exit code (the log stays in m_log).
    int Run(int frames, const fs::path& data) {
        const fs::path err = m_dir / "stderr.txt";
        const std::string cmd = "'" + std::string(TOVANEST_APP_BINARY) + "' --headless --frames " + std::to_string(frames) +
                                " --realtime --data-dir '" + data.string() + "' --device '" + (m_dir / "dev.json").string() +
                                "' 2>'" + err.string() + "' >/dev/null";
        const int status = std::system(cmd.c_str());
        std::ifstream in(err);
        std::stringstream all;
        all << in.rdbuf();
        m_log = all.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The backend's record of the account named `loginName`.
    platform::json::Value Record(const std::string& loginName) const {
        const auto id = m_backend.userIdOf(BackendKind::Kii, loginName);
        if (!id) return platform::json::Value::object();
        return m_backend.user(BackendKind::Kii, *id).value_or(platform::json::Value::object());
    }

    static cloud_backend::BackendSettings Settings() {
        cloud_backend::BackendSettings s;
        s.platformTokens = {{kKitToken, kPlatformId}};
        return s;
    }
    static constexpr const char* kDeviceId = "a1b2c3d4e5f60718293a4b5c6d7e8f90";
    static constexpr const char* kPlatformId = "g-player-77";
    static constexpr const char* kKitToken = "kit-token-of-g-player-77";

    cloud_backend::CloudBackend m_backend{Settings()};
    fs::path m_dir;
    std::string m_log;
};

// The name: a games-platform sign-in names the player after the platform at every start, so the
// name's own road is shown on an install of its own: a chosen name goes up, and an install that
// is back at a default name takes it again, while the default one never goes up.
TEST_F(CloudSyncRun, AChosenNameGoesUpAndADefaultNameTakesItBackWithoutEverGoingUp) {
    const fs::path install = Install("name", false);
    ASSERT_EQ(Run(600, install), 0) << m_log;
    SetTextPref(Prefs(install), "DisplayName", "Tovalia");
    ASSERT_EQ(Run(600, install), 0) << m_log;
    EXPECT_EQ(Record(kDeviceId).value("DisplayName", std::string()), "Tovalia");
    SetTextPref(Prefs(install), "DisplayName", "User001");
    ASSERT_EQ(Run(600, install), 0) << m_log;
    EXPECT_EQ(ReadPref(Prefs(install), "DisplayName"), "Tovalia");
    EXPECT_EQ(Record(kDeviceId).value("DisplayName", std::string()), "Tovalia");
}

TEST_F(CloudSyncRun, StageRoomsItemsAndPortraitTravelToASecondInstallOfTheSameAccount) {
    // The first install plays, and its account takes the games-platform id on its next start.
    const fs::path first = Install("first", true);
    ASSERT_EQ(Run(1500, first), 0) << m_log;
    // It got further than one run shows.
    SetIntPref(Prefs(first), "AvailabeStage", 12);
    SetTextPref(Prefs(first), "UserItemData",
                R"({"m_normalItems":[{"Item":1,"Count":3,"Type":0,"EndTime":0}],"m_timerItems":[],"m_backGroundIds":[]})");
    SetTextPref(Prefs(first), "HeadUrl", "local://heads/tovalia.png");
    SetTextPref(Prefs(first), "HeadFrame", "4");
    ASSERT_EQ(Run(900, first), 0) << m_log;
    ASSERT_NE(m_log.find("Headless: signs in with the games platform"), std::string::npos) << m_log;

    const platform::json::Value record = Record(kPlatformId);
    EXPECT_EQ(record.value("AvailabeStage", 0), 12) << record.dump();
    EXPECT_EQ(record.value("HeadUrl", std::string()), "local://heads/tovalia.png");
    EXPECT_EQ(record.value("HeadFrame", std::string()), "4");
    const std::string items = record.value("UserItemData", std::string());
    const auto cloudItems = platform::json::parse(items);
    EXPECT_TRUE(cloudItems && cloudItems->contains("n")) << "the items went in their cloud form: " << items;
    const std::string group1 = record.value("RoomGroup1", std::string());
    const auto rooms = platform::json::parse(group1);
    ASSERT_TRUE(rooms && rooms->contains("r")) << group1;
    EXPECT_EQ((*rooms)["r"].size(), 3u) << "a group holds three rooms";

    // The second install: its own account first, the first install's once it signs in.
    const fs::path second = Install("second", true);
    ASSERT_EQ(Run(1500, second), 0) << m_log;
    ASSERT_EQ(Run(900, second), 0) << m_log;
    ASSERT_EQ(ReadPref(Prefs(second), "CloudAccount"), kPlatformId) << m_log;
    EXPECT_EQ(ReadPref(Prefs(second), "AvailabeStage"), "12") << m_log;
    EXPECT_EQ(ReadPref(Prefs(second), "HeadUrl"), "local://heads/tovalia.png");
    EXPECT_EQ(ReadPref(Prefs(second), "HeadFrame"), "4");
    EXPECT_EQ(ReadPref(Prefs(second), "UserItemData"), ReadPref(Prefs(first), "UserItemData"));
    EXPECT_EQ(Record(kPlatformId).value("RoomGroup1", std::string()), group1) << "the merged rooms went back unchanged";
}

TEST_F(CloudSyncRun, ThePassRecordReachesTheBackendInItsCompactFormAndComesBackWhenTheDeviceLosesIt) {
    const fs::path install = Install("pass", false);
    ASSERT_EQ(Run(1500, install), 0) << m_log;
    const std::optional<std::string> stored = ReadPref(Prefs(install), "UserBattlePassData");
    ASSERT_TRUE(stored && !stored->empty()) << "the run's won level gave the pass its record";
    const auto local = platform::json::parse(*stored);
    ASSERT_TRUE(local && local->is_object()) << *stored;

    auto sameRecord = [](const platform::json::Value& record, const platform::json::Value& compact) {
        EXPECT_EQ(compact.value("i", -99), record.value("id", -98));
        EXPECT_EQ(compact.value("p", -1), record.value("paid", false) ? 1 : 0);
        EXPECT_EQ(compact.value("e", -1), record.value("exp", -2));
        EXPECT_EQ(compact.value("l", -1), record.value("level", -2));
        EXPECT_EQ(compact["r"], record["getRewards"]);
    };
    const std::string onServer = Record(kDeviceId).value("UserBattlePassData", std::string());
    const auto compact = platform::json::parse(onServer);
    ASSERT_TRUE(compact && compact->is_object() && compact->contains("i") && !compact->contains("id")) << "compact form: " << onServer;
    sameRecord(*local, *compact);

    // The device loses its copy; the next start takes the server's back.
    DeletePref(Prefs(install), "UserBattlePassData");
    ASSERT_EQ(Run(900, install), 0) << m_log;
    const std::optional<std::string> back = ReadPref(Prefs(install), "UserBattlePassData");
    ASSERT_TRUE(back && !back->empty()) << m_log;
    const auto restored = platform::json::parse(*back);
    ASSERT_TRUE(restored && restored->is_object()) << *back;
    sameRecord(*restored, *compact);
}

}  // namespace
