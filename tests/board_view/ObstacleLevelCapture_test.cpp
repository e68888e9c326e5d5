// The sample obstacle levels as a player sees them: a developer run opens each level directly
// (--stage N), and a headless capture a few frames after its board is set up, before the first
// move, shows the level's obstacles at their cells. The band of the screen that holds the board is
// compared, at every third pixel of every third row, with the level's golden picture under
// tests/fixtures/obstacle_levels.
//
// To renew the goldens after an intended change of the board's look:
//   TOVANEST_WRITE_GOLDEN=<folder> ctest -R ObstacleLevelCapture
// writes Stage<N>.png there; look at each before copying it over the old one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/render/Image.h"
#include "platform/render/png.h"
#include "tests/support/CaptureFiles.h"

namespace {

namespace fs = std::filesystem;

// The board set-up is done and nothing has been moved yet: the level state starts on frame 254.
constexpr int kCaptureFrame = 264;
// The screen rows compared: below the top bar, above the booster bar.
constexpr int kBandTop = 320;
constexpr int kBandBottom = 1640;
// The pixels compared: one in kStep of each row and column.
constexpr int kStep = 3;

using tovanest::testsupport::ReadFile;

struct LevelRun {
    bool exitedCleanly = false;
    std::string log;
    std::string png;
};

LevelRun CaptureLevel(int stage) {
    const fs::path dir = fs::temp_directory_path() / ("tovanest-obstacle-capture-" + std::to_string(::getpid()) + "-" + std::to_string(stage));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path developer = dir / "developer.json";
    std::ofstream(developer) << R"({"isDevelopmentBuild": true})";
    const fs::path out = dir / "board.png";
    const std::string cmd = "'" + std::string(TOVANEST_APP_BINARY) + "' --headless --stage " + std::to_string(stage) +
                            " --frames " + std::to_string(kCaptureFrame) + " --capture " + std::to_string(kCaptureFrame) +
                            ":'" + out.string() + "' --device '" + developer.string() + "' --data-dir '" +
                            (dir / "data").string() + "' 2>'" + (dir / "stderr.txt").string() + "' >/dev/null";
    const int status = std::system(cmd.c_str());
    LevelRun run;
    run.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.log = ReadFile(dir / "stderr.txt");
    run.png = ReadFile(out);
    fs::remove_all(dir);
    return run;
}

// The board's band at a third of its size: every third pixel of every third row.
platform::Image Band(const platform::Image& screen) {
    platform::Image band;
    band.width = screen.width / kStep;
    band.height = (kBandBottom - kBandTop) / kStep;
    band.rgba.reserve(static_cast<std::size_t>(band.width) * static_cast<std::size_t>(band.height) * 4);
    for (int y = kBandTop; y < kBandTop + band.height * kStep; y += kStep) {
        for (int x = 0; x < band.width * kStep; x += kStep) {
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.width) + static_cast<std::size_t>(x)) * 4;
            band.rgba.insert(band.rgba.end(), screen.rgba.begin() + static_cast<std::ptrdiff_t>(at),
                             screen.rgba.begin() + static_cast<std::ptrdiff_t>(at + 4));
        }
    }
    return band;
}

class ObstacleLevelCapture : public ::testing::TestWithParam<int> {};

TEST_P(ObstacleLevelCapture, ShowsTheLevelsObstaclesAsItsGolden) {
    if (std::string_view(TOVANEST_APP_BINARY).empty()) GTEST_SKIP() << "built without the game executable";
    const int stage = GetParam();
    const LevelRun run = CaptureLevel(stage);
    ASSERT_TRUE(run.exitedCleanly) << run.log;
    ASSERT_NE(run.log.find("Screen state: GameState"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("] Error"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("] Warn"), std::string::npos) << run.log;
    std::string error;
    auto screen = platform::decodePng(run.png, &error);
    ASSERT_TRUE(screen) << error;
    ASSERT_EQ(screen->width, 1080);
    ASSERT_EQ(screen->height, 1920);
    const platform::Image band = Band(*screen);

    const std::string name = "Stage" + std::to_string(stage) + ".png";
    if (const char* keep = std::getenv("TOVANEST_WRITE_GOLDEN")) {
        fs::create_directories(keep);
        std::ofstream(fs::path(keep) / name, std::ios::binary) << platform::encodePng(band);
    }
    const fs::path goldenPath = fs::path(TOVANEST_SOURCE_DIR) / "tests/fixtures/obstacle_levels" / name;
    auto golden = platform::decodePng(ReadFile(goldenPath), &error);
    ASSERT_TRUE(golden) << goldenPath << ": " << error;
    ASSERT_EQ(golden->width, band.width);
    ASSERT_EQ(golden->height, band.height);
    std::size_t differing = 0;
    int firstX = -1, firstY = -1;
    for (std::size_t i = 0; i < band.rgba.size(); i += 4) {
        if (band.rgba[i] == golden->rgba[i] && band.rgba[i + 1] == golden->rgba[i + 1] && band.rgba[i + 2] == golden->rgba[i + 2]) continue;
        if (differing++ == 0) {
            firstX = kStep * static_cast<int>((i / 4) % static_cast<std::size_t>(band.width));
            firstY = kStep * static_cast<int>((i / 4) / static_cast<std::size_t>(band.width)) + kBandTop;
        }
    }
    EXPECT_EQ(differing, 0u) << "pixels differ from " << goldenPath << ", the first at screen (" << firstX << ", " << firstY << ")";
}

// One level per obstacle kind of the sample content, and the busy level of most kinds together.
INSTANTIATE_TEST_SUITE_P(SampleLevels, ObstacleLevelCapture,
                         ::testing::Values(101, 102, 103, 104, 105, 106, 107, 108, 109, 121, 122, 123, 124, 125, 126, 127, 128,
                                           129, 130, 141, 142, 143, 144, 151, 152, 153, 154, 155, 156, 200),
                         [](const ::testing::TestParamInfo<int>& info) { return "Stage" + std::to_string(info.param); });

}  // namespace
