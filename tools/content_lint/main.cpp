// content_lint --assets DIR --content DIR --source DIR [--font-dir DIR]: prints one line per
// failing case ("file:line: what") and exits 1 when there is any, 0 when there is none, 2 on
// bad options. The face files are looked for where the game looks (TOVANEST_FONT_DIR
// when set, else the font table's folder) unless --font-dir says.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "tools/content_lint/ContentLint.h"

int main(int argc, char** argv) {
    std::string assets, content, source, fontDir;
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (more && std::strcmp(argv[i], "--assets") == 0) assets = argv[++i];
        else if (more && std::strcmp(argv[i], "--content") == 0) content = argv[++i];
        else if (more && std::strcmp(argv[i], "--source") == 0) source = argv[++i];
        else if (more && std::strcmp(argv[i], "--font-dir") == 0) fontDir = argv[++i];
        else {
            std::cerr << "usage: content_lint --assets DIR --content DIR --source DIR [--font-dir DIR]\n";
            return 2;
        }
    }
    if (assets.empty() || content.empty() || source.empty()) {
        std::cerr << "usage: content_lint --assets DIR --content DIR --source DIR [--font-dir DIR]\n";
        return 2;
    }
    // The face files are where the game looks for them: TOVANEST_FONT_DIR when set.
    if (fontDir.empty())
        if (const char* dir = std::getenv("TOVANEST_FONT_DIR")) fontDir = dir;
    const auto findings = tovanest::lint::ContentLint::Run(assets, content, source, fontDir);
    for (const auto& f : findings) std::cout << f.Text() << "\n";
    std::cout << findings.size() << " failing case" << (findings.size() == 1 ? "" : "s") << "\n";
    return findings.empty() ? 0 : 1;
}
