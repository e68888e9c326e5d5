#include "app/StartFixture.h"

#include <algorithm>

#include "framework/app/App.h"
#include "framework/app/State.h"
#include "platform/bundles/BundleService.h"
#include "platform/device/Files.h"
#include "platform/device/Log.h"
#include "platform/json/Document.h"
#include "platform/json/Json.h"
#include "platform/json/Record.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

namespace tovanest {

namespace {

// Loads the local bundles of the packed layout that `only` names (all when empty), in layout order.
void loadLocalBundles(const std::vector<std::string>& only) {
    const std::string root = platform::Files::readOnlyPath();
    const std::string layoutPath = root + "/resources/Data/BundleStructure.json";
    if (!platform::Files::exists(layoutPath)) return;  // content without bundles
    auto text = platform::Files::readAllText(layoutPath);
    std::string why = text.error;
    std::optional<platform::json::Value> parsed;
    if (text.ok) parsed = platform::json::parse(text.value, &why);
    const platform::json::Value layout = parsed ? std::move(*parsed) : platform::json::Value();
    // The key is spelled as the code looks it up; a layout with any other spelling counts as
    // unreadable. A failed read or parse leaves a null value, which also ends up at end().
    auto list = layout.is_object() ? layout.find("Bunldes") : layout.end();
    if (list == layout.end() || !list->is_array()) {
        // The reason is added only when reading or parsing failed; JSON that parsed but holds no
        // such array is reported without one.
        platform::Log::error("Start fixture: cannot read the bundle layout " + layoutPath +
                             (parsed || why.empty() ? "" : " (" + why + ")"));
        return;
    }
    for (const auto& entry : *list) {
        if (!entry.is_object() || !entry.value("local", false)) continue;
        const std::string name = entry.value("name", std::string());
        // Bundles already loaded are left alone, so nothing is added twice.
        if (name.empty() || platform::BundleService::current().findLoaded(name).get()) continue;
        if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
        auto bytes = platform::Files::readAllBytes(root + "/packaged/" + name);
        if (!bytes.ok) {
            // One unreadable bundle does not stop the rest of the list.
            platform::Log::error("Start fixture: cannot read local bundle '" + name + "': " + bytes.error);
            continue;
        }
        std::string error;
        if (!platform::BundleService::current().addBundle(std::move(bytes.value), &error).get()) {
            platform::Log::error("Start fixture: local bundle '" + name + "' did not load: " + error);
        }
    }
}

}  // namespace

void StartFixture::registerType() {
    platform::ComponentRegistry::registerComponent<StartFixture>(
        "StartFixture", platform::json::Fields{platform::json::Field{"fixture", [](auto& c) -> auto& { return c.m_fixture; }},
                                   platform::json::Field{"bundles", [](auto& c) -> auto& { return c.m_bundles; }}});
}

void StartFixture::awake() {
    loadLocalBundles(m_bundles);
    // An empty fixture name is allowed: the bundles are loaded and nothing is shown.
    if (m_fixture.empty()) return;
    platform::Ref<platform::Template> tpl = platform::Resources::loadTemplate(m_fixture);
    if (!tpl.get()) {
        platform::Log::error("Start fixture: no template '" + m_fixture + "' in the resources");
        return;
    }
    m_shown = platform::Ref<platform::SceneObject>(platform::Scene::instantiate(*tpl));
}

void StartFixture::update() {
    // Until the app exists and has a state, the fixture stays up and this check repeats on the
    // next update.
    if (App::Instance == nullptr || App::Instance->CurentState() == nullptr) return;
    if (platform::SceneObject* shown = m_shown.get()) platform::Scene::destroy(*shown);
    m_shown = {};
    // Ends the polling, so the removal happens once.
    setEnabled(false);
}

}  // namespace tovanest
