#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Object.h"

namespace platform {

// The content manifest: every bundle of a build with the MD5 of its file and its direct
// dependencies. It is the one asset of the manifest bundle, which is named after the platform
// ("Android"). Text form: {"bundles":[{"name":..,"hash":..,"dependencies":[..]}, ...]}.
class BundleManifest : public Object {
public:
    struct Item {
        std::string name;
        std::string hash;  // 32 lower-case hex digits
        std::vector<std::string> dependencies;
    };

    static constexpr std::string_view UnknownHash = "00000000000000000000000000000000";

    explicit BundleManifest(std::string name = "manifest", std::vector<Item> items = {});

    // nullopt and *error set when the text is not a manifest.
    static std::optional<std::vector<Item>> parseItems(std::string_view text, std::string* error = nullptr);
    static std::string toText(const std::vector<Item>& items);

    // The MD5 of the bundle's file as 32 lower-case hex digits; all zeros for an unknown bundle.
    std::string hashOf(std::string_view bundle) const;
    std::vector<std::string> allBundles() const;
    std::vector<std::string> directDependencies(std::string_view bundle) const;
    // Every bundle reachable through dependencies, depth first in listing order, each once,
    // never the bundle itself (cycles are tolerated).
    std::vector<std::string> allDependencies(std::string_view bundle) const;

    const std::vector<Item>& items() const { return m_items; }

private:
    const Item* find(std::string_view bundle) const;
    std::vector<Item> m_items;
};

}  // namespace platform
