#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/services/JavaException.h"

namespace platform::bridge {

struct JavaInstance;

// A handle to an object on the phone's side: made with its class name and constructor arguments,
// then used by member name. A default-constructed handle is the null object. Copies share the
// object; two handles are equal when they name the same object.
class JavaObject {
public:
    JavaObject() = default;
    // Constructs an object of the class (throws JavaException when the class is unknown or has no
    // constructor for these arguments). Arguments: int, long, float, bool, text or JavaObject.
    template <class... Args>
    explicit JavaObject(const std::string& className, Args&&... args);

    bool isNull() const { return m_instance == nullptr; }
    // Empty for the null object.
    const std::string& className() const;

    // Calls an instance method; T is void, int, long (int64_t), float, bool, std::string or
    // JavaObject.
    template <class T = void, class... Args>
    T call(const std::string& method, Args&&... args) const;
    // Reads an instance field.
    template <class T>
    T get(const std::string& field) const;

    friend bool operator==(const JavaObject& a, const JavaObject& b) { return a.m_instance == b.m_instance; }

    // For stand-in classes: wraps an instance, and reaches its state.
    explicit JavaObject(std::shared_ptr<JavaInstance> instance) : m_instance(std::move(instance)) {}
    JavaInstance* instance() const { return m_instance.get(); }

private:
    std::shared_ptr<JavaInstance> m_instance;
};

// One value crossing the bridge: none (a Java null), int, long, float, bool, text or an object.
using JavaValue = std::variant<std::monostate, int32_t, int64_t, float, bool, std::string, JavaObject>;
using JavaArgs = std::vector<JavaValue>;

// The state of one object on the phone's side (stand-in classes keep what they need in `state`).
struct JavaInstance {
    std::string className;
    std::map<std::string, JavaValue> state;
};

// "5", "5L", "0.5f", "true", "\"text\"", "null" or "<class name>".
std::string describe(const JavaValue& value);
// The kind of a value, as the phone's side would name it ("int", "long", "String", ...).
std::string kindName(const JavaValue& value);

namespace detail {

template <class>
inline constexpr bool kAlwaysFalse = false;

// The bridge value of a call argument; other argument types do not compile.
template <class A>
JavaValue toJavaValue(A&& arg) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) {
        return JavaValue(std::in_place_type<bool>, arg);
    } else if constexpr (std::is_same_v<D, int>) {
        return JavaValue(std::in_place_type<int32_t>, arg);
    } else if constexpr (std::is_same_v<D, long> || std::is_same_v<D, long long>) {
        return JavaValue(std::in_place_type<int64_t>, static_cast<int64_t>(arg));
    } else if constexpr (std::is_same_v<D, float>) {
        return JavaValue(std::in_place_type<float>, arg);
    } else if constexpr (std::is_same_v<D, JavaObject>) {
        return JavaValue(std::in_place_type<JavaObject>, arg);
    } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
        return JavaValue(std::in_place_type<std::string>, std::string(std::string_view(arg)));
    } else {
        static_assert(kAlwaysFalse<D>, "bridge arguments are int, long, float, bool, text or JavaObject");
    }
}

template <class... Args>
JavaArgs toJavaArgs(Args&&... args) {
    JavaArgs out;
    out.reserve(sizeof...(Args));
    (out.push_back(toJavaValue(std::forward<Args>(args))), ...);
    return out;
}

// The result as T; throws JavaException when the value has another kind. `where` names the
// member for the message.
template <class T>
T fromJavaValue(const JavaValue& value, const std::string& where) {
    if constexpr (std::is_void_v<T>) {
        (void)value;
        (void)where;
    } else if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, long long>) {
        if (auto* v = std::get_if<int64_t>(&value)) return static_cast<T>(*v);
        if (auto* v = std::get_if<int32_t>(&value)) return static_cast<T>(*v);
        throw JavaException(where + " is a " + kindName(value) + ", not a long");
    } else if constexpr (std::is_same_v<T, int>) {
        if (auto* v = std::get_if<int32_t>(&value)) return *v;
        throw JavaException(where + " is a " + kindName(value) + ", not an int");
    } else if constexpr (std::is_same_v<T, float>) {
        if (auto* v = std::get_if<float>(&value)) return *v;
        throw JavaException(where + " is a " + kindName(value) + ", not a float");
    } else if constexpr (std::is_same_v<T, bool>) {
        if (auto* v = std::get_if<bool>(&value)) return *v;
        throw JavaException(where + " is a " + kindName(value) + ", not a boolean");
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (auto* v = std::get_if<std::string>(&value)) return *v;
        if (std::holds_alternative<std::monostate>(value)) return {};
        throw JavaException(where + " is a " + kindName(value) + ", not a String");
    } else if constexpr (std::is_same_v<T, JavaObject>) {
        if (auto* v = std::get_if<JavaObject>(&value)) return *v;
        if (std::holds_alternative<std::monostate>(value)) return {};
        throw JavaException(where + " is a " + kindName(value) + ", not an object");
    } else {
        static_assert(kAlwaysFalse<T>, "bridge results are void, int, long, float, bool, std::string or JavaObject");
    }
}

// The bridge's dispatch (Bridge.cpp): each records the call, then runs the stand-in class.
std::shared_ptr<JavaInstance> construct(const std::string& className, JavaArgs args);
JavaValue callMethod(const JavaObject& self, const std::string& method, JavaArgs args);
JavaValue getField(const JavaObject& self, const std::string& field);

}  // namespace detail

template <class... Args>
JavaObject::JavaObject(const std::string& className, Args&&... args)
    : m_instance(detail::construct(className, detail::toJavaArgs(std::forward<Args>(args)...))) {}

template <class T, class... Args>
T JavaObject::call(const std::string& method, Args&&... args) const {
    JavaValue result = detail::callMethod(*this, method, detail::toJavaArgs(std::forward<Args>(args)...));
    return detail::fromJavaValue<T>(result, className() + "." + method);
}

template <class T>
T JavaObject::get(const std::string& field) const {
    return detail::fromJavaValue<T>(detail::getField(*this, field), className() + "." + field);
}

}  // namespace platform::bridge
