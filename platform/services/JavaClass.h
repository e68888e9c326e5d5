#pragma once

#include <string>
#include <utility>

#include "platform/services/JavaObject.h"

namespace platform::bridge {

namespace detail {
// The bridge's dispatch (Bridge.cpp): each records the call, then runs the stand-in class.
void requireClass(const std::string& className);
JavaValue getStatic(const std::string& className, const std::string& field);
JavaValue callStatic(const std::string& className, const std::string& method, JavaArgs args);
}  // namespace detail

// A class on the phone's side, for its static fields and methods. Constructing one for an
// unknown class throws JavaException.
class JavaClass {
public:
    explicit JavaClass(std::string name) : m_name(std::move(name)) { detail::requireClass(m_name); }

    const std::string& name() const { return m_name; }

    // T is int, long (int64_t), float, bool, std::string or JavaObject.
    template <class T>
    T getStatic(const std::string& field) const {
        return detail::fromJavaValue<T>(detail::getStatic(m_name, field), m_name + "." + field);
    }
    // T is void or one of the getStatic types; arguments are int, long, float, bool, text or
    // JavaObject.
    template <class T = void, class... Args>
    T callStatic(const std::string& method, Args&&... args) const {
        JavaValue result = detail::callStatic(m_name, method, detail::toJavaArgs(std::forward<Args>(args)...));
        return detail::fromJavaValue<T>(result, m_name + "." + method);
    }

private:
    std::string m_name;
};

}  // namespace platform::bridge
