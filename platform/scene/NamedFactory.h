#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

// Makes objects of classes derived from Base by class name (the window manager opens windows
// by name). An unknown name gives none.
template <class Base>
class NamedFactory {
public:
    using Factory = std::function<std::unique_ptr<Base>()>;

    // The process-wide factory for Base.
    static NamedFactory& shared() {
        static NamedFactory instance;
        return instance;
    }

    // Registering a name again replaces its factory.
    template <class T>
    void add(std::string name) {
        static_assert(std::is_base_of_v<Base, T>, "the class must derive from the factory's base");
        m_factories[std::move(name)] = [] { return std::unique_ptr<Base>(new T()); };
    }
    void add(std::string name, Factory factory) { m_factories[std::move(name)] = std::move(factory); }
    void remove(std::string_view name) {
        auto it = m_factories.find(name);
        if (it != m_factories.end()) m_factories.erase(it);
    }

    bool contains(std::string_view name) const { return m_factories.find(name) != m_factories.end(); }
    // A new object of the named class, or nullptr when the name is unknown.
    std::unique_ptr<Base> create(std::string_view name) const {
        auto it = m_factories.find(name);
        if (it == m_factories.end() || !it->second) return nullptr;
        return it->second();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& [name, factory] : m_factories) out.push_back(name);
        return out;
    }

private:
    std::map<std::string, Factory, std::less<>> m_factories;
};

}  // namespace platform
