#pragma once

#include <nlohmann/json.hpp>

#include "platform/json/ValueFwd.h"

// The one JSON document type of the engine, json::Value (named in ValueFwd.h), complete: objects
// keep their members in insertion order, and replacing the value of an existing key keeps the
// key where it was.
