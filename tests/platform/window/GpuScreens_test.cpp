// The game's start screen drawn both ways in one window run on a virtual display: a captured frame
// is rasterised for the capture and drawn on the GPU for the window, so the capture and what the
// window showed of that frame must be the same picture, within the tolerance the GPU's own
// rounding needs (ImageDistance).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/render/png.h"
#include "tests/app/XvfbServer.h"
#include "tests/platform/window/ImageDistance.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class GpuScreens : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("tovanest-gpu-screens-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // A phone of a quarter of the pixels: the frames are quick.
        std::ofstream(m_dir / "phone.json") << R"({"screenWidth": 540, "screenHeight": 960})";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Runs the game; its exit code, stderr in `log`.
    int run(const std::string& args, std::string& log, const std::string& env = "") {
        const fs::path err = m_dir / "stderr.txt";
        const std::string cmd = env + " '" + std::string(TOVANEST_APP_BINARY) + "' --device '" +
                                (m_dir / "phone.json").string() + "' --data-dir '" + (m_dir / "data").string() +
                                "' " + args + " 2>'" + err.string() + "' >/dev/null";
        const int status = std::system(cmd.c_str());
        std::ifstream in(err);
        std::stringstream all;
        all << in.rdbuf();
        log = all.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::optional<Image> png(const std::string& name) {
        std::ifstream in(m_dir / name, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return decodePng(all.str());
    }
    std::string path(const std::string& name) const { return "'" + (m_dir / name).string() + "'"; }

    fs::path m_dir;
};

TEST_F(GpuScreens, TheStartScreenLooksTheSameOnTheGpuAsOnTheCpu) {
    testsupport::XvfbServer server("1280x1024x24");
    if (server.display().empty()) GTEST_SKIP() << "Xvfb cannot start here: " << server.why();
    const std::string env = "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=" + server.display();
    std::string log;

    // A fresh install's start screen.
    ASSERT_EQ(run("--fixed-step --frames 150 --capture 150:" + path("start-cpu.png") + " --window-capture 150:" +
                      path("start-gpu.png"),
                  log, env),
              0)
        << log;
    if (log.find("frames are drawn on the CPU") != std::string::npos)
        GTEST_SKIP() << "no accelerated renderer on the virtual display (Mesa is missing):\n" << log;
    ASSERT_NE(log.find("frames are drawn on the GPU"), std::string::npos) << log;

    for (const char* screen : {"start"}) {
        const auto cpu = png(std::string(screen) + "-cpu.png"), gpu = png(std::string(screen) + "-gpu.png");
        ASSERT_TRUE(cpu && gpu);
        EXPECT_EQ(cpu->width, 540);
        EXPECT_EQ(cpu->height, 960);
        const ImageDistance d = ImageDistance::between(*cpu, *gpu, ImageDistance::kTolerance);
        EXPECT_LE(d.overShare, ImageDistance::kMaxShareOver) << d.describe();
    }
}

// --render chooses the path: software draws on the CPU (what the window shows is then the capture
// byte for byte), and anything but gpu or software is a bad command line.
TEST_F(GpuScreens, TheRenderOptionChoosesHowTheWindowDraws) {
    std::string log;
    EXPECT_EQ(run("--render vulkan", log), 2);
    EXPECT_NE(log.find("--render is gpu or software"), std::string::npos) << log;

    testsupport::XvfbServer server("1280x1024x24");
    if (server.display().empty()) GTEST_SKIP() << "Xvfb cannot start here: " << server.why();
    const std::string env = "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=" + server.display();
    ASSERT_EQ(run("--render software --fixed-step --frames 30 --capture 30:" + path("cpu.png") + " --window-capture 30:" +
                      path("window.png"),
                  log, env),
              0)
        << log;
    EXPECT_EQ(log.find("frames are drawn on the GPU"), std::string::npos) << log;
    const auto cpu = png("cpu.png"), shown = png("window.png");
    ASSERT_TRUE(cpu && shown);
    EXPECT_TRUE(*cpu == *shown) << "the software window shows the rasterised frame as it is";
}

}  // namespace
}  // namespace platform
