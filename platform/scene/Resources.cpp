/*
 * Finds text and templates under the resources folder and keeps parsed templates in one
 * process-wide state. loadTemplate() owns what it loads through that state and hands out weak
 * handles, so reset() turns those handles into none. Asset references inside templates go through
 * the lookup installed with setAssetLookup().
 */
#include "platform/scene/Resources.h"

#include <map>
#include <memory>

#include "platform/device/Files.h"
#include "platform/device/Log.h"
#include "platform/scene/Template.h"

namespace platform {

namespace {

struct ResourceState {
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
    int unloadCalls = 0;
    int gcCalls = 0;
    std::function<Ref<Object>(const std::string&)> lookup;
};

ResourceState& state() {
    static ResourceState s;
    return s;
}

std::string resourcePath(std::string_view path) {
    return Files::readOnlyPath() + "/resources/" + std::string(path);
}

}  // namespace

std::optional<std::string> Resources::loadText(std::string_view path) {
    // The first extension that exists decides: with both shop.json and shop.txt present the .json
    // is read, and a read failure ends the search.
    for (const char* ext : {".json", ".txt", ".bytes"}) {
        std::string full = resourcePath(path) + ext;
        if (!Files::exists(full)) continue;
        auto read = Files::readAllBytes(full);
        if (!read.ok) {
            Log::error("Failed to read resource " + full + ": " + read.error);
            return std::nullopt;
        }
        return std::move(read.value);
    }
    return std::nullopt;
}

Ref<Template> Resources::loadTemplate(std::string_view path) {
    auto& s = state();
    auto it = s.templates.find(path);
    if (it != s.templates.end()) {
        // A kept template marked destroyed is dropped and read again, since handles to it read
        // none.
        if (!it->second->isDestroyed()) return Ref<Template>(it->second.get());
        s.templates.erase(it);
    }
    std::string full = resourcePath(path) + ".template.json";
    if (!Files::exists(full)) return {};
    auto read = Files::readAllText(full);
    if (!read.ok) {
        Log::error("Failed to read resource " + full + ": " + read.error);
        return {};
    }
    std::string name(path);
    // The template is named after the last path part: "ui/panels/Shop" gives "Shop", while the
    // full path stays the key.
    if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    std::string error;
    auto tpl = Template::parse(read.value, name, s.lookup, &error);
    if (!tpl) {
        Log::error("Failed to read template " + full + ": " + error);
        return {};
    }
    // Taken before the move, which leaves tpl empty.
    Template* raw = tpl.get();
    s.templates.emplace(std::string(path), std::move(tpl));
    return Ref<Template>(raw);
}

void Resources::unloadUnusedAssets() { ++state().unloadCalls; }
void Resources::gcCollect() { ++state().gcCalls; }
int Resources::unloadUnusedAssetsCalls() { return state().unloadCalls; }
int Resources::gcCollectCalls() { return state().gcCalls; }

void Resources::setAssetLookup(std::function<Ref<Object>(const std::string& key)> lookup) {
    state().lookup = std::move(lookup);
}

std::function<Ref<Object>(const std::string& key)> Resources::assetLookup() { return state().lookup; }

// The installed asset lookup survives a reset.
void Resources::reset() {
    auto& s = state();
    s.templates.clear();
    s.unloadCalls = 0;
    s.gcCalls = 0;
}

}  // namespace platform
