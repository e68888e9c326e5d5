#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"
#include "platform/json/ValueFwd.h"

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
// declared in ConverterFwd.h. Everything that looks inside a value is compiled once, in
// Converter.cpp, so converting needs only the name of the document type: a file that builds or
// inspects values itself includes Value.h.

namespace detail {

// Stores a float as the double nearest to its shortest decimal text, so that a document holding
// 0.1f prints "0.1" and reads back as exactly 0.1f.
double floatToDocumentDouble(float value);

// The value pieces the converters below are made of.
bool isObject(const Value& in);
bool isArray(const Value& in);
// in must be an array.
std::size_t arraySize(const Value& in);
const Value& arrayElement(const Value& in, std::size_t index);
// out becomes an empty object or array.
void makeObject(Value& out);
void makeArray(Value& out);
// Appends a null element to the array out and gives it.
Value& appendNull(Value& out);
// The member of that name of the object in, or nullptr.
const Value* findMember(const Value& in, std::string_view name);
// The member of that name of the object out, set to null (added at the end when new).
Value& nullMember(Value& out, std::string_view name);
void writeSigned(std::int64_t v, Value& out);
void writeUnsigned(std::uint64_t v, Value& out);

// Reads an integral JSON number (or a float with a whole value) of the range [min, max] of an
// integer type with `digits` value bits; `bits` gets the number (two's complement for negative
// ones).
bool readIntegerBits(const Value& in, bool isSigned, std::int64_t min, std::uint64_t max, int digits,
                     std::uint64_t& bits);

// Reads an integral JSON number (or a float with a whole value) into T when it fits.
template<class T>
bool readInteger(const Value& in, T& value) {
    static_assert(std::is_integral_v<T>);
    std::uint64_t bits = 0;
    if (!readIntegerBits(in, std::is_signed_v<T>, static_cast<std::int64_t>(std::numeric_limits<T>::min()),
                         static_cast<std::uint64_t>(std::numeric_limits<T>::max()), std::numeric_limits<T>::digits,
                         bits))
        return false;
    value = static_cast<T>(bits);
    return true;
}

}  // namespace detail

// Writes any convertible value as a JSON value. (V is the document type; it is a parameter so
// that this header does not need the complete type.)
template<Convertible T, class V = Value>
V toValue(const T& value) {
    V out;
    Converter<T>::write(value, out);
    return out;
}

// Reads a JSON value into an existing value. For records every member is read by its own rules
// (a missing or unreadable member keeps its current value); false when the kind does not fit.
template<Convertible T>
bool readInto(const Value& in, T& value) {
    return Converter<T>::read(in, value);
}

template<>
struct Converter<bool> {
    static void write(const bool& v, Value& out);
    static bool read(const Value& in, bool& v);
};

template<class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct Converter<T> {
    static void write(const T& v, Value& out) {
        if constexpr (std::is_signed_v<T>)
            detail::writeSigned(static_cast<std::int64_t>(v), out);
        else
            detail::writeUnsigned(static_cast<std::uint64_t>(v), out);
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

// Values that would round to infinity are out of range; anything below the halfway point past
// the largest float still rounds to it (its shortest text "3.4028235e+38" is larger).
template<>
struct Converter<float> {
    static void write(const float& v, Value& out);
    static bool read(const Value& in, float& v);
};

template<>
struct Converter<double> {
    static void write(const double& v, Value& out);
    static bool read(const Value& in, double& v);
};

// Strings; a JSON null reads as the empty string.
template<>
struct Converter<std::string> {
    static void write(const std::string& v, Value& out);
    static bool read(const Value& in, std::string& v);
};

// Lists: an array replaces the whole list; an element that cannot be read becomes a default
// element.
template<class E, class A>
struct Converter<std::vector<E, A>> {
    static void write(const std::vector<E, A>& v, Value& out) {
        detail::makeArray(out);
        for (const E& e : v) Converter<E>::write(e, detail::appendNull(out));
    }
    static bool read(const Value& in, std::vector<E, A>& v) {
        if (!detail::isArray(in)) return false;
        const std::size_t n = detail::arraySize(in);
        std::vector<E, A> result;
        result.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            E e{};
            if (!Converter<E>::read(detail::arrayElement(in, i), e)) e = E{};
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
        detail::makeArray(out);
        for (const E& e : v) Converter<E>::write(e, detail::appendNull(out));
    }
    static bool read(const Value& in, std::array<E, N>& v) {
        if (!detail::isArray(in)) return false;
        const std::size_t n = detail::arraySize(in);
        std::array<E, N> result{};
        for (std::size_t i = 0; i < N && i < n; ++i) {
            if (!Converter<E>::read(detail::arrayElement(in, i), result[i])) result[i] = E{};
        }
        v = std::move(result);
        return true;
    }
};

// Records as objects, fields in table order. onBeforeSerialize runs before the fields are
// written (on a copy when the hook is not const, so the caller's record is never touched), and
// onAfterDeserialize after all fields are read; nested records get their own hooks.
// RecordConverter holds these rules; Converter<T> of every record applies them (see also
// PJ_RECORD_CONVERTER below).
template<class T>
    requires Record<T>
struct RecordConverter {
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
        if (!detail::isObject(in)) return false;
        forEachField(rec, [&](std::string_view name, auto& member) {
            using M = std::remove_cvref_t<decltype(member)>;
            static_assert(Convertible<M>, "record field type has no json::Converter");
            if (const Value* stored = detail::findMember(in, name)) Converter<M>::read(*stored, member);
        });
        if constexpr (HasAfterDeserialize<T>) rec.onAfterDeserialize();
        return true;
    }

private:
    static void writeFields(const T& rec, Value& out) {
        detail::makeObject(out);
        forEachField(rec, [&](std::string_view name, const auto& member) {
            using M = std::remove_cvref_t<decltype(member)>;
            static_assert(Convertible<M>, "record field type has no json::Converter");
            Converter<M>::write(member, detail::nullMember(out, name));
        });
    }
};

template<class T>
    requires Record<T>
struct Converter<T> : RecordConverter<T> {};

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
        if (!detail::isObject(in)) return false;
        T rec = v ? *v : T{};
        Converter<T>::read(in, rec);
        v = std::move(rec);
        return true;
    }
};

}  // namespace platform::json

// The body of a record converter declared with PJ_RECORD_CONVERTER (ConverterFwd.h), for the one
// .cpp file that compiles it, at namespace scope outside any namespace:
//   PJ_RECORD_CONVERTER_BODY(tovanest::StageData)
// The rules are those of every record (RecordConverter).
#define PJ_RECORD_CONVERTER_BODY(T)                                                          \
    void platform::json::Converter<T>::write(const T& rec, ::platform::json::Value& out) {   \
        ::platform::json::RecordConverter<T>::write(rec, out);                               \
    }                                                                                        \
    bool platform::json::Converter<T>::read(const ::platform::json::Value& in, T& rec) {     \
        return ::platform::json::RecordConverter<T>::read(in, rec);                          \
    }
