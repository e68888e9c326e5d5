#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tovanest::lint {

// A JSON value that remembers the line it starts on (1-based), so that a finding can name the
// line of the object it is about. Objects keep their keys in file order.
struct JsonNode {
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    int line = 0;
    bool boolean = false;
    double number = 0.0;
    std::string text;                                      // a string's value
    std::vector<JsonNode> items;                           // an array's values
    std::vector<std::pair<std::string, JsonNode>> fields;  // an object's members

    // Nullopt (and *error "line N: ...") for anything that is not one well-formed JSON value.
    static std::optional<JsonNode> Parse(std::string_view text, std::string* error = nullptr);

    bool IsObject() const { return kind == Kind::Object; }
    bool IsArray() const { return kind == Kind::Array; }
    bool IsString() const { return kind == Kind::String; }
    bool IsNumber() const { return kind == Kind::Number; }
    // The member `key` of an object; nullptr when absent or when this is no object.
    const JsonNode* Find(std::string_view key) const;
    // A member's number or string, or the fallback when it is absent or of another kind.
    double NumberOr(std::string_view key, double fallback) const;
    std::string StringOr(std::string_view key, const std::string& fallback) const;
    bool BoolOr(std::string_view key, bool fallback) const;
};

}  // namespace tovanest::lint
