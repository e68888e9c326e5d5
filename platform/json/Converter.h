#pragma once

#include <array>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"
#include "platform/json/Value.h"

namespace platform::json {

// How one C++ type is written to and read from a JSON value. Plain records (vectors, colours,
// settings ...) need no specialisation of their own: a `jsonFields` table is enough (see
// Record.h). Other libraries add specialisations for types of another shape (matrices, object
// references, curves ...):
//
//   template<> struct Converter<Matrix4x4> {
//       static void write(const Matrix4x4& v, Value& out);
//       static bool read(const Value& in, Matrix4x4& v);
//   };
//
// `read` returns false and leaves the value unchanged when the JSON value does not fit (wrong
// kind, out of range); it never throws on data.
//
// The primary template and the Convertible concept (true when T has a usable Converter) are
// declared in ConverterFwd.h.

// Writes any convertible value as a JSON value.
template<Convertible T>
Value toValue(const T& value) {
    Value out;
    Converter<T>::write(value, out);
    return out;
}

// Reads a JSON value into an existing value. For records every member is read by its own rules
// (a missing or unreadable member keeps its current value); false when the kind does not fit.
template<Convertible T>
bool readInto(const Value& in, T& value) {
    return Converter<T>::read(in, value);
}

namespace detail {

// Stores a float as the double nearest to its shortest decimal text, so that a document holding
// 0.1f prints "0.1" and reads back as exactly 0.1f.
double floatToDocumentDouble(float value);

// Reads an integral JSON number (or a float with a whole value) into T when it fits.
template<class T>
bool readInteger(const Value& in, T& value) {
    static_assert(std::is_integral_v<T>);
    if (in.is_number_unsigned()) {
        const auto v = in.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
        value = static_cast<T>(v);
        return true;
    }
    if (in.is_number_integer()) {
        const auto v = in.get<std::int64_t>();
        if constexpr (std::is_signed_v<T>) {
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                v > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                return false;
        } else {
            if (v < 0 || static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                return false;
        }
        value = static_cast<T>(v);
        return true;
    }
    if (in.is_number_float()) {
        const double d = in.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) return false;
        // Compare against 2^k bounds computed in double, which are exact.
        const double lo = static_cast<double>(std::numeric_limits<T>::min());
        const double hiExclusive = std::ldexp(1.0, std::numeric_limits<T>::digits);
        if (d < lo || d >= hiExclusive) return false;
        value = static_cast<T>(d);
        return true;
    }
    return false;
}

}  // namespace detail

template<>
struct Converter<bool> {
    static void write(const bool& v, Value& out) { out = v; }
    static bool read(const Value& in, bool& v) {
        if (!in.is_boolean()) return false;
        v = in.get<bool>();
        return true;
    }
};

template<class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct Converter<T> {
    static void write(const T& v, Value& out) {
        if constexpr (std::is_signed_v<T>)
            out = static_cast<std::int64_t>(v);
        else
            out = static_cast<std::uint64_t>(v);
    }
    static bool read(const Value& in, T& v) { return detail::readInteger(in, v); }
};

// Enumerations are written as their numbers.
template<class T>
    requires std::is_enum_v<T>
struct Converter<T> {
    using Underlying = std::underlying_type_t<T>;
    static void write(const T& v, Value& out) { Converter<Underlying>::write(static_cast<Underlying>(v), out); }
    static bool read(const Value& in, T& v) {
        Underlying u{};
        if (!detail::readInteger(in, u)) return false;
        v = static_cast<T>(u);
        return true;
    }
};

template<>
struct Converter<float> {
    static void write(const float& v, Value& out) { out = detail::floatToDocumentDouble(v); }
    static bool read(const Value& in, float& v) {
        if (!in.is_number()) return false;
        const double d = in.get<double>();
        // Values that would round to infinity are out of range; anything below the halfway point
        // past the largest float still rounds to it (its shortest text "3.4028235e+38" is larger).
        const double overflow = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);
        if (std::isfinite(d) && std::fabs(d) >= overflow) return false;
        v = static_cast<float>(d);
        return true;
    }
};

template<>
struct Converter<double> {
    static void write(const double& v, Value& out) { out = v; }
    static bool read(const Value& in, double& v) {
        if (!in.is_number()) return false;
        v = in.get<double>();
        return true;
    }
};

// Strings; a JSON null reads as the empty string.
template<>
struct Converter<std::string> {
    static void write(const std::string& v, Value& out) { out = v; }
    static bool read(const Value& in, std::string& v) {
        if (in.is_null()) {
            v.clear();
            return true;
        }
        if (!in.is_string()) return false;
        v = in.get_ref<const std::string&>();
        return true;
    }
};

// Lists: an array replaces the whole list; an element that cannot be read becomes a default
// element.
template<class E, class A>
struct Converter<std::vector<E, A>> {
    static void write(const std::vector<E, A>& v, Value& out) {
        out = Value::array();
        for (const E& e : v) out.push_back(toValue<E>(e));
    }
    static bool read(const Value& in, std::vector<E, A>& v) {
        if (!in.is_array()) return false;
        std::vector<E, A> result;
        result.reserve(in.size());
        for (const Value& item : in) {
            E e{};
            if (!Converter<E>::read(item, e)) e = E{};
            result.push_back(std::move(e));
        }
        v = std::move(result);
        return true;
    }
};

// Fixed-size arrays: the first N stored elements are read, surplus stored elements are ignored,
// and slots the stored array does not reach become default elements.
template<class E, std::size_t N>
struct Converter<std::array<E, N>> {
    static void write(const std::array<E, N>& v, Value& out) {
        out = Value::array();
        for (const E& e : v) out.push_back(toValue<E>(e));
    }
    static bool read(const Value& in, std::array<E, N>& v) {
        if (!in.is_array()) return false;
        std::array<E, N> result{};
        for (std::size_t i = 0; i < N && i < in.size(); ++i) {
            if (!Converter<E>::read(in[i], result[i])) result[i] = E{};
        }
        v = std::move(result);
        return true;
    }
};

// Records as objects, fields in table order. onBeforeSerialize runs before the fields are
// written (on a copy when the hook is not const, so the caller's record is never touched), and
// onAfterDeserialize after all fields are read; nested records get their own hooks.
template<class T>
    requires Record<T>
struct Converter<T> {
    static void write(const T& rec, Value& out) {
        if constexpr (requires(const T& t) { t.onBeforeSerialize(); }) {
            rec.onBeforeSerialize();
            writeFields(rec, out);
        } else if constexpr (HasBeforeSerialize<T>) {
            T copy = rec;
            copy.onBeforeSerialize();
            writeFields(copy, out);
        } else {
            writeFields(rec, out);
        }
    }

    static bool read(const Value& in, T& rec) {
        if (!in.is_object()) return false;
        forEachField(rec, [&](std::string_view name, auto& member) {
            using M = std::remove_cvref_t<decltype(member)>;
            static_assert(Convertible<M>, "record field type has no json::Converter");
            const auto it = in.find(std::string(name));
            if (it != in.end()) Converter<M>::read(*it, member);
        });
        if constexpr (HasAfterDeserialize<T>) rec.onAfterDeserialize();
        return true;
    }

private:
    static void writeFields(const T& rec, Value& out) {
        out = Value::object();
        forEachField(rec, [&](std::string_view name, const auto& member) {
            using M = std::remove_cvref_t<decltype(member)>;
            static_assert(Convertible<M>, "record field type has no json::Converter");
            Value v;
            Converter<M>::write(member, v);
            out[std::string(name)] = std::move(v);
        });
    }
};

// An optional record: there is no null; an empty optional is written as the default record, and
// reading an object fills the optional (starting from its current record or a default one).
template<class T>
    requires Record<T>
struct Converter<std::optional<T>> {
    static void write(const std::optional<T>& v, Value& out) {
        if (v)
            Converter<T>::write(*v, out);
        else
            Converter<T>::write(T{}, out);
    }
    static bool read(const Value& in, std::optional<T>& v) {
        if (!in.is_object()) return false;
        T rec = v ? *v : T{};
        Converter<T>::read(in, rec);
        v = std::move(rec);
        return true;
    }
};

}  // namespace platform::json
