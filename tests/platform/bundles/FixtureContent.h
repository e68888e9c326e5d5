#pragma once

#include <string>

#include "platform/testing/TestHost.h"

namespace platform {

// The packed fixture content the bundle tests read: its packaged and server bundle folders, and
// a test host that sees the whole folder as its read-only content.
inline const std::string kFixturePackaged = std::string(TOVANEST_FIXTURE_CONTENT_DIR) + "/packaged/";
inline const std::string kFixtureServer = std::string(TOVANEST_FIXTURE_CONTENT_DIR) + "/server/";

inline TestHostOptions fixtureOptions() {
    TestHostOptions options;
    options.readOnlyDir = TOVANEST_FIXTURE_CONTENT_DIR;
    return options;
}

}  // namespace platform
