/*
 * Keeps the frame clocks, runs delayed and conditional actions, and offers a stopwatch.
 * AdvanceClocks moves the time on, then Update walks the pending list in order and compares each
 * due time with s_currentTime, or asks the entry's condition. Entries that ran are gathered in
 * m_removeList and taken out after the walk, so indexes stay valid while actions add entries. A
 * stopwatch instance stores only its start on the game clock, and its reading is the difference to
 * millisecondNow().
 */
#include "framework/util/Timer.h"

#include <algorithm>
#include <string>

#include "framework/services/GameDebug.h"
#include "platform/device/Log.h"
#include "platform/text/Numbers.h"
#include "platform/time/Clock.h"

namespace tovanest {

float Timer::s_currentTime = 0.0f;
float Timer::s_currentGameTime = 0.0f;
float Timer::s_deltaTime = 0.0f;
float Timer::s_deltaGameTime = 0.0f;
std::vector<DelayAction> Timer::m_delayActoinList;
std::vector<DelayAction> Timer::m_removeList;
std::array<int32_t, Timer::kTickerSlots> Timer::ticker{};

void Timer::AddDelayFunc(float time, Action action) {
    // A zero delay bypasses the list, so the action runs before this call returns and
    // ClearDelayTask cannot cancel it.
    if (time == 0.0f) {
        if (action) action();
        return;
    }
    m_delayActoinList.push_back(DelayAction{s_currentTime + time, Condition(), std::move(action)});
}

void Timer::AddDelayFunc(Condition condition, Action action) {
    // The due time 0 goes unused here, because Update looks at the condition first and reads
    // startTime only for entries without one.
    m_delayActoinList.push_back(DelayAction{0.0f, std::move(condition), std::move(action)});
}

void Timer::AddIntervalFunc(Condition condition) {
    m_delayActoinList.push_back(DelayAction{0.0f, std::move(condition), Action()});
}

void Timer::ClearDelayTask() { m_delayActoinList.clear(); }

void Timer::AdvanceClocks(float frameDelta) {
    s_currentGameTime += frameDelta;
    s_deltaGameTime = frameDelta;
    s_currentTime += frameDelta;
    s_deltaTime = frameDelta;
}

void Timer::Update() {
    try {
        // By index with the length read at every step: actions may append (or clear) entries.
        for (size_t i = 0; i < m_delayActoinList.size(); ++i) {
            // A copy: the action may grow the list and move its elements.
            const DelayAction entry = m_delayActoinList[i];
            if (entry.condition) {
                if (!entry.condition()) continue;
            } else if (!(entry.startTime < s_currentTime)) {
                // The compare is strict: 0.5 seconds added at clock 10.0 is due at 10.5, and an
                // update at exactly 10.5 still leaves it waiting.
                continue;
            }
            if (entry.action) entry.action();
            m_removeList.push_back(entry);
        }
    } catch (...) {
        // Everything stays pending; a remove list left behind would later drop entries that
        // did not run.
        m_removeList.clear();
        throw;
    }
    for (const DelayAction& done : m_removeList) {
        auto it = std::find(m_delayActoinList.begin(), m_delayActoinList.end(), done);
        // An entry may already be gone, for instance when its own action called ClearDelayTask;
        // erasing end() would be undefined.
        if (it != m_delayActoinList.end()) m_delayActoinList.erase(it);
    }
    m_removeList.clear();
}

float Timer::GetSysTimeSinceStartUp() { return s_currentTime == 0.0f ? 0.2f : s_currentTime; }

float Timer::GetGameTimeSinceStartUp() { return s_currentGameTime; }

// The cast drops the fraction, so 1.2345 seconds reads as 1234.
int64_t Timer::millisecondNow() { return static_cast<int64_t>(s_currentGameTime * 1000.0f); }

void Timer::StartTicker(int i) {
    if (i < 0 || i >= kTickerSlots) {
        GameDebug::LogError("Timer", "StartTicker: no ticker slot " + std::to_string(i));
        return;
    }
    ticker[static_cast<size_t>(i)] = platform::Clock::tickCount();
}

void Timer::LogTick(int i, std::string_view str) {
    if (i < 0 || i >= kTickerSlots) {
        GameDebug::LogError("Timer", "LogTick: no ticker slot " + std::to_string(i));
        return;
    }
    const int32_t now = platform::Clock::tickCount();
    // The tick counter wraps; the difference in wrapping arithmetic is still the elapsed time.
    const int32_t elapsed = platform::wrapping::sub(now, ticker[static_cast<size_t>(i)]);
    platform::Log::info("LogTick: " + std::string(str) + " takes " + std::to_string(elapsed));
    // The slot is marked again, so successive LogTick calls each measure the stretch since the one
    // before.
    ticker[static_cast<size_t>(i)] = now;
}

void Timer::Reset() {
    s_currentTime = 0.0f;
    s_currentGameTime = 0.0f;
    s_deltaTime = 0.0f;
    s_deltaGameTime = 0.0f;
    m_delayActoinList.clear();
    m_removeList.clear();
    ticker.fill(0);
}

void Timer::Play() {
    m_startTime = millisecondNow();
    m_running = true;
}

void Timer::Stop() {
    m_startTime = -1;
    m_running = false;
}

// The flag decides, not the start value: a start of 499 adjusted by 500 becomes -1 and is still
// running.
Timer::TimerEnum Timer::GetState() const { return m_running ? TimerEnum::ERunning : TimerEnum::EStop; }

int64_t Timer::GetTime() const { return millisecondNow() - m_startTime; }

// With a start of 5000 and a clock of 6000, Adjust(2000) moves the start to 3000 and GetTime goes
// from 1000 to 3000.
void Timer::Adjust(int64_t val) {
    if (m_running) m_startTime -= val;
}

}  // namespace tovanest
