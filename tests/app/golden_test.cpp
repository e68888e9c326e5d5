// The app's headless captures: the golden fixture scene (tests/fixtures/golden, packed into
// <build>/golden-content) must give tests/golden/scene.png byte for byte, and the probes below say
// why each element lands where it does. The scene: a main camera and a depth-1 inset camera in the
// lower-right quarter; a sorting group beating a higher order; a layer beating a much higher order;
// one sprite mask with a sprite visible inside it and one visible outside it; a camera canvas with
// a 9-sliced frame, a 0.25 radial fill and a label with a <color> run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/png.h"
#include "tests/support/CaptureFiles.h"
#include "tests/platform/json/DeepJson.h"

namespace {

namespace fs = std::filesystem;

using tovanest::testsupport::Rgb;
const auto& readFile = tovanest::testsupport::ReadFile;


// Probed pixels of the golden picture (1080 x 1920, rows from the top). The main camera (size 5)
// maps world (x, y) to pixel (540 + 192x, 960 - 192y).
struct Probe {
    int x, y;
    Rgb expected;
    const char* why;
};

const Rgb kBackground{51, 51, 51};
const Rgb kRed{255, 0, 0};
const Rgb kWhite{255, 255, 255};

const std::vector<Probe> kProbes = {
    {540, 40, kBackground, "the main camera clears to grey"},
    {204, 384, {0, 0, 255}, "blue (order 5) alone"},
    {396, 384, kRed, "red, order 0 inside a sorting group of order 10, covers blue (order 5)"},
    {588, 384, kRed, "red alone"},
    {684, 384, {0, 255, 0}, "green (Default, order 100) alone"},
    {876, 384, {255, 255, 0}, "yellow on the later layer \"Front\" covers green despite order 0 < 100"},
    {444, 960, {255, 0, 255}, "magenta, visible inside the mask, inside the circle"},
    {252, 960, kBackground, "magenta outside the circle is hidden"},
    {636, 960, kBackground, "cyan, visible outside the mask, is hidden inside the circle"},
    {828, 960, {0, 255, 255}, "cyan outside the circle"},
    {713, 787, {0, 255, 255}, "cyan in the square's corner, outside the circle"},
    {600, 1900, {0, 102, 0}, "the inset camera (depth 1, lower-right quarter) clears after the main one"},
    {810, 1680, {255, 128, 0}, "the inset camera's own orange square, centred in its viewport"},
    {500, 1900, kBackground, "left of the inset viewport the main camera's picture stays"},
    {35, 1770, {0, 0, 128}, "the sliced frame's 16 px border"},
    {70, 1770, kWhite, "40 px in: sliced keeps the border 16 px (a stretched sprite would still be blue)"},
    {150, 1770, kWhite, "the sliced frame's centre"},
    {390, 1860, kRed, "a 0.25 radial fill from the bottom, clockwise, covers the lower-left quarter"},
    {320, 1680, kBackground, "the upper-left of the fill is empty (a horizontal fill would cover it)"},
    {450, 1720, kBackground, "the upper-right of the fill is empty"},
    {40, 1520, kRed, "the crossbar of 'A' inside <color=#FF0000>"},
    {40, 1505, kBackground, "inside the 'A' above its crossbar"},
    {120, 1520, kWhite, "the stem of 'C' after </color> has the label's own white"},
};

// The log without the device classification lines every start writes.
std::string withoutDeviceReport(const std::string& log) {
    std::string kept;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(start, end - start);
        if (line.find("] Info: DeviceInfo ") == std::string::npos) kept += line + "\n";
        start = end + 1;
    }
    return kept;
}

struct Capture {
    bool exitedCleanly = false;
    std::string log;  // stderr
    std::string png;
};

// Runs the game headless for 3 frames (with `contentArgs`) and captures the last one.
Capture captureThirdFrame(const std::string& contentArgs) {
    const fs::path dir = fs::temp_directory_path() / ("tovanest-golden-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path out = dir / "out.png";
    const std::string cmd = "'" + std::string(TOVANEST_APP_BINARY) + "' --headless --frames 3 --capture 3:'" +
                            out.string() + "' " + contentArgs + " --data-dir '" + (dir / "data").string() + "' 2>'" +
                            (dir / "stderr.txt").string() + "' >/dev/null";
    const int status = std::system(cmd.c_str());
    Capture c;
    c.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    c.log = readFile(dir / "stderr.txt");
    c.png = readFile(out);
    fs::remove_all(dir);
    return c;
}

const auto& pixel = tovanest::testsupport::PixelAt;

TEST(GoldenCapture, FixtureSceneDrawsTheGoldenPicture) {
    const Capture c = captureThirdFrame(std::string("--content-dir '") + TOVANEST_GOLDEN_CONTENT_DIR + "'");
    ASSERT_TRUE(c.exitedCleanly) << c.log;
    EXPECT_EQ(c.log, "") << "the fixture loads without a warning";
    const std::string& actual = c.png;
    ASSERT_FALSE(actual.empty()) << "no capture written";
    // To renew the golden after an intended change: TOVANEST_WRITE_GOLDEN=<path> keeps the capture
    // there (look at it before replacing tests/golden/scene.png).
    if (const char* keep = std::getenv("TOVANEST_WRITE_GOLDEN")) std::ofstream(keep, std::ios::binary) << actual;
    std::string error;
    auto image = platform::decodePng(actual, &error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, 1080);
    ASSERT_EQ(image->height, 1920);
    for (const Probe& p : kProbes) {
        const size_t at = (static_cast<size_t>(p.y) * 1080 + static_cast<size_t>(p.x)) * 4;
        const Rgb got = pixel(*image, p.x, p.y);
        EXPECT_EQ(got, p.expected) << "(" << p.x << ", " << p.y << ") " << p.why << ": got " << got.r << ", "
                                   << got.g << ", " << got.b;
        EXPECT_EQ(image->rgba[at + 3], 255) << "(" << p.x << ", " << p.y << ") is opaque";
    }
    EXPECT_TRUE(actual == readFile(fs::path(TOVANEST_SOURCE_DIR) / "tests/golden/scene.png"))
        << "the capture differs from tests/golden/scene.png";
}

// The game's own start scene (the packed assets beside the executable) is never blank: a dark
// background, the fixture's tile in the middle and its white title above.
TEST(GoldenCapture, StartSceneShowsItsFixture) {
    const Capture c = captureThirdFrame("");
    ASSERT_TRUE(c.exitedCleanly) << c.log;
    EXPECT_EQ(withoutDeviceReport(c.log), "");
    std::string error;
    auto image = platform::decodePng(c.png, &error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, 1080);
    EXPECT_EQ(pixel(*image, 10, 10), (Rgb{26, 31, 51})) << "the camera's background";
    EXPECT_EQ(pixel(*image, 540, 960), (Rgb{255, 200, 0})) << "the tile's centre";
    EXPECT_EQ(pixel(*image, 355, 960), (Rgb{200, 80, 0})) << "the tile's edge";
    int white = 0;
    for (int y = 400; y < 560; ++y) {
        for (int x = 0; x < image->width; ++x) white += pixel(*image, x, y) == Rgb{255, 255, 255} ? 1 : 0;
    }
    EXPECT_GT(white, 1000) << "the title is drawn above the tile";
}

// A returning player's home screen once it has finished showing: its top bar with the heart
// (not full after two levels: the add-heart mark), diamond and coin counters on their plates, the
// build button with its progress and dot, apart from the play button, and the tab bar with the
// main page's tab open. A first run plays past level 1; the second starts on the home screen. To
// look at it:
// TOVANEST_WRITE_HOME=<path> keeps the capture there.
TEST(GoldenCapture, HomeScreenShowsItsFrameCountersAndButtons) {
    const fs::path dir = fs::temp_directory_path() / ("tovanest-home-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path out = dir / "home.png";
    const std::string app = "'" + std::string(TOVANEST_APP_BINARY) + "' --headless --data-dir '" + (dir / "data").string() + "' ";
    // Level 1 won and home (about frame 1,360), stopped before the player furnishes room 1 with
    // the coins the build button's dot counts (he presses it about 110 frames later).
    const int played = std::system((app + "--frames 1420 >/dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(played) && WEXITSTATUS(played) == 0);
    const int status =
        std::system((app + "--frames 220 --capture 220:'" + out.string() + "' >'" + (dir / "log.txt").string() + "' 2>&1").c_str());
    const std::string log = readFile(dir / "log.txt");
    const std::string png = readFile(out);
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    ASSERT_NE(log.find("Info: Screen state: MapState"), std::string::npos) << log;
    EXPECT_EQ(log.find("Info: Screen state: GameState"), std::string::npos) << "past level 1, the home screen stays\n" << log;
    if (const char* keep = std::getenv("TOVANEST_WRITE_HOME")) std::ofstream(keep, std::ios::binary) << png;
    std::string error;
    auto image = platform::decodePng(png, &error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, 1080);
    const std::vector<Probe> probes = {
        {60, 90, {220, 60, 60}, "the heart icon"},
        {310, 90, {38, 44, 80}, "the heart plate without the add-heart mark: no heart spent since level 1"},
        {430, 90, {148, 226, 252}, "the diamond icon"},
        {670, 100, {38, 44, 80}, "the diamond plate"},
        {790, 90, {188, 150, 30}, "the coin icon"},
        {1000, 100, {38, 44, 80}, "the coin plate"},
        {100, 1220, {244, 183, 113}, "the build button, above the play button"},
        {268, 1185, {220, 60, 60}, "the build button's round dot: pieces the coins pay for"},
        {290, 1380, {167, 125, 92}, "between the build and the play button: the room's floor"},
        {330, 1520, {73, 169, 82}, "the play button"},
        {540, 1830, {220, 60, 60}, "the main page's tab, open: the house's roof in full colour"},
        {90, 1845, {155, 136, 34}, "the shop's tab, closed: its gift dimmed"},
        {20, 1840, {62, 72, 118}, "the shop's tab plate"},
        {540, 700, {230, 208, 177}, "the empty middle of the main page shows the room behind: its wall"},
    };
    for (const Probe& p : probes) {
        const Rgb got = pixel(*image, p.x, p.y);
        EXPECT_EQ(got, p.expected) << "(" << p.x << ", " << p.y << ") " << p.why << ": got " << got.r << ", " << got.g << ", "
                                   << got.b;
    }
}

// Broken start content is logged and the run goes on, drawing what there is.
TEST(GoldenCapture, StartFixtureLogsBrokenContentAndRunsOn) {
    struct Case {
        const char* name;
        std::string layout;  // resources/Data/BundleStructure.json
        std::vector<std::string> errors;
    };
    const fs::path content = fs::temp_directory_path() / ("tovanest-broken-start-" + std::to_string(::getpid()));
    const std::vector<Case> cases = {
        {"a listed local bundle file is missing",
         R"({"Bunldes":[{"name":"gone/bundle","local":true},{"name":"far","local":false}]})",
         {"cannot read local bundle 'gone/bundle'", "no template 'Missing/none' in the resources"}},
        {"the layout is not JSON", "not json",
         {"cannot read the bundle layout", "no template 'Missing/none' in the resources"}},
        {"the layout nests too deep", platform::deepJson(),
         {"cannot read the bundle layout " + (content / "resources/Data/BundleStructure.json").string() + " (JSON " +
              platform::kTooDeep + ")",
          "no template 'Missing/none' in the resources"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(content);
        fs::create_directories(content / "scenes");
        fs::create_directories(content / "resources" / "Data");
        std::ofstream(content / "scenes" / "start.scene.json")
            << R"({"scene":"start","objects":[{"name":"Start","components":[)"
            << R"({"type":"StartFixture","fields":{"fixture":"Missing/none"}}]}]})";
        std::ofstream(content / "resources" / "Data" / "BundleStructure.json") << c.layout;
        const Capture run = captureThirdFrame("--content-dir '" + content.string() + "'");
        EXPECT_TRUE(run.exitedCleanly) << run.log;
        EXPECT_FALSE(run.png.empty()) << "the capture is still written";
        for (const auto& e : c.errors) {
            EXPECT_NE(run.log.find("Error: Start fixture: " + e), std::string::npos) << run.log;
        }
    }
    fs::remove_all(content);
}

}  // namespace
