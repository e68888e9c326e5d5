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

#include "tests/support/AutoPassRun.h"
#include "tests/support/StoredPref.h"

namespace {

namespace fs = std::filesystem;

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class CollectTitleRun : public testsupport::AutoPassRun {
protected:
    CollectTitleRun() : AutoPassRun("collect-title", true) {}
    // The player has released stages up to `stage` before the run.
    void Reached(int stage) {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(Prefs().c_str(), &handle), SQLITE_OK);
        const std::string sql = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER, value); "
                                "INSERT OR REPLACE INTO prefs VALUES('AvailabeStage', 1, " + std::to_string(stage) + ");";
        EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(handle);
    }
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
