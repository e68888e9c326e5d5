#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bundles/BundleFile.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

namespace platform {

class BundleService;

// A loaded bundle. Its name is the bundle's name ("ui/ui_hud"). Assets are read on demand with
// loadAsset; each entry is read once and its objects are kept (owned by the bundle) until the
// bundle is unloaded, so a repeated load gives the same object and instance id.
class Bundle final : public Object {
public:
    // Bundles are made by the bundle service (loadFromFileAsync, getBundle); `service` may be null
    // for a bundle read outside a runtime.
    Bundle(BundleFile file, BundleService* service);
    ~Bundle() override;

    // Every asset path, in index order.
    std::vector<std::string> allAssetPaths() const;
    const BundleFile& file() const { return m_file; }

    // The asset named by its full path, else by its file name without extension (both
    // case-insensitive; the first match in index order wins), when the entry yields a T.
    // None when nothing matches, the entry cannot be read or it holds no T.
    template <class T>
    Ref<T> loadAsset(std::string_view nameOrPath) {
        for (Object* object : loadObjects(nameOrPath))
            if (auto* typed = dynamic_cast<T*>(object)) return Ref<T>(typed);
        return {};
    }
    // The main object of the matching entry.
    Ref<Object> loadAsset(std::string_view nameOrPath) { return loadAsset<Object>(nameOrPath); }

    // Index of the entry a name or path selects, or -1.
    int findEntry(std::string_view nameOrPath) const;

    // Releases the bundle: its name can be loaded again and handles to it read none.
    // destroyLoadedObjects = true destroys every object loaded from it (handles to them read none);
    // false leaves them alive for whoever still uses them.
    void unload(bool destroyLoadedObjects);
    bool isUnloaded() const { return m_unloaded; }

    // The lookup its templates resolve {"asset":key} with: this bundle, then its loaded direct
    // dependencies (as the current manifest lists them).
    Ref<Object> lookupTemplateAsset(const std::string& key);

    // The key of an asset path: the file name without folders and extension.
    static std::string assetName(std::string_view path);

private:
    struct Slot {
        std::vector<std::unique_ptr<Object>> objects;
        bool loading = false;
    };

    std::vector<Object*> loadObjects(std::string_view nameOrPath);

    BundleFile m_file;
    BundleService* m_service;  // non-owning; outlives the bundle
    std::map<std::string, int, std::less<>> m_byPath;
    std::map<std::string, int, std::less<>> m_byName;
    std::vector<Slot> m_slots;                         // one per entry
    std::vector<std::unique_ptr<Object>> m_retired;    // live objects of entries that were reloaded
    bool m_unloaded = false;
};

}  // namespace platform
