/*
 * Forwards static calls to the bundle service of whichever runtime is current at the time of the
 * call, and keeps no state itself. The cache calls reach the service's cache through its const
 * accessor.
 */
#include "platform/bundles/Bundles.h"

#include "platform/bundles/BundleService.h"

namespace platform {

std::shared_ptr<BundleLoadOperation> Bundles::loadFromFileAsync(const std::string& path) {
    return BundleService::current().loadFromFileAsync(path);
}

Ref<Bundle> Bundles::findLoaded(std::string_view name) { return BundleService::current().findLoaded(name); }

std::vector<Ref<Bundle>> Bundles::loadedBundles() { return BundleService::current().loadedBundles(); }

void Bundles::registerAssetKind(std::string kind, AssetFactory factory) {
    // Goes to the AssetKinds registry directly, not through the current runtime's service, so a
    // kind can be registered before that service exists.
    AssetKinds::registerKind(std::move(kind), std::move(factory));
}

bool Bundles::isVersionCached(std::string_view url, std::string_view hash) {
    return BundleService::current().cache().isVersionCached(url, hash);
}

BundleCacheResult Bundles::clearOtherCachedVersions(std::string_view fileName, std::string_view keepHash) {
    return BundleService::current().cache().clearOtherCachedVersions(fileName, keepHash);
}

BundleCacheResult Bundles::clearAllCachedVersions(std::string_view fileName) {
    return BundleService::current().cache().clearAllCachedVersions(fileName);
}

// Affects only the cache; bundles already loaded stay in the service's list.
BundleCacheResult Bundles::clearCache() { return BundleService::current().cache().clearCache(); }

}  // namespace platform
