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

#include "tests/support/AutoPassRun.h"
#include "tests/support/StoredPref.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kClaim = "Headless: claims the seven-day reward of day 1";

class SevenDayRun : public testsupport::AutoPassRun {
protected:
    SevenDayRun() : AutoPassRun("seven-day") {}
};

TEST_F(SevenDayRun, TheFirstHomeVisitOfTheDayOffersTheClaimAndTheClaimedDayIsReadBackAfterARestart) {
    ASSERT_EQ(Run(1800, 21), 0) << m_log;
    EXPECT_NE(m_log.find(kClaim), std::string::npos) << m_log;
    EXPECT_EQ(Pref("7DayRewardProgress"), "1");
    EXPECT_EQ(Pref("7DayRewardCanCollect"), "0");

    ASSERT_EQ(Run(1200, std::nullopt), 0) << m_log;
    EXPECT_EQ(m_log.find("claims the seven-day reward"), std::string::npos) << "one claim a day\n" << m_log;
    EXPECT_EQ(Pref("7DayRewardProgress"), "1") << "the claimed day stays";
}

}  // namespace
