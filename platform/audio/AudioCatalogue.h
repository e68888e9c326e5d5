#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Record.h"
#include "platform/scene/Component.h"

namespace platform {

// A group of catalogue items sharing a volume (for example "Music", "UI", "Board").
struct AudioCategory {
    std::string name;
    float volume = 1.0f;

    static constexpr auto jsonFields = json::Fields{PJ_FIELD(name), PJ_FIELD(volume)};
};

// One named sound or music track. `clips` names the audio assets it picks from; `length` is how
// long one play lasts, in seconds.
struct AudioItem {
    std::string name;
    std::string category;
    std::vector<std::string> clips;
    float volume = 1.0f;
    bool loop = false;
    float length = 1.0f;

    static constexpr auto jsonFields = json::Fields{PJ_FIELD(name),   PJ_FIELD(category), PJ_FIELD(clips),
                                                  PJ_FIELD(volume), PJ_FIELD(loop),     PJ_FIELD(length)};
};

// The audio toolkit's catalogue: the sounds and music the Audio facade can play by name. It sits
// on a scene object (the "AudioController" template brings one into the scene); the facade uses
// the first catalogue on an active object.
class AudioCatalogue : public Component {
public:
    std::vector<AudioCategory> categories;
    std::vector<AudioItem> items;
    bool musicEnabled = true;

    static constexpr auto jsonFields =
        json::Fields{PJ_FIELD(categories), PJ_FIELD(items), PJ_FIELD(musicEnabled)};

    // The item named so, or nullptr.
    const AudioItem* findItem(std::string_view name) const;
    // The category named so, or nullptr.
    const AudioCategory* findCategory(std::string_view name) const;
    // Item volume times its category's volume (1 for an unknown category).
    float effectiveVolume(const AudioItem& item) const;

    // Registers the component type "AudioCatalogue" so templates can hold it.
    static void registerType();
};

}  // namespace platform
