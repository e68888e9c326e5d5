// The collection event as a player meets it: a developer build past the event's open level wins a
// level by the auto-pass switch (its moves left count for the week's event); back home the title
// bar plays the gain, its reward reveal is tapped away by the run's finger, and the finger goes on
// (furnishing, the next level), which it can only do once the home screen takes taps again.
// The stored record holds the levels and experience gained.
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

#include "tests/support/StoredPref.h"

namespace {

namespace fs = std::filesystem;

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class CollectTitleRun : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tovanest-collect-title-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(Data());
        std::ofstream(m_dir / "dev.json") << R"({"isDevelopmentBuild": true})";
        std::ofstream(Data() / "debug_switch.json") << R"({"AutoPass":true})";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path Data() const { return m_dir / "data"; }
    fs::path Prefs() const { return Data() / "prefs.sqlite"; }

    // The player has released stages up to `stage` before the run.
    void Reached(int stage) {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(Prefs().c_str(), &handle), SQLITE_OK);
        const std::string sql = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER, value); "
                                "INSERT OR REPLACE INTO prefs VALUES('AvailabeStage', 1, " + std::to_string(stage) + ");";
        EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(handle);
    }

    int Run(int frames, int stage) {
        const fs::path err = m_dir / "stderr.txt";
        const std::string cmd = "TOVANEST_LOG_TOUCHES=1 '" + std::string(TOVANEST_APP_BINARY) + "' --headless --frames " +
                                std::to_string(frames) + " --ab-group 0 --edition solvane --stage " + std::to_string(stage) +
                                " --data-dir '" + Data().string() + "' --device '" + (m_dir / "dev.json").string() + "' 2>'" +
                                err.string() + "' >/dev/null";
        const int status = std::system(cmd.c_str());
        std::ifstream in(err);
        std::stringstream all;
        all << in.rdbuf();
        m_log = all.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path m_dir;
    std::string m_log;
};

TEST_F(CollectTitleRun, AWonLevelsGainPlaysOnTheTitleBarAndTheHomeScreenTakesTapsAgain) {
    Reached(32);
    ASSERT_EQ(Run(5000, 32), 0) << m_log;
    const size_t back = m_log.find("Screen state: MapState", m_log.find("Screen state: GameState"));
    ASSERT_NE(back, std::string::npos) << "the level was won and the run went home\n" << m_log;
    const size_t reveal = m_log.find("Touch: taps UI/PopUp/UINewItem(Clone)/Board", back);
    ASSERT_NE(reveal, std::string::npos) << "the title bar's reward reveal\n" << m_log;
    EXPECT_NE(m_log.find("Screen state: GameState", back), std::string::npos)
        << "the finger started the next level: the home screen took taps again\n" << m_log;
    EXPECT_EQ(Count(m_log, "] Error: <QuilloraApp><UICollectElementTitle>"), 0u) << m_log;

    const std::optional<std::string> record = testsupport::ReadStoredPref(Prefs(), "CollectElement_Data");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->find("\"currentLevel\":0,"), std::string::npos) << "a level of the event was completed: " << *record;
    EXPECT_NE(record->find("\"hasFirstShow\":true"), std::string::npos) << *record;
}

}  // namespace
