// The screens a player meets, as the game draws them: headless runs of the game at 1080 x 1920,
// played by the run's own player, captured at the moment the player answers each screen, and held
// against the pictures kept in tests/golden/screens (a quarter of the size; the tolerance is
// GoldenPicture's). Each screen is found by a line of the run's log, not by a frame number: the
// first run logs its touches (TOVANEST_LOG_TOUCHES), the frame of the screen's line gives the
// frame to capture, and a second run of the same road, which plays the same frames, captures it.
//
// A capture that does not agree writes the new picture and a difference picture (the kept one
// faded, what changed in red) into <build>/golden-screens and names both. After an intended
// change of the look, `cmake --build build --target renew_golden_screens` writes every screen anew
// into tests/golden/screens (TOVANEST_RENEW_GOLDEN_SCREENS set); look at each before committing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Image.h"
#include "platform/render/png.h"
#include "tests/support/CaptureFiles.h"
#include "tests/support/GoldenPicture.h"

namespace {

namespace fs = std::filesystem;

using tovanest::testsupport::GoldenPicture;
using tovanest::testsupport::ReadFile;

// One screen of a road: captured `offset` frames after the `nth` log line (from 1) that holds
// `marker`. A negative offset is a frame before the line: the screen as the player saw it before
// the touch that the line logs.
struct Screen {
    const char* name;  // tests/golden/screens/<name>.png
    const char* marker;
    int nth;
    int offset;
};

// A road through the game from a fresh data folder: a release run, or a developer build's with
// its debug switches, A/B group and level to open.
struct Road {
    const char* name;
    int frames;                // how far the first run goes looking for the screens' lines
    bool developer = false;
    const char* switches = nullptr;  // <data-dir>/debug_switch.json
    int abGroup = -1;
    int stage = -1;
    std::vector<Screen> screens;
    const char* billing = nullptr;  // <data-dir>/billing.json
    const char* ads = nullptr;      // <data-dir>/ads.json
    bool developMode = false;       // the stored "DevelopMode" 1 before the run
};

// Failures name the road.
void PrintTo(const Road& road, std::ostream* os) { *os << road.name; }

const std::vector<Road>& Roads() {
    static const std::vector<Road> roads = {
        // A new player from the start: the login, level 1 and its win, the first visit home, the
        // building of room 1, the home with room 1 done, the settings page and the pre-level
        // window of level 2 with its tutorial.
        {"NewPlayer", 4000, false, nullptr, -1, -1,
         {
             // The login as the player sees it once its play button has come in, before the press.
             {"login", "Touch: taps UI/Normal/UILogin(Clone)/BtnLogin", 1, -1},
             {"level", "Screen state: GameState", 1, 10},
             {"win", "Touch: taps UI/PopUp/UIGameWin(Clone)/NoAdsBtn", 1, -1},
             {"home_first_visit", "Headless: presses the build button", 1, -1},
             {"build", "Headless: keeps the first style", 1, -1},
             {"home_room1_built", "Headless: presses the build button", 2, -1},
             {"settings",
              "Touch: taps UI/Normal/HUDVertical(Clone)/HUDUIWindow/Contents/SettingBoard/"
              "HudSettingBoardContent(Clone)/Panel/SoundBtn",
              1, -1},
             {"pre_level", "Touch: taps UI/PopUp/UIFtue(Clone)/LightPanel/StartBtn", 1, -1},
         }},
        // Level 1 in A/B group 0 teaches the first swap: the tutorial's first step, before the
        // player's swap.
        {"Tutorial", 600, true, nullptr, 0, -1, {{"level1_tutorial", "Touch: drags from", 1, -1}}},
        // A level played on its last move: the out-of-moves offer, before the player spins its
        // step wheel.
        {"OutOfMoves", 900, true, R"({"AutoLose":true})", -1, -1, {{"out_of_moves", "Headless: spins the step wheel", 1, -1}}},
        // The busy sample level, every obstacle kind of the board side by side, opened directly
        // and captured once its board is set up, before the first move.
        {"BusyLevel", 400, true, nullptr, -1, 200, {{"busy_level", "Screen state: GameState", 1, 10}}},
        // A player past the VIP offer's open level (level 16, won by the auto-pass switch) with a
        // store that sells it: the offer window, before the player taps its buy button.
        {"Vip",
         4000,
         true,
         R"({"AutoPass":true})",
         -1,
         16,
         {{"subscription", "Headless: buys the VIP subscription", 1, -1}},
         R"({"products": [{"id": "tovanest.vip.week", "currency": "USD", "price": 2.99, "priceText": "$2.99"}],
             "init": "success", "answer": "paid"})"},
        // Develop mode with the developer's ad-based endless chain and ads that fill: back home from
        // level 1 the player opens the chain from its home button; its window, before he takes
        // the first row's ad step.
        {"Endless",
         1400,
         true,
         R"({"OpenEndless":1,"AutoPass":true})",
         -1,
         -1,
         {{"endless_rewards", "Headless: takes the endless chain's ad step", 1, -1}},
         nullptr,
         R"({"consent": "doesNotApply", "country": "DE", "fills": true, "playsThrough": true, "playSeconds": 2})",
         true},
        // A player past the shop's daily gift's open level (level 5 won by the auto-pass switch)
        // with a store that sells the smallest diamond pack: the home screen's shop page, before the
        // player claims the gift.
        {"Shop",
         3300,
         true,
         R"({"AutoPass":true})",
         -1,
         5,
         {{"shop", "Headless: claims the shop's daily gift", 1, -1}},
         R"({"products": [{"id": "tovanest.gems.80", "currency": "USD", "price": 0.99, "priceText": "$0.99"}],
             "init": "success", "answer": "paid"})"},
        // A player who reaches the battle pass's open level (level 30, won by the auto-pass
        // switch): the pass window of the week's intro pop-up, before the player closes it.
        {"BattlePass",
         2400,
         true,
         R"({"AutoPass":true})",
         -1,
         30,
         {{"battle_pass", "Touch: taps UI/PopUp/UIBattlePass(Clone)/Panel/ButtonClose", 1, -1}}},
        // A player past the beginner money gift's open stage (level 7, won by the auto-pass
        // switch): the starter offer's pop-up on the way home, before the player closes it.
        {"BeginnerMoneyGift",
         2500,
         true,
         R"({"AutoPass":true})",
         -1,
         7,
         {{"beginner_money_gift", "Touch: taps UI/PopUp/UIBeginnerMoneyGift(Clone)/Panel/ButtonClose", 1, -1}}},
        // A player past the seven-day reward's open level (level 21, won by the auto-pass switch):
        // the reward's window on the way home, fully shown with the day's claim, before the tap.
        {"SevenDay", 1800, true, R"({"AutoPass":true})", -1, 21, {{"seven_day", "Headless: claims the seven-day reward of day 1", 1, -4}}},
        // A player past the win streak's open stage (level 25, won by the auto-pass switch): the
        // streak's intro pop-up on the way home, before the player closes it.
        {"SettingSail",
         2000,
         true,
         R"({"AutoPass":true})",
         -1,
         25,
         {{"setting_sail", "Touch: taps UI/PopUp/UISettingSail(Clone)/Panel/CloseBtn", 1, -1}}},
        // Past the campaign's last level (33, won by the auto-pass switch): the champion league's
        // tips on the way home, then the league window they open, before its play tap.
        {"ChampionLeague",
         2400,
         true,
         R"({"AutoPass":true})",
         -1,
         33,
         {{"champion_tips", "Headless: plays from the champion league's tips", 1, -2},
          {"champion_league", "Headless: plays league stage 2", 1, -2}}},
    };
    return roads;
}

struct Run {
    bool exitedCleanly = false;
    std::string log;
};

fs::path Scratch(const std::string& what) {
    const fs::path dir = fs::temp_directory_path() / ("tovanest-golden-screens-" + std::to_string(::getpid()) + "-" + what);
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    return dir;
}

// The stored preference "DevelopMode" 1 in a fresh data folder, as the developer panel leaves it.
void StoreDevelopMode(const fs::path& data) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open((data / "prefs.sqlite").c_str(), &handle), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(handle,
                           "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER, value); "
                           "INSERT OR REPLACE INTO prefs VALUES('DevelopMode', 1, 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(handle);
}

// One run of the road in `dir` (a fresh data folder each time), with the given captures.
Run Play(const Road& road, const fs::path& dir, int frames, const std::vector<std::pair<int, fs::path>>& captures,
         const std::string& contentDir = {}) {
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");
    std::string options = " --headless --frames " + std::to_string(frames) + " --data-dir '" + (dir / "data").string() + "'";
    if (road.developer) {
        std::ofstream(dir / "developer.json") << R"({"isDevelopmentBuild": true})";
        options += " --device '" + (dir / "developer.json").string() + "'";
        if (road.switches != nullptr) std::ofstream(dir / "data" / "debug_switch.json") << road.switches;
        if (road.billing != nullptr) std::ofstream(dir / "data" / "billing.json") << road.billing;
        if (road.ads != nullptr) std::ofstream(dir / "data" / "ads.json") << road.ads;
        if (road.developMode) StoreDevelopMode(dir / "data");
        if (road.abGroup >= 0) options += " --ab-group " + std::to_string(road.abGroup);
        if (road.stage >= 0) options += " --stage " + std::to_string(road.stage);
    }
    if (!contentDir.empty()) options += " --content-dir '" + contentDir + "'";
    for (const auto& [frame, path] : captures) options += " --capture " + std::to_string(frame) + ":'" + path.string() + "'";
    const fs::path log = dir / "log.txt";
    const std::string cmd = "TOVANEST_LOG_TOUCHES=1 '" + std::string(TOVANEST_APP_BINARY) + "'" + options + " >'" + log.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, ReadFile(log)};
}

// The frame of the n-th log line (from 1) holding `text` ("[123] Info: ..."), or -1.
int FrameOfNth(const std::string& log, const std::string& text, int n) {
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(text) != std::string::npos && --n == 0) return line.size() > 1 && line[0] == '[' ? std::atoi(line.c_str() + 1) : -1;
    }
    return -1;
}

// Each screen's frame in the road's log; a screen whose line is missing fails the test. `lastLine`
// learns the frame of the last of the lines.
std::map<std::string, int> ScreenFrames(const Road& road, const std::string& log, int* lastLine = nullptr) {
    std::map<std::string, int> frames;
    for (const Screen& s : road.screens) {
        const int at = FrameOfNth(log, s.marker, s.nth);
        EXPECT_GT(at, 0) << road.name << ": no line " << s.nth << " with \"" << s.marker << "\" for the screen " << s.name << "\n" << log;
        if (at <= 0) continue;
        frames[s.name] = at + s.offset;
        if (lastLine != nullptr) *lastLine = std::max(*lastLine, at);
    }
    return frames;
}

struct Captured {
    std::map<std::string, platform::Image> screens;  // shrunk, by name
    std::string log;
};

// Plays the road twice: once to find its screens, once to capture them.
Captured CaptureRoad(const Road& road, const std::string& contentDir = {}) {
    Captured result;
    const fs::path dir = Scratch(road.name);
    const Run first = Play(road, dir, road.frames, {}, contentDir);
    EXPECT_TRUE(first.exitedCleanly) << first.log;
    int last = 0;
    const std::map<std::string, int> frames = ScreenFrames(road, first.log, &last);
    if (frames.size() != road.screens.size()) {
        fs::remove_all(dir);
        return result;
    }
    std::vector<std::pair<int, fs::path>> captures;
    for (const auto& [name, frame] : frames) {
        captures.emplace_back(frame, dir / (name + ".png"));
        last = std::max(last, frame);
    }
    const Run second = Play(road, dir, last, captures, contentDir);
    result.log = second.log;
    EXPECT_TRUE(second.exitedCleanly) << second.log;
    // The second run plays the frames of the first: its screens' lines come in the same frames.
    EXPECT_EQ(ScreenFrames(road, second.log), frames) << "the road went another way the second time\n" << second.log;
    for (const auto& [name, frame] : frames) {
        std::string error;
        auto full = platform::decodePng(ReadFile(dir / (name + ".png")), &error);
        if (!full) {
            ADD_FAILURE() << road.name << ": no capture of " << name << " at frame " << frame << ": " << error;
            continue;
        }
        EXPECT_EQ(full->width, 1080) << name;
        EXPECT_EQ(full->height, 1920) << name;
        result.screens[name] = GoldenPicture::Shrink(*full);
    }
    fs::remove_all(dir);
    return result;
}

fs::path KeptPath(const std::string& name) { return fs::path(TOVANEST_SOURCE_DIR) / "tests/golden/screens" / (name + ".png"); }

// The screens the README shows, renewed with their kept pictures: docs/pictures/<file>.
const std::map<std::string, std::string> kReadmePictures = {{"home_room1_built", "home.png"}, {"level", "level.png"}};

struct Verdict {
    GoldenPicture::Comparison comparison;
    fs::path fresh, difference;  // written when the comparison does not agree
};

// The capture against its kept picture; on a difference both pictures are written into `outDir`.
Verdict Judge(const std::string& name, const platform::Image& fresh, const fs::path& outDir) {
    Verdict verdict;
    std::string error;
    const auto kept = platform::decodePng(ReadFile(KeptPath(name)), &error);
    const platform::Image none;
    verdict.comparison = GoldenPicture::Compare(kept ? *kept : none, fresh);
    if (verdict.comparison.Agrees()) return verdict;
    fs::create_directories(outDir);
    verdict.fresh = outDir / (name + ".new.png");
    verdict.difference = outDir / (name + ".diff.png");
    std::ofstream(verdict.fresh, std::ios::binary) << platform::encodePng(fresh);
    std::ofstream(verdict.difference, std::ios::binary) << platform::encodePng(GoldenPicture::DifferencePicture(kept ? *kept : none, fresh));
    return verdict;
}

// The stated tolerance, on a kept picture of 100 x 100 and new ones changed from it.
TEST(GoldenPictureTolerance, APictureAgreesWithinTheChannelDistanceAndTheShareOfTheArea) {
    platform::Image kept;
    kept.width = kept.height = 100;
    kept.rgba.assign(100 * 100 * 4, 120);
    // `count` pixels from the top-left moved by `by` in their green channel.
    auto changed = [&](int count, int by) {
        platform::Image fresh = kept;
        for (int i = 0; i < count; ++i) fresh.rgba[static_cast<std::size_t>(i) * 4 + 1] = static_cast<uint8_t>(120 + by);
        return fresh;
    };
    struct Case {
        const char* what;
        platform::Image fresh;
        bool agrees;
        std::size_t differing;
    };
    platform::Image smaller = kept;
    smaller.height = 99;
    smaller.rgba.resize(100 * 99 * 4);
    const Case cases[] = {
        {"the same picture", kept, true, 0},
        {"every pixel moved by the largest distance that is still the same", changed(10000, GoldenPicture::kMaxChannelDistance), true, 0},
        {"the largest share of pixels that may differ", changed(50, GoldenPicture::kMaxChannelDistance + 1), true, 50},
        {"one pixel more", changed(51, GoldenPicture::kMaxChannelDistance + 1), false, 51},
        {"a picture of another size", smaller, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GoldenPicture::Comparison result = GoldenPicture::Compare(kept, c.fresh);
        EXPECT_EQ(result.Agrees(), c.agrees);
        EXPECT_EQ(result.differing, c.differing);
    }
    // The difference picture marks exactly the differing pixels in red.
    const platform::Image difference = GoldenPicture::DifferencePicture(kept, changed(51, 100));
    std::size_t red = 0;
    for (std::size_t at = 0; at < difference.rgba.size(); at += 4) red += difference.rgba[at] == 255 && difference.rgba[at + 1] == 0 ? 1 : 0;
    EXPECT_EQ(red, 51u);
}

// A capture is kept at a quarter of its size, each pixel the rounded average of its 4 x 4 block.
TEST(GoldenPictureTolerance, ShrinkingAveragesEachBlock) {
    platform::Image full;
    full.width = 8;
    full.height = 4;
    full.rgba.assign(8 * 4 * 4, 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 4; x < 8; ++x) full.rgba[static_cast<std::size_t>(y * 8 + x) * 4] = static_cast<uint8_t>(y < 2 ? 255 : 0);
    }
    const platform::Image small = GoldenPicture::Shrink(full);
    ASSERT_EQ(small.width, 2);
    ASSERT_EQ(small.height, 1);
    EXPECT_EQ(tovanest::testsupport::PixelAt(small, 0, 0), (tovanest::testsupport::Rgb{0, 0, 0}));
    EXPECT_EQ(tovanest::testsupport::PixelAt(small, 1, 0), (tovanest::testsupport::Rgb{128, 0, 0})) << "half of the block full red";
}

class GoldenScreens : public ::testing::TestWithParam<Road> {};

TEST_P(GoldenScreens, EachScreenAgreesWithItsKeptPicture) {
    const Road& road = GetParam();
    const Captured captured = CaptureRoad(road);
    ASSERT_EQ(captured.screens.size(), road.screens.size());
    const bool renew = std::getenv("TOVANEST_RENEW_GOLDEN_SCREENS") != nullptr;
    for (const auto& [name, fresh] : captured.screens) {
        if (renew) {
            fs::create_directories(KeptPath(name).parent_path());
            std::ofstream(KeptPath(name), std::ios::binary) << platform::encodePng(fresh);
            std::cout << "renewed " << KeptPath(name).string() << "\n";
            if (const auto shown = kReadmePictures.find(name); shown != kReadmePictures.end()) {
                const fs::path pictures = fs::path(TOVANEST_SOURCE_DIR) / "docs/pictures";
                fs::create_directories(pictures);
                fs::copy_file(KeptPath(name), pictures / shown->second, fs::copy_options::overwrite_existing);
            }
            continue;
        }
        if (const auto shown = kReadmePictures.find(name); shown != kReadmePictures.end()) {
            const fs::path picture = fs::path(TOVANEST_SOURCE_DIR) / "docs/pictures" / shown->second;
            EXPECT_TRUE(ReadFile(picture) == ReadFile(KeptPath(name))) << picture.string() << " is not the kept " << KeptPath(name).string();
        }
        const Verdict v = Judge(name, fresh, fs::path(TOVANEST_GOLDEN_OUT_DIR));
        EXPECT_TRUE(v.comparison.Agrees())
            << name << ": " << v.comparison.differing << " of " << v.comparison.total << " pixels differ ("
            << 100.0 * v.comparison.Share() << " %, at most " << 100.0 * GoldenPicture::kMaxShare << " % may)"
            << (v.comparison.sameSize ? "" : "; the kept picture is missing or of another size") << " from " << KeptPath(name).string()
            << "\n  new capture: " << v.fresh.string() << "\n  difference:  " << v.difference.string();
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, GoldenScreens, ::testing::ValuesIn(Roads()),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

// The red piece's sprite drawn another way (all magenta) in a content packed for this test: the
// level screen no longer agrees with its kept picture, and the new capture and a difference
// picture whose red lies on the board are written and named.
TEST(GoldenScreenChange, ASpriteDrawnAnotherWayFailsItsScreenWithADifferencePicture) {
    const fs::path dir = Scratch("changed-sprite");
    fs::copy(TOVANEST_ART_DIR, dir / "art", fs::copy_options::recursive);
    const fs::path sprite = dir / "art/board/sprites/item1.png";
    std::string error;
    auto picture = platform::decodePng(ReadFile(sprite), &error);
    ASSERT_TRUE(picture) << sprite << ": " << error;
    for (std::size_t at = 0; at < picture->rgba.size(); at += 4) {
        picture->rgba[at] = 255;
        picture->rgba[at + 1] = 0;
        picture->rgba[at + 2] = 255;
    }
    std::ofstream(sprite, std::ios::binary | std::ios::trunc) << platform::encodePng(*picture);
    const fs::path content = dir / "content";
    const std::string pack = "'" + std::string(TOVANEST_PACK_CONTENT_BINARY) + "' --assets '" + TOVANEST_SOURCE_DIR + "/assets' --extra '" +
                             (dir / "art").string() + "' --extra '" + TOVANEST_SOUNDS_DIR + "' --out '" + content.string() + "' >'" +
                             (dir / "pack.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(pack.c_str()), 0) << ReadFile(dir / "pack.txt");

    const Road level{"ChangedSprite", 400, false, nullptr, -1, -1, {{"level", "Screen state: GameState", 1, 10}}};
    const Captured captured = CaptureRoad(level, content.string());
    fs::remove_all(dir);
    ASSERT_EQ(captured.screens.count("level"), 1u);
    const fs::path out = fs::path(TOVANEST_GOLDEN_OUT_DIR) / "changed-sprite";
    fs::remove_all(out);
    const Verdict v = Judge("level", captured.screens.at("level"), out);
    EXPECT_FALSE(v.comparison.Agrees()) << v.comparison.differing << " of " << v.comparison.total << " pixels differ";
    std::cout << "the changed sprite's capture: " << v.fresh.string() << "\nits difference picture: " << v.difference.string() << "\n";
    ASSERT_TRUE(fs::exists(v.fresh));
    auto difference = platform::decodePng(ReadFile(v.difference), &error);
    ASSERT_TRUE(difference) << v.difference << ": " << error;
    // The red of the difference lies on the board (rows 130 to 420 of the kept 480), where the red
    // pieces are, and nowhere else.
    std::size_t onBoard = 0, elsewhere = 0;
    for (int y = 0; y < difference->height; ++y) {
        for (int x = 0; x < difference->width; ++x) {
            const auto c = tovanest::testsupport::PixelAt(*difference, x, y);
            if (c.r != 255 || c.g != 0 || c.b != 0) continue;
            ++(y >= 130 && y < 420 ? onBoard : elsewhere);
        }
    }
    EXPECT_GT(onBoard, 1000u);
    EXPECT_EQ(elsewhere, 0u);
}

}  // namespace
