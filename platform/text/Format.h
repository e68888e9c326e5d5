#pragma once

#include "platform/text/Culture.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

template <class T>
concept HasToString = requires(const T& v) {
    { v.toString() } -> std::convertible_to<std::string>;
};

// One argument of a composite format, captured by kind. Numbers keep their width so "X" prints
// the two's complement of the original type and floats keep their 7-digit default.
class FormatArg {
public:
    enum class Type { Bool, Char, Int, UInt, Float, Double, Text, Date, Span };

    template <class T>
    FormatArg(const T& value) {  // NOLINT: implicit on purpose, format() converts every argument
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<U, bool>) {
            m_type = Type::Bool;
            m_int = value ? 1 : 0;
        } else if constexpr (std::is_same_v<U, char>) {
            m_type = Type::Char;
            m_text = std::string(1, value);
        } else if constexpr (std::is_enum_v<U>) {
            setInteger(static_cast<std::underlying_type_t<U>>(value));
        } else if constexpr (std::is_integral_v<U>) {
            setInteger(value);
        } else if constexpr (std::is_same_v<U, float>) {
            m_type = Type::Float;
            m_double = value;
        } else if constexpr (std::is_floating_point_v<U>) {
            m_type = Type::Double;
            m_double = static_cast<double>(value);
        } else if constexpr (std::is_same_v<U, DateTime>) {
            m_type = Type::Date;
            m_date = value;
        } else if constexpr (std::is_same_v<U, TimeSpan>) {
            m_type = Type::Span;
            m_span = value;
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            m_type = Type::Text;
            m_text = std::string(std::string_view(value));
        } else if constexpr (HasToString<U>) {
            m_type = Type::Text;
            m_text = value.toString();
        } else {
            static_assert(sizeof(U) == 0, "format(): unsupported argument type");
        }
    }

    Type type() const { return m_type; }
    // The argument's text for one placeholder's format string ("" = default form).
    std::string toString(std::string_view format, const Culture& culture) const;

private:
    template <class I>
    void setInteger(I value) {
        m_bits = static_cast<int>(sizeof(I) * 8);
        if constexpr (std::is_signed_v<I>) {
            m_type = Type::Int;
            m_int = static_cast<int64_t>(value);
        } else {
            m_type = Type::UInt;
            m_uint = static_cast<uint64_t>(value);
        }
    }

    Type m_type = Type::Text;
    int64_t m_int = 0;
    uint64_t m_uint = 0;
    int m_bits = 32;
    double m_double = 0;
    std::string m_text;
    DateTime m_date;
    TimeSpan m_span;
};

// Composite formatting as in .NET: "{index[,alignment][:format]}", "{{" and "}}" for braces.
// A bad placeholder or a missing index throws FormatError.
std::string formatArgs(const Culture& culture, std::string_view fmt, const FormatArg* args, size_t count);

template <class... Args>
std::string format(const Culture& culture, std::string_view fmt, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return formatArgs(culture, fmt, nullptr, 0);
    } else {
        const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
        return formatArgs(culture, fmt, list.data(), list.size());
    }
}

template <class... Args>
std::string format(std::string_view fmt, const Args&... args) {
    return format(Culture::current(), fmt, args...);
}

// One value's text, as "{0:spec}" would give it: toText(1.5f) == "1.5", toText(7, "00") == "07".
template <class T>
std::string toText(const T& value, std::string_view spec = {}, const Culture& culture = Culture::current()) {
    return FormatArg(value).toString(spec, culture);
}

}  // namespace platform
