/*
 * Turns one reward into a grant, a picture name, a count text or JSON. The kind picks the branch
 * in Accept and GetIconStr, and for items a second test separates time-limited ones, which are
 * measured in minutes, from counted ones.
 */
#include "player/CommonReward.h"

#include <optional>
#include <stdexcept>
#include <string>

#include "framework/services/GameDebug.h"
#include "platform/json/Json.h"
#include "player/GameItemImages.h"
#include "player/GameRewardManager.h"
#include "player/LocalUser.h"

namespace tovanest {

namespace {

GameRewardManager& Manager() {
    // Thrown before anything is granted, so a caller that catches it knows that this reward
    // changed nothing.
    if (!GameRewardManager::Instance) throw std::logic_error("A reward was accepted before the reward manager exists");
    return *GameRewardManager::Instance;
}

}  // namespace

void CommonReward::Accept(std::string_view sources) const {
    GameRewardManager& manager = Manager();
    switch (type) {
        case ResType::Coin: manager.AppendCoins(count, sources); break;
        case ResType::Item:
            if (GameItemImages::IsInfiniteItem(gameItem)) {
                // The amount is fixed at 1 and the minutes carry the value; the other branch
                // passes the count and a time of 0.
                manager.AppendItem(gameItem, 1, timeLimit, sources);
            } else {
                manager.AppendItem(gameItem, count, 0, sources);
            }
            break;
        case ResType::Money:
            manager.AppendMoney(count, sources);
            LocalUser::RefreshAddMoney(0);
            break;
        // These kinds are known and pass silently, while a number outside the known kinds is
        // logged below.
        case ResType::Package:
        case ResType::RemoveAds:
        case ResType::MaxHeart:
        case ResType::Dev:
        case ResType::Step: break;
        default:
            GameDebug::LogError("CommonReward", "Unknown reward kind " + std::to_string(static_cast<int>(type)) +
                                                    ", nothing granted");
            break;
    }
}

std::string CommonReward::GetIconStr(bool isShop) const {
    switch (type) {
        case ResType::Coin: return "c_coin_2";
        case ResType::Money: return "c_item_gems";
        case ResType::Item:
            if (GameItemImages::IsInfiniteItem(gameItem)) {
                return isShop ? GameItemImages::GetInfiniteItemImgStrShop(gameItem) : GameItemImages::GetInfiniteItemImgStr(gameItem);
            }
            return GameItemImages::GetPurchasedItemImg(gameItem);
        default: return "";
    }
}

std::string CommonReward::GetCountStr() const {
    if (!GameItemImages::IsInfiniteItem(gameItem)) return "x" + std::to_string(count);
    // Whole hours and the remaining minutes: 90 gives 1 and 30, so "1h30min", and 60 gives "1h".
    // Hours are not split into days, so 1500 reads "25h".
    const int hours = timeLimit / 60;
    const int minutes = timeLimit % 60;
    std::string text;
    if (hours != 0) text += std::to_string(hours) + "h";
    if (minutes != 0) text += std::to_string(minutes) + "min";
    return text;
}

CommonReward CommonReward::FromJson(std::string_view text) {
    std::string error;
    std::optional<CommonReward> reward = platform::json::fromJson<CommonReward>(text, &error);
    if (!reward) {
        GameDebug::LogError("CommonReward", "A reward does not read: " + error);
        // The fallback is money with a count of 0, so a caller can't tell it from a real reward
        // with those values.
        return {};
    }
    return *reward;
}

std::string CommonReward::ToJson() const { return platform::json::toJson(*this); }

}  // namespace tovanest
