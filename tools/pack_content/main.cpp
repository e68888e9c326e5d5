// pack_content --assets <dir> [--extra <dir>]... --out <dir>: packs the game's content (see
// ContentPacker); each extra folder adds generated assets.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "tools/pack_content/ContentPacker.h"

int main(int argc, char** argv) {
    std::string assets, out;
    std::vector<std::string> extra;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // An option given last, with no value after it, fails the i + 1 < argc test and ends in
        // the usage branch.
        if (arg == "--extra" && i + 1 < argc) {
            extra.emplace_back(argv[++i]);
        } else if ((arg == "--assets" || arg == "--out") && i + 1 < argc) {
            (arg == "--assets" ? assets : out) = argv[++i];
        } else {
            // Emptying assets is enough to reach the usage exit below, even if both folders were
            // already read.
            assets.clear();
            break;
        }
    }
    if (assets.empty() || out.empty()) {
        std::fprintf(stderr, "usage: pack_content --assets <dir> [--extra <dir>]... --out <dir>\n");
        return 2;
    }
    const auto result = platform::pack::ContentPacker::run(assets, out, extra);
    for (const auto& w : result.warnings) std::fprintf(stderr, "warning: %s\n", w.c_str());
    for (const auto& e : result.errors) std::fprintf(stderr, "error: %s\n", e.c_str());
    // The code follows ok alone, whatever was printed: 1 means packing failed, while 2 above means
    // bad arguments.
    return result.ok ? 0 : 1;
}
