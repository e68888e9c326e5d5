/*
 * Reads the audio template's JSON and picks out the clips to generate. read looks for the first
 * AudioCatalogue component with an items array, then turns its usable items into Clips, and path
 * later maps a Clip to its folder and suffix by its music flag. Malformed JSON, a missing
 * catalogue or a bad clip name fails the whole read; an item with no usable clip is just passed
 * over.
 */
#include "tools/make_sounds/SoundCatalogue.h"

#include <set>

#include "platform/json/Document.h"

namespace tovanest::sounds {

std::string SoundCatalogue::Clip::path() const {
    return music ? "bundles/audio/game_music/" + clip + ".ogg" : "bundles/audio/game_sound/" + clip + ".wav";
}

std::optional<std::vector<SoundCatalogue::Clip>> SoundCatalogue::read(const std::string& templateText, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<std::vector<Clip>> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::string why;
    auto doc = platform::json::parse(templateText, &why);
    if (!doc) return fail("bad JSON: " + why);
    // The result points into doc, so doc has to outlive the loop over the items.
    const auto* items = [&]() -> const platform::json::Value* {
        if (!doc->is_object() || !doc->contains("components") || !(*doc)["components"].is_array()) return nullptr;
        for (const auto& component : (*doc)["components"]) {
            if (component.is_object() && platform::json::getString(component, "type") == "AudioCatalogue" &&
                component.contains("fields") && component["fields"].contains("items") &&
                component["fields"]["items"].is_array())
                return &component["fields"]["items"];
        }
        return nullptr;
    }();
    if (!items) return fail("no AudioCatalogue component with items");
    std::vector<Clip> clips;
    std::set<std::string> seen;
    for (const auto& item : *items) {
        if (!item.is_object() || !item.contains("clips") || !item["clips"].is_array() || item["clips"].empty()) continue;
        const auto& first = item["clips"][0];
        if (!first.is_string() || first.get<std::string>().empty()) continue;
        Clip clip;
        clip.item = platform::json::getString(item, "name");
        clip.clip = first.get<std::string>();
        clip.music = platform::json::getString(item, "category") == "Music";
        clip.seconds = platform::json::getDouble(item, "length", 1.0);
        // The name becomes part of a path and gets its suffix from path(), so a separator or dot
        // is refused: "a.b" or "x/y" ends the read with an error.
        if (clip.clip.find_first_of("/\\.") != std::string::npos) return fail("the clip name '" + clip.clip + "' is not a file name");
        // When two items name the same clip, the first one's category and length win.
        if (!seen.insert(clip.clip).second) continue;
        clips.push_back(std::move(clip));
    }
    return clips;
}

}  // namespace tovanest::sounds
