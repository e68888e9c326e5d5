#pragma once

#include <string>
#include <typeinfo>

namespace tovanest {

// The plain name of a class: its own name without namespaces or enclosing classes (a window is
// named after its class, and so is a screen state in its traces).
class TypeName {
public:
    TypeName() = delete;

    // Demangled and cached per type; the raw type name when it cannot be demangled.
    static std::string Of(const std::type_info& type);
};

}  // namespace tovanest
