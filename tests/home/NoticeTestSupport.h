#pragma once

// Remote flags a test writes by hand: named ints and texts, nothing loads.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "tests/support/ScriptedFlags.h"

namespace tovanest::testing {

using testsupport::ScriptedFlags;

}  // namespace tovanest::testing
