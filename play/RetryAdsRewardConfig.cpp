/*
 * Picks one retry reward from two lists: GetItem gathers the settings object and the flag's text,
 * and Find does the choosing from its arguments alone.
 */
#include "play/RetryAdsRewardConfig.h"

#include <string>

#include "framework/services/CloudFlag.h"
#include "framework/services/GameDebug.h"
#include "framework/data/SettingParts.h"
#include "platform/json/Json.h"

namespace tovanest {

std::optional<RetryAdsRewardConfig::RetryAdsRewardItem> RetryAdsRewardConfig::Find(const RetryAdsRewardConfig* settings,
                                                                                   std::string_view remoteText, int loseTime) {
    const std::vector<RetryAdsRewardItem>* fallback = settings != nullptr ? &settings->config : nullptr;
    // Tested before the remote text is parsed, so a good remote list without a settings' list
    // still gives no reward. It also keeps back() below valid.
    if (fallback == nullptr || fallback->empty()) {
        GameDebug::LogError("RetryAdsRewardConfig", "retryAdsRewardConfig has no entry: no retry reward");
        return std::nullopt;
    }
    std::optional<RetryAdsRewardConfig> remote;
    if (!remoteText.empty()) remote = platform::json::fromJson<RetryAdsRewardConfig>(remoteText);
    const std::vector<RetryAdsRewardItem>& searched = remote && !remote->config.empty() ? remote->config : *fallback;
    for (const RetryAdsRewardItem& item : searched) {
        if (item.loseTime == loseTime) return item;
    }
    // A remote list without a match ends here too: with settings for 1, 2 and 3 losses and a
    // remote entry for 1 alone, the fifth loss gets the settings' entry for 3.
    return fallback->back();
}

std::optional<RetryAdsRewardConfig::RetryAdsRewardItem> RetryAdsRewardConfig::GetItem(int loseTime) {
    const RetryAdsRewardConfig* settings = SettingParts::Get<RetryAdsRewardConfig>();
    const std::string remote = CloudFlag::Instance().GetStringFlag("RetryAdsRewardCloudConfig");
    return Find(settings, remote, loseTime);
}

}  // namespace tovanest
