#include "ads_analytics/OutOfHeartManager.h"

namespace tovanest {

void OutOfHeartManager::ShowOutOfHeart() {
    if (Latched) return;
    Latched = true;
    Tracked.emplace_back("Out");
}

void OutOfHeartManager::SolveOutOfHeart(std::string_view source) {
    if (!Latched) return;
    Latched = false;
    if (source == "Ads") {
        Tracked.emplace_back("AdsFill");
    } else if (source == "Auto") {
        Tracked.emplace_back("WaitFill");
    } else if (source == "Money") {
        Tracked.emplace_back("DiamondFill");
    } else if (source == "PreGameItem") {
        Tracked.emplace_back("ItemFill");
    } else {
        Tracked.emplace_back(source);
    }
}

}  // namespace tovanest
