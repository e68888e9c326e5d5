#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Converter.h"
#include "platform/json/Record.h"
#include "platform/json/ValueFwd.h"

namespace platform::json {

namespace detail {
// The compact text of the value that write(out) makes (see dumpCompact in Document.h).
std::string dumpWritten(void (*write)(const void* source, Value& out), const void* source);
// Parses text that must hold a JSON object and hands the document to read(doc); false and an
// error text otherwise (read is not called then).
bool readParsedObject(std::string_view text, std::string* error, void (*read)(void* target, const Value& doc),
                      void* target);
}  // namespace detail

// The compact JSON text of a record: every field, in table order.
template<Record T>
std::string toJson(const T& rec) {
    return detail::dumpWritten(
        [](const void* source, Value& out) { Converter<T>::write(*static_cast<const T*>(source), out); }, &rec);
}

// A record built from T{} and then read from text. Malformed text or a top level that is not an
// object gives nullopt and the reason in *error.
template<Record T>
std::optional<T> fromJson(std::string_view text, std::string* error = nullptr) {
    std::optional<T> rec;
    detail::readParsedObject(
        text, error,
        [](void* target, const Value& doc) {
            auto& built = *static_cast<std::optional<T>*>(target);
            built.emplace();
            Converter<T>::read(doc, *built);
        },
        &rec);
    return rec;
}

// Reads text into an existing record: members absent from the text keep their values. On
// malformed text or a non-object top level, rec is left unchanged and false is returned.
template<Record T>
bool fromJsonOverwrite(std::string_view text, T& rec, std::string* error = nullptr) {
    return detail::readParsedObject(
        text, error, [](void* target, const Value& doc) { Converter<T>::read(doc, *static_cast<T*>(target)); },
        &rec);
}

}  // namespace platform::json
