/*
 * Keeps the player's heart count and refills it one heart at a time. Two local countdowns drive
 * this: one ends when the next heart is due and calls OnNextHeart, the other stands for the time
 * until all hearts are back, from which LoadHeart works out the count after a restart. Gains and
 * losses go through AddHeart, which books the count together with those countdowns. Update does
 * nothing until LoadHeart has run; after that it starts the next-heart countdown whenever hearts
 * are short and none is running.
 */
#include "player/HeartManager.h"

#include <cstdlib>
#include <string>

#include "ads_analytics/GA.h"
#include "ads_analytics/OutOfHeartManager.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "framework/services/CloudFlag.h"
#include "framework/util/CountDownManager.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "framework/services/NotificationTool.h"
#include "framework/data/SettingParts.h"
#include "framework/data/SettingValues.h"
#include "platform/text/TimeSpan.h"
#include "player/GameItem.h"
#include "player/InfiniteItemManager.h"
#include "player/StoredBooking.h"

namespace tovanest {

namespace {

constexpr auto kLocal = CountDownManager::CountDownType::Local;
constexpr int kDefaultMaxHeart = 5;
constexpr int kDefaultInterval = 1800;

// Rounds up: 60 s is 1 minute, 61 s is 2 and 0 stays 0.
int CeilMinutes(long long seconds) { return static_cast<int>((seconds + 59) / 60); }

}  // namespace

// Also false without a CountDownManager, so a true result lets callers use the instance without
// checking it again.
bool HeartManager::Running(const char* key) {
    return CountDownManager::Instance && CountDownManager::Instance->HasCountDown(key, kLocal);
}

bool HeartManager::UnlimitedHearts() { return InfiniteItemManager::HasInfiniteItem(GameItem::Item_InfiniteHeart); }

// Adds one heart and starts no new countdown; if hearts are still short, the next Update does
// that.
void HeartManager::OnNextHeart() { AddHeart(1, "Auto", true); }

void HeartManager::StartNextHeart(int seconds) {
    CountDownManager* countDown = CountDownManager::Instance;
    if (!countDown) return;
    countDown->StartCountDown(GET_HEART_TIME_KEY, seconds, kLocal);
    countDown->OnComplete(GET_HEART_TIME_KEY, kLocal, &HeartManager::OnNextHeart);
}

// Not there yet: the battle pass (+3 once bought); until it comes the maximum is the settings'
// MaxHeart and the subscription's share.
void HeartManager::CalcMaxHeart() {
    const SettingValues* settings = SettingParts::Get<SettingValues>();
    // The two share hooks are optional, and one that is not set adds nothing.
    MaxHeartCount = (settings ? settings->MaxHeart : kDefaultMaxHeart) + (subscribedHeartAdd ? subscribedHeartAdd() : 0) +
                    (battlePassHeartAdd ? battlePassHeartAdd() : 0);
}

// The count is derived from the full-refill countdown. With a maximum of 5, an interval of 1800 s
// and 4000 s left, two whole intervals remain, so 5 - 1 - 2 = 2 hearts are present and the next is
// due in 400 s. No such countdown means the hearts are full.
void HeartManager::LoadHeart() {
    CalcMaxHeart();
    const SettingValues* settings = SettingParts::Get<SettingValues>();
    int interval = CloudFlag::Instance().GetIntFlag("HeartRecoverCD", settings ? settings->GetHeartInterval : kDefaultInterval);
    if (interval < 1) {
        // Bad data: a zero interval would refill without end.
        GameDebug::LogError("HeartManager", "Heart interval " + std::to_string(interval) + " is not a duration; " +
                                                std::to_string(kDefaultInterval) + " s is used");
        interval = kDefaultInterval;
    }
    m_heartInterval = interval;
    // AddHeart adds to the current count, so starting from zero makes the loaded number the final
    // one.
    heartCount = 0;

    CountDownManager* countDown = CountDownManager::Instance;
    if (Running(GET_FULL_HEART_TIME_KEY)) {
        const auto left = countDown->GetCountDownValue(GET_FULL_HEART_TIME_KEY, kLocal);
        const long long remaining = left.ticks() > 0 ? left.ticks() / platform::TimeSpan::TicksPerSecond : 0;
        const long long back = remaining / interval;
        const int hearts = MaxHeartCount - 1 - static_cast<int>(back);
        if (hearts > 0) {
            AddHeart(hearts, "Load", true);
            // A next-heart countdown that is still running keeps its own end time.
            if (hearts < MaxHeartCount && !Running(GET_HEART_TIME_KEY)) {
                StartNextHeart(static_cast<int>(remaining - back * interval));
            }
        }
    } else {
        AddHeart(MaxHeartCount, "Load", true);
    }
    // A countdown already running before this load has not been through StartNextHeart here, so
    // its handler is attached now; otherwise its end would add no heart.
    if (Running(GET_HEART_TIME_KEY)) countDown->OnComplete(GET_HEART_TIME_KEY, kLocal, &HeartManager::OnNextHeart);
    LoadedHeart = true;
}

void HeartManager::AddHeart(int count, std::string_view source, bool refresh) {
    // A heart spent or refilled is one booking with its refill clocks: a restart never finds the
    // count without the clock that refills it.
    const int before = heartCount;
    const bool stored = StoredBooking::Run("A change of " + std::to_string(count) + " hearts", [&] {
        CountDownManager* countDown = CountDownManager::Instance;
        // Tested before the count changes. Spending from a count already below the maximum leaves
        // the running next-heart countdown alone, so progress toward that heart is kept.
        if (count < 0 && heartCount == MaxHeartCount) {
            // Leaving a full count: the refill starts.
            StartNextHeart(m_heartInterval);
            if (countDown) countDown->StartCountDown(GET_FULL_HEART_TIME_KEY, m_heartInterval, kLocal);
            NotificationTool::SetHeartMaxMinutes(CeilMinutes(m_heartInterval));
        }
        heartCount += count;
        if (heartCount < 0) heartCount = 0;
        int minutes = 0;
        if (heartCount < MaxHeartCount) {
            // Two hearts short at 1800 s each gives 3600 s, or 60 minutes for the notification.
            const long long seconds = static_cast<long long>(MaxHeartCount - heartCount) * m_heartInterval;
            if (countDown) countDown->StartCountDown(GET_FULL_HEART_TIME_KEY, static_cast<int>(seconds), kLocal);
            minutes = CeilMinutes(seconds);
        } else if (countDown) {
            // A full count has neither countdown. LoadHeart depends on this, since it reads a
            // missing full-refill countdown as full hearts.
            countDown->RemoveCountDown(GET_HEART_TIME_KEY, kLocal);
            countDown->RemoveCountDown(GET_FULL_HEART_TIME_KEY, kLocal);
        }
        NotificationTool::SetHeartMaxMinutes(minutes);
        if (refresh) MessageCenter::Instance().SendMessage(MessageName::ON_HEART_CHANGE);

        if (GA* ga = QuilloraPlugin::GA()) {
            ga->LogResource(count < 1 ? GA::ResourceFlow::Sink : GA::ResourceFlow::Source, "Heart",
                            static_cast<float>(std::abs(count)), "Heart", "Heart");
        }
        // Only the funnel of a real gain is closed here.
        if (source != "Load" && count > 0) OutOfHeartManager::SolveOutOfHeart(source);
        // Written inside the booking, so the count and its countdowns are stored together.
        DB::SetInt(HEART_COUNT_KEY, heartCount);
    });
    if (!stored) heartCount = before;  // the count in play is the stored one
    // Sent after the booking, so a refused change is not reported and the total is the one in
    // force.
    if (VedidEdadedovAnalytics* events = VedidEdadedovAnalytics::Instance; events != nullptr && stored && count != 0) {
        events->Track_resource_change("Heart", std::string(source), count > 0 ? "Add" : "Use", std::abs(count), heartCount);
    }
}

bool HeartManager::CanUseHeart() { return UnlimitedHearts() || heartCount > 0; }

std::string HeartManager::GetHeartTimeStr() {
    if (!CountDownManager::Instance) return "00:00:00";
    return CountDownManager::Instance->GetCountDownStr(GET_HEART_TIME_KEY, kLocal);
}

void HeartManager::Update() {
    ++UpdateCount;
    if (!LoadedHeart) return;
    // A running countdown is never restarted here, as that would push the next heart back every
    // frame. None is started while hearts are unlimited.
    if (heartCount >= MaxHeartCount || UnlimitedHearts() || Running(GET_HEART_TIME_KEY)) return;
    StartNextHeart(m_heartInterval);
}

void HeartManager::EnterStageUseHeart() {
    if (UnlimitedHearts()) return;
    // Remembers that this entry was paid for; an entry under unlimited hearts does not set it, so
    // it earns no refund.
    useHeart = true;
    AddHeart(-1, "Use", true);
}

void HeartManager::ExitStageRecoverHeart() {
    if (!useHeart) return;
    // Cleared before the refund, so a second call gives nothing back.
    useHeart = false;
    AddHeart(1, "ExitStageRecoverHeart", true);
}

void HeartManager::Reset() {
    MaxHeartCount = kDefaultMaxHeart;
    // Stops Update until LoadHeart runs again and sets a real interval in place of the 0 below.
    LoadedHeart = false;
    m_heartInterval = 0;
    heartCount = 5;
    useHeart = false;
}

}  // namespace tovanest
