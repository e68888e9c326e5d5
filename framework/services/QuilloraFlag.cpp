/*
 * Turns the stored extension text into a map of flags and answers lookups from that map. New
 * server text goes into the store first and Parse reads it back from there, so construction and
 * loading share one path.
 */
#include "framework/services/QuilloraFlag.h"

#include <cctype>

#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "platform/text/Numbers.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "QuilloraFlag";

bool IsBlank(std::string_view text) {
    for (char c : text) {
        // The cast is needed because isspace is undefined for negative char values.
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

QuilloraFlag::QuilloraFlag() { Parse(); }

void QuilloraFlag::LoadServerFlag(std::string_view serverdata, std::function<void()> onComplete) {
    if (IsBlank(serverdata)) {
        Parse();
        return;
    }
    DB::SetString(kStoreKey, serverdata);
    Parse();
    if (onComplete) onComplete();
}

void QuilloraFlag::Parse() {
    // Cleared so that flags absent from the new text do not linger.
    m_serverExtend.clear();
    const std::string text = DB::GetString(kStoreKey);
    size_t start = 0;
    // For "a,1|b" the pieces span 0 to 3 and 4 to 5; start then becomes 6, past the size of 5, and
    // the loop ends. An empty text gives one empty piece, which is skipped.
    while (start <= text.size()) {
        size_t end = text.find('|', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view piece = std::string_view(text).substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        const size_t comma = piece.find(',');
        if (comma == std::string_view::npos) continue;  // a name without a value
        const std::string_view name = piece.substr(0, comma);
        std::string_view value = piece.substr(comma + 1);
        value = value.substr(0, value.find(','));  // parts after the value are ignored
        m_serverExtend.emplace(std::string(name), std::string(value));  // the first occurrence wins
    }
}

int QuilloraFlag::GetIntFlag(std::string_view key) const { return GetIntFlag(key, 0); }

int QuilloraFlag::GetIntFlag(std::string_view key, int defaultValue) const {
    auto it = m_serverExtend.find(key);
    // A missing flag gives the default silently; only a malformed value is logged.
    if (it == m_serverExtend.end()) return defaultValue;
    int32_t value = 0;
    if (!platform::tryParseInt32(it->second, value)) {
        GameDebug::LogError(kTag, "Flag " + std::string(key) + " is not an int: \"" + it->second + "\"");
        return defaultValue;
    }
    return value;
}

std::string QuilloraFlag::GetStringFlag(std::string_view key) const {
    auto it = m_serverExtend.find(key);
    return it == m_serverExtend.end() ? std::string() : it->second;
}

}  // namespace tovanest
