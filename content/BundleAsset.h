#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/BundleVersion.h"
#include "platform/bundles/Bundle.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/scene/Ref.h"

namespace tovanest {

// One entry of the asset-name index: the owning bundle, the asset's full path inside it and its
// key (the file name without folders and extension).
struct BundleAssetInfo {
    std::string bundle;
    std::string path;
    std::string tag;
};

// One loaded bundle: the bundle itself, the hash it was loaded with, its loaded sprite atlases
// (in load order) and a cache of the objects already handed out, keyed exactly as asked.
class BundleAsset {
public:
    BundleAsset(platform::Ref<platform::Bundle> bundle, std::string hash128, std::optional<BundleVersionItem> bv);
    ~BundleAsset();
    BundleAsset(const BundleAsset&) = delete;
    BundleAsset& operator=(const BundleAsset&) = delete;

    // The cached object of that key when it is still alive and a T; otherwise the bundle's asset
    // of that path or name as a T (cached), or none.
    template <class T>
    platform::Ref<T> LoadAsset(std::string_view assetName) {
        const std::string key(assetName);
        if (auto it = m_objectMap.find(key); it != m_objectMap.end()) {
            if (it->second != nullptr) {
                if (auto typed = it->second.template as<T>(); typed != nullptr) return typed;
                m_objectMap.erase(it);
                return {};
            }
            m_objectMap.erase(it);
        }
        platform::Bundle* bundle = m_bundle.get();
        if (!bundle) return {};
        platform::Ref<T> loaded = bundle->loadAsset<T>(key);
        if (loaded == nullptr) {
            m_objectMap.erase(key);
            return {};
        }
        m_objectMap.emplace(key, platform::Ref<platform::Object>(loaded));
        return loaded;
    }

    // A copy of the named sprite from the first loaded atlas that has it, named as asked.
    platform::Ref<platform::Sprite> GetSprite(std::string_view name);

    // Every atlas the layout lists for this bundle, only while none is loaded yet.
    void LoadAllSpriteAtlas();
    // One atlas (its reduced "_low" copy first while high quality is off).
    void LoadSpriteAtlas(std::string_view atlasName);
    // Every listed atlas not loaded yet, one by one.
    void LoadUnloadSpriteAtlas();

    // Drops atlases and cached objects and unloads the bundle, destroying its objects.
    void Unload();
    // Another bundle was unloaded: when this one depends on it, its cached objects are dropped.
    void OnReceivedUnloadMessage(std::string_view unloadBundle);

    const std::string& GetHash128() const { return m_hash128; }
    const std::string& Name() const { return m_name; }
    platform::Ref<platform::Bundle> GetBundle() const { return m_bundle; }
    const std::optional<BundleVersionItem>& VersionItem() const { return m_bv; }
    bool HasAtlas(std::string_view atlasName) const;
    std::vector<std::string> AtlasNames() const;
    size_t CachedObjectCount() const { return m_objectMap.size(); }

private:
    // Loads the atlas asset of that name and stores it; false when the bundle has no such atlas.
    bool TryLoadAtlas(const std::string& atlasName);
    void StoreAtlas(const std::string& atlasName, platform::Ref<platform::SpriteAtlas> atlas);

    std::string m_hash128;
    platform::Ref<platform::Bundle> m_bundle;
    std::string m_name;
    std::vector<std::pair<std::string, platform::Ref<platform::SpriteAtlas>>> m_atlasMap;
    std::map<std::string, platform::Ref<platform::Object>, std::less<>> m_objectMap;
    std::optional<BundleVersionItem> m_bv;
    std::vector<std::unique_ptr<platform::Sprite>> m_spriteCopies;  // owned copies handed out by GetSprite
};

}  // namespace tovanest
