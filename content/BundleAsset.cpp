/*
 * Serves sprites out of one loaded bundle and decides which of its atlases, full or reduced, are
 * in memory. The layout in BundleStructure, looked up by the bundle's own name, says which atlases
 * exist; the quality setting picks between a name and its "_low" twin, and loaded atlases collect
 * in m_atlasMap. GetSprite searches those atlases and caches its copy in the same m_objectMap that
 * LoadAsset fills, so an atlas has to be loaded before its sprites can be found.
 */
#include "content/BundleAsset.h"

#include <algorithm>

#include "content/BundleStructure.h"
#include "framework/app/App.h"
#include "framework/services/GameDebug.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "GameBundleManager";

bool endsWithLow(std::string_view name) { return name.size() >= 4 && name.substr(name.size() - 4) == "_low"; }

// Without an App instance the full-size atlases are chosen.
bool highQuality() { return App::Instance == nullptr || App::Instance->OpenHighQuality(); }

std::string missingAtlas(std::string_view name) {
    return "图集[" + std::string(name) + "]不存在请检查 BundleStructure.json !";
}

}  // namespace

// The name comes from the bundle itself and is later the key into BundleStructure; with no bundle
// it stays empty.
BundleAsset::BundleAsset(platform::Ref<platform::Bundle> bundle, std::string hash128, std::optional<BundleVersionItem> bv)
    : m_hash128(std::move(hash128)), m_bundle(std::move(bundle)), m_bv(std::move(bv)) {
    if (platform::Bundle* b = m_bundle.get()) m_name = b->name();
}

// Handles from GetSprite may outlive this object, so the copies are marked destroyed before
// m_spriteCopies frees them. The bundle is not unloaded here; that takes Unload().
BundleAsset::~BundleAsset() {
    for (auto& sprite : m_spriteCopies) sprite->markDestroyed();
}

platform::Ref<platform::Sprite> BundleAsset::GetSprite(std::string_view name) {
    const std::string key(name);
    if (auto it = m_objectMap.find(key); it != m_objectMap.end()) {
        // The map is shared with LoadAsset, so a live object cached there under this key is
        // answered from here, and the atlases are not searched.
        if (it->second != nullptr) return it->second.as<platform::Sprite>();
        m_objectMap.erase(it);
    }
    for (const auto& [atlasName, atlas] : m_atlasMap) {
        platform::SpriteAtlas* a = atlas.get();
        if (!a || a->spriteCount() == 0) continue;
        std::unique_ptr<platform::Sprite> copy = a->getSprite(key);
        if (!copy) continue;
        copy->setName(key);
        platform::Ref<platform::Sprite> handle(copy.get());
        // The vector owns the copy, while the map and the caller hold only handles. Clearing
        // m_objectMap alone therefore leaves sprites already handed out alive.
        m_spriteCopies.push_back(std::move(copy));
        m_objectMap[key] = platform::Ref<platform::Object>(handle);
        return handle;
    }
    return {};
}

bool BundleAsset::HasAtlas(std::string_view atlasName) const {
    return std::any_of(m_atlasMap.begin(), m_atlasMap.end(), [&](const auto& entry) { return entry.first == atlasName; });
}

std::vector<std::string> BundleAsset::AtlasNames() const {
    std::vector<std::string> names;
    for (const auto& entry : m_atlasMap) names.push_back(entry.first);
    return names;
}

void BundleAsset::StoreAtlas(const std::string& atlasName, platform::Ref<platform::SpriteAtlas> atlas) {
    if (HasAtlas(atlasName)) return;
    m_atlasMap.emplace_back(atlasName, std::move(atlas));
}

bool BundleAsset::TryLoadAtlas(const std::string& atlasName) {
    platform::Bundle* bundle = m_bundle.get();
    if (!bundle) return false;
    platform::Ref<platform::SpriteAtlas> atlas = bundle->loadAsset<platform::SpriteAtlas>(atlasName);
    if (atlas == nullptr) return false;
    StoreAtlas(atlasName, atlas);
    return true;
}

// A missing atlas is a packaging fault: it is reported and the walk stops, nothing is thrown,
// so a broken layout never takes the game down.
void BundleAsset::LoadAllSpriteAtlas() {
    if (!m_atlasMap.empty()) return;
    const BundleStructure::Bundle* entry = BundleStructure::Instance().GetBundle(m_name);
    if (!entry) return;
    const bool high = highQuality();
    for (const auto& listed : entry->atlas) {
        const std::string& name = listed.name;
        if (HasAtlas(name)) continue;
        if (high) {
            if (endsWithLow(name)) continue;
            if (!TryLoadAtlas(name)) {
                GameDebug::LogError(kTag, missingAtlas(name));
                return;
            }
        } else if (endsWithLow(name)) {
            if (!TryLoadAtlas(name)) {
                GameDebug::LogError(kTag, missingAtlas(name));
                return;
            }
        } else {
            // With "ui" and "ui_low" listed, the entry "ui" already loads "ui_low", and the later
            // entry is skipped by HasAtlas. When the bundle has no "ui_low", the full "ui" is
            // loaded instead.
            const std::string low = name + "_low";
            if (HasAtlas(low) || TryLoadAtlas(low)) continue;
            if (!TryLoadAtlas(name)) {
                GameDebug::LogError(kTag, missingAtlas(name));
                return;
            }
        }
    }
}

void BundleAsset::LoadSpriteAtlas(std::string_view atlasName) {
    const std::string name(atlasName);
    const BundleStructure::Bundle* entry = BundleStructure::Instance().GetBundle(m_name);
    if (!highQuality() && entry && entry->HasAtlas(name + "_low")) {
        if (HasAtlas(name + "_low")) return;
        // A listed reduced copy that fails to load falls through to the full atlas below.
        if (TryLoadAtlas(name + "_low")) return;
    }
    if (!entry || !entry->HasAtlas(name)) {
        // A bundle that packs no atlas at all draws nothing from one (its sprites come from
        // another bundle): asking it for one fails nothing, and is only a develop-mode line.
        if (entry && entry->atlas.empty()) {
            GameDebug::Log(kTag, missingAtlas(name));
        } else {
            GameDebug::LogError(kTag, missingAtlas(name));
        }
        return;
    }
    if (!HasAtlas(name)) TryLoadAtlas(name);
}

void BundleAsset::LoadUnloadSpriteAtlas() {
    const BundleStructure::Bundle* entry = BundleStructure::Instance().GetBundle(m_name);
    if (!entry) return;
    for (const auto& listed : entry->atlas)
        if (!HasAtlas(listed.name)) LoadSpriteAtlas(listed.name);
}

void BundleAsset::Unload() {
    GameDebug::Log(kTag, "<color=green>" + m_name + "</color> has <color=red>unloaded</color>!");
    // Handles go first, because unload(true) destroys the objects they point to.
    m_atlasMap.clear();
    m_objectMap.clear();
    for (auto& sprite : m_spriteCopies) sprite->markDestroyed();
    m_spriteCopies.clear();
    if (platform::Bundle* bundle = m_bundle.get()) bundle->unload(true);
    m_bundle.reset();
}

void BundleAsset::OnReceivedUnloadMessage(std::string_view unloadBundle) {
    // Without a version item the dependencies are unknown and the cache is kept. Atlases stay
    // loaded in either case; the next request just looks its object up afresh.
    if (!m_bv || m_objectMap.empty()) return;
    const auto& deps = m_bv->dependencies;
    if (std::find(deps.begin(), deps.end(), unloadBundle) != deps.end()) m_objectMap.clear();
}

}  // namespace tovanest
