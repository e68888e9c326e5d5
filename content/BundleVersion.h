#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Record.h"

namespace tovanest {

// One version record of a bundle: the bundle, its content hash (32 hex digits), where that
// version comes from (empty for the local list) and its direct dependencies.
class BundleVersionItem {
public:
    std::string bundle;
    std::string hash128;
    std::string url;
    std::vector<std::string> dependencies;

    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(bundle), PJ_FIELD(hash128), PJ_FIELD(url), PJ_FIELD(dependencies)};
};

// A list of version records, stored as {"values":[...]}.
class BundleVersion {
public:
    std::vector<BundleVersionItem> values;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(values)};

    // The first record of that bundle, or nullptr.
    BundleVersionItem* Find(std::string_view bundle);
    const BundleVersionItem* Find(std::string_view bundle) const;
    const BundleVersionItem* FindHash(std::string_view hash) const;
    void RemoveBundle(std::string_view bundle);
    void RemoveHash(std::string_view hash);
    bool Empty() const { return values.empty(); }

    std::string ToJson() const;
    // The list stored under a preferences key; none when the key is absent. A stored text that
    // does not read as a list logs an error and reads as an empty list.
    static std::optional<BundleVersion> Load(std::string_view key);
    void Store(std::string_view key) const;
};

}  // namespace tovanest
