#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bundles/AssetKinds.h"
#include "platform/bundles/Bundle.h"
#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundleLoadOperation.h"
#include "platform/bundles/DataAsset.h"
#include "platform/json/Json.h"

namespace platform {

// The bundles facade over the current runtime.
class Bundles {
public:
    // Loads a bundle file; completes in the next async-completion phase. A file that cannot be
    // read as a bundle gives none and logs "Failed to read bundle file: <path>"; a bundle whose
    // name is already loaded gives none and logs "Bundle '<name>' is already loaded".
    static std::shared_ptr<BundleLoadOperation> loadFromFileAsync(const std::string& path);

    static Ref<Bundle> findLoaded(std::string_view name);
    static std::vector<Ref<Bundle>> loadedBundles();

    // A loader for an entry kind (texture, sprite, atlas, ...); replaces any earlier one.
    static void registerAssetKind(std::string kind, AssetFactory factory);

    // Makes record type T readable from data entries whose meta "type" is typeName. T has a JSON
    // field table; a T deriving from DataAsset is loaded as itself, any other T inside a
    // DataRecord<T>. Members missing from the data keep T's constructor values.
    template <class T>
    static void registerDataType(std::string typeName) {
        AssetKinds::registerDataType(std::move(typeName),
            [](const nlohmann::ordered_json& value, std::string* error) -> std::unique_ptr<DataAsset> {
                if (!json::detail::isObject(value)) {
                    if (error) *error = "the value is not a JSON object";
                    return nullptr;
                }
                if constexpr (std::is_base_of_v<DataAsset, T>) {
                    auto asset = std::make_unique<T>();
                    json::readInto(value, static_cast<T&>(*asset));
                    return asset;
                } else {
                    auto asset = std::make_unique<DataRecord<T>>();
                    json::readInto(value, asset->record());
                    return asset;
                }
            });
    }

    // The versioned cache under <dataDir>/bundle-cache (see BundleCache).
    static bool isVersionCached(std::string_view url, std::string_view hash);
    static BundleCacheResult clearOtherCachedVersions(std::string_view fileName, std::string_view keepHash);
    static BundleCacheResult clearAllCachedVersions(std::string_view fileName);
    static BundleCacheResult clearCache();
};

}  // namespace platform
