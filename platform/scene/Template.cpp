/*
 * Turns template JSON into a tree of scene objects in one recursive pass, then binds the
 * references between them in a second. parse() hands the decoded document to fromValue(), whose
 * Builder fills the root and works downwards: an object's own settings, transform and components
 * come before its children. Component fields that refer to something else wait in a shared
 * PendingRefs, because their target may not have been built yet. Problems the readers detect
 * inside the tree leave the rest of the build running.
 */
#include "platform/scene/Template.h"

#include <vector>

#include "platform/device/Log.h"
#include "platform/json/Document.h"
#include "platform/json/Value.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {

using Value = nlohmann::ordered_json;

// Integers are accepted as well as fractions; a missing key or a value of another type gives the
// fallback. On a value that is not an object, find() gives end(), so that ends in the fallback
// too.
float number(const Value& obj, const char* key, float fallback) {
    auto it = obj.find(key);
    return it != obj.end() && it->is_number() ? it->get<float>() : fallback;
}

// Components fall back one by one: {"x":5} read over (1, 2) gives (5, 2).
Vector2 readVector2(const Value& v, Vector2 fallback) {
    if (!v.is_object()) return fallback;
    return {number(v, "x", fallback.x), number(v, "y", fallback.y)};
}

Vector3 readVector3(const Value& v, Vector3 fallback) {
    if (!v.is_object()) return fallback;
    return {number(v, "x", fallback.x), number(v, "y", fallback.y), number(v, "z", fallback.z)};
}

// A key that holds JSON null still gives a non-null pointer, so callers have to check the type as
// well. The pointer refers into obj and is valid only while obj is alive and unchanged.
const Value* member(const Value& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Reference fields seen while reading; resolved once the whole tree exists.
class PendingRefs final : public RefReader {
public:
    // The spec and the field name are copied, so an entry does not depend on the JSON or the
    // string it was read from.
    struct Entry {
        Value spec;
        RefBinder binder;
        std::string field;
    };

    // Only queues the reference. Nothing is looked up here, since a path may name an object that
    // fill() has not reached.
    void readRef(const Value& spec, RefBinder binder, std::string_view field) override {
        m_entries.push_back(Entry{spec, std::move(binder), std::string(field)});
    }

    // Must run after fill() has returned for the root, when paths can reach the whole tree. A null
    // spec counts as no reference: its binder is not called and no warning is logged.
    void resolve(SceneObject& root, const Template::AssetLookup& lookup, const std::string& templateName) {
        for (Entry& e : m_entries) {
            if (e.spec.is_null()) continue;
            if (!resolveOne(e, root, lookup)) {
                Log::warning("Template '" + templateName + "': unresolved reference " + e.spec.dump() + " in field " +
                             e.field + "; it reads none");
            }
        }
    }

private:
    // "asset" is tried first and, when present, decides the result alone; a "ref" beside it is not
    // read. False covers a malformed spec, a target that is not found and a binder that rejects
    // the target.
    static bool resolveOne(Entry& e, SceneObject& root, const Template::AssetLookup& lookup) {
        if (!e.spec.is_object()) return false;
        if (const Value* asset = member(e.spec, "asset")) {
            if (!asset->is_string() || !lookup) return false;
            Ref<Object> found = lookup(asset->get<std::string>());
            return found.get() && e.binder.toObject(found.get());
        }
        const Value* path = member(e.spec, "ref");
        if (!path || !path->is_string()) return false;
        std::string p = path->get<std::string>();
        SceneObject* node = nullptr;
        if (p == "." || p.empty()) {
            node = &root;
        } else {
            // Transform::find() compares segments with child names literally, so a leading "./"
            // has to go: "./A/B" is looked up as "A/B".
            if (p.rfind("./", 0) == 0) p = p.substr(2);
            Transform* t = root.transform().find(p);
            node = t ? &t->gameObject() : nullptr;
        }
        if (!node) return false;
        const Value* component = member(e.spec, "component");
        if (!component) return e.binder.toNode(*node);
        if (!component->is_string()) return false;
        std::string typeName = component->get<std::string>();
        if (typeName == "Transform") return e.binder.toObject(&node->transform());
        const ComponentType* type = ComponentRegistry::byName(typeName);
        if (!type) return false;
        // Only the first component in list order that is an instance of the type is tried; if the
        // binder rejects it, later ones are not considered.
        for (const auto& c : node->components()) {
            if (type->isInstance(*c)) return e.binder.toObject(c.get());
        }
        return false;
    }

    std::vector<Entry> m_entries;
};

struct Builder {
    const std::string& templateName;
    PendingRefs& refs;

    // The list member `key` of o's node; null when it is missing, or (with a warning) when it is
    // not an array.
    const Value* arrayMember(const SceneObject& o, const Value& node, const char* key) const {
        const Value* list = member(node, key);
        if (list && !list->is_array()) {
            Log::warning("Template '" + templateName + "': \"" + key + "\" of '" + o.path() + "' is not an array");
            return nullptr;
        }
        return list;
    }

    // The order matters. Anchors and pivot come first because, on a rect, setLocalPosition() uses
    // them and the parent's rect to convert the position into an anchored position.
    // "anchoredPosition" comes last, so it wins for the components it gives: position
    // {"x":10,"z":3} with anchoredPosition {"x":4} ends with x 4 and z 3.
    void applyTransform(SceneObject& o, const Value& node) {
        Transform& t = o.transform();
        const Value* rect = member(node, "rect");
        if (rect && rect->is_object()) {
            t.makeRect();
            if (const Value* v = member(*rect, "anchorMin")) t.setAnchorMin(readVector2(*v, t.anchorMin()));
            if (const Value* v = member(*rect, "anchorMax")) t.setAnchorMax(readVector2(*v, t.anchorMax()));
            if (const Value* v = member(*rect, "pivot")) t.setPivot(readVector2(*v, t.pivot()));
            if (const Value* v = member(*rect, "sizeDelta")) t.setSizeDelta(readVector2(*v, t.sizeDelta()));
        }
        const Value* tr = member(node, "transform");
        if (tr && tr->is_object()) {
            if (const Value* v = member(*tr, "position")) t.setLocalPosition(readVector3(*v, t.localPosition()));
            if (const Value* v = member(*tr, "rotation"); v && v->is_object()) {
                // The presence of "w" selects a quaternion, whose missing parts keep their present
                // values. Without it the object holds Euler degrees, and missing axes count as 0.
                if (v->contains("w")) {
                    Quaternion q = t.localRotation();
                    t.setLocalRotation(Quaternion(number(*v, "x", q.x), number(*v, "y", q.y), number(*v, "z", q.z),
                                                  number(*v, "w", q.w)));
                } else {
                    t.setLocalEulerAngles(readVector3(*v, Vector3::zero()));
                }
            }
            if (const Value* v = member(*tr, "scale")) t.setLocalScale(readVector3(*v, t.localScale()));
        }
        if (rect && rect->is_object()) {
            if (const Value* v = member(*rect, "anchoredPosition")) {
                t.setAnchoredPosition3D(readVector3(*v, t.anchoredPosition3D()));
            }
        }
    }

    void applyComponents(SceneObject& o, const Value& node) {
        const Value* list = arrayMember(o, node, "components");
        if (!list) return;
        for (const Value& entry : *list) {
            const Value* typeValue = entry.is_object() ? member(entry, "type") : nullptr;
            if (!typeValue || !typeValue->is_string()) {
                Log::error("Template '" + templateName + "': a component of '" + o.path() + "' has no type; skipped");
                continue;
            }
            std::string typeName = typeValue->get<std::string>();
            const ComponentType* type = ComponentRegistry::byName(typeName);
            if (!type) {
                Log::error("Template '" + templateName + "': unknown component type '" + typeName + "' on '" +
                           o.path() + "'; skipped");
                continue;
            }
            std::unique_ptr<Component> made = type->create();
            Component& component = o.addComponent(std::move(made));
            // The flag applies only to components that derive from Behaviour; on others it is
            // ignored.
            if (const Value* enabled = member(entry, "enabled"); enabled && enabled->is_boolean()) {
                if (auto* b = dynamic_cast<Behaviour*>(&component)) b->setEnabled(enabled->get<bool>());
            }
            const Value* fields = member(entry, "fields");
            if (!fields || fields->is_null()) continue;
            if (!fields->is_object()) {
                Log::warning("Template '" + templateName + "': \"fields\" of " + typeName + " on '" + o.path() +
                             "' is not an object");
                continue;
            }
            for (auto it = fields->begin(); it != fields->end(); ++it) {
                std::string fieldName = typeName + "." + it.key() + " on '" + o.path() + "'";
                // The queue is passed along so that a field holding a reference can wait for
                // resolve(). An unknown field costs a warning and the loop goes on.
                if (!type->readField(component, it.key(), it.value(), refs)) {
                    Log::warning("Template '" + templateName + "': unknown field " + fieldName);
                }
            }
        }
    }

    // Works on an object that already exists and, for a child, already has its parent. An "active"
    // or "layer" value of the wrong type is ignored without a message. The recursion goes as deep
    // as the JSON nests its children.
    void fill(SceneObject& o, const Value& node) {
        if (const Value* v = member(node, "active"); v && v->is_boolean()) o.setActive(v->get<bool>());
        if (const Value* v = member(node, "layer")) {
            if (v->is_string()) {
                int layer = Layers::byName(v->get<std::string>());
                if (layer < 0) {
                    Log::warning("Template '" + templateName + "': unknown layer '" + v->get<std::string>() + "' on '" +
                                 o.path() + "'");
                } else {
                    o.setLayer(layer);
                }
            } else if (v->is_number_integer()) {
                o.setLayer(v->get<int>());
            }
        }
        applyTransform(o, node);
        applyComponents(o, node);
        const Value* children = arrayMember(o, node, "children");
        if (!children) return;
        for (const Value& child : *children) {
            if (!child.is_object()) {
                Log::warning("Template '" + templateName + "': a child of '" + o.path() + "' is not an object; skipped");
                continue;
            }
            auto made = std::make_unique<SceneObject>(nodeName(child, "GameObject"));
            SceneObject& ref = *made;
            // The child is adopted before it is filled, because its transform needs the parent's
            // rect to convert positions. Moving the unique_ptr does not move the object, so ref
            // stays valid.
            o.adoptChild(std::move(made));
            fill(ref, child);
        }
    }

    static std::string nodeName(const Value& node, const std::string& fallback) {
        const Value* v = member(node, "name");
        return v && v->is_string() ? v->get<std::string>() : fallback;
    }
};

}  // namespace

Template::~Template() = default;

// On success *error is left untouched, so the returned pointer is what tells success from failure.
std::unique_ptr<Template> Template::parse(std::string_view text, std::string name, AssetLookup assetLookup,
                                          std::string* error) {
    std::string why;
    const std::optional<Value> doc = json::parse(text, &why);
    if (!doc) {
        if (error) *error = "template '" + name + "' is not valid JSON: " + why;
        return nullptr;
    }
    return fromValue(*doc, std::move(name), std::move(assetLookup), error);
}

std::unique_ptr<Template> Template::fromValue(const Value& value, std::string name, AssetLookup assetLookup,
                                              std::string* error) {
    if (!value.is_object()) {
        if (error) *error = "template '" + name + "' is not a JSON object";
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique. The name is copied, not moved,
    // because the root object still needs it as its fallback name.
    std::unique_ptr<Template> tpl(new Template(name));
    tpl->m_root = std::make_unique<SceneObject>(Builder::nodeName(value, name));
    PendingRefs refs;
    Builder builder{tpl->name(), refs};
    builder.fill(*tpl->m_root, value);
    refs.resolve(*tpl->m_root, assetLookup, tpl->name());
    return tpl;
}

}  // namespace platform
