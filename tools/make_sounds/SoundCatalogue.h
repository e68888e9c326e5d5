#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tovanest::sounds {

// What the generator makes: each sound and music item of the game's audio template, the clip
// it names and where the clip goes among the assets.
class SoundCatalogue {
public:
    struct Clip {
        std::string item;  // the catalogue item
        std::string clip;  // its (first) clip's name: the file's name without its suffix
        bool music = false;
        double seconds = 0.0;  // an effect's length (music makes a loop of its own length)

        // The asset path: bundles/audio/game_music/<clip>.ogg or bundles/audio/game_sound/<clip>.wav.
        std::string path() const;
    };

    // The clips of the audio template's text, or none with the reason in `error`. An item
    // without a clip is left out; music is the "Music" category.
    static std::optional<std::vector<Clip>> read(const std::string& templateText, std::string* error);
};

}  // namespace tovanest::sounds
