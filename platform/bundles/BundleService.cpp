/*
 * Owns the loaded bundles of a runtime and turns file bytes into them. File loads wait in a queue
 * that the async-completion phase drains, while web requests ask cachedFile for stored bytes and
 * hand what they have to decode; both routes end in addBundle, which refuses a name already
 * loaded. Unloading moves a bundle to a released list that the next completion phase empties. Name
 * and asset lookups scan the loaded list in load order.
 */
#include "platform/bundles/BundleService.h"

#include <filesystem>

#include "platform/bundles/Bundle.h"
#include "platform/bundles/BundleEntry.h"
#include "platform/bundles/BundleLoadOperation.h"
#include "platform/device/Files.h"
#include "platform/device/Log.h"
#include "platform/scene/Resources.h"

namespace platform {

namespace {

std::string cacheRoot(const Runtime& runtime) {
    const std::string& dataDir = runtime.options().dataDir;
    // With no data directory the root stays empty; joining the parts anyway would give a relative
    // "bundle-cache" under the working directory.
    return dataDir.empty() ? std::string() : (std::filesystem::path(dataDir) / "bundle-cache").string();
}

// A folder, an unreadable file or a read that fails part-way is an error here, never an exception.
std::optional<std::string> readFile(const std::string& path, std::string* error) {
    std::error_code ec;
    // The error_code overload returns false instead of throwing, so a path that cannot be examined
    // is also reported as "no such file".
    if (!std::filesystem::exists(path, ec)) {
        *error = "no such file";
        return std::nullopt;
    }
    FileValue<std::string> read = Files::readAllBytes(path);
    if (!read.ok) {
        *error = read.error;
        return std::nullopt;
    }
    return std::move(read.value);
}

// Web requests find the handler of their runtime through this provider.
const bool g_providerInstalled = [] {
    // Installed during static initialization, before a runtime is needed: the service is looked up
    // per request, from the runtime passed in.
    BundleRequestHandler::setProvider([](Runtime& runtime) -> BundleRequestHandler* {
        return &runtime.service<BundleService>();
    });
    return true;
}();

}  // namespace

BundleService::BundleService(Runtime& runtime) : m_runtime(runtime), m_cache(cacheRoot(runtime)) {
    (void)g_providerInstalled;
    // The hook and the lookup below both capture this, so the destructor has to take both back.
    m_hook = m_runtime.registerPhaseHook(Phase::AsyncCompletions, [this] { completePending(); });
    // Templates loaded as resources resolve their asset references over every loaded bundle.
    Resources::setAssetLookup([this](const std::string& key) { return findAsset(key); });
}

BundleService::~BundleService() {
    // The callbacks go first, so neither can reach the service while its lists are being emptied.
    m_runtime.unregisterPhaseHook(m_hook);
    Resources::setAssetLookup({});
    m_pending.clear();
    m_loaded.clear();
    m_released.clear();
    m_kept.clear();
}

BundleService& BundleService::current() { return Runtime::current().service<BundleService>(); }

std::shared_ptr<BundleLoadOperation> BundleService::loadFromFileAsync(std::string path) {
    auto op = std::make_shared<BundleLoadOperation>(std::move(path));
    // The queue shares ownership with the caller, so the load completes even if the caller drops
    // the operation. The file is not touched until then.
    m_pending.push_back(op);
    return op;
}

Ref<Bundle> BundleService::addBundle(std::string bytes, std::string* error) {
    std::string why;
    auto file = BundleFile::parse(std::move(bytes), &why);
    if (!file) {
        if (error) *error = "not a bundle: " + why;
        return {};
    }
    // The name is stored inside the file, so a duplicate can be detected only after parsing.
    if (findLoaded(file->name()) != nullptr) {
        const std::string message = "Bundle '" + file->name() + "' is already loaded";
        Log::error(message);
        if (error) *error = message;
        return {};
    }
    auto bundle = std::make_unique<Bundle>(std::move(*file), this);
    // The vector holds pointers, so raw stays valid through the move and any later growth of the
    // list.
    Bundle* raw = bundle.get();
    m_loaded.push_back(std::move(bundle));
    // The manifest of a manifest bundle is read at once, so template lookups know dependencies.
    for (const auto& entry : raw->file().entries())
        if (entry.kind == "manifest") raw->loadAsset<BundleManifest>(entry.path);
    return Ref<Bundle>(raw);
}

Ref<Bundle> BundleService::findLoaded(std::string_view name) const {
    for (const auto& b : m_loaded)
        if (b->name() == name) return Ref<Bundle>(b.get());
    return {};
}

std::vector<Ref<Bundle>> BundleService::loadedBundles() const {
    std::vector<Ref<Bundle>> out;
    for (const auto& b : m_loaded) out.emplace_back(b.get());
    return out;
}

Ref<Object> BundleService::findAsset(const std::string& key) const {
    // Each bundle is asked in turn until one returns an object, so the earliest loaded bundle wins
    // a key that several contain.
    for (const auto& b : m_loaded)
        if (Ref<Object> found = b->loadAsset(key); found != nullptr) return found;
    return {};
}

std::vector<std::string> BundleService::directDependencies(std::string_view bundle) const {
    const BundleManifest* manifest = m_manifest.get();
    // Without a manifest the answer is an empty list, the same as for a bundle the manifest does
    // not list.
    return manifest ? manifest->directDependencies(bundle) : std::vector<std::string>{};
}

void BundleService::objectLoaded(Object& object) {
    if (auto* manifest = dynamic_cast<BundleManifest*>(&object)) m_manifest = Ref<BundleManifest>(manifest);
}

// Takes ownership of the objects that outlive the bundle, then parks the bundle instead of
// destroying it, so the caller's reference stays valid after this returns. Once off the loaded
// list, its name is free to be loaded again.
void BundleService::bundleUnloaded(Bundle& bundle, std::vector<std::unique_ptr<Object>> keptObjects) {
    for (auto& o : keptObjects) m_kept.push_back(std::move(o));
    for (auto it = m_loaded.begin(); it != m_loaded.end(); ++it) {
        if (it->get() == &bundle) {
            m_released.push_back(std::move(*it));
            m_loaded.erase(it);
            break;
        }
    }
}

void BundleService::completePending() {
    // Bundles unloaded since the last phase are destroyed here, so raw pointers to them must not
    // be kept across a completion phase.
    m_released.clear();
    // Loads started while this phase runs complete in the next one.
    std::vector<std::shared_ptr<BundleLoadOperation>> due;
    // Swapping also keeps the loop valid: a callback that starts another load appends to
    // m_pending, not to the vector being walked.
    due.swap(m_pending);
    for (auto& op : due) {
        std::string why;
        Ref<Bundle> bundle;
        if (auto bytes = readFile(op->path(), &why)) {
            std::string error;
            bundle = addBundle(std::move(*bytes), &error);
            // Keeps why only for errors still to be logged. addBundle has already logged a
            // duplicate name, so that case clears it; the test relies on the "not a bundle" prefix
            // addBundle writes. Two queued loads of one valid file therefore give the first a
            // bundle and the second none, with one log line.
            if (bundle == nullptr && error.rfind("not a bundle", 0) == 0) why = error;
            else why.clear();
        }
        if (!why.empty()) Log::error("Failed to read bundle file: " + op->path() + " (" + why + ")");
        // An exception from one callback is logged here so that the remaining due loads still
        // complete.
        try {
            op->complete(bundle);
        } catch (const std::exception& e) {
            Log::error(std::string("A bundle load completion callback threw: ") + e.what());
        }
    }
}

std::optional<std::string> BundleService::cachedFile(const BundleRequestInfo& request) {
    // Cache entries are keyed by URL and hash, so a request without a hash bypasses the cache.
    if (!request.hash) return std::nullopt;
    auto bytes = m_cache.read(request.url, *request.hash);
    if (!bytes) return std::nullopt;
    std::string why;
    // Parses a copy purely as a check, since the caller needs the bytes themselves; a broken entry
    // is removed so it is not found again.
    if (!BundleFile::parse(*bytes, &why)) {
        Log::warning("Dropping a broken cached bundle " + request.url + " (" + why + ")");
        m_cache.remove(request.url, *request.hash);
        return std::nullopt;
    }
    return bytes;
}

BundleDecodeResult BundleService::decode(const BundleRequestInfo& request, std::string_view bytes, bool fromCache) {
    std::string why;
    if (!BundleFile::parse(std::string(bytes), &why)) return {{}, "Not a valid bundle"};
    // Only well-formed bundles are stored, so a bad answer is never served from the cache later.
    if (!fromCache && request.hash) {
        BundleCacheResult stored = m_cache.store(request.url, *request.hash, bytes);
        // A failed store is only logged, and the bundle still loads from the bytes in hand.
        if (!stored.ok) Log::error("Failed to store bundle in cache: " + stored.error);
    }
    std::string error;
    // Storing comes before this step, so an answer refused for a duplicate name has still been
    // offered to the cache.
    Ref<Bundle> bundle = addBundle(std::string(bytes), &error);
    if (bundle == nullptr) return {{}, error};
    return {Ref<Object>(bundle), ""};
}

}  // namespace platform
