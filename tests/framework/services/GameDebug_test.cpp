/*
 * Checks where debug lines end up: in the platform log, in the crash-report kit, in both or in
 * neither. The fixture starts a host, installs a kit whose records can be read back, and saves the
 * global switches that the tests change. The table test sends one plain line, one error and one
 * trace through several mixes of running app, develop mode, editor and closed log, then compares
 * both destinations in order. Two smaller tests cover a refused write and an empty message.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/App.h"
#include "framework/services/CrashReport.h"
#include "framework/services/GameDebug.h"
#include "framework/services/LocalCrashReportKit.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/testing/TestHost.h"
#include "platform/text/Culture.h"
#include "platform/text/Format.h"
#include "platform/time/Time.h"

namespace tovanest {
namespace {

constexpr const char* kPrefix = "<QuilloraApp><Probe>";

class GameDebugTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<platform::TestHost>();
        // The clock has to leave zero first: the expected stamps contain the time, and the table
        // test refuses to run with a time of "0".
        host->step(3, 0.5f);
        auto kit = std::make_unique<LocalCrashReportKit>();
        // Taken before the move, because Install receives the ownership. The raw pointer is good
        // only while this kit stays installed.
        m_kit = kit.get();
        CrashReport::Install(std::move(kit));
        m_savedInstance = App::Instance;
        m_savedDevelop = App::developMode;
        m_savedClose = GameDebug::CloseLog;
        platform::Log::clear();
    }
    void TearDown() override {
        // These switches are static, so a value left behind would leak into whichever test runs
        // next.
        App::Instance = m_savedInstance;
        App::developMode = m_savedDevelop;
        GameDebug::CloseLog = m_savedClose;
        CrashReport::Install(nullptr);
        host.reset();
    }

    // The platform log lines of this test's tag, as "info: ..." / "error: ...".
    std::vector<std::string> LogLines() const {
        std::vector<std::string> out;
        for (const auto& e : platform::Log::entries()) {
            // Lines without the tag are skipped, so that output from elsewhere cannot upset the
            // exact comparisons.
            if (e.text.find(kPrefix) == std::string::npos) continue;
            out.push_back(std::string(e.level == platform::LogLevel::Error ? "error: " : "info: ") + e.text);
        }
        return out;
    }
    std::vector<std::string> KitRecords() const {
        std::vector<std::string> out;
        for (const auto& e : m_kit->Records())
            out.push_back(std::string(e.level == CrashReportKit::Level::Error ? "error: " : "info: ") + e.text);
        return out;
    }

    std::unique_ptr<platform::TestHost> host;
    LocalCrashReportKit* m_kit = nullptr;
    App* m_savedInstance = nullptr;
    bool m_savedDevelop = false;
    bool m_savedClose = false;
};

TEST_F(GameDebugTest, LinesGoWhereTheModeSays) {
    const std::string seconds = platform::toText(platform::Time::time(), {}, platform::Culture::invariant());
    ASSERT_NE(seconds, "0");
    // An error carries the time in the log but not in the kit, so the table needs the same prefix
    // in two forms.
    const std::string stamped = std::string(kPrefix) + "---[" + seconds + "]---";
    const std::string plain = std::string(kPrefix) + "---";

    struct Case {
        const char* name;
        bool appRuns;
        bool develop;
        bool editor;
        bool closeLog;
        std::vector<std::string> log;
        std::vector<std::string> kit;
    };
    // The plain line is logged in develop mode or without an app, unless the log is closed. The
    // error is logged in every row, and is copied to the kit only where neither develop mode nor
    // the editor is on. The trace goes to the kit in every row and to the log in none.
    const Case cases[] = {
        {"device build, app running", true, false, false, false,
         {"error: " + stamped + "failed"},
         {"error: " + plain + "failed", "info: " + stamped + "step"}},
        {"develop mode", true, true, false, false,
         {"info: " + stamped + "hello", "error: " + stamped + "failed"},
         {"info: " + stamped + "step"}},
        {"editor, app running", true, false, true, false,
         {"error: " + stamped + "failed"},
         {"info: " + stamped + "step"}},
        {"no app yet", false, false, false, false,
         {"info: " + stamped + "hello", "error: " + stamped + "failed"},
         {"error: " + plain + "failed", "info: " + stamped + "step"}},
        {"log closed", false, true, false, true,
         {"error: " + stamped + "failed"},
         {"info: " + stamped + "step"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one host and one kit, so both destinations are emptied before the
        // switches are set.
        platform::Log::clear();
        m_kit->Clear();
        host->runtime().device().isEditor = c.editor;
        App::developMode = c.develop;
        GameDebug::CloseLog = c.closeLog;
        std::unique_ptr<App> app;
        if (c.appRuns) {
            app = std::make_unique<App>();
            App::Instance = app.get();
        } else {
            App::Instance = nullptr;
        }

        GameDebug::Log("Probe", "hello");
        GameDebug::LogError("Probe", "failed");
        GameDebug::DebugTrace("Probe", "step");

        EXPECT_EQ(LogLines(), c.log);
        EXPECT_EQ(KitRecords(), c.kit);
        // The app of this row is destroyed when the pass ends, and the global pointer must not
        // outlast it.
        App::Instance = nullptr;
    }
}

// A refused write of the store is an error, unless the store has told already that its file
// cannot be written: then a develop-mode line, so that a full disk is one error, not one a change.
TEST_F(GameDebugTest, ARefusedWriteTheStoreToldAlreadyIsNoSecondError) {
    App app;
    App::Instance = &app;
    App::developMode = true;
    GameDebug::CloseLog = false;
    GameDebug::LogNotStored("Probe", "not told", false);
    GameDebug::LogNotStored("Probe", "told", true);
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("error: ") && lines[0].ends_with("not told")) << lines[0];
    // Both messages end in "told", so it is the level in front that proves the second one was
    // lowered.
    EXPECT_TRUE(lines[1].starts_with("info: ") && lines[1].ends_with("told")) << lines[1];
    App::Instance = nullptr;
}

TEST_F(GameDebugTest, EmptyMessageEndsAfterTheDashes) {
    App::Instance = nullptr;
    App::developMode = true;
    GameDebug::CloseLog = false;
    GameDebug::Log("Probe", "");
    const auto lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with("]---")) << lines[0];
}

}  // namespace
}  // namespace tovanest
