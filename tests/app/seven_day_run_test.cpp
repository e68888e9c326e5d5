// The seven-day reward as a player meets it: a developer build opens level 21 (past the reward's
// open level) and wins it by the auto-pass switch; on the way home the reward's window offers the
// day's claim and the run's finger claims it. A second start the same day reads the claimed day
// back and offers nothing more.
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

constexpr const char* kClaim = "Headless: claims the seven-day reward of day 1";

std::optional<std::string> ReadPref(const fs::path& db, const std::string& key) { return testsupport::ReadStoredPref(db, key); }

class SevenDayRun : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tovanest-seven-day-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(Data());
        std::ofstream(m_dir / "dev.json") << R"({"isDevelopmentBuild": true})";
        std::ofstream(Data() / "debug_switch.json") << R"({"AutoPass":true})";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path Data() const { return m_dir / "data"; }
    fs::path Prefs() const { return Data() / "prefs.sqlite"; }

    // A headless run of `frames` frames, opening `stage` when given; its exit code (the log stays
    // in m_log).
    int Run(int frames, std::optional<int> stage) {
        const fs::path err = m_dir / "stderr.txt";
        const std::string cmd = "'" + std::string(TOVANEST_APP_BINARY) + "' --headless --frames " + std::to_string(frames) +
                                " --ab-group 0 --edition solvane" + (stage ? " --stage " + std::to_string(*stage) : std::string()) +
                                " --data-dir '" + Data().string() + "' --device '" + (m_dir / "dev.json").string() + "' 2>'" + err.string() +
                                "' >/dev/null";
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

TEST_F(SevenDayRun, TheFirstHomeVisitOfTheDayOffersTheClaimAndTheClaimedDayIsReadBackAfterARestart) {
    ASSERT_EQ(Run(1800, 21), 0) << m_log;
    EXPECT_NE(m_log.find(kClaim), std::string::npos) << m_log;
    EXPECT_EQ(ReadPref(Prefs(), "7DayRewardProgress"), "1");
    EXPECT_EQ(ReadPref(Prefs(), "7DayRewardCanCollect"), "0");

    ASSERT_EQ(Run(1200, std::nullopt), 0) << m_log;
    EXPECT_EQ(m_log.find("claims the seven-day reward"), std::string::npos) << "one claim a day\n" << m_log;
    EXPECT_EQ(ReadPref(Prefs(), "7DayRewardProgress"), "1") << "the claimed day stays";
}

}  // namespace
