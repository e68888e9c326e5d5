#pragma once

#include <functional>
#include <vector>

#include "framework/data/DB.h"
#include "framework/util/Singleton.h"
#include "platform/json/Record.h"
#include "player/CommonRewards.h"

namespace tovanest {

// The seven-day reward: one configured reward bundle for each day on which the player comes
// back, seven in all. A claim becomes available once per login day when the home map is entered
// while the feature is active, and waits (stored "7DayRewardCanCollect") until it is made,
// whatever the day; the days need not follow each other. Progress (the days claimed, the player
// record's SevenDayProgress, stored "7DayRewardProgress") only grows, by one per claim; after the
// seventh the feature is off for good.
//
// The start state's load-complete step makes it; the home map's preload runs DetectActive. A
// settings list with fewer than seven bundles (or an empty one) keeps the feature off, with the
// length error logged, until every day has a reward.
class SevenDayRewardManager : public Singleton<SevenDayRewardManager> {
public:
    static constexpr const char* kTag = "SevenDayRewardManager";
    static constexpr const char* kProgressKey = "7DayRewardProgress";
    static constexpr const char* kCanCollectKey = "7DayRewardCanCollect";
    static constexpr const char* kPerDayFlag = "Refresh7DayReward";
    static constexpr const char* kSource = "SevenDayReward";
    static constexpr int kDays = 7;

    // The rewards of the seven days, held by the settings object: entry n - 1 is day n's.
    struct SevenDayRewardConfig {
        std::vector<CommonRewards> rewards;

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(rewards)};

        // Day `day`'s bundle; none, with the length error logged, when the list is shorter.
        const CommonRewards* Get(int day) const;
    };

    // Throws "重复的单例!" when one exists.
    SevenDayRewardManager() = default;
    SevenDayRewardManager(const SevenDayRewardManager&) = delete;
    SevenDayRewardManager& operator=(const SevenDayRewardManager&) = delete;

    static inline SevenDayRewardManager*& instance = s_instance;
    // The home screen's seven-day button is refreshed after a claim; the home fills it in.
    static inline std::function<void()> refreshHud;

    // Active: the "SevenDayReward" switch is on, the stage reached is at least
    // OpenSevenDayRewardLevel, fewer than seven days were claimed and every day has a reward;
    // then the day's claim is set first (RefreshCanCollect).
    void DetectActive();
    bool IsActive() const { return m_isActive; }
    // Once per login day the claim flag is set.
    void RefreshCanCollect();

    int CurProgress() const;
    // Stores "7DayRewardProgress" and sets the player record's field.
    void SetCurProgress(int progress);
    bool CanCollect() const;
    void SetCanCollect(bool value);
    // The claim is made: the flag cleared, one more day claimed.
    void OnCollected();
    bool IsCollected(int day) const { return CurProgress() >= day; }
    // The day the window marks as today: the next one while a claim waits, else the last claimed.
    bool IsToday(int day) const { return CanCollect() ? day == CurProgress() + 1 : day == CurProgress(); }
    // Day `day`'s bundle (0: the next day's); none when the settings have none for it.
    const CommonRewards* GetRewards(int day = 0) const;
    // A claim waits and the feature is active.
    bool NeedPop() const { return m_isActive && CanCollect(); }

    // Pays the next day's bundle ("SevenDayReward") and marks it claimed, as one booking. False,
    // with a logged error, when no claim waits or the day has no reward; nothing changes then.
    bool Collect();

    bool m_isActive = false;

private:
    static const SevenDayRewardConfig* Config();
    // Every day 1 to 7 has a bundle with a reward; the first day without is logged.
    static bool EveryDayHasAReward();
};

}  // namespace tovanest
