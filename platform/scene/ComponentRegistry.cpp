/*
 * Keeps the process-wide tables of component types, searched by name or by the runtime type of a
 * live component. Both maps share one entry object per registration, and a single mutex guards
 * every table. Entries pushed out by add or remove move to a retired list. Factories sit in a
 * table of their own, which createLike consults only when the type has no registered entry.
 */
#include "platform/scene/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "platform/device/Log.h"

namespace platform {

struct ComponentRegistry::Tables {
    std::mutex mutex;
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, std::shared_ptr<const ComponentType>, std::less<>> byName;
    std::unordered_map<std::type_index, std::shared_ptr<const ComponentType>> byType;
    // Replaced and removed entries stay alive: callers may hold an entry pointer across a call.
    std::vector<std::shared_ptr<const ComponentType>> retired;
    std::unordered_map<std::type_index, std::function<std::unique_ptr<Component>()>> factories;
};

ComponentRegistry::Tables& ComponentRegistry::tables() {
    // Built on first use, so registrations made during static initialization work whatever order
    // the source files are initialized in.
    static Tables t;
    return t;
}

void ComponentRegistry::add(ComponentType type) {
    auto& t = tables();
    std::lock_guard lock(t.mutex);
    auto entry = std::make_shared<const ComponentType>(std::move(type));
    auto old = t.byName.find(entry->name);
    if (old != t.byName.end()) {
        // Registering the same type again replaces its entry silently; another type under that
        // name also replaces it, but with a warning.
        if (old->second->type != entry->type) {
            Log::warning("Component type name '" + entry->name + "' is registered again for another type");
        }
        auto typeIt = t.byType.find(old->second->type);
        // Erased only while the type still maps to this very entry. If a type was registered as
        // "A" and then as "B", replacing "A" must leave the mapping to the "B" entry alone.
        if (typeIt != t.byType.end() && typeIt->second == old->second) t.byType.erase(typeIt);
        // Has to precede the assignment to byName below, which overwrites this slot and drops its
        // reference.
        t.retired.push_back(old->second);
    }
    t.byName[entry->name] = entry;
    t.byType[entry->type] = entry;
}

// Entries are never freed while the process runs, so returning raw pointers is safe.
const ComponentType* ComponentRegistry::byName(std::string_view typeName) {
    auto& t = tables();
    std::lock_guard lock(t.mutex);
    auto it = t.byName.find(typeName);
    return it == t.byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::byType(std::type_index type) {
    auto& t = tables();
    std::lock_guard lock(t.mutex);
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::of(const Component& component) {
    // typeid on a reference to a polymorphic object gives its dynamic type, so a class derived
    // from a registered one is not found through its base.
    return byType(std::type_index(typeid(component)));
}

std::string ComponentRegistry::typeNameOf(const Component& component) {
    if (const ComponentType* t = of(component)) return t->name;
    return demangledName(typeid(component));
}

std::string ComponentRegistry::demangledName(const std::type_info& type) {
    int status = 0;
    // The returned buffer is allocated with malloc, so it is copied into a string and then freed;
    // on failure the mangled name is used and freeing null does nothing.
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && raw) ? raw : type.name();
    std::free(raw);
    const std::string prefix = "platform::";
    // Matches at position 0 only: "platform::Image" becomes "Image", while a prefix further inside
    // the name stays.
    if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
    return name;
}

void ComponentRegistry::remove(std::string_view typeName) {
    auto& t = tables();
    std::lock_guard lock(t.mutex);
    auto it = t.byName.find(typeName);
    if (it == t.byName.end()) return;
    auto typeIt = t.byType.find(it->second->type);
    if (typeIt != t.byType.end() && typeIt->second == it->second) t.byType.erase(typeIt);
    t.retired.push_back(it->second);
    t.byName.erase(it);
}

}  // namespace platform

namespace platform {

void ComponentRegistry::rememberFactory(std::type_index type, std::function<std::unique_ptr<Component>()> factory) {
    auto& t = tables();
    std::lock_guard lock(t.mutex);
    // The first factory remembered for a type stays; later calls for it change nothing.
    t.factories.try_emplace(type, std::move(factory));
}

std::unique_ptr<Component> ComponentRegistry::createLike(const Component& component) {
    std::type_index type(typeid(component));
    {
        auto& t = tables();
        std::lock_guard lock(t.mutex);
        auto it = t.byType.find(type);
        if (it != t.byType.end()) return it->second->create();
        auto f = t.factories.find(type);
        if (f != t.factories.end()) return f->second();
    }
    return nullptr;
}

}  // namespace platform

namespace platform::detail {

void rememberComponentFactory(std::type_index type, std::unique_ptr<Component> (*factory)()) {
    ComponentRegistry::rememberFactory(type, factory);
}

}  // namespace platform::detail
