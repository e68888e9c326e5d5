#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/json/Converter.h"
#include "platform/json/Record.h"
#include "platform/json/ValueFwd.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace platform {

// Originals to copies, for reference remapping while a tree is copied.
using ObjectRemap = std::map<const Object*, Object*>;

// How a reference field takes the object a template reference names. `toObject` gets a picked
// component or an asset; `toNode` gets an object named by path without a component (the field
// then takes the object itself, or its first component of the field's type).
struct RefBinder {
    std::function<bool(Object*)> toObject;
    std::function<bool(SceneObject&)> toNode;
};

// Collects the reference fields of a template while it is read; they resolve after the whole
// tree is built.
class RefReader {
public:
    virtual ~RefReader() = default;
    // `spec` is {"ref":"A/B","component":"Image"} or {"asset":"key"} (null: none).
    virtual void readRef(const nlohmann::ordered_json& spec, RefBinder binder, std::string_view field) = 0;
};

// One registered component type.
struct ComponentType {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    int executionOrder = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component&)> isInstance;
    // Reads one field from template JSON; false when the type has no field of that name.
    std::function<bool(Component&, std::string_view field, const nlohmann::ordered_json& value, RefReader&)>
        readField;
    // Copies every registered field from `src` to `dst`, remapping references.
    std::function<void(Component& dst, const Component& src, const ObjectRemap& remap)> copyFields;
};

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
    using Target = U;
};

// Points `field` at `object` when it has the field's type.
template <class U>
bool bindObject(Ref<U>& field, Object* object) {
    U* typed = dynamic_cast<U*>(object);
    if (!typed) return false;
    field = Ref<U>(typed);
    return true;
}

// A path reference without a component: the object itself, or its first component of the
// field's type.
template <class U>
bool bindNode(Ref<U>& field, SceneObject& node) {
    if constexpr (std::is_base_of_v<U, SceneObject>) {
        field = Ref<U>(static_cast<U*>(&node));
        return true;
    } else if constexpr (std::is_base_of_v<Component, U>) {
        U* c = node.getComponent<U>();
        if (!c) return false;
        field = Ref<U>(c);
        return true;
    } else {
        U* typed = dynamic_cast<U*>(static_cast<Object*>(&node));
        if (!typed) return false;
        field = Ref<U>(typed);
        return true;
    }
}

template <class T>
struct IsRefVector : std::false_type {};
template <class U, class A>
struct IsRefVector<std::vector<Ref<U>, A>> : std::true_type {};

template <class U>
RefBinder makeBinder(Ref<U>& field) {
    return RefBinder{[&field](Object* o) { return bindObject(field, o); },
                     [&field](SceneObject& n) { return bindNode(field, n); }};
}

// A copied reference: into the copied tree it points to the copy, otherwise it is kept.
template <class U>
void remapRef(Ref<U>& dst, const Ref<U>& src, const ObjectRemap& remap) {
    U* target = src.get();
    if (!target) {
        dst = src;
        return;
    }
    auto it = remap.find(static_cast<const Object*>(target));
    if (it == remap.end()) {
        dst = src;
        return;
    }
    dst = Ref<U>(dynamic_cast<U*>(it->second));
}

template <class M>
void readMember(M& member, const nlohmann::ordered_json& value, RefReader& reader, std::string_view field) {
    if constexpr (IsRef<M>::value) {
        member.reset();
        reader.readRef(value, makeBinder(member), field);
    } else if constexpr (IsRefVector<M>::value) {
        if (!json::detail::isArray(value)) return;
        const size_t n = json::detail::arraySize(value);
        member.assign(n, {});
        for (size_t i = 0; i < n; ++i) {
            reader.readRef(json::detail::arrayElement(value, i), makeBinder(member[i]),
                           std::string(field) + "[" + std::to_string(i) + "]");
        }
    } else {
        static_assert(json::Convertible<M>, "a registered field needs a json::Converter");
        json::Converter<M>::read(value, member);  // a wrong kind keeps the current value
    }
}

template <class M>
void copyMember(M& dst, const M& src, const ObjectRemap& remap) {
    if constexpr (IsRef<M>::value) {
        remapRef(dst, src, remap);
    } else if constexpr (IsRefVector<M>::value) {
        dst.assign(src.size(), {});
        for (size_t i = 0; i < src.size(); ++i) remapRef(dst[i], src[i], remap);
    } else {
        dst = src;
    }
}

}  // namespace detail

// Component types by name: template reading, copying (only registered fields are copied) and
// reference remapping, and each behaviour's execution order. Registration is process-wide.
class ComponentRegistry {
public:
    // Registers T under `typeName`; T's record field table (T::jsonFields) becomes its fields
    // when it has one. Registering a name again replaces the entry.
    template <class T>
    static void registerComponent(std::string typeName, int executionOrder = 0) {
        if constexpr (json::Record<T>) {
            registerComponent<T>(std::move(typeName), T::jsonFields, executionOrder);
        } else {
            registerComponent<T>(std::move(typeName), json::Fields<>{}, executionOrder);
        }
    }

    // As above with an explicit field table (the same shape as a record's jsonFields:
    // json::Fields{PJ_FIELD(a), PJ_FIELD(b)}). Fields may also be Ref<U> and std::vector<Ref<U>>.
    template <class T, class Table>
        requires json::FieldTable<Table>
    static void registerComponent(std::string typeName, const Table& fieldTable, int executionOrder = 0) {
        static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
        static_assert(std::is_default_constructible_v<T>, "components are created with T()");
        ComponentType type;
        type.name = std::move(typeName);
        type.type = std::type_index(typeid(T));
        type.executionOrder = executionOrder;
        type.create = [] { return std::unique_ptr<Component>(new T()); };
        type.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        type.readField = [fieldTable](Component& c, std::string_view name, const nlohmann::ordered_json& value,
                                      RefReader& reader) {
            T& target = static_cast<T&>(c);
            bool found = false;
            fieldTable.apply(
                [&](const auto&... field) {
                    auto one = [&](const auto& f) {
                        if (found || f.name != name) return;
                        found = true;
                        detail::readMember(f.get(target), value, reader, f.name);
                    };
                    (one(field), ...);
                    (void)one;
                });
            return found;
        };
        type.copyFields = [fieldTable](Component& dst, const Component& src, const ObjectRemap& remap) {
            T& d = static_cast<T&>(dst);
            const T& s = static_cast<const T&>(src);
            (void)d;
            (void)s;
            (void)remap;
            fieldTable.apply([&](const auto&... field) { (detail::copyMember(field.get(d), field.get(s), remap), ...); });
        };
        add(std::move(type));
    }

    static void add(ComponentType type);
    static const ComponentType* byName(std::string_view typeName);
    static const ComponentType* byType(std::type_index type);
    // The entry of the component's exact runtime type, or nullptr.
    static const ComponentType* of(const Component& component);
    // The registered name of the component's type, else its C++ type name.
    static std::string typeNameOf(const Component& component);
    static void remove(std::string_view typeName);
    static std::string demangledName(const std::type_info& type);

    // Components added with addComponent<T>() leave a default factory here, so copies of
    // unregistered types can still be made (with constructor values only).
    static void rememberFactory(std::type_index type, std::function<std::unique_ptr<Component>()> factory);
    // A default-constructed component of the same runtime type, or nullptr when unknown.
    static std::unique_ptr<Component> createLike(const Component& component);

private:
    struct Tables;
    static Tables& tables();
};

}  // namespace platform
