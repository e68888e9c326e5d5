/*
 * Builds the bundle layout on first use and keeps it until ResetInstance empties the slot.
 * Instance tries the text stored in the preferences, then the packaged resource, and settles for
 * an empty layout if neither can be used. Both texts go through Parse, which filters entries by
 * IsSafeBundleName. SetUpgradedBundleStructure writes only the preferences: a layout already in
 * memory stays in use until it is reset or the game starts anew.
 */
#include "content/BundleStructure.h"

#include <cctype>
#include <memory>

#include "framework/services/GameDebug.h"
#include "platform/json/Document.h"
#include "platform/json/Json.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Resources.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "GameBundleManager";
constexpr const char* kUpgradedKey = "UpgradedBundleStructure";
constexpr const char* kNeedClearKey = "NeedClearLocalBundleVersion";

std::unique_ptr<BundleStructure>& instanceSlot() {
    static std::unique_ptr<BundleStructure> instance;
    return instance;
}

}  // namespace

bool BundleStructure::Bundle::HasAtlas(std::string_view atlasName) const {
    for (const auto& a : atlas)
        if (a.name == atlasName) return true;
    return false;
}

BundleStructure& BundleStructure::Instance() {
    auto& slot = instanceSlot();
    if (slot) return *slot;
    std::optional<BundleStructure> layout;
    const std::string upgraded = UpgradedBundleStructure();
    // An empty text counts as no upgrade and leads to the built-in layout without a logged error.
    if (!upgraded.empty()) {
        std::string error;
        layout = Parse(upgraded, &error);
        if (!layout) GameDebug::LogError(kTag, "UpgradedBundleStructure is not a bundle layout: " + error);
    }
    if (!layout) {
        if (auto builtIn = platform::Resources::loadText("Data/BundleStructure")) {
            std::string error;
            layout = Parse(*builtIn, &error);
            if (!layout) GameDebug::LogError(kTag, "Data/BundleStructure is not a bundle layout: " + error);
        } else {
            GameDebug::LogError(kTag, "Data/BundleStructure is missing");
        }
    }
    // The slot is filled even when both sources fail. Later calls then return at the top without
    // reading or logging again, and GetBundle on the empty layout gives nullptr.
    slot = std::make_unique<BundleStructure>(layout ? std::move(*layout) : BundleStructure{});
    return *slot;
}

// Destroys the layout, so references from Instance and pointers from GetBundle must not be used
// afterwards. BundleRequest keeps its Bundle by value and is not affected.
void BundleStructure::ResetInstance() { instanceSlot().reset(); }

const BundleStructure::Bundle* BundleStructure::GetBundle(std::string_view name) const {
    for (const auto& bundle : Bunldes)
        if (bundle.name == name) return &bundle;
    return nullptr;
}

std::optional<BundleStructure> BundleStructure::Parse(std::string_view text, std::string* error) {
    std::string why;
    auto value = platform::json::parse(text, &why);
    if (!value || !value->is_object()) {
        if (error) *error = value ? "the top level is not an object" : why;
        return std::nullopt;
    }
    // The key is spelled like the field in jsonFields, and stored texts depend on that spelling.
    // Testing it before readInto makes a missing list an error, while an empty array is accepted.
    auto bundles = value->find("Bunldes");
    if (bundles == value->end() || !bundles->is_array()) {
        if (error) *error = "\"Bunldes\" is not an array";
        return std::nullopt;
    }
    BundleStructure layout;
    platform::json::readInto(*value, layout);
    // An unsafe name costs only its own entry; the other entries and Version are kept.
    std::erase_if(layout.Bunldes, [](const Bundle& bundle) {
        if (IsSafeBundleName(bundle.name)) return false;
        GameDebug::LogError(kTag, "Bundle layout entry with an unsafe name dropped: " + bundle.name);
        return true;
    });
    return layout;
}

// For example "ui/icons-1.ab" passes, while "/ui", "ui//icons" and "../ui" fail on a segment. The
// limit of 200 counts bytes of the whole name.
bool BundleStructure::IsSafeBundleName(std::string_view name) {
    if (name.empty() || name.size() > 200) return false;
    size_t start = 0;
    // The comparison includes name.size() so that a trailing slash is caught. For "ui/" the second
    // round starts at 3, equal to the size, and finds an empty segment; for "ui" start becomes 3,
    // past the size of 2, and the loop ends.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view segment = name.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        // Also shuts out the backslash, colon and percent sign, which have meanings of their own
        // in paths and addresses.
        for (char c : segment)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
        start = end + 1;
    }
    return true;
}

std::string BundleStructure::UpgradedBundleStructure() { return platform::Prefs::getString(kUpgradedKey); }

void BundleStructure::SetUpgradedBundleStructure(std::string_view text) { platform::Prefs::setString(kUpgradedKey, text); }

bool BundleStructure::NeedClearLocalBundleVersion() { return platform::Prefs::hasKey(kNeedClearKey); }

// The flag is the presence of the key, since NeedClearLocalBundleVersion asks only hasKey.
// Clearing must therefore delete the key; a stored 0 would still read as set.
void BundleStructure::SetNeedClearLocalBundleVersion(bool value) {
    if (value) platform::Prefs::setInt(kNeedClearKey, 1);
    else platform::Prefs::deleteKey(kNeedClearKey);
}

}  // namespace tovanest
