#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/png.h"
#include "tests/app/XvfbServer.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::vector<std::string> lines;  // stderr
    std::string text;
};

class AppRun : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tovanest-app-test-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs the game with `args` (and an environment prefix), capturing stderr.
    RunResult run(const std::string& args, const std::string& env = "") {
        const fs::path err = m_dir / "stderr.txt";
        std::string cmd = env + " '" + std::string(TOVANEST_APP_BINARY) + "' " + args + " 2>'" + err.string() +
                          "' >/dev/null";
        int status = std::system(cmd.c_str());
        RunResult r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(err);
        std::stringstream all;
        all << in.rdbuf();
        r.text = all.str();
        std::istringstream lines(r.text);
        for (std::string line; std::getline(lines, line);) r.lines.push_back(line);
        return r;
    }
    std::string dataDir() const { return (m_dir / "data").string(); }
    fs::path m_dir;
};

bool hasPrefsTable(const fs::path& db) {
    if (!fs::exists(db)) return false;
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        return false;
    }
    sqlite3_stmt* stmt = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(handle, "SELECT name FROM sqlite_master WHERE type='table' AND name='prefs'", -1, &stmt,
                           nullptr) == SQLITE_OK) {
        found = sqlite3_step(stmt) == SQLITE_ROW;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
    return found;
}

// The stored text of one preference, or "" when absent.
std::string readPref(const fs::path& db, const std::string& key) {
    sqlite3* handle = nullptr;
    std::string value;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT value FROM prefs WHERE key = ?", -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(stmt, 0);
                if (text) value = reinterpret_cast<const char*>(text);
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(handle);
    return value;
}

int countContaining(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const auto& l : lines) n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// Without a window nobody presses the login window's play button: the run presses it. A fresh
// install at stage 1 goes from the home screen straight into the first level; the next run of the
// same player stays on the home screen. Each change of screen state is logged, and nothing else
// besides the device classification and the ad kit's start.
TEST_F(AppRun, SixHundredHeadlessFramesReachTheFirstLevelOnAFreshInstallAndTheHomeScreenAfter) {
    struct Case {
        const char* what;
        std::vector<std::string> states;
    };
    const Case cases[] = {
        {"a fresh install", {"StartState", "MapState", "GameState"}},
        {"the next run", {"StartState", "MapState"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult r = run("--headless --frames 600 --data-dir '" + dataDir() + "'");
        EXPECT_EQ(r.exitCode, 0) << r.text;
        std::vector<std::string> states;
        for (const std::string& line : r.lines) {
            const size_t at = line.find("Info: Screen state: ");
            if (at != std::string::npos) states.push_back(line.substr(at + 20));
        }
        EXPECT_EQ(states, c.states) << r.text;
        // The home starts the ad kit, whose start says whether ads were removed.
        EXPECT_EQ(countContaining(r.lines, "] Info: ------------ADRemove = False"), 1) << r.text;
        EXPECT_EQ(r.lines.size() - countContaining(r.lines, "] Info: DeviceInfo ") - 1, c.states.size())
            << "a clean run logs only the device classification and the ad kit's start besides:\n" << r.text;
        EXPECT_TRUE(hasPrefsTable(fs::path(dataDir()) / "prefs.sqlite"));
    }
}

// A store damaged between two runs is put back from its last good copy at the next start, and
// the box that says so stands over the login window: the run's player reads it, presses its OK
// and goes on to the home screen, pressing nothing the box covers.
TEST_F(AppRun, AfterADamagedStoreIsPutBackThePlayerPressesTheBoxesOkAndGoesHome) {
    RunResult first = run("--headless --frames 600 --data-dir '" + dataDir() + "'");
    ASSERT_EQ(first.exitCode, 0) << first.text;
    const fs::path store = fs::path(dataDir()) / "prefs.sqlite";
    ASSERT_TRUE(fs::exists(fs::path(dataDir()) / "prefs.sqlite.last-good"));
    {
        std::fstream file(store, std::ios::in | std::ios::out | std::ios::binary);
        const std::string garbage(4096, '\x5a');
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    RunResult second = run("--headless --frames 600 --data-dir '" + dataDir() + "'");
    EXPECT_EQ(second.exitCode, 0) << second.text;
    EXPECT_EQ(countContaining(second.lines, "Headless: reads that the stored progress was put back and presses OK"), 1)
        << second.text;
    EXPECT_EQ(countContaining(second.lines, "Info: Screen state: MapState"), 1) << second.text;
    EXPECT_EQ(countContaining(second.lines, "Headless: the press on"), 0) << second.text;
}

// Every run starts the game through its entry component, which stores the launch facts.
TEST_F(AppRun, EveryRunStoresItsLaunchFacts) {
    const fs::path db = fs::path(dataDir()) / "prefs.sqlite";
    ASSERT_EQ(run("--headless --frames 30 --data-dir '" + dataDir() + "'").exitCode, 0);
    EXPECT_EQ(readPref(db, "GameInstalled"), "1");
    EXPECT_EQ(readPref(db, "InstallVersion"), "10500");
    EXPECT_EQ(readPref(db, "OpenAppCount"), "1");
    EXPECT_EQ(readPref(db, "TotalLoginCount"), "1") << "the start screen loaded and counted the login day";
    ASSERT_EQ(run("--headless --frames 30 --data-dir '" + dataDir() + "'").exitCode, 0);
    EXPECT_EQ(readPref(db, "OpenAppCount"), "2");
    EXPECT_EQ(readPref(db, "VersionNewUser"), "1");
}

// The start screen loads the room catalogue and gives the player a room order, the designer
// rooms first; the next start reads the same order back.
TEST_F(AppRun, TheStartScreenStoresThePlayersRoomOrder) {
    const fs::path db = fs::path(dataDir()) / "prefs.sqlite";
    ASSERT_EQ(run("--headless --frames 30 --data-dir '" + dataDir() + "'").exitCode, 0);
    const std::string order = readPref(db, "UserLocalRoomOrder");
    EXPECT_EQ(order.rfind(R"({"orders":[1,2,3)", 0), 0u) << order;
    ASSERT_EQ(run("--headless --frames 30 --data-dir '" + dataDir() + "'").exitCode, 0);
    EXPECT_EQ(readPref(db, "UserLocalRoomOrder"), order);
}

// A flag file in the data folder stands in for the remote-configuration service: its flags are
// fetched once the game data has loaded and stored for the next start.
TEST_F(AppRun, RemoteFlagsComeFromTheDataFolderFile) {
    fs::create_directories(dataDir());
    std::ofstream(fs::path(dataDir()) / "remote_flags.json") << R"({"GameWinSpeed": 12, "NewestVersion": "10600"})";
    RunResult r = run("--headless --frames 30 --data-dir '" + dataDir() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.text;
    const fs::path db = fs::path(dataDir()) / "prefs.sqlite";
    EXPECT_EQ(readPref(db, "FirebaseFlagGameWinSpeed"), "12");
    EXPECT_EQ(readPref(db, "FirebaseFlagNewestVersion"), "10600");
}

// The screen states a run logged, in order.
std::vector<std::string> screenStates(const RunResult& r) {
    std::vector<std::string> states;
    for (const std::string& line : r.lines) {
        const size_t at = line.find("Info: Screen state: ");
        if (at != std::string::npos) states.push_back(line.substr(at + 20));
    }
    return states;
}

// Nobody can swipe the board of a run without a window either: the run drags the level's hint
// each time the board waits for a move, through touch input, skips a level's tutorial, starts a
// timed level, presses the win screen's way home and, back home from a level, the home screen's
// start and the level-start window's. So it plays the sample levels one after the other (the
// fourth refills along designer paths), without an error or a missing asset on the way. (The
// first visit home furnishes room 1, some 1,300 frames; the look round on the second, with room
// 2 open, some 470 more; every press is a touch that takes a few frames and waits for the screen
// to answer: the four levels and the home after them end near frame 10,000.)
TEST_F(AppRun, AHeadlessRunPlaysTheLevelsOneAfterTheOtherByTheirHints) {
    RunResult r = run("--headless --frames 10300 --data-dir '" + dataDir() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.text;
    const std::vector<std::string> states = screenStates(r);
    const std::vector<std::string> road{"StartState", "MapState", "GameState", "MapState", "GameState", "MapState",
                                        "GameState", "MapState", "GameState", "MapState"};
    ASSERT_GE(states.size(), road.size()) << r.text;
    EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + static_cast<std::ptrdiff_t>(road.size())), road)
        << r.text;
    EXPECT_EQ(countContaining(r.lines, "] Error:"), 0) << r.text;
    EXPECT_EQ(countContaining(r.lines, "] Warning:"), 0) << r.text;
    EXPECT_EQ(readPref(fs::path(dataDir()) / "prefs.sqlite", "AvailabeStage"), "5") << "levels 1 to 4 won\n" << r.text;
}

// The player's answers of a run ("Headless: ..."), in order.
std::vector<std::string> headlessAnswers(const RunResult& r) {
    std::vector<std::string> answers;
    for (const std::string& line : r.lines) {
        const auto at = line.find("Info: Headless: ");
        if (at != std::string::npos) answers.push_back(line.substr(at + 16));
    }
    return answers;
}

// The frame a log line was written in ("[123] Info: ..."), or -1.
int frameOf(const std::string& line) {
    if (line.empty() || line[0] != '[') return -1;
    return std::atoi(line.c_str() + 1);
}

// The frame of the n-th line (from 1) containing `text`, or -1.
int frameOfNth(const RunResult& r, const std::string& text, int n) {
    for (const std::string& line : r.lines) {
        if (line.find(text) != std::string::npos && --n == 0) return frameOf(line);
    }
    return -1;
}

// Back home from level 1 the player accepts room 1 in the new-room ceremony; then the build
// button shows the pieces the coins pay for: the player presses it, buys the four pieces of room 1
// one after the other with the first style of each (a fresh player's 1000 coins pay for them
// exactly), takes the finished room's rewards, opens room 2 from the build button, finds nothing
// more to buy there and goes on to level 2. The room is stored built and finished, room 2 open and
// empty, and the coins are what came in less the four prices plus the room's reward (100 coins and
// 10 diamonds), paid once: the same run stopped before the first press and before level 2 shows
// the difference.
TEST_F(AppRun, BackHomeTheFreshPlayerFurnishesRoomOneAndOpensRoomTwo) {
    const fs::path db = fs::path(dataDir()) / "prefs.sqlite";
    // The new room's ceremony comes first on that visit (some 340 frames), so level 2 starts near
    // frame 3,500.
    RunResult full = run("--headless --frames 3900 --data-dir '" + dataDir() + "'");
    ASSERT_EQ(full.exitCode, 0) << full.text;
    EXPECT_EQ(countContaining(full.lines, "] Error"), 0) << full.text;
    EXPECT_EQ(countContaining(full.lines, "] Warn"), 0) << full.text;
    const std::vector<std::string> answers = headlessAnswers(full);
    const std::vector<std::string> road{"accepts the room", "presses the build button",
                                        "builds piece 1 for 100 coins", "keeps the first style",
                                        "builds piece 2 for 200 coins", "keeps the first style",
                                        "builds piece 3 for 300 coins", "keeps the first style",
                                        "builds piece 4 for 400 coins", "keeps the first style",
                                        "taps the reward reveal", "taps the reward reveal", "presses the build button",
                                        "opens the next room"};
    ASSERT_GE(answers.size(), road.size()) << full.text;
    EXPECT_EQ(std::vector<std::string>(answers.begin(), answers.begin() + static_cast<std::ptrdiff_t>(road.size())), road) << full.text;
    EXPECT_EQ(std::count(answers.begin(), answers.end(), "opens the next room"), 1) << full.text;
    EXPECT_EQ(readPref(db, "UserRoomData0"),
              R"({"roomId":1,"furnitures":[{"furnitureId":1,"currentObjId":1},{"furnitureId":2,"currentObjId":1},)"
              R"({"furnitureId":3,"currentObjId":1},{"furnitureId":4,"currentObjId":1}]})");
    EXPECT_EQ(readPref(db, "UserRoomData1"), R"({"roomId":2,"furnitures":[]})");
    EXPECT_EQ(readPref(db, "AvailableRoomIndex"), "1");
    EXPECT_EQ(std::stoi(readPref(db, "UserCoin")), std::stoi(readPref(db, "TotalAddCoin")) - 1000) << "only the four pieces were paid";
    const std::vector<std::string> states = screenStates(full);
    ASSERT_GE(states.size(), 5u) << full.text;
    EXPECT_EQ(states[4], "GameState") << "on to level 2\n" << full.text;

    // The same road stopped just before the first press, and just before level 2.
    const int press = frameOfNth(full, "Headless: presses the build button", 1);
    const int level2 = frameOfNth(full, "Info: Screen state: GameState", 2);
    ASSERT_GT(press, 0);
    ASSERT_GT(level2, press);
    struct Balance {
        int coins, diamonds;
    };
    auto balanceAt = [&](int frames, const char* dir) {
        const fs::path data = m_dir / dir;
        EXPECT_EQ(run("--headless --frames " + std::to_string(frames) + " --data-dir '" + data.string() + "'").exitCode, 0);
        const fs::path prefs = data / "prefs.sqlite";
        return Balance{std::stoi(readPref(prefs, "UserCoin")), std::stoi(readPref(prefs, "UserMoney"))};
    };
    const Balance before = balanceAt(press - 1, "before"), after = balanceAt(level2 - 1, "after");
    EXPECT_EQ(after.coins, before.coins - 1000 + 100);
    EXPECT_EQ(after.diamonds, before.diamonds + 10);
}

// All stored preferences but the two clock stamps (the install's day and the last play-time
// check), as "key|value" lines in key order.
std::vector<std::string> storedFacts(const fs::path& db) {
    std::vector<std::string> facts;
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        // Left out: the clock's readings and the install's random app-analytics id.
        const char* sql =
            "SELECT key, value FROM prefs WHERE key NOT IN ('RegDay', 'LastCheckPlayTimeTime', 'FirebaseUserId') "
            "ORDER BY key";
        if (sqlite3_prepare_v2(handle, sql, -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const unsigned char* key = sqlite3_column_text(stmt, 0);
                const unsigned char* value = sqlite3_column_text(stmt, 1);
                facts.push_back(std::string(key ? reinterpret_cast<const char*>(key) : "") + "|" +
                                (value ? reinterpret_cast<const char*>(value) : ""));
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(handle);
    return facts;
}

// On the first visit home with room 2 open, before level 2, the player looks round once: the
// settings page's sound switch off and on, the language window (the language already chosen
// picked, then closed), ten taps on the version text and the contact window closed, the main page
// again; the achievement-point button does not show on a fresh install (the achievement points
// are off), so the nickname window is not asked for and the name stays unset; then the build
// screen's room list, closed back to the build screen and opened again, shows finished room 1 on
// the home screen, and the same way back room 2.
// Nothing stored differs across the look round (the sound switch is stored off on the way and
// back on at the end), and level 2 follows.
TEST_F(AppRun, OnTheFirstVisitWithRoomTwoOpenThePlayerLooksRoundTheSettingsAndTheRoomList) {
    RunResult full = run("--headless --frames 3900 --data-dir '" + dataDir() + "'");
    ASSERT_EQ(full.exitCode, 0) << full.text;
    EXPECT_EQ(countContaining(full.lines, "] Error"), 0) << full.text;
    EXPECT_EQ(countContaining(full.lines, "] Warn"), 0) << full.text;
    const std::vector<std::string> answers = headlessAnswers(full);
    const std::vector<std::string> tour{"goes to the settings page", "turns the sound off", "turns the sound on",
                                        "opens the language window", "picks the language already chosen",
                                        "closes the language window", "taps the version text ten times",
                                        "closes the contact window", "goes back to the main page",
                                        "finds no achievement-point button", "presses the build button", "opens the room list",
                                        "closes the room list", "opens the room list", "views room 1",
                                        "sees room 1 on the home screen", "presses the build button", "opens the room list",
                                        "goes back to room 2", "sees room 2 on the home screen"};
    const auto opened = std::find(answers.begin(), answers.end(), "opens the next room");
    const auto begun = std::find(answers.begin(), answers.end(), tour.front());
    ASSERT_LT(opened, begun) << "the look round follows room 2's opening\n" << full.text;
    ASSERT_GE(answers.end() - begun, static_cast<std::ptrdiff_t>(tour.size())) << full.text;
    EXPECT_EQ(std::vector<std::string>(begun, begun + static_cast<std::ptrdiff_t>(tour.size())), tour) << full.text;
    EXPECT_EQ(std::count(answers.begin(), answers.end(), tour.front()), 1) << "once a run\n" << full.text;
    const int ended = frameOfNth(full, "Headless: " + tour.back(), 1);
    const int level2 = frameOfNth(full, "Info: Screen state: GameState", 2);
    ASSERT_GT(level2, ended) << "on to level 2 after the look round\n" << full.text;

    // The same road stopped just before the look round, with the sound just switched off, and
    // with room 2 just shown again.
    auto stopAt = [&](int frames, const char* dir) {
        const fs::path data = m_dir / dir;
        EXPECT_EQ(run("--headless --frames " + std::to_string(frames) + " --data-dir '" + data.string() + "'").exitCode, 0);
        return data / "prefs.sqlite";
    };
    const fs::path before = stopAt(frameOfNth(full, "Headless: " + tour.front(), 1) - 1, "before");
    const fs::path silent = stopAt(frameOfNth(full, "Headless: turns the sound off", 1), "silent");
    const fs::path after = stopAt(ended, "after");
    EXPECT_EQ(readPref(silent, "SoundOpen"), "0");
    EXPECT_EQ(readPref(after, "SoundOpen"), "1");
    EXPECT_EQ(readPref(after, "DisplayName"), "");
    EXPECT_EQ(readPref(after, "UserNameChanged"), "");
    const std::vector<std::string> stored = storedFacts(before);
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(storedFacts(after), stored) << "coins, stage, rooms and furniture as before";
}

// The main road's levels 5 to 33 bring in the obstacle kinds one by one (mole boxes, fruit boxes,
// chess pieces, dog food, emitters, lanterns, bow-tie boxes, under-cream cans, hats, band tapes,
// vines, juice boxes, machines, ice boxes, colour machines, four flowers, palettes, hard pipes,
// bowling boxes, then explode boxes, neon boxes, curtains, rockets, cups groups, link chains, soft
// sweets, blue baskets, crucibles and seed boxes): the run plays through all of them by their
// hints, each kind's rules on a board driven by swaps, with every view, effect and sound it asks
// for found. Level 33 is the last the content ships: winning it finishes the campaign, and the
// stage stays the last one.
TEST_F(AppRun, AHeadlessRunPlaysThroughTheObstacleLevelsOfTheMainRoad) {
    // Level 33 is won near frame 56,000 (the visits home furnish room 1, answer the rate-us
    // prompts and, from stage 31, play the collection event's gain and its reveals, every press a
    // touch; from stage 25 each level starts with the win streak's boat): the run has some margin
    // past it.
    RunResult r = run("--headless --frames 60000 --data-dir '" + dataDir() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.text;
    EXPECT_EQ(countContaining(r.lines, "] Error:"), 0) << r.text;
    EXPECT_EQ(countContaining(r.lines, "] Warning:"), 0) << r.text;
    EXPECT_GE(countContaining(r.lines, "Info: Screen state: GameState"), 33) << r.text;
    EXPECT_EQ(readPref(fs::path(dataDir()) / "prefs.sqlite", "AvailabeStage"), "33") << "levels 1 to 33 won\n" << r.text;
    EXPECT_EQ(readPref(fs::path(dataDir()) / "prefs.sqlite", "FinishAllStage"), "1") << "the campaign finished\n" << r.text;
    // After a run of wins the home asks for a rating: five stars, and two stages later the store
    // invitation with its diamonds, closed; no more prompts after that.
    const fs::path db = fs::path(dataDir()) / "prefs.sqlite";
    EXPECT_EQ(readPref(db, "RateStar"), "5") << r.text;
    EXPECT_NE(readPref(db, "FirstRateStage"), "") << r.text;
    EXPECT_EQ(readPref(db, "RatedUser"), "1") << r.text;
    EXPECT_EQ(countContaining(r.lines, "Headless: rates the game"), 1) << r.text;
    EXPECT_EQ(countContaining(r.lines, "Headless: closes the store invitation"), 1) << r.text;
}

// A developer run with the auto-pass and auto-test switches wins each level without a touch, its
// win screen goes home by itself and the run goes on into the next level: levels 1 to 3, home
// after each, and the stage after them stored.
TEST_F(AppRun, ADeveloperAutoTestRunGoesThroughLevelsOneToThreeAndHomeAfterEach) {
    fs::create_directories(dataDir());
    std::ofstream(fs::path(dataDir()) / "debug_switch.json") << R"({"AutoPass":true,"AutoTest":true})";
    const fs::path developer = m_dir / "developer.json";
    std::ofstream(developer) << R"({"isDevelopmentBuild": true})";
    RunResult r = run("--headless --frames 1050 --device '" + developer.string() + "' --data-dir '" + dataDir() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.text;
    EXPECT_EQ(screenStates(r), (std::vector<std::string>{"StartState", "MapState", "GameState", "MapState", "GameState",
                                                         "MapState", "GameState", "MapState"}))
        << r.text;
    EXPECT_EQ(readPref(fs::path(dataDir()) / "prefs.sqlite", "AvailabeStage"), "4") << r.text;
}

// A fresh install of a developer build plays levels 1 to 3 with the tutorials on, for each A/B
// group and each edition, every press a touch on what the screen shows: level 1's tutorial (group
// 0 gets the level's first variant, which has one) is followed step by step, its swap on the
// cells it points at and then a tap; every level is won, and the home screen comes after level 3.
// No press reaches anything but the button it was aimed at, and nothing logs an error.
TEST_F(AppRun, TheRoadThroughLevelThreeRunsForBothGroupsAndBothEditions) {
    const fs::path developer = m_dir / "developer.json";
    std::ofstream(developer) << R"({"isDevelopmentBuild": true})";
    const struct {
        const char* group;
        const char* edition;
        bool levelOneTutorial;
    } cases[] = {
        {"0", "solvane", true},
        {"0", "velquin", true},
        {"1", "solvane", false},
        {"1", "velquin", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("group ") + c.group + ", " + c.edition);
        const fs::path data = m_dir / (std::string("road-") + c.group + "-" + c.edition);
        // Back home from level 3 (against the clock) near frame 9,230 for group 0, whose first
        // level takes its tutorial; group 1 would win level 4 near frame 9,720.
        RunResult r = run(std::string("--headless --frames 9500 --ab-group ") + c.group + " --edition " + c.edition + " --device '" +
                          developer.string() + "' --data-dir '" + data.string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.text;
        EXPECT_EQ(countContaining(r.lines, "] Error"), 0) << r.text;
        EXPECT_EQ(countContaining(r.lines, "Headless: the press on"), 0) << "a press hit something else\n" << r.text;
        const std::vector<std::string> road{"StartState", "MapState", "GameState", "MapState", "GameState",
                                            "MapState",   "GameState", "MapState"};
        const std::vector<std::string> states = screenStates(r);
        ASSERT_GE(states.size(), road.size()) << r.text;
        EXPECT_EQ(std::vector<std::string>(states.begin(), states.begin() + static_cast<std::ptrdiff_t>(road.size())), road)
            << "home after level 3\n" << r.text;
        const fs::path prefs = data / "prefs.sqlite";
        EXPECT_EQ(readPref(prefs, "UserAB"), c.group);
        EXPECT_EQ(readPref(prefs, "AvailabeStage"), "4") << "levels 1 to 3 won\n" << r.text;
        // A level tutorial is stored finished only when its last step was played (a skip stores
        // nothing).
        std::vector<std::string> finished;
        std::stringstream list(readPref(prefs, "FinishedFtue"));
        for (std::string id; std::getline(list, id, ',');) finished.push_back(id);
        EXPECT_EQ(std::count(finished.begin(), finished.end(), "1"), c.levelOneTutorial ? 1 : 0) << readPref(prefs, "FinishedFtue");
    }
}

// The lines of a run's analytics stream ("<service>\t<kind>\t<name>\t<parameters>").
std::vector<std::string> streamLines(const fs::path& dataDir) {
    std::vector<std::string> lines;
    std::ifstream in(dataDir / "analytics_stream.txt");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The position of the first line from `from` on that starts with `prefix`, or -1.
long lineAt(const std::vector<std::string>& lines, const std::string& prefix, long from = 0) {
    for (size_t i = static_cast<size_t>(std::max(from, 0L)); i < lines.size(); ++i) {
        if (lines[i].rfind(prefix, 0) == 0) return static_cast<long>(i);
    }
    return -1;
}

// A developer build's run writes what the analytics services' stand-ins received to the data
// folder, one line per report. Through level 1 and the home visit after it, each service's reports
// stand in the order the player made them: the level's start, its end, then the home's load and
// the furniture bought. Only the second edition reports to its third service; a release build
// writes no stream.
TEST_F(AppRun, ADeveloperRunWritesTheAnalyticsStreamOfALevelAndAHomeVisitInOrder) {
    const fs::path developer = m_dir / "developer.json";
    std::ofstream(developer) << R"({"isDevelopmentBuild": true})";
    const struct {
        const char* what;
        const char* edition;
        bool developerBuild;
        bool thirdService;
    } cases[] = {
        {"first edition", "solvane", true, false},
        {"second edition", "velquin", true, true},
        {"a release build", "solvane", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = m_dir / (std::string("stream-") + c.edition + (c.developerBuild ? "-dev" : ""));
        // Level 2 starts near frame 3,500, after the furnishing of room 1.
        RunResult r = run(std::string("--headless --frames 3900 --edition ") + c.edition +
                          (c.developerBuild ? " --device '" + developer.string() + "'" : std::string()) + " --data-dir '" +
                          data.string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.text;
        EXPECT_EQ(countContaining(r.lines, "] Error"), 0) << r.text;
        if (!c.developerBuild) {
            EXPECT_FALSE(fs::exists(data / "analytics_stream.txt"));
            continue;
        }
        const std::vector<std::string> lines = streamLines(data);
        std::string all;
        for (const auto& line : lines) all += line + "\n";
        struct Road {
            const char* service;
            std::vector<std::string> prefixes;
        };
        std::vector<Road> roads = {
            {"design events", {"GA\tprogression\tStart:NormalStage0001\t", "GA\tprogression\tComplete:NormalStage0001\t",
                               "GA\tdesign\tLoadTime:MapState:", "GA\tdesign\tBuildFurniture\t"}},
            {"app analytics", {"Firebase\tevent\tlevel_start\t{\"level\":\"1\"", "Firebase\tevent\tlevel_up\t{\"level\":\"1\"",
                               "Firebase\tevent\tspend_virtual_currency\t"}},
        };
        if (c.thirdService) {
            roads.push_back({"third service", {"VedidEdadedov\ttrack\tlogin\t", "VedidEdadedov\ttrack\tstage_start\t{\"stage_num\":\"1\"",
                                               "VedidEdadedov\ttrack\tstage_win\t{\"stage_num\":\"1\"",
                                               "VedidEdadedov\ttrack\tstage_end\t{\"stage_num\":\"1\""}});
        }
        for (const Road& road : roads) {
            SCOPED_TRACE(road.service);
            long at = 0;
            for (const std::string& prefix : road.prefixes) {
                const long found = lineAt(lines, prefix, at);
                EXPECT_GE(found, 0) << "no " << prefix << " after line " << at << " in\n" << all;
                if (found >= 0) at = found + 1;
            }
        }
        EXPECT_EQ(lineAt(lines, "VedidEdadedov\t") >= 0, c.thirdService) << all;
        EXPECT_EQ(all.find(readPref(data / "prefs.sqlite", "FirebaseUserId")) != std::string::npos, c.thirdService)
            << "the install's own id is the third service's device id";
    }
}

// The developer switches of a run come from the data folder's file in a developer build only.
TEST_F(AppRun, ADeveloperBuildTakesItsSwitchesFromTheDataFolderFile) {
    fs::create_directories(dataDir());
    std::ofstream(fs::path(dataDir()) / "debug_switch.json") << R"({"AutoPass":true,"AutoTest":true})";
    const fs::path developer = m_dir / "developer.json";
    std::ofstream(developer) << R"({"isDevelopmentBuild": true})";
    const struct {
        const char* name;
        std::string args;
        int lines;
    } cases[] = {
        {"developer build", "--device '" + developer.string() + "'", 1},
        {"release build", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = run("--headless --frames 5 " + c.args + " --data-dir '" + dataDir() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.text;
        EXPECT_EQ(countContaining(r.lines, "DebugSwitch: debug_switch.json AutoPass:true AutoTest:true"), c.lines) << r.text;
    }
}

std::optional<platform::Image> readPng(const fs::path& path);

// Stores one int preference in a data folder that has none yet (the game's own table).
void storeFreshPref(const fs::path& dataDir, const std::string& key, int value) {
    fs::create_directories(dataDir);
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "prefs.sqlite").c_str(), &handle), SQLITE_OK);
    const std::string sql = "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER, value); "
                            "INSERT OR REPLACE INTO prefs VALUES('" + key + "', 1, " + std::to_string(value) + ");";
    EXPECT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(handle);
}

// In develop mode (a developer build with the stored "DevelopMode" on) the developer file's
// "TakePicture" stages make the player, back home from level 1, press Q on the home map: the
// developer panel opens, and on its take-picture board he types the stages and starts the series,
// which opens level 5 and saves its picture as "Stage5_1.png" under the data folder's screenshot
// folder; he closes the finished box and the run goes home. A release build reads no developer
// file and is never in develop mode: nothing presses Q, nothing is saved.
TEST_F(AppRun, InDevelopModeQOpensTheDeveloperPanelWhoseScreenshotSeriesSavesLevelFive) {
    const fs::path developer = m_dir / "developer.json";
    std::ofstream(developer) << R"({"isDevelopmentBuild": true})";
    const struct {
        const char* name;
        std::string device;
        bool developerBuild;
    } cases[] = {
        {"developer build", "--device '" + developer.string() + "'", true},
        {"release build", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = m_dir / c.name;
        storeFreshPref(data, "DevelopMode", 1);
        std::ofstream(data / "debug_switch.json") << R"({"TakePicture":[5,5]})";
        // The first visit home plays the new-room ceremony before the furnishing (some 340 frames).
        RunResult r = run("--headless --frames 3400 " + c.device + " --data-dir '" + data.string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.text;
        // Develop mode shows the game's own error lines, which a release run only reports: on the
        // road to the picture and back home there are none but the sample content's missing
        // element atlases, reported on every level.
        const int home = frameOfNth(r, "Info: Screen state: MapState", 3);
        int errors = 0;
        for (const std::string& line : r.lines) {
            const bool atlas = line.find("不存在请检查 BundleStructure.json") != std::string::npos;
            const bool onTheRoad = home < 0 || frameOf(line) <= home;
            errors += onTheRoad && !atlas && (line.find("] Error") != std::string::npos || line.find("] Warn") != std::string::npos) ? 1 : 0;
        }
        EXPECT_EQ(errors, 0) << r.text;
        const fs::path picture = data / "StageScreenShot~" / "Stage5_1.png";
        EXPECT_EQ(fs::exists(picture), c.developerBuild) << r.text;
        EXPECT_EQ(countContaining(r.lines, "Headless: presses the Q key"), c.developerBuild ? 1 : 0) << r.text;
        EXPECT_EQ(countContaining(r.lines, "Headless: takes the screenshots of levels 5 to 5"), c.developerBuild ? 1 : 0) << r.text;
        if (!c.developerBuild) continue;
        EXPECT_TRUE(readPng(picture).has_value()) << "a PNG";
        EXPECT_EQ(countContaining(r.lines, "Headless: closes the screenshots' finished box"), 1) << r.text;
        const std::vector<std::string> states = screenStates(r);
        ASSERT_GE(states.size(), 6u) << r.text;
        EXPECT_EQ(std::vector<std::string>(states.begin() + 3, states.begin() + 6),
                  (std::vector<std::string>{"MapState", "GameState", "MapState"}))
            << "home, the series' level, home\n" << r.text;
    }
}

// The developer's auto-lose switch plays every level on its last move, so that a run without a
// window goes down the roads of a lost level: the first out-of-moves offer spins the step wheel,
// the next is declined and the level lost; the retry is given up with the back key; retries follow
// until the hearts are gone, then the lives window, and the retry screen is left for home, where
// the new-room ceremony is accepted.
TEST_F(AppRun, AnAutoLoseRunGoesThroughTheOfferTheWheelTheGiveUpAndTheLivesWindow) {
    fs::create_directories(dataDir());
    std::ofstream(fs::path(dataDir()) / "debug_switch.json") << R"({"AutoLose":true})";
    const fs::path developer = m_dir / "developer.json";
    std::ofstream(developer) << R"({"isDevelopmentBuild": true})";
    RunResult r = run("--headless --frames 4000 --device '" + developer.string() + "' --data-dir '" + dataDir() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.text;
    EXPECT_EQ(countContaining(r.lines, "] Error:"), 0) << r.text;
    EXPECT_EQ(countContaining(r.lines, "] Warning:"), 0) << r.text;
    EXPECT_EQ(countContaining(r.lines, "AutoLose:true"), 1) << r.text;
    // The player's answers in the order they first come.
    std::vector<std::string> answers;
    for (const std::string& answer : headlessAnswers(r)) {
        if (std::find(answers.begin(), answers.end(), answer) == answers.end()) answers.push_back(answer);
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"spins the step wheel", "declines the out-of-moves offer", "presses the retry's start",
                                                 "presses the back key", "gives the level up", "out of hearts, leaves the level",
                                                 "leaves the retry for home", "accepts the room"}))
        << r.text;
    EXPECT_GE(countContaining(r.lines, "Headless: declines the out-of-moves offer"), 3) << r.text;
    EXPECT_EQ(screenStates(r), (std::vector<std::string>{"StartState", "MapState", "GameState", "MapState"})) << r.text;
    const fs::path prefs = fs::path(dataDir()) / "prefs.sqlite";
    EXPECT_EQ(readPref(prefs, "UIAddStepDraw_Count"), "1") << "one paid spin";
    EXPECT_EQ(readPref(prefs, "HeartCount"), "0");
    EXPECT_NE(readPref(prefs, "SameStageFailCount"), "") << "the losses were booked";
    const std::string stage = readPref(prefs, "AvailabeStage");
    EXPECT_TRUE(stage.empty() || stage == "1") << "no level won: " << stage;
}

// On a level whose booster bar is open (level 7 opens the hammer) the auto-lose player taps the
// booster he does not hold on the first try: the purchase window opens, he buys it with 100
// diamonds, and the bar selects it. The hammer is stored, the diamonds spent.
TEST_F(AppRun, AnAutoLoseRunBuysTheBoosterItDoesNotHoldWithDiamonds) {
    fs::create_directories(dataDir());
    std::ofstream(fs::path(dataDir()) / "debug_switch.json") << R"({"AutoLose":true})";
    const fs::path developer = m_dir / "developer.json";
    std::ofstream(developer) << R"({"isDevelopmentBuild": true})";
    RunResult r = run("--headless --frames 400 --stage 7 --device '" + developer.string() + "' --data-dir '" + dataDir() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.text;
    EXPECT_EQ(countContaining(r.lines, "] Error"), 0) << r.text;
    EXPECT_EQ(countContaining(r.lines, "] Warn"), 0) << r.text;
    EXPECT_EQ(headlessAnswers(r), (std::vector<std::string>{"taps a booster he does not hold", "buys the booster with diamonds"}))
        << r.text;
    const fs::path prefs = fs::path(dataDir()) / "prefs.sqlite";
    EXPECT_EQ(readPref(prefs, "UserMoney"), "900") << "a fresh player's 1000 diamonds less the hammer's 100";
    EXPECT_NE(readPref(prefs, "UserItemData").find(R"({"Item":3,"Count":1,)"), std::string::npos) << readPref(prefs, "UserItemData");
}

// With the ad network's stand-in scripted to fill every load and play each ad for two seconds, a
// lost level past the first levels of ads (sample level 127) offers an ad for a move: the
// auto-lose player watches it, and the move comes once the ad has closed; the ad's revenue is
// summed and its completion counted.
TEST_F(AppRun, AnOutOfMovesAdGivesItsMoveOnceTheAdHasClosed) {
    fs::create_directories(dataDir());
    std::ofstream(fs::path(dataDir()) / "debug_switch.json") << R"({"AutoLose":true})";
    std::ofstream(fs::path(dataDir()) / "ads.json")
        << R"({"consent": "doesNotApply", "country": "DE", "fills": true, "playsThrough": true, "playSeconds": 2, "revenue": 0.02})";
    const fs::path developer = m_dir / "developer.json";
    std::ofstream(developer) << R"({"isDevelopmentBuild": true})";
    RunResult r = run("--headless --frames 800 --stage 127 --device '" + developer.string() + "' --data-dir '" + dataDir() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.text;
    EXPECT_EQ(countContaining(r.lines, "] Error"), 0) << r.text;
    EXPECT_EQ(countContaining(r.lines, "] Warn"), 0) << r.text;
    auto lineOf = [&r](const std::string& text) {
        for (size_t i = 0; i < r.lines.size(); ++i) {
            if (r.lines[i].find(text) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    };
    const int watched = lineOf("Headless: watches the ad for more moves");
    const int shown = lineOf("AppLovin:ShowVideo:");
    const int closed = lineOf("AppLovin:OnRewardedAdDismissedEvent");
    const int moved = lineOf("Headless: gets 1 moves once the ad has closed");
    ASSERT_GE(watched, 0) << r.text;
    EXPECT_LT(watched, shown) << r.text;
    EXPECT_LT(shown, closed) << r.text;
    EXPECT_LT(closed, moved) << "the move comes after the ad\n" << r.text;
    EXPECT_EQ(countContaining(r.lines, "ApplovinAdapter End Show ADS:AddStepB"), 1) << r.text;
    const fs::path prefs = fs::path(dataDir()) / "prefs.sqlite";
    // A stored float keeps its bits as an integer.
    const auto bits = static_cast<uint32_t>(std::stoll("0" + readPref(prefs, "ApplovinRevenueTotal")));
    float total = 0;
    std::memcpy(&total, &bits, sizeof total);
    EXPECT_FLOAT_EQ(total, 0.02f) << "the ad's revenue is summed";
    EXPECT_EQ(readPref(prefs, "ADS_V_COUNT"), "1");
    // What the analytics services' stand-ins received: the ad at its start, then its revenue.
    std::ifstream streamFile(fs::path(dataDir()) / "analytics_stream.txt");
    std::vector<std::string> stream;
    for (std::string line; std::getline(streamFile, line);) stream.push_back(line);
    auto streamAt = [&stream](const std::string& start) {
        for (size_t i = 0; i < stream.size(); ++i) {
            if (stream[i].rfind(start, 0) == 0) return static_cast<int>(i);
        }
        return -1;
    };
    const int adStart = streamAt("Firebase\tevent\tADS_V_AddStepB\t");
    const int revenue = streamAt("Firebase\tevent\tqlad_revenue\t{\"Revenue\":\"0.02\",\"Country\":\"DE\"");
    ASSERT_GE(adStart, 0) << "the stream holds the ad";
    EXPECT_GT(revenue, adStart) << "and its revenue after it";
    EXPECT_GT(streamAt("Firebase\tevent\tad_impression\t{\"ad_platform\":\"AppLovin\""), adStart);
    EXPECT_GE(streamAt("RevenueAttribution\tadRevenue\tapplovin_max_sdk\t{\"amount\":\"0.02\""), 0);
}

TEST_F(AppRun, OptionsSelectRunLengthEditionAndDataFolder) {
    struct Case {
        std::string name;
        std::string args;
        std::string env;
        int states;  // screen states logged: the run's length decides how far it gets
        fs::path prefs;
    };
    const std::vector<Case> cases = {
        {"seconds and edition", "--headless --seconds 2 --edition velquin --data-dir '" + dataDir() + "'", "", 1,
         fs::path(dataDir()) / "prefs.sqlite"},
        {"XDG data home", "--headless --frames 60", "XDG_DATA_HOME='" + (m_dir / "xdg").string() + "'", 1,
         m_dir / "xdg" / "tovanest" / "prefs.sqlite"},
        {"home fallback", "--headless --frames 400", "XDG_DATA_HOME= HOME='" + (m_dir / "home").string() + "'", 3,
         m_dir / "home" / ".local" / "share" / "tovanest" / "prefs.sqlite"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = run(c.args, c.env);
        EXPECT_EQ(r.exitCode, 0) << r.text;
        EXPECT_EQ(countContaining(r.lines, "Info: Screen state: "), c.states) << r.text;
        EXPECT_TRUE(hasPrefsTable(c.prefs));
    }
}

TEST_F(AppRun, ABadCommandLinePrintsUsageAndExitsTwo) {
    const std::vector<std::string> bad = {"--bogus", "--frames", "--frames abc", "--frames -5", "--seconds x",
                                          "--edition other", "extra", "--realtime --fixed-step"};
    for (const auto& args : bad) {
        SCOPED_TRACE(args);
        RunResult r = run(args + " --data-dir '" + dataDir() + "'");
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.text.find("usage:"), std::string::npos) << r.text;
        EXPECT_EQ(countContaining(r.lines, "Heartbeat"), 0);
    }
}

// --help prints the options on standard output and stops at once, without a window or a run.
TEST_F(AppRun, HelpPrintsTheOptionsAndExitsZero) {
    const std::string cmd = "'" + std::string(TOVANEST_APP_BINARY) + "' --help --data-dir '" + dataDir() + "' 2>/dev/null";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    while (const size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (const char* option : {"usage:", "--headless", "--frames N", "--stage N", "--ab-group G", "--help"}) {
        EXPECT_NE(out.find(option), std::string::npos) << option << "\n" << out;
    }
    EXPECT_FALSE(fs::exists(fs::path(dataDir()) / "prefs.sqlite")) << "no run started";
}

// --stage N opens level N once the home has loaded, in a developer build only; a release build
// says so and goes its own road (a fresh install: level 1).
TEST_F(AppRun, TheStageOptionOpensOneLevelInADeveloperBuildOnly) {
    for (const char* args : {"--stage", "--stage 0", "--stage x", "--stage -3"}) {
        SCOPED_TRACE(args);
        RunResult r = run(std::string(args) + " --data-dir '" + dataDir() + "'");
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.text.find("--stage needs a level number"), std::string::npos) << r.text;
    }
    const fs::path developer = m_dir / "developer.json";
    std::ofstream(developer) << R"({"isDevelopmentBuild": true})";
    RunResult dev = run("--headless --frames 300 --stage 125 --device '" + developer.string() + "' --data-dir '" +
                        (m_dir / "dev").string() + "'");
    ASSERT_EQ(dev.exitCode, 0) << dev.text;
    EXPECT_EQ(screenStates(dev), (std::vector<std::string>{"StartState", "MapState", "GameState"})) << dev.text;
    EXPECT_EQ(countContaining(dev.lines, "] Error"), 0) << dev.text;
    EXPECT_EQ(countContaining(dev.lines, "] Warning"), 0) << dev.text;

    RunResult release = run("--headless --frames 300 --stage 125 --data-dir '" + (m_dir / "release").string() + "'");
    ASSERT_EQ(release.exitCode, 0) << release.text;
    EXPECT_EQ(countContaining(release.lines, "--stage 125 is only for developer builds"), 1) << release.text;
    EXPECT_EQ(screenStates(release), (std::vector<std::string>{"StartState", "MapState", "GameState"})) << release.text;
}

// --stage N past the last level, or in a gap between the sample levels, opens the nearest level
// below it that exists, says so, and stores only that level as the player's next one.
TEST_F(AppRun, TheStageOptionIsBroughtDownToALevelThatExists) {
    const fs::path developer = m_dir / "developer.json";
    std::ofstream(developer) << R"({"isDevelopmentBuild": true})";
    struct Case {
        int asked;
        int opened;
    };
    for (const Case c : {Case{50, 33}, Case{99999, 200}}) {
        SCOPED_TRACE(c.asked);
        const fs::path data = m_dir / ("stage" + std::to_string(c.asked));
        RunResult r = run("--headless --frames 300 --stage " + std::to_string(c.asked) + " --device '" +
                          developer.string() + "' --data-dir '" + data.string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.text;
        EXPECT_EQ(screenStates(r), (std::vector<std::string>{"StartState", "MapState", "GameState"})) << r.text;
        EXPECT_EQ(countContaining(r.lines, "--stage " + std::to_string(c.asked) + " has no level file; level " +
                                               std::to_string(c.opened) + " opens instead"),
                  1)
            << r.text;
        EXPECT_EQ(countContaining(r.lines, "] Error"), 0) << r.text;
        EXPECT_EQ(readPref(data / "prefs.sqlite", "AvailabeStage"), std::to_string(c.opened)) << r.text;
    }
}

// A device profile or a content folder the run cannot start with stops it before it starts: exit
// 2 and one line on stderr that says what is wrong and where.
TEST_F(AppRun, ABadDeviceProfileOrContentFolderExitsTwoWithOneLine) {
    const fs::path malformed = m_dir / "malformed.json";
    std::ofstream(malformed) << R"({"isDevelopmentBuild": tru)";
    const fs::path wrongKind = m_dir / "wrong-kind.json";
    std::ofstream(wrongKind) << R"({"screenWidth": "wide"})";
    const fs::path aFile = m_dir / "a-file";
    std::ofstream(aFile) << "x";
    struct Case {
        std::string args;
        std::string said;  // a part of the one line
    };
    const Case cases[] = {
        {"--device '" + (m_dir / "none.json").string() + "'", "--device: Device profile '" + (m_dir / "none.json").string() + "'"},
        {"--device '" + malformed.string() + "'", "--device: Device profile '" + malformed.string() + "': malformed JSON"},
        {"--device '" + wrongKind.string() + "'", "member 'screenWidth' has the wrong kind"},
        {"--device '" + m_dir.string() + "'", "it is a folder"},
        {"--content-dir '" + (m_dir / "none").string() + "'", "content folder '" + (m_dir / "none").string() + "' does not exist"},
        {"--content-dir '" + aFile.string() + "'", "content folder '" + aFile.string() + "' is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = run("--headless --frames 30 " + c.args + " --data-dir '" + dataDir() + "'");
        EXPECT_EQ(r.exitCode, 2);
        ASSERT_EQ(r.lines.size(), 1u) << r.text;
        EXPECT_NE(r.lines[0].find(c.said), std::string::npos) << r.text;
        EXPECT_FALSE(fs::exists(fs::path(dataDir()) / "prefs.sqlite")) << "no run started";
    }
}

// Every start that cannot go on stops at once with a non-zero exit and says on one line what is
// wrong and where: a bad command line (its usage follows), a device profile or content folder it
// cannot use, a content folder without the packed game, and, headless, a store that cannot keep
// the progress (its file cannot be opened, or the disk refuses the start's writes).
TEST_F(AppRun, AFatalStartExitsNonZeroWithOneLineThatSaysWhatAndWhere) {
    const fs::path empty = m_dir / "empty-content";
    fs::create_directories(empty);
    const fs::path aFile = m_dir / "a-file";
    std::ofstream(aFile) << "x";
    const fs::path folderForFile = m_dir / "folder-for-file";
    fs::create_directories(folderForFile / "prefs.sqlite");
    const fs::path fullDisk = m_dir / "full-disk";
    struct Case {
        const char* name;
        std::string args;
        std::string env;
        int exitCode;
        std::string said;   // a part of the line that says it
        bool onlyLine;      // nothing else is written (no usage, no run)
    };
    const Case cases[] = {
        {"an unknown option", "--bogus --data-dir '" + dataDir() + "'", "", 2, "unknown option: --bogus", false},
        {"a missing device profile", "--headless --device '" + (m_dir / "none.json").string() + "' --data-dir '" + dataDir() + "'",
         "", 2, "--device: Device profile '" + (m_dir / "none.json").string() + "'", true},
        {"a missing content folder", "--headless --content-dir '" + (m_dir / "none").string() + "' --data-dir '" + dataDir() + "'",
         "", 2, "content folder '" + (m_dir / "none").string() + "' does not exist", true},
        {"a content folder without the game", "--headless --content-dir '" + empty.string() + "' --data-dir '" + dataDir() + "'",
         "", 2, "content folder '" + empty.string() + "' has no start scene", true},
        {"a data folder that cannot be made", "--headless --frames 30 --data-dir '" + (aFile / "data").string() + "'", "", 3,
         "cannot start: the stored preferences at '" + (aFile / "data" / "prefs.sqlite").string() + "' could not be opened", true},
        {"a folder where the store's file should be", "--headless --frames 30 --data-dir '" + folderForFile.string() + "'", "", 3,
         "cannot start: the stored preferences at '" + (folderForFile / "prefs.sqlite").string() + "' could not be opened", true},
        {"a full disk", "--headless --frames 300 --data-dir '" + fullDisk.string() + "'", "TOVANEST_FULL_DISK_AFTER_COMMIT=0", 3,
         "cannot start: the stored preferences at '" + (fullDisk / "prefs.sqlite").string() + "' cannot be written", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = run(c.args, c.env);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.text;
        ASSERT_FALSE(r.lines.empty());
        const std::string first = c.onlyLine || c.exitCode == 2 ? r.lines.front() : "";
        EXPECT_EQ(countContaining(r.lines, c.said), 1) << r.text;
        if (c.exitCode == 2) {
            EXPECT_NE(first.find(c.said), std::string::npos) << r.text;
        }
        if (c.onlyLine) {
            EXPECT_EQ(r.lines.size(), 1u) << r.text;
        }
    }
    // The full disk's start: one error from the store, not one for each write it refused, and no
    // screen past the start.
    RunResult full = run("--headless --frames 300 --data-dir '" + fullDisk.string() + "'", "TOVANEST_FULL_DISK_AFTER_COMMIT=0");
    EXPECT_EQ(countContaining(full.lines, "] Error"), 1) << full.text;
    EXPECT_EQ(countContaining(full.lines, "Screen state: MapState"), 0) << full.text;
}

// A disk that fills up once the first level has begun: the store says so once, and the run plays
// on through the level and home without a loop of errors.
TEST_F(AppRun, AFullDiskInPlayIsToldOnceAndTheRunGoesOn) {
    const fs::path counted = m_dir / "counted";
    RunResult count = run("--headless --frames 1700 --data-dir '" + counted.string() + "'", "TOVANEST_KILL_AFTER_COMMIT=0");
    ASSERT_EQ(count.exitCode, 0) << count.text;
    int commits = 0;
    int atLevel = -1;
    for (const auto& line : count.lines) {
        if (line.starts_with("Stored preferences: commit ")) ++commits;
        if (atLevel < 0 && line.find("Screen state: GameState") != std::string::npos) atLevel = commits;
    }
    ASSERT_GT(atLevel, 0) << count.text;
    ASSERT_GT(commits, atLevel) << "the level books something";

    RunResult r = run("--headless --frames 1700 --data-dir '" + dataDir() + "'",
                      "TOVANEST_FULL_DISK_AFTER_COMMIT=" + std::to_string(atLevel));
    EXPECT_EQ(r.exitCode, 0) << r.text;
    EXPECT_EQ(countContaining(r.lines, "cannot be written"), 1) << r.text;
    EXPECT_EQ(countContaining(r.lines, "] Error"), 1) << r.text;
    EXPECT_EQ(screenStates(r), (std::vector<std::string>{"StartState", "MapState", "GameState", "MapState"})) << r.text;
}

// --ab-group G makes G the player's stored A/B group in a developer build, also over a group drawn
// before; a release build says so and keeps the group it drew.
TEST_F(AppRun, TheABGroupOptionFixesThePlayersGroupInADeveloperBuildOnly) {
    for (const char* args : {"--ab-group", "--ab-group 2", "--ab-group x", "--ab-group -1"}) {
        SCOPED_TRACE(args);
        RunResult r = run(std::string(args) + " --data-dir '" + dataDir() + "'");
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.text.find("--ab-group is 0 or 1"), std::string::npos) << r.text;
    }
    const fs::path developer = m_dir / "developer.json";
    std::ofstream(developer) << R"({"isDevelopmentBuild": true})";
    const fs::path dev = m_dir / "dev";
    for (const char* group : {"1", "0", "1"}) {
        SCOPED_TRACE(group);
        RunResult r = run(std::string("--headless --frames 5 --ab-group ") + group + " --device '" + developer.string() +
                          "' --data-dir '" + dev.string() + "'");
        ASSERT_EQ(r.exitCode, 0) << r.text;
        EXPECT_EQ(readPref(dev / "prefs.sqlite", "UserAB"), group);
        EXPECT_EQ(countContaining(r.lines, "] Error"), 0) << r.text;
    }

    const fs::path release = m_dir / "release";
    ASSERT_EQ(run("--headless --frames 5 --data-dir '" + release.string() + "'").exitCode, 0);
    const std::string drawn = readPref(release / "prefs.sqlite", "UserAB");
    ASSERT_TRUE(drawn == "0" || drawn == "1") << drawn;
    const std::string other = drawn == "0" ? "1" : "0";
    RunResult r = run("--headless --frames 5 --ab-group " + other + " --data-dir '" + release.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.text;
    EXPECT_EQ(countContaining(r.lines, "--ab-group is only for developer builds"), 1) << r.text;
    EXPECT_EQ(readPref(release / "prefs.sqlite", "UserAB"), drawn);
}

TEST_F(AppRun, CaptureOptionsNeedAPathAndAFrameInsideTheRun) {
    struct Case {
        std::string args;
        std::string message;
    };
    const std::vector<Case> bad = {
        {"--capture", "--capture needs FRAME:PATH or PATH"},
        {"--frames 3 --capture 2:", "--capture needs a PNG path"},
        {"--frames 3 --capture 0:a.png", "--capture frames start at 1"},
        {"--frames 3 --capture 4:a.png", "--capture frame 4 is past --frames 3"},
        {"--capture a.png", "--capture a.png (the last frame) needs --frames"},
        {"--seconds 1 --capture a.png", "needs --frames"},
        {"--headless --frames 3 --window-capture 2:a.png", "--window-capture needs a window, not --headless"},
        {"--frames 3 --window-capture 4:a.png", "--window-capture frame 4 is past --frames 3"},
        {"--window-capture a.png", "--window-capture a.png (the last frame) needs --frames"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.args);
        RunResult r = run("--data-dir '" + dataDir() + "' " + c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.text.find(c.message), std::string::npos) << r.text;
        EXPECT_NE(r.text.find("usage:"), std::string::npos) << r.text;
    }
    // Well-formed captures are accepted; a path whose text before a colon is not a frame number
    // is a path of its own.
    RunResult ok = run("--headless --frames 3 --capture 2:'" + (m_dir / "two.png").string() + "' --capture '" +
                       (m_dir / "x:last.png").string() + "' --data-dir '" + dataDir() + "'");
    EXPECT_EQ(ok.exitCode, 0) << ok.text;
}

// The rasteriser's thread count is a setting of the command line: 1 to 8.
TEST_F(AppRun, RasterThreadsAreOneToEight) {
    for (const char* bad : {"--raster-threads", "--raster-threads 0", "--raster-threads 9", "--raster-threads two"}) {
        SCOPED_TRACE(bad);
        RunResult r = run("--headless --frames 3 --data-dir '" + dataDir() + "' " + bad);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.text.find("--raster-threads needs a number of threads from 1 to 8"), std::string::npos) << r.text;
    }
    const fs::path shot = m_dir / "one-thread.png";
    RunResult ok = run("--headless --frames 3 --raster-threads 1 --capture '" + shot.string() + "' --data-dir '" +
                       dataDir() + "'");
    EXPECT_EQ(ok.exitCode, 0) << ok.text;
    EXPECT_TRUE(fs::exists(shot));
}

// ---- the window ----

std::optional<platform::Image> readPng(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return platform::decodePng(all.str());
}

// On a virtual display the game opens its window and shows every frame it draws: read back from
// the window, frame 60 is byte for byte the renderer's capture of that frame, the picture a
// headless run saves. (Two runs are compared within one process: when the content's background
// loads land depends on the machine's speed, so two runs may differ by a spinner's step.) Nobody
// presses the login window's play button for a window's player. On a desktop too small for the
// phone's screen the window is scaled down to fit, keeping the aspect.
TEST_F(AppRun, AWindowShowsEveryFrameAsTheHeadlessCaptureHasIt) {
    testsupport::XvfbServer server("1280x1024x24");
    if (server.display().empty()) GTEST_SKIP() << "Xvfb cannot start here: " << server.why();
    const std::string env = "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=" + server.display();

    const fs::path phone = m_dir / "small-phone.json";
    std::ofstream(phone) << R"({"screenWidth": 540, "screenHeight": 960})";
    const fs::path captured = m_dir / "captured.png", shown = m_dir / "shown.png";
    RunResult r = run("--fixed-step --frames 60 --device '" + phone.string() + "' --capture 60:'" + captured.string() +
                          "' --window-capture 60:'" + shown.string() + "' --data-dir '" + dataDir() + "'",
                      env);
    ASSERT_EQ(r.exitCode, 0) << r.text;
    EXPECT_EQ(countContaining(r.lines, "Error"), 0) << r.text;
    const auto capture = readPng(captured), window = readPng(shown);
    ASSERT_TRUE(capture && window);
    EXPECT_EQ(capture->width, 540);
    EXPECT_EQ(capture->height, 960);
    EXPECT_TRUE(*window == *capture) << "the window shows " << window->width << " x " << window->height;

    // With a window the player presses the login window's play button: nothing presses it for
    // them, so the run stays on the start screen (each screen state is still logged).
    r = run("--fixed-step --frames 400 --device '" + phone.string() + "' --data-dir '" + dataDir() + "'", env);
    ASSERT_EQ(r.exitCode, 0) << r.text;
    EXPECT_EQ(countContaining(r.lines, "Info: Screen state: "), 1) << r.text;
    EXPECT_EQ(countContaining(r.lines, "Info: Screen state: StartState"), 1) << r.text;

    const fs::path scaled = m_dir / "scaled.png";
    r = run("--fixed-step --frames 2 --window-capture '" + scaled.string() + "' --data-dir '" + dataDir() + "'", env);
    ASSERT_EQ(r.exitCode, 0) << r.text;
    const auto fitted = readPng(scaled);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->width, 576) << "1080 x 1920 scaled to the desktop's 1024 rows";
    EXPECT_EQ(fitted->height, 1024);
}

// A window run without a display says so in one line and exits 2; it never goes on headless.
TEST_F(AppRun, AWindowRunWithoutADisplaySaysSoAndExitsTwo) {
    struct Case {
        const char* what;
        std::string env;
        std::string message;
    };
    std::vector<Case> cases = {
        {"neither DISPLAY nor WAYLAND_DISPLAY", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
         "cannot open a window: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
         "--headless runs without one"},
    };
    if (!fs::exists("/tmp/.X11-unix/X89")) {
        cases.push_back({"a display nobody serves", "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:89",
                         "cannot open a window: cannot open the display: "});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunResult r = run("--frames 5 --data-dir '" + dataDir() + "'", c.env);
        EXPECT_EQ(r.exitCode, 2);
        ASSERT_EQ(r.lines.size(), 1u) << r.text;
        EXPECT_NE(r.lines[0].find(c.message), std::string::npos) << r.text;
        EXPECT_FALSE(fs::exists(fs::path(dataDir()) / "prefs.sqlite")) << "nothing ran";
    }
}

// The endless rewards chain in develop mode: the developer setting OpenEndless 1 opens the ad-based
// chain at once; with the ad network's stand-in scripted to fill and play ads through, the player,
// back home from level 1, opens it from its home button and takes its first step, an ad: the chain
// moves on by one step and the ad's time is stored. A second run reads that chain back unchanged.
TEST_F(AppRun, ADeveloperRunTakesTheEndlessChainsAdStepAndTheNextRunReadsTheChainBack) {
    const fs::path developer = m_dir / "developer.json";
    std::ofstream(developer) << R"({"isDevelopmentBuild": true})";
    const fs::path data = dataDir();
    storeFreshPref(data, "DevelopMode", 1);
    std::ofstream(data / "debug_switch.json") << R"({"OpenEndless":1,"AutoPass":true})";
    std::ofstream(data / "ads.json")
        << R"({"consent": "doesNotApply", "country": "DE", "fills": true, "playsThrough": true, "playSeconds": 2, "revenue": 0.02})";
    const fs::path prefs = data / "prefs.sqlite";
    const std::string moved = R"({"target":[{"group":1,"index":1},{"group":1,"index":2},{"group":1,"index":3},)"
                              R"({"group":1,"index":4},{"group":1,"index":5},{"group":2,"index":0}]})";

    RunResult r = run("--headless --frames 1400 --device '" + developer.string() + "' --data-dir '" + data.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.text;
    auto lineOf = [&r](const std::string& text) {
        for (size_t i = 0; i < r.lines.size(); ++i) {
            if (r.lines[i].find(text) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    };
    const int opened = lineOf("Headless: opens the endless rewards");
    const int taken = lineOf("Headless: takes the endless chain's ad step");
    const int shown = lineOf("ApplovinAdapter Try Show ADS:EndlessAds");
    const int closed = lineOf("Headless: closes the endless rewards");
    ASSERT_GE(opened, 0) << r.text;
    EXPECT_LT(opened, taken) << r.text;
    EXPECT_LT(taken, shown) << r.text;
    EXPECT_LT(shown, closed) << "the window is closed once the ad has paid\n" << r.text;
    EXPECT_EQ(countContaining(r.lines, "ApplovinAdapter End Show ADS:EndlessAds"), 1) << r.text;
    EXPECT_EQ(countContaining(r.lines, "hits UI/PopUp/UIEndlessRewards"), 0) << "no tap lands on the window by mistake\n" << r.text;
    EXPECT_EQ(readPref(prefs, "EndlessRewards_ConfigType"), "1");
    EXPECT_EQ(readPref(prefs, "EndlessRewards_Rewards"), moved) << "the first step taken, the first loop step appended";
    EXPECT_NE(readPref(prefs, "EndlessRewards_AdsDate"), "0");
    EXPECT_EQ(readPref(prefs, "LocalUserAdsCount"), "1");

    RunResult again = run("--headless --frames 300 --device '" + developer.string() + "' --data-dir '" + data.string() + "'");
    ASSERT_EQ(again.exitCode, 0) << again.text;
    EXPECT_EQ(readPref(prefs, "EndlessRewards_Rewards"), moved) << "read back after the restart, not built anew";
}

// A player whose open stage reaches the battle pass (stage 30) wins a level in a developer run
// with the auto-pass switch: the home it starts on opens the week's pass, the win gives the pass
// its experience, and the stored record is the running week's with that experience in it.
TEST_F(AppRun, AWonLevelGivesTheBattlePassItsExperience) {
    storeFreshPref(dataDir(), "AvailabeStage", 30);
    std::ofstream(fs::path(dataDir()) / "debug_switch.json") << R"({"AutoPass":true})";
    const fs::path developer = m_dir / "developer.json";
    std::ofstream(developer) << R"({"isDevelopmentBuild": true})";
    RunResult r = run("--headless --frames 1000 --ab-group 0 --edition solvane --stage 30 --device '" + developer.string() +
                      "' --data-dir '" + dataDir() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.text;
    const fs::path db = fs::path(dataDir()) / "prefs.sqlite";
    EXPECT_EQ(readPref(db, "AvailabeStage"), "31") << "level 30 was won";
    const std::string pass = readPref(db, "UserBattlePassData");
    EXPECT_NE(pass.find("\"exp\":1,"), std::string::npos) << pass;
    EXPECT_NE(pass.find("\"level\":1,"), std::string::npos) << pass;
    EXPECT_EQ(readPref(db, "BPAnalytics"), "1") << "the pass was active at home";
}

}  // namespace
