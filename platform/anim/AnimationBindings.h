#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/scene/Color.h"
#include "platform/scene/SceneObject.h"

namespace platform {

// The properties clips can animate, by component name and property name. A property has up to
// four channels, addressed by a suffix ("localPosition.x", "color.a"); a property without
// channels is addressed by its name alone ("active", "alpha"). Curves naming something that is
// not registered, or that the animated object does not have, are ignored.
//
// Built in:
//   Transform and RectTransform: localPosition, localScale, localEulerAngles (.x .y .z)
//   RectTransform (rect transforms only): anchoredPosition, sizeDelta (.x .y)
//   GameObject: active (on when the value is at least 0.5)
// Component libraries add their own (colours of renderers and graphics, a group's alpha) with
// add<T>() or addColor<T>() once at start-up, from a library that sees both them and this one.
class AnimationBindings {
public:
    using Channels = std::array<float, 4>;

    // One bindable property. `read` gives the current channel values, or nullopt when the
    // object has nothing to animate (the curves are then ignored); `write` stores new values.
    // The channels of one property are read and written together, so curves for x and z of the
    // same rotation never see each other's half-written state.
    struct Property {
        std::string component;
        std::string name;
        std::string channels;  // the suffix letters in order ("xyz", "rgba"), or "" for one value
        std::function<std::optional<Channels>(SceneObject&)> read;
        std::function<void(SceneObject&, const Channels&)> write;
    };

    // Registers (or replaces) a property.
    static void add(Property property);

    // A property of the object's first component of type T (T = SceneObject: of the object).
    template <class T>
    static void add(std::string component, std::string name, std::string channels,
                    std::function<Channels(const T&)> get, std::function<void(T&, const Channels&)> set) {
        Property p;
        p.component = std::move(component);
        p.name = std::move(name);
        p.channels = std::move(channels);
        p.read = [get](SceneObject& object) -> std::optional<Channels> {
            const T* target = find<T>(object);
            if (!target) return std::nullopt;
            return get(*target);
        };
        p.write = [set](SceneObject& object, const Channels& values) {
            if (T* target = find<T>(object)) set(*target, values);
        };
        add(std::move(p));
    }

    // "color" (.r .g .b .a) of a component with color() and setColor(Color): sprite renderers,
    // graphics, labels.
    template <class T>
    static void addColor(std::string component) {
        add<T>(
            std::move(component), "color", "rgba",
            [](const T& t) {
                const Color c = t.color();
                return Channels{c.r, c.g, c.b, c.a};
            },
            [](T& t, const Channels& c) { t.setColor(Color(c[0], c[1], c[2], c[3])); });
    }

    // What a curve's component and property name select: the property and its channel index.
    struct Target {
        const Property* property = nullptr;  // nullptr: not bindable
        int channel = 0;
    };
    static Target lookup(std::string_view component, std::string_view property);

private:
    template <class T>
    static T* find(SceneObject& object) {
        if constexpr (std::is_same_v<T, SceneObject>) {
            return &object;
        } else {
            return object.getComponent<T>();
        }
    }
};

}  // namespace platform
