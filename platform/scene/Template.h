#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/json/ValueFwd.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace platform {

// An inert asset holding a parsed object tree (template JSON). Only instantiate() makes live
// objects from it; its own objects are never in a scene.
//
//   {"name":"Box","active":true,"layer":"UI",
//    "transform":{"position":{..},"rotation":{..euler degrees..},"scale":{..}},
//    "rect":{"anchorMin":{..},"anchorMax":{..},"pivot":{..},"anchoredPosition":{..},"sizeDelta":{..}},
//    "components":[{"type":"Button","fields":{"target":{"ref":"Bg","component":"Image"}}}],
//    "children":[...]}
//
// References: {"ref":"A/B"} is a path from the template root ("." is the root), "component"
// picks a component there; {"asset":"key"} goes through the asset lookup. They resolve after
// the whole tree is built; an unresolved one reads none and logs a warning. An unknown component
// type logs an error and is skipped; an unknown field logs a warning.
class Template final : public Object {
public:
    using AssetLookup = std::function<Ref<Object>(const std::string& key)>;

    // nullptr (and *error set) when the text is not JSON or its top level is not an object.
    static std::unique_ptr<Template> parse(std::string_view text, std::string name, AssetLookup assetLookup,
                                           std::string* error = nullptr);
    static std::unique_ptr<Template> fromValue(const nlohmann::ordered_json& value, std::string name,
                                               AssetLookup assetLookup, std::string* error = nullptr);

    ~Template() override;

    // The prototype tree (inert).
    const SceneObject& root() const { return *m_root; }

private:
    explicit Template(std::string name) : Object(std::move(name)) {}
    std::unique_ptr<SceneObject> m_root;
};

}  // namespace platform
