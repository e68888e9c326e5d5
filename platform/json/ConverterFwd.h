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
