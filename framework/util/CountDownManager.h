#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/util/Singleton.h"
#include "platform/json/Record.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"

namespace tovanest {

// Named countdowns that survive restarts. A countdown ends at a fixed moment of its clock; each
// update recomputes what is left, runs the completion callback of every countdown whose end has
// passed and drops it. The running countdowns are stored as JSON under "CountDownString", at most
// once per second of engine time.
//
// A countdown's id is its key, "_" and the name of its clock kind (GetHeartTime_Local), so one key
// may run once per kind; keys never hold "_". Until Load has run, starts are refused and every
// query answers as for a countdown that is not running.
//
// A singleton: the application shell constructs it (and keeps it) while it initialises; a second
// construction throws. Main thread only.
class CountDownManager : public Singleton<CountDownManager> {
public:
    enum class CountDownType {
        Local = 0,     // the device's local time
        LocalUTC = 1,  // UTC
        Server = 2,    // local time plus the stored offset "ServerTimeToLocalInterval" (seconds)
    };

    // One countdown; its stored members are key, endTime and type.
    class CountDownItem {
    public:
        std::string key;
        int64_t endTime = 0;  // ticks of the kind's clock
        CountDownType type = CountDownType::Local;
        platform::TimeSpan timeSpan;  // time left as of the last update; not stored

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(key), PJ_FIELD(endTime), PJ_FIELD(type)};
    };

    static constexpr const char* COUNT_DOWN_KKEY = "CountDownString";
    static constexpr const char* SERVER_INTERVAL_KEY = "ServerTimeToLocalInterval";

    static inline CountDownManager*& Instance = s_instance;

    CountDownManager();
    ~CountDownManager();
    CountDownManager(const CountDownManager&) = delete;
    CountDownManager& operator=(const CountDownManager&) = delete;

    // Starts (or restarts, keeping its place and its callback) the countdown of that id for
    // `intervalSecond` seconds from now; between updates it cancels a removal asked for before.
    // False before Load. A key holding "_" throws
    // std::invalid_argument("key can not use '_' !").
    bool StartCountDown(std::string_view key, int intervalSecond, CountDownType type = CountDownType::Local);
    // The completion callback of the id, replacing an earlier one; kept after the countdown ends.
    void OnComplete(std::string_view key, CountDownType type, std::function<void()> callback);
    // The id is dropped at the end of the next update.
    void RemoveCountDown(std::string_view key, CountDownType type = CountDownType::Local);
    bool HasCountDown(std::string_view key, CountDownType type = CountDownType::Local) const;
    // Time left as of the last update (the full length right after a start); TimeSpan::MinValue
    // when the id is not running.
    platform::TimeSpan GetCountDownValue(std::string_view key, CountDownType type = CountDownType::Local) const;
    // "1d 1h" from a day, "1h 1m" from an hour, else "01:05" (minutes, seconds); "00:00:00" when
    // the id is not running.
    std::string GetCountDownStr(std::string_view key, CountDownType type = CountDownType::Local) const;
    // Seconds to the next local midnight.
    int TodayTimeRemainingSecond() const;

    // Restores the stored countdowns; once, at start-up. Stored text that does not read, items of
    // an unknown kind and repeated ids are logged and skipped.
    void Load();
    // The per-frame step.
    void Update();
    // Stores the running countdowns (also when there are none).
    void Save();

    // "now" on the kind's clock.
    platform::DateTime Now(CountDownType type) const;
    // The time-left text of a span (negative spans read as zero).
    static std::string FormatTimeLeft(platform::TimeSpan timeSpan);

    bool needInit = true;
    int m_ServerToLocalInterval = 0;
    std::vector<std::unique_ptr<CountDownItem>> m_countDownDatas;  // first-start order; the stored list
    std::map<std::string, CountDownItem*, std::less<>> m_coundDownMaps;
    std::map<std::string, std::function<void()>, std::less<>> m_onCountDownCompleteMap;
    std::vector<std::string> m_removeKeys;
    int m_saveRequestCount = 0;
    bool m_updating = false;  // inside Update's run of the completions
    float m_saveTime = 0.0f;
};

// The member name of a kind ("Local", "LocalUTC", "Server").
const char* ToString(CountDownManager::CountDownType type);

}  // namespace tovanest
