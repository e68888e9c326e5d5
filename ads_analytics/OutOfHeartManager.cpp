/*
 * Reports running out of lives and getting them back as a pair: the latch lets one "Out" through,
 * then one refill type, and repeated calls in between send nothing.
 */
#include "ads_analytics/OutOfHeartManager.h"

#include "ads_analytics/VedidEdadedovAnalytics.h"

namespace tovanest {

namespace {
void Send(std::string type) {
    VedidEdadedovAnalytics::Track_outof_heart(type);
    // Moved last, because the tracking call above still needs the text.
    OutOfHeartManager::Tracked.push_back(std::move(type));
}
}  // namespace

void OutOfHeartManager::ShowOutOfHeart() {
    if (Latched) return;
    Latched = true;
    Send("Out");
}

void OutOfHeartManager::SolveOutOfHeart(std::string_view source) {
    if (!Latched) return;
    Latched = false;
    if (source == "Ads") {
        Send("AdsFill");
    } else if (source == "Auto") {
        Send("WaitFill");
    } else if (source == "Money") {
        Send("DiamondFill");
    } else if (source == "PreGameItem") {
        Send("ItemFill");
    } else {
        // An unlisted source also clears the latch.
        Send(std::string(source));
    }
}

}  // namespace tovanest
