/*
 * Maps a time-limited item to the name of a local-clock countdown and lets that countdown stand
 * for the item being in force. Starting, asking and formatting take the same path: HasWindow
 * decides whether the item may touch a countdown, GetKey names it, and CountDownManager holds the
 * time. Nothing is kept here, so items that give the same name share one window. Each call looks
 * up CountDownManager::Instance anew, and a missing instance reads as no window running.
 */
#include "player/InfiniteItemManager.h"

#include <string>

#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "framework/util/CountDownManager.h"
#include "framework/services/GameDebug.h"
#include "platform/text/TimeSpan.h"

namespace tovanest {

namespace {
constexpr const char* kTag = "InfiniteItemManager";
constexpr auto kClock = CountDownManager::CountDownType::Local;
}  // namespace

// Items that share a case share time: 10 minutes granted for Item_InfiniteBomb also put
// ItemPreGame_Bomb in force, since both give "FreeBomb". "FreeHeartStart" is also the name
// HeartManager reads, so the two must stay equal.
std::string InfiniteItemManager::GetKey(GameItem item) {
    switch (item) {
        case GameItem::ItemPreGame_Rainbow:
        case GameItem::Item_InfiniteRainbow: return "FreeRainbow";
        case GameItem::ItemPreGame_Bomb:
        case GameItem::Item_InfiniteBomb: return "FreeBomb";
        case GameItem::ItemPreGame_Line:
        case GameItem::Item_InfiniteLine: return "FreeFly";
        case GameItem::Item_InfiniteHeart: return "FreeHeartStart";
        default: return "";
    }
}

bool InfiniteItemManager::HasWindow(GameItem item) {
    // The double collect's countdown is the one named by the empty text, which every other
    // item's key also gives: only the double collect may read or start it.
    return item == GameItem::Item_CollectDouble || !GetKey(item).empty();
}

void InfiniteItemManager::StartInfiniteItem(GameItem item, int lastMinute, std::string_view source) {
    if (!HasWindow(item)) {
        GameDebug::LogError(kTag, "the item " + ToString(item) + " has no unlimited window to start");
        return;
    }
    if (GA* ga = QuilloraPlugin::GA()) {
        ga->LogEvent("Item:InfiniteItem:Get:" + ToString(item), static_cast<float>(lastMinute));
        ga->LogEvent("Resources:Get:InfiniteItem:" + (source.empty() ? std::string("Empty") : std::string(source)),
                     static_cast<float>(lastMinute));
    }
    CountDownManager* countDowns = CountDownManager::Instance;
    if (countDowns == nullptr) {
        GameDebug::LogError(kTag, "no countdowns to start the window of " + ToString(item));
        return;
    }
    // A running window is lengthened, not replaced: what is left is added to the new time before
    // the countdown is started again. With 600 seconds left and lastMinute 30, the countdown
    // starts at 30 * 60 + 600 = 2400 seconds.
    const std::string key = GetKey(item);
    int seconds = lastMinute * 60;
    if (countDowns->HasCountDown(key, kClock)) {
        seconds += static_cast<int>(countDowns->GetCountDownValue(key, kClock).totalSeconds());
    }
    if (!countDowns->StartCountDown(key, seconds, kClock)) {
        GameDebug::LogError(kTag, "the countdowns are not loaded: the window of " + ToString(item) + " did not start");
    }
}

bool InfiniteItemManager::HasInfiniteItem(GameItem item) {
    const CountDownManager* countDowns = CountDownManager::Instance;
    // HasWindow has to come first: an ordinary item gives the empty name, so asking the countdowns
    // directly would answer with the double collect's window.
    return HasWindow(item) && countDowns != nullptr && countDowns->HasCountDown(GetKey(item), kClock);
}

std::string InfiniteItemManager::GetInfiniteItemTimeString(GameItem item) {
    const CountDownManager* countDowns = CountDownManager::Instance;
    if (!HasWindow(item) || countDowns == nullptr) return "00:00:00";
    return countDowns->GetCountDownStr(GetKey(item), kClock);
}

void InfiniteItemManager::StatisticsInfiniteItem(GameItem item) {
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) {
        firebase->LogEvent("spend_virtual_currency", {{"virtual_currency_name", "Item" + std::to_string(static_cast<int>(item))},
                                                      {"value", "1"}});
    }
}

}  // namespace tovanest
