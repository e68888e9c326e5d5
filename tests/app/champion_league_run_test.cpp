// The champion league as a player meets it: a developer build opens the campaign's last level
// (33) and wins it by the auto-pass switch; back home the league's tips offer it, the run's finger
// plays from them, the league window's play draws a level of the league's list and its start
// window starts it; won, the next home visit opens the league from the home screen's Level button
// and plays the next league stage. A second start reads the league back where it was.
#include <gtest/gtest.h>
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

class ChampionLeagueRun : public testsupport::AutoPassRun {
protected:
    ChampionLeagueRun() : AutoPassRun("league") {}
};

TEST_F(ChampionLeagueRun, PastTheLastCampaignStageTheFingerPlaysLeagueStages) {
    ASSERT_EQ(Run(5600, 33), 0) << m_log;
    EXPECT_EQ(Pref("FinishAllStage"), "1");
    EXPECT_TRUE(Logged("Headless: plays from the champion league's tips")) << m_log;
    EXPECT_TRUE(Logged("Headless: opens the champion league")) << "the Level button is the league's\n" << m_log;
    // Each league stage plays a level of the league's list, never the time-reward level 3.
    for (const char* stage : {"league stage 2 plays level ", "league stage 3 plays level "}) {
        const size_t at = m_log.find(stage);
        ASSERT_NE(at, std::string::npos) << stage << "\n" << m_log;
        const int level = std::stoi(m_log.substr(at + std::string(stage).size()));
        EXPECT_NE(level, 3) << stage;
        EXPECT_NE(level, 0) << stage;
    }
    const std::optional<std::string> cups = Pref("champion_cup_count");
    ASSERT_TRUE(cups.has_value());
    EXPECT_GE(std::stoi(*cups), 2) << "each won league stage is a cup";
    const std::optional<std::string> played = Pref("champion_played_stage");
    ASSERT_TRUE(played.has_value()) << "the won levels left the pool";
    const std::optional<std::string> stage = Pref("champion_current_stage");
    ASSERT_TRUE(stage.has_value());

    // A second start: the league goes on from the stored stage.
    ASSERT_EQ(Run(1200, std::nullopt), 0) << m_log;
    EXPECT_EQ(Pref("champion_cup_count"), cups) << "no cup without a win";
    EXPECT_EQ(Pref("champion_current_stage"), stage);
}

}  // namespace
