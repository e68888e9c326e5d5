#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Record.h"

namespace tovanest {

// The bundle layout: every bundle the game knows, its file size, its sprite atlases and whether
// its file ships inside the app. Read once per start: a downloaded layout stored under
// "UpgradedBundleStructure" wins over the built-in "Data/BundleStructure" resource.
class BundleStructure {
public:
    class ImageAtlas {
    public:
        std::string name;
        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(name)};
    };

    class Bundle {
    public:
        std::string name;
        uint64_t fileSize = 0;
        std::vector<ImageAtlas> atlas;
        bool local = false;
        static constexpr auto jsonFields =
            platform::json::Fields{PJ_FIELD(name), PJ_FIELD(fileSize), PJ_FIELD(atlas), PJ_FIELD(local)};

        bool HasAtlas(std::string_view atlasName) const;
    };

    std::vector<Bundle> Bunldes;
    int Version = 0;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(Bunldes), PJ_FIELD(Version)};

    // The layout of this start, read on first use.
    static BundleStructure& Instance();
    // Forgets the layout read so far; the next use reads it again (a new start of the game).
    static void ResetInstance();

    // The first entry of that name, or nullptr.
    const Bundle* GetBundle(std::string_view name) const;

    // A layout text: a JSON object whose "Bunldes" is an array. Entries whose name is not a safe
    // bundle name are dropped with a logged error. None (and *error) when the text is no layout.
    static std::optional<BundleStructure> Parse(std::string_view text, std::string* error = nullptr);

    // A bundle name that can safely become part of an address and a cache path: relative
    // segments of letters, digits, '_', '-' and '.', joined by '/', none empty, "." or "..".
    static bool IsSafeBundleName(std::string_view name);

    static std::string UpgradedBundleStructure();
    static void SetUpgradedBundleStructure(std::string_view text);
    static bool NeedClearLocalBundleVersion();
    static void SetNeedClearLocalBundleVersion(bool value);
};

}  // namespace tovanest
