// The collection event as a player meets it: a developer build opens level 32 (past the event's
// open level; one of the two kinds' windows is open every day of the week) and wins it by the
// auto-pass switch, so every move is left for the end-of-level conversion, whose count becomes the
// event's experience. The stored record holds the window's start, its kind and the new level and
// experience; a second run the same day keeps that record and adds to it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/AutoPassRun.h"
#include "tests/support/StoredPref.h"

namespace {

namespace fs = std::filesystem;

struct Record {
    long long startTime = 0;
    int type = -1;
    int currentLevel = 0;
    int currentExp = 0;
};

// The stored record's fields, read from its JSON text.
std::optional<Record> ReadRecord(const fs::path& db) {
    const std::optional<std::string> text = testsupport::ReadStoredPref(db, "CollectElement_Data");
    if (!text) return std::nullopt;
    auto field = [&](const char* name) -> std::optional<long long> {
        std::smatch match;
        if (!std::regex_search(*text, match, std::regex(std::string("\"") + name + "\":(-?[0-9]+)"))) return std::nullopt;
        return std::stoll(match[1].str());
    };
    const auto start = field("startTime");
    const auto type = field("type");
    const auto level = field("currentLevel");
    const auto exp = field("currentExp");
    if (!start || !type || !level || !exp) return std::nullopt;
    return Record{*start, static_cast<int>(*type), static_cast<int>(*level), static_cast<int>(*exp)};
}

class CollectElementRun : public testsupport::AutoPassRun {
protected:
    CollectElementRun() : AutoPassRun("collect") {}

    // Experience gathered in all, whatever the ladder's steps (each level needs more than any
    // before it, so a higher level always means more).
    static std::pair<int, int> Progress(const Record& r) { return {r.currentLevel, r.currentExp}; }
};

TEST_F(CollectElementRun, AWonLevelTurnsTheCountIntoExperienceAndASecondRunAddsToTheSameRecord) {
    ASSERT_EQ(Run(1800, 32), 0) << m_log;
    EXPECT_EQ(m_log.find("活动开启时间配置重叠了"), std::string::npos) << m_log;
    EXPECT_EQ(m_log.find("奖励配置错误"), std::string::npos) << m_log;
    const std::optional<Record> first = ReadRecord(Prefs());
    ASSERT_TRUE(first) << "the event opened and stored its record\n" << m_log;
    EXPECT_TRUE(first->type == 0 || first->type == 1);
    EXPECT_GT(Progress(*first), std::make_pair(0, 0)) << "the win's count became experience\n" << m_log;
    EXPECT_EQ(testsupport::ReadStoredPref(Prefs(), "AvailabeStage"), "33");

    ASSERT_EQ(Run(1800, 33), 0) << m_log;
    const std::optional<Record> second = ReadRecord(Prefs());
    ASSERT_TRUE(second) << m_log;
    EXPECT_EQ(second->startTime, first->startTime) << "the same window's record is kept";
    EXPECT_EQ(second->type, first->type);
    EXPECT_GT(Progress(*second), Progress(*first)) << "the second win added to it\n" << m_log;
}

}  // namespace
