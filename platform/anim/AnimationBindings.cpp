/*
 * Keeps the table that turns a curve's component and property name into functions reading and
 * writing up to four floats on a scene object. The table fills itself with the transform, rect and
 * active properties on first use, and add extends it or replaces entries. lookup splits off a
 * one-letter channel suffix and returns a pointer into the table, so entries must never move.
 * Euler angles take an extra path through a shared map of the angles last written for a transform.
 */
#include "platform/anim/AnimationBindings.h"

#include <deque>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {

using Channels = AnimationBindings::Channels;

Channels fromVector(Vector3 v) { return {v.x, v.y, v.z, 0.0f}; }
Vector3 toVector3(const Channels& c) { return {c[0], c[1], c[2]}; }
Channels fromVector(Vector2 v) { return {v.x, v.y, 0.0f, 0.0f}; }
Vector2 toVector2(const Channels& c) { return {c[0], c[1]}; }

// Rect properties exist only on rect transforms.
void addRect(std::string name, Vector2 (Transform::*get)() const, void (Transform::*set)(Vector2)) {
    AnimationBindings::Property p;
    p.component = "RectTransform";
    p.name = std::move(name);
    p.channels = "xy";
    p.read = [get](SceneObject& object) -> std::optional<Channels> {
        const Transform& t = object.transform();
        if (!t.isRect()) return std::nullopt;
        return fromVector((t.*get)());
    };
    p.write = [set](SceneObject& object, const Channels& values) {
        Transform& t = object.transform();
        if (t.isRect()) (t.*set)(toVector2(values));
    };
    AnimationBindings::add(std::move(p));
}

// Euler angles read back from a rotation are not the ones written (x = 100 reads back as
// (80, 180, 180)), so animating one axis from the read-back values would jump. Each transform
// remembers the angles last written by a clip; while its rotation is still the one they gave,
// they are the current values.
struct EulerHint {
    // A reference rather than a bare pointer, so an entry whose transform was destroyed can be
    // recognised and is never matched to another transform.
    Ref<Transform> transform;
    Quaternion written;
    Vector3 euler;
};

std::unordered_map<int32_t, EulerHint>& eulerHints() {
    static std::unordered_map<int32_t, EulerHint> hints;
    return hints;
}

Vector3 currentEuler(const Transform& t) {
    auto& hints = eulerHints();
    auto it = hints.find(t.instanceId());
    if (it != hints.end() && it->second.transform.get() == &t) {
        // Compared exactly, so a rotation set from elsewhere makes the remembered angles stale and
        // they are derived again. After a clip wrote (100, 0, 0), animating only x to 101 keeps y
        // and z at 0 rather than the 180 read back.
        const Quaternion now = t.localRotation(), was = it->second.written;
        if (now.x == was.x && now.y == was.y && now.z == was.z && now.w == was.w) return it->second.euler;
    }
    return t.localEulerAngles();
}

void writeEuler(Transform& t, Vector3 euler) {
    t.setLocalEulerAngles(euler);
    auto& hints = eulerHints();
    // Reaching 4096 entries triggers a sweep of destroyed transforms; it is not a cap, as live
    // entries stay.
    if (hints.size() >= 4096) std::erase_if(hints, [](const auto& entry) { return entry.second.transform == nullptr; });
    // The rotation is read back after the write, so currentEuler later compares against the value
    // the transform itself stores.
    hints[t.instanceId()] = EulerHint{Ref<Transform>(t), t.localRotation(), euler};
}

void addTransform(const std::string& component) {
    AnimationBindings::add<Transform>(
        component, "localPosition", "xyz", [](const Transform& t) { return fromVector(t.localPosition()); },
        [](Transform& t, const Channels& c) { t.setLocalPosition(toVector3(c)); });
    AnimationBindings::add<Transform>(
        component, "localScale", "xyz", [](const Transform& t) { return fromVector(t.localScale()); },
        [](Transform& t, const Channels& c) { t.setLocalScale(toVector3(c)); });
    AnimationBindings::add<Transform>(
        component, "localEulerAngles", "xyz", [](const Transform& t) { return fromVector(currentEuler(t)); },
        [](Transform& t, const Channels& c) { writeEuler(t, toVector3(c)); });
}

struct Table {
    // Stable addresses: lookups hand out pointers to entries.
    std::deque<AnimationBindings::Property> properties;
    // The values point into the deque, whose push_back does not move existing elements.
    std::map<std::pair<std::string, std::string>, AnimationBindings::Property*, std::less<>> byName;
    bool builtIn = false;
};

Table& table() {
    static Table t;
    if (!t.builtIn) {
        // Set before the registrations below, because they go through add, which calls table()
        // again and would otherwise recurse without end.
        t.builtIn = true;
        addTransform("Transform");
        addTransform("RectTransform");
        addRect("anchoredPosition", &Transform::anchoredPosition, &Transform::setAnchoredPosition);
        addRect("sizeDelta", &Transform::sizeDelta, &Transform::setSizeDelta);
        AnimationBindings::add<SceneObject>(
            "GameObject", "active", "", [](const SceneObject& o) { return Channels{o.activeSelf() ? 1.0f : 0.0f}; },
            [](SceneObject& o, const Channels& c) { o.setActive(c[0] >= 0.5f); });
    }
    return t;
}

const AnimationBindings::Property* findProperty(std::string_view component, std::string_view name) {
    Table& t = table();
    auto it = t.byName.find(std::pair<std::string, std::string>(component, name));
    return it == t.byName.end() ? nullptr : it->second;
}

}  // namespace

void AnimationBindings::add(Property property) {
    Table& t = table();
    // The key is copied out before the property is moved from below.
    auto key = std::make_pair(property.component, property.name);
    auto it = t.byName.find(key);
    // Replaced in place, so pointers already handed out by lookup stay valid and see the new
    // functions.
    if (it != t.byName.end()) {
        *it->second = std::move(property);
        return;
    }
    t.properties.push_back(std::move(property));
    t.byName.emplace(std::move(key), &t.properties.back());
}

AnimationBindings::Target AnimationBindings::lookup(std::string_view component, std::string_view property) {
    const std::size_t dot = property.rfind('.');
    // True only when one character follows the last dot. For "localPosition.x" the dot is at 13
    // and the size is 15, which gives localPosition and channel 0; "color.a" with channels "rgba"
    // gives channel 3.
    if (dot != std::string_view::npos && dot + 2 == property.size()) {
        if (const Property* p = findProperty(component, property.substr(0, dot))) {
            const std::size_t channel = p->channels.find(property.back());
            if (!p->channels.empty() && channel != std::string::npos) return {p, static_cast<int>(channel)};
        }
    }
    // The full name is tried only for properties without channels, so "active" resolves to channel
    // 0, while a bare "localPosition" selects nothing.
    if (const Property* p = findProperty(component, property); p && p->channels.empty()) return {p, 0};
    return {};
}

}  // namespace platform
