#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Runtime.h"

namespace tovanest {

// The command line of the game's executable.
struct AppOptions {
    bool help = false;       // --help: print the options and stop
    bool headless = false;   // no window: frames are drawn only for captures
    int64_t frames = -1;     // stop after this many frames (-1: no limit)
    double seconds = -1.0;   // stop after this much frame time (-1: no limit)
    bool realtime = false;   // read the system clocks and pace frames to the target frame rate
    bool fixedStep = false;  // a window run on fixed 1/60 s frames and the simulated clocks
    bool gpu = true;         // --render gpu|software: how a window draws (headless always rasterises)
    int rasterThreads = 0;   // --raster-threads N: threads that rasterise (0: the hardware's, up to 8)
    std::string dataDir;     // empty: the platform default (see defaultDataDir)
    std::string contentDir;  // empty: <exe dir>/../content
    std::string deviceProfile;
    std::string edition = "solvane";
    // --capture FRAME:PATH (or PATH alone: the last frame, which needs --frames), repeatable:
    // screen captures saved as PNG during the run.
    std::vector<platform::RunOptions::FrameCapture> captures;
    // --window-capture FRAME:PATH (or PATH), repeatable, window runs only: what the window
    // showed in that frame, read back from the window, as PNG.
    std::vector<platform::RunOptions::FrameCapture> windowCaptures;
    // --stage N, developer builds: the run opens level N as soon as the home has loaded (0: the
    // player's own road).
    int stage = 0;
    // --ab-group 0|1, developer builds: the player's A/B group (-1: the stored or drawn one).
    int abGroup = -1;

    // Parses argv[1..]; on a bad command line returns nothing and sets `error`.
    static std::optional<AppOptions> parse(const std::vector<std::string>& args, std::string* error);
    static std::string usage(const std::string& program);
    // Whether the run uses the system clocks and paces its frames: --realtime, and every window
    // run but a --fixed-step one.
    bool realtimeRun() const { return realtime || (!headless && !fixedStep); }
    // What the run cannot start with, in one line, or "": a --device profile that cannot be read
    // or is not a valid profile, or a content folder (`contentDir`, the one the run uses) that is
    // missing, not a folder, cannot be listed or holds no start scene.
    std::string checkFiles(const std::string& contentDir) const;
    // $XDG_DATA_HOME/tovanest, else ~/.local/share/tovanest (else ./tovanest-data).
    static std::string defaultDataDir();
};

}  // namespace tovanest
