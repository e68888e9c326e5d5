#include "home/MapPopManager.h"

#include <string>

#include "framework/DB.h"
#include "platform/text/DateTime.h"

namespace tovanest {

bool MapPopManager::LogEventToday(std::string_view windowName) {
    const std::string key = std::string(windowName) + "LogEventToday";
    const int today = platform::DateTime::now().dayOfYear();
    if (DB::GetInt(key, 0) == today) return true;
    DB::SetInt(key, today);
    return false;
}

}  // namespace tovanest
