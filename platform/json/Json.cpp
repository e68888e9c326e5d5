#include "platform/json/Json.h"

namespace platform::json::detail {

std::optional<Value> parseObject(std::string_view text, std::string* error) {
    auto doc = parse(text, error);
    if (!doc) return std::nullopt;
    if (!doc->is_object()) {
        if (error) *error = std::string("JSON top level is ") + doc->type_name() + ", not an object";
        return std::nullopt;
    }
    return doc;
}

}  // namespace platform::json::detail
