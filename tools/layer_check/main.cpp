// The layer check: names every include of a game file that goes up the layer order.
//
//   layer_check [--root DIR] [--write-known]
//
// Reads DIR/layers.txt (the order) and DIR/layers-known-upward.txt (the upward includes still
// there); exits 0 when no include goes up that the known list does not have and every line of
// the list is still there, 1 otherwise, 2 on unreadable input. --write-known rewrites the known
// list from the tree as it stands.

#include <fstream>
#include <iostream>
#include <string>

#include "tools/layer_check/LayerCheck.h"

int main(int argc, char** argv) {
    std::filesystem::path root = ".";
    bool writeKnown = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else if (arg == "--write-known") {
            writeKnown = true;
        } else {
            std::cerr << "usage: layer_check [--root DIR] [--write-known]\n";
            return 2;
        }
    }
    const tovanest::tools::LayerCheck check(root, root / "layers.txt");
    const auto known = root / "layers-known-upward.txt";
    if (writeKnown) {
        if (!check.Errors().empty()) {
            for (const auto& error : check.Errors()) std::cerr << "layer_check: " << error << "\n";
            return 2;
        }
        std::ofstream out(known);
        out << check.KnownListText();
        if (!out) {
            std::cerr << "layer_check: cannot write " << known << "\n";
            return 2;
        }
        return 0;
    }
    const auto report = check.Check(known);
    for (const auto& error : report.errors) std::cerr << "layer_check: " << error << "\n";
    if (!report.errors.empty()) return 2;
    for (const auto& include : report.added)
        std::cerr << "layer_check: " << include.file << " (" << include.fileLayer << ") includes "
                  << include.include << " from the layer above, " << include.includeLayer << "\n";
    for (const auto& line : report.gone)
        std::cerr << "layer_check: " << line << " has gone: remove its line from layers-known-upward.txt\n";
    std::cout << "layer_check: " << report.known.size() << " known upward includes left, "
              << report.added.size() << " new, " << report.gone.size() << " gone\n";
    return report.Passed() ? 0 : 1;
}
