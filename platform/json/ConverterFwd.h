#pragma once

#include <concepts>

#include "platform/json/ValueFwd.h"

namespace platform::json {

// The converter template and its concept (see Converter.h), for headers that declare a
// converter of their own type or name one in a template. Bodies that write or read values, and
// files that convert, include Converter.h.
template<class T>
struct Converter;

// True when T has a usable Converter.
template<class T>
concept Convertible = requires(const T& c, T& m, Value& out, const Value& in) {
    Converter<T>::write(c, out);
    { Converter<T>::read(in, m) } -> std::same_as<bool>;
};

}  // namespace platform::json

// Declares that the converter of record T is compiled in one .cpp file (with
// PJ_RECORD_CONVERTER_BODY, Converter.h) instead of in every file that converts it, so a big
// record (a level with dozens of nested tables) costs its compile time once and the tables of
// its parts can be compiled in files of their own. Right after the record in its header, at
// namespace scope outside any namespace (T a qualified type name; an alias for a template):
//   PJ_RECORD_CONVERTER(tovanest::StageData);
#define PJ_RECORD_CONVERTER(T)                                               \
    template<>                                                               \
    struct platform::json::Converter<T> {                                    \
        static void write(const T& rec, ::platform::json::Value& out);       \
        static bool read(const ::platform::json::Value& in, T& rec);         \
    }
