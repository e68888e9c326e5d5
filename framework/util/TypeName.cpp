/*
 * Turns a type's runtime information into its short class name and remembers the result, so
 * demangling happens once per type.
 */
#include "framework/util/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeindex>
#include <unordered_map>

namespace tovanest {

std::string TypeName::Of(const std::type_info& type) {
    static std::unordered_map<std::type_index, std::string> names;
    const std::type_index key(type);
    auto cached = names.find(key);
    if (cached != names.end()) return cached->second;
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // __cxa_demangle allocates the buffer with malloc and leaves it to the caller; free accepts
    // null after a failure.
    std::free(demangled);
    // Drop the namespaces (and the enclosing classes) of the class name.
    const auto colon = name.rfind("::");
    // "tovanest::Timer" becomes "Timer".
    if (colon != std::string::npos) name = name.substr(colon + 2);
    names.emplace(key, name);
    return name;
}

}  // namespace tovanest
