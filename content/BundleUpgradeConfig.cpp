/*
 * Checks the shape of the server's upgrade description and reads it into a config. HasOneLineShape
 * looks only at the outer brackets and line breaks, and Parse does the JSON reading; neither calls
 * the other, so a caller that needs both checks must make both calls. The read helpers accept an
 * absent key but not one of the wrong type, and one failure discards the whole config.
 */
#include "content/BundleUpgradeConfig.h"

#include "platform/json/Document.h"
#include "platform/json/Json.h"

namespace tovanest {

// Without a default case, compilers that check switches can report a new value that has no name. A
// number outside the enum gives "Unknown".
const char* ToString(UpgradeResult result) {
    switch (result) {
        case UpgradeResult::HotUpgrade: return "HotUpgrade";
        case UpgradeResult::ForceUpgrade: return "ForceUpgrade";
        case UpgradeResult::ForceAndHotUpgrade: return "ForceAndHotUpgrade";
        case UpgradeResult::VersionNoMatch: return "VersionNoMatch";
        case UpgradeResult::NetError: return "NetError";
    }
    return "Unknown";
}

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The i + 2 bound keeps a text that ends inside the three-byte sequence from being read past its
// end.
bool isLineBreak(std::string_view text, size_t i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') return true;
    // U+2028 and U+2029 (E2 80 A8 / E2 80 A9) end a line too.
    return static_cast<unsigned char>(c) == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
           (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9);
}

bool readInt(const platform::json::Value& obj, const char* key, int& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_number_integer()) return false;
    const auto v = it->get<int64_t>();
    // The range is tested in 64 bits before narrowing, so 2147483648 is refused instead of turning
    // into a different int.
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool readNames(const platform::json::Value& obj, const char* key, std::vector<std::string>& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_array()) return false;
    // On a failure out may already hold the earlier names; Parse then drops the config, so a
    // partial list does not reach its caller.
    for (const auto& name : *it) {
        if (!name.is_string()) return false;
        out.push_back(name.get<std::string>());
    }
    return true;
}

}  // namespace

bool BundleUpgradeConfig::HasOneLineShape(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    // Must come before the two reads below: in a blank text begin equals end, and there is no
    // character to look at.
    if (end - begin < 2) return false;
    const char open = text[begin];
    const char close = text[end - 1];
    if (!((open == '{' && close == '}') || (open == '[' && close == ']'))) return false;
    // Scans only the trimmed range, so "{}" followed by a newline passes, while a newline between
    // the braces fails.
    for (size_t i = begin; i < end; ++i)
        if (isLineBreak(text, i)) return false;
    return true;
}

std::optional<BundleUpgradeConfig> BundleUpgradeConfig::Parse(std::string_view text) {
    auto value = platform::json::parse(text);
    // A top-level array is refused here, although HasOneLineShape lets "[...]" through.
    if (!value || !value->is_object()) return std::nullopt;
    BundleUpgradeConfig config;
    if (!readInt(*value, "upgradeVersion", config.upgradeVersion) || !readInt(*value, "minVersion", config.minVersion) ||
        !readInt(*value, "maxVersion", config.maxVersion) ||
        !readInt(*value, "upgradeBundleStructureVersion", config.upgradeBundleStructureVersion) ||
        !readNames(*value, "upgradeBundles", config.upgradeBundles) ||
        !readNames(*value, "forceBundles", config.forceBundles))
        return std::nullopt;
    return config;
}

}  // namespace tovanest
