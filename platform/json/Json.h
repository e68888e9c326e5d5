#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/json/Converter.h"
#include "platform/json/Document.h"
#include "platform/json/Record.h"
#include "platform/json/Value.h"

namespace platform::json {

namespace detail {
// Parses text that must hold a JSON object; nullopt and an error text otherwise.
std::optional<Value> parseObject(std::string_view text, std::string* error);
}  // namespace detail

// The compact JSON text of a record: every field, in table order.
template<Record T>
std::string toJson(const T& rec) {
    return dumpCompact(toValue(rec));
}

// A record built from T{} and then read from text. Malformed text or a top level that is not an
// object gives nullopt and the reason in *error.
template<Record T>
std::optional<T> fromJson(std::string_view text, std::string* error = nullptr) {
    auto doc = detail::parseObject(text, error);
    if (!doc) return std::nullopt;
    std::optional<T> rec{std::in_place};
    Converter<T>::read(*doc, *rec);
    return rec;
}

// Reads text into an existing record: members absent from the text keep their values. On
// malformed text or a non-object top level, rec is left unchanged and false is returned.
template<Record T>
bool fromJsonOverwrite(std::string_view text, T& rec, std::string* error = nullptr) {
    auto doc = detail::parseObject(text, error);
    if (!doc) return false;
    Converter<T>::read(*doc, rec);
    return true;
}

}  // namespace platform::json
