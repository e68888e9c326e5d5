#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/util/DelayAction.h"

namespace tovanest {

// Two frame clocks, the delayed and conditional one-shot actions run from the per-frame loop,
// and (as an instance) a small stopwatch on the game clock.
//
// Each frame the loop calls AdvanceClocks(frame delta) and then Update(). An action added with
// a delay runs in the first update where its due time is strictly earlier than s_currentTime,
// so never in the frame it was added. A conditional entry asks its condition once per update and
// runs its action the first time the condition answers true. Main thread only.
class Timer {
public:
    using Action = DelayAction::Action;
    using Condition = DelayAction::Condition;

    enum class TimerEnum { ERunning = 0, EStop = 1 };

    // ---- clocks (seconds) ----
    static float s_currentTime;      // clock of the delayed actions
    static float s_currentGameTime;  // clock of the stopwatch
    static float s_deltaTime;        // the last frame's duration
    static float s_deltaGameTime;    // the last frame's duration

    // Pending entries in the order they were added, and the ones that ran during the update
    // in progress.
    static std::vector<DelayAction> m_delayActoinList;
    static std::vector<DelayAction> m_removeList;

    // Runs `action` once `time` seconds have passed on s_currentTime; a time of exactly 0 runs it
    // at once, inside this call; a negative time makes it due at the next update.
    static void AddDelayFunc(float time, Action action);
    // From the next update on, asks `condition` once per frame; the first time it answers true,
    // `action` (if any) runs and the entry is dropped.
    static void AddDelayFunc(Condition condition, Action action);
    // The same without an action: the condition does the work each frame until it answers true.
    static void AddIntervalFunc(Condition condition);
    // Drops every pending entry; called from an action it also ends the update in progress.
    static void ClearDelayTask();

    // The frame loop's clock step: both clocks move on by `frameDelta` seconds.
    static void AdvanceClocks(float frameDelta);
    // Runs what is due. The walk visits entries appended during it; each entry that ran is then
    // removed once. An action or condition that throws ends the update: the exception reaches
    // the caller and every entry stays pending (those that already ran run again next time).
    static void Update();

    // s_currentTime, or 0.2 while that clock has not moved yet.
    static float GetSysTimeSinceStartUp();
    static float GetGameTimeSinceStartUp();
    // s_currentGameTime in whole milliseconds.
    static int64_t millisecondNow();

    // Timing log over slots 0..99 on the system millisecond tick count: StartTicker marks the
    // slot, LogTick writes "LogTick: <str> takes <ms>" to the platform log and marks it again.
    static void StartTicker(int i);
    static void LogTick(int i, std::string_view str);

    // Every static back to its start value: clocks 0, no entries, ticker cleared.
    static void Reset();

    // ---- stopwatch ----
    Timer() = default;  // stopped
    void Play();        // starts (or restarts) at millisecondNow()
    void Stop();
    TimerEnum GetState() const;
    // Milliseconds since Play (meaningless while stopped).
    int64_t GetTime() const;
    // Moves the start `val` milliseconds earlier, which lengthens the measured time. A stopped
    // stopwatch stays stopped.
    void Adjust(int64_t val);

    int64_t m_startTime = -1;  // milliseconds of s_currentGameTime; -1 while stopped

private:
    // Whether Play ran since the last Stop. Kept apart from m_startTime, which an adjusted start
    // can make -1 while running.
    bool m_running = false;

    static constexpr int kTickerSlots = 100;
    static std::array<int32_t, kTickerSlots> ticker;
};

}  // namespace tovanest
