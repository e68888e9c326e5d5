// make_sounds --catalogue <audio template> --out <dir>: makes every clip the audio template
// names (see SoundRecipes) under <dir>, as assets to pack: effects as WAVE, music as Ogg
// Vorbis. <dir>/sounds.txt lists what it made.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/audio/WavFile.h"
#include "tools/make_sounds/OggWriter.h"
#include "tools/make_sounds/SoundCatalogue.h"
#include "tools/make_sounds/SoundRecipes.h"

namespace fs = std::filesystem;
using namespace tovanest::sounds;

namespace {

// Writes only what changed, so the content is not packed again for nothing.
bool writeIfChanged(const fs::path& path, const std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::ostringstream old;
        old << in.rdbuf();
        if (old.str() == bytes) return true;
    }
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::string catalogue, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view arg = argv[i];
        if (arg == "--catalogue") catalogue = argv[i + 1];
        else if (arg == "--out") out = argv[i + 1];
    }
    if (catalogue.empty() || out.empty()) {
        std::fprintf(stderr, "usage: make_sounds --catalogue <audio template> --out <dir>\n");
        return 2;
    }
    std::ifstream in(catalogue, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto clips = in ? SoundCatalogue::read(text.str(), &error) : std::nullopt;
    if (!clips) {
        std::fprintf(stderr, "make_sounds: %s: %s\n", catalogue.c_str(), in ? error.c_str() : "cannot read the file");
        return 1;
    }
    std::string listing;
    for (const auto& clip : *clips) {
        const std::string bytes = clip.music ? OggWriter::encode(SoundRecipes::music(clip.clip))
                                             : platform::WavFile::encode(SoundRecipes::effect(clip.clip, clip.seconds));
        if (bytes.empty() || !writeIfChanged(fs::path(out) / clip.path(), bytes)) {
            std::fprintf(stderr, "make_sounds: cannot make %s\n", clip.path().c_str());
            return 1;
        }
        listing += clip.path() + "\n";
    }
    // Left-overs of clips the template no longer names would be packed: they go.
    std::error_code ec;
    for (const char* folder : {"bundles/audio/game_music", "bundles/audio/game_sound"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(out) / folder, ec)) {
            const std::string rel = std::string(folder) + "/" + entry.path().filename().string();
            if (listing.find(rel + "\n") == std::string::npos) fs::remove(entry.path(), ec);
        }
    }
    std::ofstream(fs::path(out) / "sounds.txt", std::ios::binary | std::ios::trunc) << listing;
    return 0;
}
