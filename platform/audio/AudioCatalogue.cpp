/*
 * Looks up items and categories by exact, case-sensitive name with a linear scan; on duplicate
 * names the first entry wins.
 */
#include "platform/audio/AudioCatalogue.h"

#include "platform/scene/ComponentRegistry.h"

namespace platform {

const AudioItem* AudioCatalogue::findItem(std::string_view name) const {
    for (const auto& item : items) {
        // Points into the vector, so adding or removing items may invalidate it.
        if (item.name == name) return &item;
    }
    return nullptr;
}

const AudioCategory* AudioCatalogue::findCategory(std::string_view name) const {
    for (const auto& category : categories) {
        if (category.name == name) return &category;
    }
    return nullptr;
}

float AudioCatalogue::effectiveVolume(const AudioItem& item) const {
    // An item at 0.5 in a category at 0.4 gives 0.2; the product is not clamped.
    const AudioCategory* category = findCategory(item.category);
    return item.volume * (category ? category->volume : 1.0f);
}

void AudioCatalogue::registerType() { ComponentRegistry::registerComponent<AudioCatalogue>("AudioCatalogue"); }

}  // namespace platform
