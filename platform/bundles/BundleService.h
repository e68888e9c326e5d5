#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundleManifest.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/web/BundleRequestHandler.h"

namespace platform {

class Bundle;
class BundleLoadOperation;

// The bundles of one runtime (a runtime service): every loaded bundle, pending file loads, the
// versioned cache under <dataDir>/bundle-cache, and the web side of getBundle. Loaded bundles and
// the objects loaded from them live until they are unloaded or the runtime ends.
class BundleService final : public BundleRequestHandler {
public:
    explicit BundleService(Runtime& runtime);
    ~BundleService() override;
    BundleService(const BundleService&) = delete;
    BundleService& operator=(const BundleService&) = delete;

    // The service of the current runtime (created on first use).
    static BundleService& current();

    std::shared_ptr<BundleLoadOperation> loadFromFileAsync(std::string path);

    // Makes a bundle of file bytes and registers it. None, and *error set, when the bytes are not
    // a bundle ("not a bundle: ...") or a bundle of that name is loaded (the logged message).
    Ref<Bundle> addBundle(std::string bytes, std::string* error = nullptr);

    Ref<Bundle> findLoaded(std::string_view name) const;
    std::vector<Ref<Bundle>> loadedBundles() const;
    // The first asset of that name or path among the loaded bundles, in load order.
    Ref<Object> findAsset(const std::string& key) const;

    // The manifest read most recently from a loaded manifest bundle; none before.
    Ref<BundleManifest> manifest() const { return m_manifest; }
    std::vector<std::string> directDependencies(std::string_view bundle) const;

    const BundleCache& cache() const { return m_cache; }

    // BundleRequestHandler (web getBundle).
    std::optional<std::string> cachedFile(const BundleRequestInfo& request) override;
    BundleDecodeResult decode(const BundleRequestInfo& request, std::string_view bytes, bool fromCache) override;

    // Called by bundles.
    void objectLoaded(Object& object);
    void bundleUnloaded(Bundle& bundle, std::vector<std::unique_ptr<Object>> keptObjects);

private:
    void completePending();

    Runtime& m_runtime;
    Runtime::HookId m_hook = 0;
    BundleCache m_cache;
    std::vector<std::unique_ptr<Bundle>> m_loaded;    // load order
    std::vector<std::unique_ptr<Bundle>> m_released;  // unloaded; freed at the next completion phase
    std::vector<std::unique_ptr<Object>> m_kept;      // objects of bundles unloaded without destroying them
    std::vector<std::shared_ptr<BundleLoadOperation>> m_pending;
    Ref<BundleManifest> m_manifest;
};

}  // namespace platform
