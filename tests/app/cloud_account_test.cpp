// The game against a loopback backend, as a player's install meets it: a developer build whose
// data folder names the backend plays its first run, which registers the install and logs in,
// and a second run on the same folder, which logs in with the kept session.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/json/Document.h"
#include "tools/cloud_backend/CloudBackend.h"

namespace {

namespace fs = std::filesystem;
using cloud_backend::BackendEndpoint;
using cloud_backend::BackendKind;

// The default device profile's identifier: the account name of a first run.
constexpr const char* kDeviceId = "a1b2c3d4e5f60718293a4b5c6d7e8f90";

std::string ReadPref(const fs::path& db, const std::string& key) {
    sqlite3* handle = nullptr;
    std::string value;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT value FROM prefs WHERE key = ?", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                if (const unsigned char* text = sqlite3_column_text(stmt, 0)) value = reinterpret_cast<const char*>(text);
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(handle);
    return value;
}

bool HasPref(const fs::path& db, const std::string& key) {
    sqlite3* handle = nullptr;
    bool found = false;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT 1 FROM prefs WHERE key = ?", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            found = sqlite3_step(stmt) == SQLITE_ROW;
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(handle);
    return found;
}

class CloudAccountRun : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tovanest-cloud-account-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(Data());
        std::ofstream(m_dir / "dev.json") << R"({"isDevelopmentBuild": true})";
        platform::json::Value settings = {{"ServerType", 1},
                                          {"Url", m_backend.baseUrl(BackendKind::Kii)},
                                          {"AppID", m_backend.settings().appId},
                                          {"AppKey", m_backend.settings().appKey}};
        std::ofstream(Data() / "cloud_settings.json") << platform::json::dumpCompact(settings);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path Data() const { return m_dir / "data"; }
    fs::path Prefs() const { return Data() / "prefs.sqlite"; }

    // A headless run of `frames` frames, paced to real time when `realtime` (as a device plays:
    // the backend's answers arrive within the frames they would); its exit code (the log stays
    // in m_log).
    int Run(int frames, bool realtime) { return Run(frames, realtime, Data()); }
    int Run(int frames, bool realtime, const fs::path& data) {
        const fs::path err = m_dir / "stderr.txt";
        const std::string cmd = "'" + std::string(TOVANEST_APP_BINARY) + "' --headless --frames " + std::to_string(frames) +
                                (realtime ? " --realtime" : "") + " --data-dir '" + data.string() + "' --device '" + (m_dir / "dev.json").string() +
                                "' 2>'" + err.string() + "' >/dev/null";
        const int status = std::system(cmd.c_str());
        std::ifstream in(err);
        std::stringstream all;
        all << in.rdbuf();
        m_log = all.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A data folder beside the first that talks to the same backend.
    fs::path SecondData() {
        const fs::path data = m_dir / "data2";
        fs::create_directories(data);
        fs::copy_file(Data() / "cloud_settings.json", data / "cloud_settings.json", fs::copy_options::overwrite_existing);
        return data;
    }
    // The games-platform kit of the install in `data` signs in kPlatformId, proven by kKitToken.
    static void SignedInToTheGamesPlatform(const fs::path& data) {
        platform::json::Value kit = {
            {"PlayerId", kPlatformId}, {"DisplayName", "Mira"}, {"IdentityToken", kKitToken}, {"Succeeds", true}};
        std::ofstream(data / "games_platform.json") << platform::json::dumpCompact(kit);
    }
    static cloud_backend::BackendSettings Settings() {
        cloud_backend::BackendSettings s;
        s.platformTokens = {{kKitToken, kPlatformId}};
        return s;
    }
    static constexpr const char* kPlatformId = "g-player-77";
    static constexpr const char* kKitToken = "kit-token-of-g-player-77";

    cloud_backend::CloudBackend m_backend{Settings()};
    fs::path m_dir;
    std::string m_log;
};

TEST_F(CloudAccountRun, TheFirstRunRegistersAndTheSecondLogsInWithTheKeptSession) {
    // The first run: registration, the password login, the merge on the home map, and the
    // uploads of a played level.
    ASSERT_EQ(Run(1500, true), 0) << m_log;
    ASSERT_NE(m_log.find("Screen state: GameState"), std::string::npos) << "the run played a level";
    const auto userId = m_backend.userIdOf(BackendKind::Kii, kDeviceId);
    ASSERT_TRUE(userId.has_value()) << "the install's account is named after the device";
    EXPECT_EQ(m_backend.requests(BackendEndpoint::Register).size(), 1u);
    EXPECT_EQ(m_backend.requests(BackendEndpoint::Login).size(), 1u);
    EXPECT_FALSE(m_backend.requests(BackendEndpoint::UpdateUser).empty()) << "changes were uploaded";
    const platform::json::Value record = *m_backend.user(BackendKind::Kii, *userId);
    EXPECT_EQ(record.value("AppVer", 0), 10500) << record.dump();
    EXPECT_EQ(record.value("Device", std::string()), "Android") << "the platform the device profile reports";
    const std::string coins = ReadPref(Prefs(), "UserCoin");
    ASSERT_FALSE(coins.empty());
    EXPECT_GT(std::stoi(coins), 0) << "the won level paid coins";
    EXPECT_EQ(record.value("UserCoin", -1), std::stoi(coins)) << "the won level's coins reached the backend";

    EXPECT_EQ(ReadPref(Prefs(), "CloudAccount"), kDeviceId);
    EXPECT_FALSE(HasPref(Prefs(), "kiitoken")) << "the session is no plain preference";
    const fs::path secrets = Data() / "secrets.json";
    struct stat info {};
    ASSERT_EQ(::stat(secrets.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream in(secrets);
    std::stringstream text;
    text << in.rdbuf();
    const auto kept = platform::json::parse(text.str());
    ASSERT_TRUE(kept && kept->contains("kiitoken") && kept->contains("CloudAccountSecret")) << "secrets kept";
    const std::string token = (*kept)["kiitoken"].get<std::string>();
    const std::string secret = (*kept)["CloudAccountSecret"].get<std::string>();
    EXPECT_EQ(m_log.find(token), std::string::npos) << "the session never reaches the log";
    EXPECT_EQ(m_log.find(secret), std::string::npos) << "the secret never reaches the log";

    // The second run: the kept session, no new account.
    m_backend.clearRequests();
    ASSERT_EQ(Run(600, false), 0) << m_log;
    EXPECT_EQ(m_backend.requests(BackendEndpoint::TokenLogin).size(), 1u);
    EXPECT_TRUE(m_backend.requests(BackendEndpoint::Register).empty());
    EXPECT_TRUE(m_backend.requests(BackendEndpoint::Login).empty());
    EXPECT_EQ(m_backend.userIdOf(BackendKind::Kii, kDeviceId), userId);
    EXPECT_EQ(ReadPref(Prefs(), "CloudAccount"), kDeviceId);
    EXPECT_FALSE(HasPref(Prefs(), "kiitoken"));
}

// A player who signs in with the games platform on his first install, and then on a second one:
// the first install's account takes the platform id, and the second install, once the backend
// has checked its kit's identity token, enters that account and goes on in it.
TEST_F(CloudAccountRun, ASecondInstallSignedInWithTheSameGamesPlatformIdGoesOnInTheFirstOnesAccount) {
    SignedInToTheGamesPlatform(Data());
    ASSERT_EQ(Run(1500, true), 0) << m_log;  // a fresh install: no games-platform button yet
    const auto first = m_backend.userIdOf(BackendKind::Kii, kDeviceId);
    ASSERT_TRUE(first.has_value());
    const auto verifies = [&] {
        size_t n = 0;
        for (const auto& r : m_backend.requests(BackendEndpoint::ServerCode)) n += r.path.find("verify_platform_token") != std::string::npos;
        return n;
    };

    // The next start offers the button: the account takes the platform id.
    ASSERT_EQ(Run(900, true), 0) << m_log;
    ASSERT_NE(m_log.find("Headless: signs in with the games platform"), std::string::npos) << m_log;
    ASSERT_NE(m_log.find("Screen state: MapState"), std::string::npos) << "the sign-in entered home";
    EXPECT_EQ(verifies(), 1u) << "the id was proven before it was bound";
    EXPECT_EQ(m_backend.userIdOf(BackendKind::Kii, kPlatformId), first) << "the first install's account carries the id";
    EXPECT_FALSE(m_backend.userIdOf(BackendKind::Kii, kDeviceId).has_value());
    EXPECT_EQ(ReadPref(Prefs(), "CloudAccount"), kPlatformId);
    EXPECT_EQ(ReadPref(Prefs(), "KeyGoogleUserId"), kPlatformId);
    EXPECT_EQ(ReadPref(Prefs(), "SocialLoginType"), "2");
    const int firstCoins = m_backend.user(BackendKind::Kii, *first)->value("UserCoin", -1);
    EXPECT_GT(firstCoins, 0) << "the first install's progress is on the backend";

    // A second install: its own account first, then the games platform's on its next start.
    const fs::path second = SecondData();
    SignedInToTheGamesPlatform(second);
    ASSERT_EQ(Run(1500, true, second), 0) << m_log;
    const auto own = m_backend.userIdOf(BackendKind::Kii, kDeviceId);
    ASSERT_TRUE(own.has_value()) << "the second install registered an account of its own";
    EXPECT_NE(own, first);
    m_backend.clearRequests();
    ASSERT_EQ(Run(900, true, second), 0) << m_log;
    ASSERT_NE(m_log.find("Headless: signs in with the games platform"), std::string::npos) << m_log;
    EXPECT_EQ(verifies(), 1u);
    EXPECT_EQ(ReadPref(second / "prefs.sqlite", "CloudAccount"), kPlatformId) << "it went on as the first install's account";
    EXPECT_EQ(m_backend.userIdOf(BackendKind::Kii, kPlatformId), first) << "no second account of that id";
    EXPECT_TRUE(m_backend.requests(BackendEndpoint::Register).empty());

    // Its next start logs in to that account with the session it kept.
    m_backend.clearRequests();
    ASSERT_EQ(Run(600, true, second), 0) << m_log;
    ASSERT_EQ(m_backend.requests(BackendEndpoint::TokenLogin).size(), 1u);
    EXPECT_EQ(ReadPref(second / "prefs.sqlite", "CloudAccount"), kPlatformId);
    EXPECT_TRUE(m_backend.requests(BackendEndpoint::Register).empty());
    EXPECT_TRUE(m_backend.requests(BackendEndpoint::Login).empty());
}

}  // namespace
