/*
 * Searches and edits a list of version records and keeps it in the preferences as JSON. Lookups
 * return the first match but removals take out every match, so a bundle listed twice is gone after
 * one RemoveBundle. Edits stay in memory until Store writes them.
 */
#include "content/BundleVersion.h"

#include <algorithm>

#include "framework/services/GameDebug.h"
#include "platform/json/Json.h"
#include "platform/prefs/Prefs.h"

namespace tovanest {

// The pointer leads into values, so adding or removing records can invalidate it.
BundleVersionItem* BundleVersion::Find(std::string_view bundle) {
    for (auto& item : values)
        if (item.bundle == bundle) return &item;
    return nullptr;
}

const BundleVersionItem* BundleVersion::Find(std::string_view bundle) const {
    for (const auto& item : values)
        if (item.bundle == bundle) return &item;
    return nullptr;
}

const BundleVersionItem* BundleVersion::FindHash(std::string_view hash) const {
    for (const auto& item : values)
        if (item.hash128 == hash) return &item;
    return nullptr;
}

void BundleVersion::RemoveBundle(std::string_view bundle) {
    std::erase_if(values, [&](const BundleVersionItem& item) { return item.bundle == bundle; });
}

void BundleVersion::RemoveHash(std::string_view hash) {
    std::erase_if(values, [&](const BundleVersionItem& item) { return item.hash128 == hash; });
}

std::string BundleVersion::ToJson() const { return platform::json::toJson(*this); }

std::optional<BundleVersion> BundleVersion::Load(std::string_view key) {
    // None means that nothing was stored, which callers can tell apart from the empty list given
    // for a broken text.
    if (!platform::Prefs::hasKey(key)) return std::nullopt;
    const std::string text = platform::Prefs::getString(key);
    std::string error;
    auto list = platform::json::fromJson<BundleVersion>(text, &error);
    if (!list) {
        GameDebug::LogError("GameBundleManager", "Stored bundle list " + std::string(key) + " is broken: " + error);
        // The broken text stays in the preferences until a Store under the same key replaces it.
        return BundleVersion{};
    }
    return list;
}

void BundleVersion::Store(std::string_view key) const { platform::Prefs::setString(key, ToJson()); }

}  // namespace tovanest
