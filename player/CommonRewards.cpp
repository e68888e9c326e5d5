/*
 * Treats a list of rewards as one claim with one picture. Accept grants the parts inside a single
 * booking, while the icon and count texts describe either the gift box chosen by iconId or,
 * without one, the first reward alone.
 */
#include "player/CommonRewards.h"

#include <optional>
#include <string>

#include "framework/services/GameDebug.h"
#include "platform/json/Json.h"
#include "player/GameRewardManager.h"
#include "player/StoredBooking.h"

namespace tovanest {

void CommonRewards::Accept(std::string_view sources) const {
    // A claimed reward is one booking: all of its parts are stored, or none.
    StoredBooking::Run("The reward of " + std::string(sources), [&] {
        for (const CommonReward& reward : commonReward) reward.Accept(sources);
    });
    // Reached only when the booking did not throw. An iconId of 0 or less leaves the manager's
    // earlier m_boxId in place.
    if (iconId > 0 && GameRewardManager::Instance) GameRewardManager::Instance->m_boxId = iconId;
}

std::string CommonRewards::GetIconStr() const {
    // An iconId of 3 gives "c_gift_3", even when the list is empty.
    if (iconId >= 1) return "c_gift_" + std::to_string(iconId);
    return commonReward.empty() ? std::string() : commonReward.front().GetIconStr(false);
}

std::string CommonRewards::GetCountStr() const {
    // A gift box shows no count, even if it holds a single reward.
    if (iconId >= 1 || commonReward.empty()) return "";
    return commonReward.front().GetCountStr();
}

CommonRewards CommonRewards::FromJson(std::string_view text) {
    std::string error;
    std::optional<CommonRewards> rewards = platform::json::fromJson<CommonRewards>(text, &error);
    if (!rewards) {
        GameDebug::LogError("CommonRewards", "A reward list does not read: " + error);
        return {};
    }
    return *rewards;
}

std::string CommonRewards::ToJson() const { return platform::json::toJson(*this); }

}  // namespace tovanest
