// The house on a headless run's home screen: a player past the first levels with every piece of
// the first room built (two in their second style) sees them in the room, drawn over its wall and
// floor. The capture must give tests/golden/home_room.png byte for byte; the probes say what
// each place shows. The room picture is 1:1 with the screen: room point (x, y) is pixel
// (540 + x, 960 - y).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/render/png.h"
#include "tests/support/CaptureFiles.h"

namespace {

namespace fs = std::filesystem;

using tovanest::testsupport::ReadFile;
using tovanest::testsupport::Rgb;

// Stores the player's progress the way the game's preferences keep it (kind 1 int, 3 text).
bool Seed(const fs::path& db) {
    sqlite3* handle = nullptr;
    if (sqlite3_open(db.c_str(), &handle) != SQLITE_OK) return false;
    const char* sql =
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER, value);"
        "INSERT OR REPLACE INTO prefs VALUES('AvailabeStage', 1, 3);"
        "INSERT OR REPLACE INTO prefs VALUES('HasPopedAcceptRoom0', 1, 1);"
        "INSERT OR REPLACE INTO prefs VALUES('UserRoomData0', 3, "
        "'{\"roomId\":1,\"furnitures\":[{\"furnitureId\":1,\"currentObjId\":1},{\"furnitureId\":2,\"currentObjId\":2},"
        "{\"furnitureId\":3,\"currentObjId\":1},{\"furnitureId\":4,\"currentObjId\":2}]}');";
    const bool ok = sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(handle);
    return ok;
}


struct Probe {
    int x, y;
    Rgb expected;
    const char* why;
};

const Probe kProbes[] = {
    {540, 900, {227, 205, 174}, "the first room's back wall, below its window"},
    {1040, 1640, {165, 120, 83}, "its floor, right of the play button"},
    {370, 1260, {150, 40, 40}, "the sofa's seat, first style (room (-170, -300))"},
    {370, 1140, {200, 60, 60}, "the sofa's back, behind the seat"},
    {740, 1580, {230, 230, 230}, "the table's legs, second style, over the rug (room (200, -620))"},
    {880, 940, {120, 100, 40}, "the lamp's shade, first style (room (340, 20))"},
    {400, 1600, {230, 230, 200}, "the rug's middle, second style (room (-140, -640))"},
};

TEST(HomeCapture, TheHomeScreenShowsTheFurnishedRoom) {
    const fs::path dir = fs::temp_directory_path() / ("tovanest-home-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    ASSERT_TRUE(Seed(dir / "data" / "prefs.sqlite"));
    const fs::path out = dir / "home.png";
    const std::string cmd = "'" + std::string(TOVANEST_APP_BINARY) + "' --headless --frames 330 --capture 320:'" + out.string() +
                            "' --data-dir '" + (dir / "data").string() + "' >'" + (dir / "log.txt").string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    const std::string log = ReadFile(dir / "log.txt");
    const std::string actual = ReadFile(out);
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    EXPECT_EQ(log.find("] Error:"), std::string::npos) << log;
    EXPECT_EQ(log.find("] Warning:"), std::string::npos) << log;
    ASSERT_FALSE(actual.empty()) << "no capture written\n" << log;
    // To renew the golden after an intended change: TOVANEST_WRITE_GOLDEN=<path> keeps the capture
    // there (look at it before replacing tests/golden/home_room.png).
    if (const char* keep = std::getenv("TOVANEST_WRITE_GOLDEN")) std::ofstream(keep, std::ios::binary) << actual;
    std::string error;
    auto image = platform::decodePng(actual, &error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, 1080);
    ASSERT_EQ(image->height, 1920);
    for (const Probe& p : kProbes) {
        const Rgb got = tovanest::testsupport::PixelAt(*image, p.x, p.y);
        EXPECT_EQ(got, p.expected) << "(" << p.x << ", " << p.y << ") " << p.why << ": got " << got.r << ", " << got.g << ", " << got.b;
    }
    EXPECT_TRUE(actual == ReadFile(fs::path(TOVANEST_SOURCE_DIR) / "tests/golden/home_room.png"))
        << "the capture differs from tests/golden/home_room.png";
}

}  // namespace
