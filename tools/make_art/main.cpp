// make_art --catalogue <catalogue.txt> --out <dir>: draws every sprite of the catalogue into the
// folder (tools/pack_content packs it with the assets). A sprite with no drawing is an error
// that names it; the exit status is then 1.
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/make_art/ArtBook.h"
#include "tools/make_art/ArtCatalogue.h"

int main(int argc, char** argv) {
    std::string catalogue, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view arg = argv[i];
        if (arg == "--catalogue") catalogue = argv[i + 1];
        else if (arg == "--out") out = argv[i + 1];
        else {
            catalogue.clear();
            break;
        }
    }
    if (catalogue.empty() || out.empty()) {
        std::fprintf(stderr, "usage: make_art --catalogue <catalogue.txt> --out <dir>\n");
        return 2;
    }
    const auto list = tovanest::art::ArtCatalogue::Read(catalogue);
    for (const auto& e : list.errors) std::fprintf(stderr, "error: %s: %s\n", catalogue.c_str(), e.c_str());
    if (!list.errors.empty()) return 1;
    const auto errors = tovanest::art::ArtBook::DrawAll(list.sprites, out);
    for (const auto& e : errors) std::fprintf(stderr, "error: %s\n", e.c_str());
    return errors.empty() ? 0 : 1;
}
