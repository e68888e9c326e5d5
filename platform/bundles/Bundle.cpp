/*
 * Serves the assets of one parsed bundle file, creating an entry's objects the first time they are
 * asked for. A name or path is resolved to an entry index, and the slot with that index holds the
 * objects that the loader from AssetKinds made. New objects are reported to the service, if there
 * is one. Unloading empties the slots for good: afterwards loads return nothing.
 */
#include "platform/bundles/Bundle.h"

#include <cctype>

#include "platform/bundles/AssetKinds.h"
#include "platform/bundles/BundleEntry.h"
#include "platform/bundles/BundleService.h"
#include "platform/device/Log.h"

namespace platform {

namespace {
// tolower is undefined for negative values, hence the cast to unsigned char first.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

// Only the last dot counts: "ui/icon.small.png" gives "icon.small". A name that starts with its
// only dot, such as ".config", is kept whole.
std::string Bundle::assetName(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = file.find_last_of('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
}

// The base class is initialised before the members, so file.name() is read before file is moved
// from.
Bundle::Bundle(BundleFile file, BundleService* service)
    : Object(file.name()), m_file(std::move(file)), m_service(service) {
    const auto& entries = m_file.entries();
    m_slots.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        // emplace leaves an existing key alone, which is what makes the first entry in index order
        // win.
        m_byPath.emplace(lower(entries[i].path), static_cast<int>(i));
        m_byName.emplace(lower(assetName(entries[i].path)), static_cast<int>(i));
    }
}

Bundle::~Bundle() = default;

std::vector<std::string> Bundle::allAssetPaths() const {
    std::vector<std::string> paths;
    for (const auto& e : m_file.entries()) paths.push_back(e.path);
    return paths;
}

// A full path match beats a name match, even when the entry with that name comes earlier in the
// index.
int Bundle::findEntry(std::string_view nameOrPath) const {
    const std::string key = lower(nameOrPath);
    if (auto it = m_byPath.find(key); it != m_byPath.end()) return it->second;
    if (auto it = m_byName.find(key); it != m_byName.end()) return it->second;
    return -1;
}

std::vector<Object*> Bundle::loadObjects(std::string_view nameOrPath) {
    if (m_unloaded) return {};
    const int index = findEntry(nameOrPath);
    if (index < 0) return {};
    // This reference is held while the loader runs, and the loader may load other entries, so
    // m_slots must not be resized or cleared during that time.
    Slot& slot = m_slots[static_cast<size_t>(index)];
    const BundleEntry& entry = m_file.entries()[static_cast<size_t>(index)];

    // An object the game destroyed itself is read again; the entry's other objects stay alive.
    bool stale = false;
    for (const auto& o : slot.objects) stale = stale || o->isDestroyed();
    if (stale) {
        // Survivors move to m_retired instead of being freed, since they may still be in use; the
        // reload then makes new objects for the whole entry.
        for (auto& o : slot.objects)
            if (!o->isDestroyed()) m_retired.push_back(std::move(o));
        slot.objects.clear();
    }

    if (slot.objects.empty()) {
        // The flag is set only while this entry's loader is running, so finding it set means the
        // loader asked for its own entry, directly or through others.
        if (slot.loading) {
            Log::warning("Bundle '" + name() + "': asset '" + entry.path + "' refers to itself while loading");
            return {};
        }
        const AssetFactory* factory = AssetKinds::find(entry.kind);
        if (!factory) {
            Log::warning("Bundle '" + name() + "': no loader for asset kind '" + entry.kind + "' (" + entry.path + ")");
            return {};
        }
        slot.loading = true;
        AssetLoadContext ctx{*this, entry, m_file.payload(entry), assetName(entry.path)};
        std::vector<std::unique_ptr<Object>> made;
        try {
            made = (*factory)(ctx);
        } catch (const std::exception& e) {
            Log::error("Bundle '" + name() + "': loading asset '" + entry.path + "' failed: " + e.what());
            made.clear();
        }
        slot.loading = false;
        // Null results are dropped and the order is kept, so the main object stays first.
        for (auto& o : made)
            if (o) slot.objects.push_back(std::move(o));
        if (m_service)
            for (const auto& o : slot.objects) m_service->objectLoaded(*o);
    }
    std::vector<Object*> out;
    for (const auto& o : slot.objects) out.push_back(o.get());
    return out;
}

Ref<Object> Bundle::lookupTemplateAsset(const std::string& key) {
    if (Ref<Object> own = loadAsset(key); own != nullptr) return own;
    if (!m_service) return {};
    // Dependencies are asked with loadAsset, not with this method, so the search goes one level
    // deep and bundles that depend on each other cannot send it round in circles.
    for (const std::string& dep : m_service->directDependencies(name())) {
        Ref<Bundle> bundle = m_service->findLoaded(dep);
        if (bundle == nullptr || bundle.get() == this) continue;
        if (Ref<Object> found = bundle->loadAsset(key); found != nullptr) return found;
    }
    return {};
}

void Bundle::unload(bool destroyLoadedObjects) {
    if (m_unloaded) return;
    // Set before anything is released, so a load or a second unload from here on does nothing.
    m_unloaded = true;
    std::vector<std::unique_ptr<Object>> objects;
    for (auto& slot : m_slots)
        for (auto& o : slot.objects) objects.push_back(std::move(o));
    for (auto& o : m_retired) objects.push_back(std::move(o));
    m_slots.clear();
    m_retired.clear();
    if (destroyLoadedObjects) {
        // All objects are marked before the first is freed, so none sees another as alive while it
        // is being destroyed.
        for (auto& o : objects) o->markDestroyed();
        objects.clear();
    }
    markDestroyed();
    if (m_service) m_service->bundleUnloaded(*this, std::move(objects));
}

}  // namespace platform
