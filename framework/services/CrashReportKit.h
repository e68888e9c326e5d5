#pragma once

#include <string>
#include <string_view>

namespace tovanest {

// The crash-report service's kit as the game uses it: records that ride along with the next
// crash report. The game installs one kit at start; LocalCrashReportKit keeps them on the device.
class CrashReportKit {
public:
    enum class Level { Info, Error };
    virtual ~CrashReportKit() = default;
    virtual void Record(Level level, std::string_view text) = 0;
};

}  // namespace tovanest
