/*
 * Turns the command line into an AppOptions and checks that the files the run depends on are
 * usable. parse() reads the arguments once, left to right, an option's value being the argument
 * after it, and then applies the rules between options, so their order does not matter. The first
 * problem ends the parse with one message and no options. checkFiles() is a separate step that
 * reads the disk; its caller passes the content folder, since contentDir may still be empty.
 */
#include "app/AppOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/device/DeviceProfile.h"

namespace tovanest {

namespace {

// Accepts a decimal number from 0 up that fills the rest of the text: "12" and "+12" pass, "12x"
// and "-1" fail. On failure `out` keeps its old value, which callers rely on for their defaults.
bool parseCount(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an error left by an earlier call
    // would otherwise reject a good number.
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // Text without digits leaves `end` at its first character, so the '\0' test catches that as
    // well as trailing characters.
    if (errno != 0 || *end != '\0' || v < 0) return false;
    out = v;
    return true;
}

// Like parseCount, but fractions and exponents pass: "1.5", or "2e3" for 2000. The isfinite test
// is needed because strtod reads "inf" and "nan" as valid numbers.
bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}

// "FRAME:PATH" (FRAME a whole number) or a bare PATH (frame -1: the last one).
bool parseCapture(const std::string& text, platform::RunOptions::FrameCapture& out, std::string& why) {
    size_t colon = text.find(':');
    int64_t frame = -1;
    std::string path = text;
    // Only a number before the first colon is a frame: "12:a.png" gives frame 12 and path "a.png",
    // while "shots:a.png" is a path as a whole, with frame -1.
    if (colon != std::string::npos && colon > 0 && parseCount(text.substr(0, colon), frame)) {
        path = text.substr(colon + 1);
        if (frame == 0) {
            why = "--capture frames start at 1";
            return false;
        }
    } else {
        frame = -1;
    }
    // Reached with an empty path by an empty argument and by one such as "5:".
    if (path.empty()) {
        why = "--capture needs a PNG path (FRAME:PATH or PATH)";
        return false;
    }
    out.frame = frame;
    out.path = path;
    return true;
}

}  // namespace

// An option given twice keeps its last value, except the two capture options, which add an entry
// each time. --help does not end the loop, so a bad option after it still fails.
std::optional<AppOptions> AppOptions::parse(const std::vector<std::string>& args, std::string* error) {
    AppOptions o;
    auto fail = [&](std::string message) -> std::optional<AppOptions> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as it stands, even one that starts with dashes. Moving `i` keeps
        // the loop from reading that argument again as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--render") {
            if (!value(v) || (v != "gpu" && v != "software")) return fail("--render is gpu or software");
            o.gpu = v == "gpu";
        } else if (a == "--raster-threads") {
            int64_t threads = 0;
            // The range is tested on the 64-bit value, before the cast to int could cut it short.
            if (!value(v) || !parseCount(v, threads) || threads < 1 || threads > 8)
                return fail("--raster-threads needs a number of threads from 1 to 8");
            o.rasterThreads = static_cast<int>(threads);
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--fixed-step") {
            o.fixedStep = true;
        } else if (a == "--frames") {
            // 0 is accepted and is a limit, unlike the -1 of an absent option.
            if (!value(v) || !parseCount(v, o.frames)) return fail("--frames needs a whole number of frames");
        } else if (a == "--seconds") {
            if (!value(v) || !parseSeconds(v, o.seconds)) return fail("--seconds needs a number of seconds");
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (a == "--content-dir") {
            if (!value(o.contentDir) || o.contentDir.empty()) return fail("--content-dir needs a folder");
        } else if (a == "--device") {
            if (!value(o.deviceProfile) || o.deviceProfile.empty()) return fail("--device needs a profile file");
        } else if (a == "--edition") {
            if (!value(v) || (v != "solvane" && v != "velquin")) return fail("--edition is solvane or velquin");
            o.edition = v;
        } else if (a == "--capture") {
            platform::RunOptions::FrameCapture capture;
            // This text serves when the value is missing; parseCapture replaces it with the exact
            // reason when it refuses one.
            std::string why = "--capture needs FRAME:PATH or PATH";
            if (!value(v) || !parseCapture(v, capture, why)) return fail(why);
            o.captures.push_back(std::move(capture));
        } else if (a == "--stage") {
            int64_t stage = 0;
            if (!value(v) || !parseCount(v, stage) || stage < 1 || stage > 100000) return fail("--stage needs a level number");
            o.stage = static_cast<int>(stage);
        } else if (a == "--ab-group") {
            if (!value(v) || (v != "0" && v != "1")) return fail("--ab-group is 0 or 1");
            o.abGroup = v == "0" ? 0 : 1;
        } else if (a == "--window-capture") {
            platform::RunOptions::FrameCapture capture;
            std::string why = "--window-capture needs FRAME:PATH or PATH";
            if (!value(v) || !parseCapture(v, capture, why)) return fail(why);
            o.windowCaptures.push_back(std::move(capture));
        } else {
            return fail("unknown option: " + a);
        }
    }
    // These rules wait for the end of the loop, because either option of a pair may come first.
    if (o.realtime && o.fixedStep) return fail("--realtime and --fixed-step exclude each other");
    if (o.headless && !o.windowCaptures.empty()) return fail("--window-capture needs a window, not --headless");
    for (const auto* list : {&o.captures, &o.windowCaptures}) {
        const std::string option = list == &o.captures ? "--capture" : "--window-capture";
        for (const auto& c : *list) {
            // A negative frame stands for the last one, which is only known in advance when
            // --frames sets a limit.
            if (c.frame < 0 && o.frames < 0) return fail(option + " " + c.path + " (the last frame) needs --frames");
            // Frames count from 1, so with --frames 60 a capture of frame 60 passes and one of
            // frame 61 fails.
            if (o.frames >= 0 && c.frame > o.frames)
                return fail(option + " frame " + std::to_string(c.frame) + " is past --frames " + std::to_string(o.frames));
        }
    }
    return o;
}

// This text is kept by hand beside parse(): a new option, default or range has to be changed in
// both.
std::string AppOptions::usage(const std::string& program) {
    return "usage: " + program +
           " [--headless] [--frames N] [--seconds S] [--realtime | --fixed-step] [--render gpu|software]\n"
           "       [--raster-threads N] [--data-dir D] [--content-dir D] [--device profile.json]\n"
           "       [--edition solvane|velquin]\n"
           "       [--capture [FRAME:]PATH]... [--window-capture [FRAME:]PATH]... [--stage N] [--ab-group 0|1]\n"
           "       [--help]\n"
           "  --help              print these options and exit\n"
           "  --headless          run without a window (default: a window on the desktop's display)\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of frame time\n"
           "  --realtime          use the system clocks and pace frames to the target frame rate\n"
           "                      (the default of a window; --headless runs fixed 1/60 s frames, as\n"
           "                      fast as possible)\n"
           "  --fixed-step        a window on fixed 1/60 s frames, as fast as possible\n"
           "  --render R          gpu (default): a window draws on the GPU, or on the CPU where it finds\n"
           "                      none; software: on the CPU (--headless always draws on the CPU)\n"
           "  --raster-threads N  threads that rasterise on the CPU, 1 to 8 (default: the machine's, up\n"
           "                      to 8)\n"
           "  --data-dir D        stored preferences, bundle cache, logs\n"
           "                      (default: $XDG_DATA_HOME/tovanest, else ~/.local/share/tovanest)\n"
           "  --content-dir D     the packed content (default: <exe dir>/../content)\n"
           "  --device FILE       device profile JSON\n"
           "  --edition E         solvane (default) or velquin\n"
           "  --capture FRAME:PATH  save what the cameras show in frame FRAME (1 = the first) as a PNG;\n"
           "                      PATH alone: the last frame (needs --frames); repeatable\n"
           "  --window-capture FRAME:PATH  the same, read back from the window (not with --headless)\n"
           "  --stage N           developer builds: once the home has loaded, open level N directly\n"
           "  --ab-group G        developer builds: the player's A/B group is G (0 or 1)\n";
}

// Returns the first problem found. The folder checks build on each other: it exists, is a folder,
// can be listed, holds the start scene.
std::string AppOptions::checkFiles(const std::string& contentDir) const {
    if (!deviceProfile.empty()) {
        std::string error;
        // The profile is loaded only to see whether it can be; the result is not kept.
        if (!platform::DeviceProfile::loadFile(deviceProfile, &error)) return "--device: " + error;
    }
    namespace fs = std::filesystem;
    const std::string where = "content folder '" + contentDir + "'";
    // With an error_code the filesystem calls report a failed lookup through it instead of
    // throwing.
    std::error_code ec;
    const fs::file_status status = fs::status(contentDir, ec);
    if (ec || !fs::exists(status)) return where + " does not exist";
    if (!fs::is_directory(status)) return where + " is not a folder";
    // Constructing the iterator opens the folder, which shows whether it may be listed; its
    // entries are not read here.
    fs::directory_iterator listing(contentDir, ec);
    if (ec) return where + " cannot be read: " + ec.message();
    // The run opens the start scene first: a folder without it holds no packed game.
    const fs::path scene = fs::path(contentDir) / "scenes" / "start.scene.json";
    if (!fs::is_regular_file(scene, ec)) return where + " has no start scene (" + scene.string() + ")";
    return {};
}

// A variable that is set but empty counts as absent. The last fallback is relative, so it depends
// on the working directory. The folder is only named here, not created.
std::string AppOptions::defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/tovanest";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/tovanest";
    return "tovanest-data";
}

}  // namespace tovanest
