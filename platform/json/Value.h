#pragma once

#include <nlohmann/json.hpp>

namespace platform::json {

// The one JSON document type of the engine: objects keep their members in insertion order, and
// replacing the value of an existing key keeps the key where it was.
using Value = nlohmann::ordered_json;

}  // namespace platform::json
