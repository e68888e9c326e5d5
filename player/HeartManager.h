#pragma once

#include <string>
#include <string_view>

namespace tovanest {

// The hearts (lives) that gate a level start, and their refill (a static class). The player holds
// up to MaxHeartCount hearts; a level start takes one, a won level gives it back and missing
// hearts come back one per interval. The refill runs on three local-clock countdowns of the
// countdown service: "GetHeartTime" (the next heart), "GetFullHeartTime" (all hearts back) and
// "FreeHeartStart" (unlimited hearts, started by the unlimited-item service). The count is not
// restored from the store: LoadHeart recomputes it from the time left on "GetFullHeartTime",
// which survives restarts, so time spent with the game closed counts. Main thread only.
class HeartManager {
public:
    HeartManager() = delete;

    static constexpr const char* GET_HEART_TIME_KEY = "GetHeartTime";
    static constexpr const char* GET_FULL_HEART_TIME_KEY = "GetFullHeartTime";
    static constexpr const char* GET_HEART_COUNT_KEY = "GetHeartCount";  // unused
    // The count after the last change; read only to report what a start-up added.
    static constexpr const char* HEART_COUNT_KEY = "HeartCount";

    // The refill limit.
    static inline int MaxHeartCount = 5;
    // Set at the end of LoadHeart; the frame loop calls Update only once it is set.
    static inline bool LoadedHeart = false;

    // At start-up, after the countdowns have loaded: the maximum, the interval (remote flag
    // "HeartRecoverCD", default the settings' GetHeartInterval) and the count from the countdowns.
    static void LoadHeart();
    // MaxHeartCount: the settings' MaxHeart, plus the subscription's share while it runs and the
    // bought battle pass's; changes neither the count nor the countdowns.
    static void CalcMaxHeart();
    static void RefreshMaxHeart() { CalcMaxHeart(); }
    // The capacity the subscription adds while it runs (none: 0); the shop fills it in.
    static inline int (*subscribedHeartAdd)() = nullptr;
    // The hearts a bought battle pass adds to the maximum (3), filled in by the pass.
    static inline int (*battlePassHeartAdd)() = nullptr;
    // Changes the count by `count` (negative takes; never below 0, may exceed the maximum),
    // restarts or removes the refill countdowns, raises "ON_HEART_CHANGE" when `refresh`,
    // reports the change and stores "HeartCount".
    static void AddHeart(int count, std::string_view source, bool refresh);
    static void UseHeart() { AddHeart(-1, "Use", true); }
    // Unlimited hearts run, or a heart is left.
    static bool CanUseHeart();
    static bool IsFullHeart() { return heartCount >= MaxHeartCount; }
    static int GetHeartCount() { return heartCount; }
    // Time left to the next heart as the countdown service writes it; "00:00:00" when none runs.
    static std::string GetHeartTimeStr();
    // Per frame: starts the next-heart countdown when hearts are missing, unlimited hearts do not
    // run and none is running.
    static void Update();
    // A level start takes a heart, unless unlimited hearts run.
    static void EnterStageUseHeart();
    // A won level gives back the heart its start took.
    static void ExitStageRecoverHeart();

    // Seconds per heart (0 until LoadHeart).
    static int HeartInterval() { return m_heartInterval; }
    // Back to the values before LoadHeart (a fresh run in the same process).
    static void Reset();

    // Calls of Update, for the frame-order check.
    static inline int UpdateCount = 0;

private:
    // The step every completion of the next-heart countdown runs.
    static void OnNextHeart();
    static void StartNextHeart(int seconds);
    static bool Running(const char* key);
    // The unlimited-hearts window ("FreeHeartStart") runs.
    static bool UnlimitedHearts();

    static inline int m_heartInterval = 0;
    static inline int heartCount = 5;
    static inline bool useHeart = false;
};

}  // namespace tovanest
