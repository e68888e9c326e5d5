#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/support/StoredPref.h"

namespace testsupport {

// A test of the game's executable as a developer build plays it: a fresh data folder whose debug
// switches win every level by the auto-pass switch, runs of the first A/B group and edition that
// open a level directly when asked, and the stored preferences read back between runs. The test
// target defines TOVANEST_APP_BINARY.
class AutoPassRun : public ::testing::Test {
protected:
    // `name` tells this test's scratch folder apart; `logTouches` makes the finger log its taps.
    explicit AutoPassRun(const std::string& name, bool logTouches = false) : m_logTouches(logTouches) {
        m_dir = std::filesystem::temp_directory_path() / ("tovanest-" + name + "-" + std::to_string(::getpid()));
    }
    void SetUp() override {
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(Data());
        std::ofstream(m_dir / "dev.json") << R"({"isDevelopmentBuild": true})";
        std::ofstream(Data() / "debug_switch.json") << R"({"AutoPass":true})";
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::filesystem::path Data() const { return m_dir / "data"; }
    std::filesystem::path Prefs() const { return Data() / "prefs.sqlite"; }
    std::optional<std::string> Pref(const std::string& key) const { return ReadStoredPref(Prefs(), key); }
    bool Logged(const std::string& line) const { return m_log.find(line) != std::string::npos; }

    // A headless run of `frames` frames, opening `stage` when given; its exit code (the run's log
    // stays in m_log).
    int Run(int frames, std::optional<int> stage) {
        const std::filesystem::path err = m_dir / "stderr.txt";
        const std::string cmd = std::string(m_logTouches ? "TOVANEST_LOG_TOUCHES=1 " : "") + "'" + TOVANEST_APP_BINARY +
                                "' --headless --frames " + std::to_string(frames) + " --ab-group 0 --edition solvane" +
                                (stage ? " --stage " + std::to_string(*stage) : std::string()) + " --data-dir '" + Data().string() +
                                "' --device '" + (m_dir / "dev.json").string() + "' 2>'" + err.string() + "' >/dev/null";
        const int status = std::system(cmd.c_str());
        std::ifstream in(err);
        std::stringstream all;
        all << in.rdbuf();
        m_log = all.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path m_dir;
    std::string m_log;

private:
    bool m_logTouches;
};

}  // namespace testsupport
