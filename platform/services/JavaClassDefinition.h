#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/services/JavaObject.h"

namespace platform::bridge {

// A stand-in for a class on the phone's side: what its static and instance members do. A member
// that gets arguments it cannot take throws JavaException, as the phone's side would.
struct JavaClassDefinition {
    std::string name;
    std::map<std::string, std::function<JavaValue()>> staticFields;
    std::map<std::string, std::function<JavaValue(const JavaArgs&)>> staticMethods;
    // Runs when an object is made; empty: only the constructor without arguments exists.
    std::function<void(JavaInstance&, const JavaArgs&)> constructor;
    std::map<std::string, std::function<JavaValue(JavaInstance&, const JavaArgs&)>> methods;
    std::map<std::string, std::function<JavaValue(JavaInstance&)>> fields;
};

}  // namespace platform::bridge
