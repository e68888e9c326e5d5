#pragma once

#include <nlohmann/json_fwd.hpp>

namespace platform::json {

// The name of the engine's JSON document type (see Value.h), for headers that only pass values
// by reference. A file that looks inside a value includes Value.h.
using Value = nlohmann::ordered_json;

}  // namespace platform::json
