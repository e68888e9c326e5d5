/*
 * Builds each new set of flags in a local map and puts it in force only once the whole file has
 * been read and parsed, so a failed fetch leaves the current values untouched. Keys and GetValue
 * read only the active map, which is empty until a fetch has filled it.
 */
#include "framework/services/LocalRemoteConfigKit.h"

#include <utility>

#include "platform/device/Files.h"
#include "platform/json/Document.h"

namespace tovanest {

LocalRemoteConfigKit::LocalRemoteConfigKit(std::string flagFile) : m_flagFile(std::move(flagFile)) {}

bool LocalRemoteConfigKit::FetchAndActivate(double /*maxCacheAgeSeconds*/, std::function<void(bool)> onActivated,
                                            std::string& failure) {
    // Starts empty, so a flag removed from the file also disappears from the values in force.
    std::map<std::string, std::string, std::less<>> fetched;
    if (!m_flagFile.empty()) {
        auto file = platform::Files::readAllText(m_flagFile);
        if (!file) {
            failure = "cannot read the flag file: " + file.error;
            return false;
        }
        std::string error;
        auto doc = platform::json::parse(file.value, &error);
        if (!doc) {
            failure = "the flag file " + m_flagFile + " is not JSON: " + error;
            return false;
        }
        if (!doc->is_object()) {
            failure = "the flag file " + m_flagFile + " does not hold a JSON object";
            return false;
        }
        for (const auto& [key, value] : doc->items()) fetched[key] = platform::json::textForm(value);
    } else {
        fetched = m_active;  // nothing to fetch from: the values in force stay
    }
    // Compared before the move below empties fetched. Rereading an unedited file gives false;
    // changing a flag from 120 to 130 gives true.
    const bool changed = fetched != m_active;
    m_active = std::move(fetched);
    if (onActivated) onActivated(changed);
    return true;
}

std::vector<std::string> LocalRemoteConfigKit::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(m_active.size());
    for (const auto& entry : m_active) keys.push_back(entry.first);
    return keys;
}

std::string LocalRemoteConfigKit::GetValue(std::string_view key) const {
    auto it = m_active.find(key);
    return it == m_active.end() ? std::string() : it->second;
}

}  // namespace tovanest
