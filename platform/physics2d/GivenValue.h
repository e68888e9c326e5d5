#pragma once

#include <utility>

#include "platform/json/ConverterFwd.h"

namespace platform {

// A field value that remembers whether anything set it: a template that names the field, a
// copy of one that was set, or code. A collider uses this to tell a shape it was given from
// one it should take from its sprite.
template <class T>
struct GivenValue {
    T value{};
    bool given = false;

    void set(T v) {
        value = std::move(v);
        given = true;
    }
};

}  // namespace platform

namespace platform::json {

// Written and read as the plain value; reading it marks it given.
template <class T>
    requires Convertible<T>
struct Converter<GivenValue<T>> {
    static void write(const GivenValue<T>& v, Value& out) { Converter<T>::write(v.value, out); }
    static bool read(const Value& in, GivenValue<T>& v) {
        T read = v.value;
        if (!Converter<T>::read(in, read)) return false;
        v.set(std::move(read));
        return true;
    }
};

}  // namespace platform::json
