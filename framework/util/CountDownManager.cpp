/*
 * Keeps countdowns as absolute end times, so time spent with the application closed counts too.
 * m_countDownDatas owns the items and fixes their order, while m_coundDownMaps points to them by
 * id for lookups; both change together. Load has to run first, because starts, lookups and Update
 * hold back until it clears needInit. After that StartCountDown changes the lists in memory and
 * RemoveCountDown only leaves a mark, and Update does the rest: completions, then removals, then
 * the delayed write through Save.
 */
#include "framework/util/CountDownManager.h"

#include <algorithm>
#include <stdexcept>

#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "framework/data/JsonTemplate.h"
#include "framework/data/StringCache.h"
#include "platform/json/Json.h"
#include "platform/time/Time.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "CountDownManager";

using Type = CountDownManager::CountDownType;

// Load goes on using this reference after the item that held the key has been moved away, so the
// string must belong to the cache and not to the key.
const std::string& IdOf(std::string_view key, Type type) { return StringCache<Type>::Get(key, type); }

bool KnownType(Type type) {
    const int value = static_cast<int>(type);
    return value >= static_cast<int>(Type::Local) && value <= static_cast<int>(Type::Server);
}

}  // namespace

const char* ToString(CountDownManager::CountDownType type) {
    switch (type) {
        case Type::Local: return "Local";
        case Type::LocalUTC: return "LocalUTC";
        case Type::Server: return "Server";
    }
    return "Unknown";
}

CountDownManager::CountDownManager() = default;

CountDownManager::~CountDownManager() = default;

platform::DateTime CountDownManager::Now(CountDownType type) const {
    switch (type) {
        case Type::LocalUTC: return platform::DateTime::utcNow();
        case Type::Server: return platform::DateTime::now().addSeconds(m_ServerToLocalInterval);
        case Type::Local: break;
    }
    return platform::DateTime::now();
}

bool CountDownManager::StartCountDown(std::string_view key, int intervalSecond, CountDownType type) {
    if (key.find('_') != std::string_view::npos) throw std::invalid_argument("key can not use '_' !");
    if (needInit) return false;
    const std::string& id = IdOf(key, type);
    // Between updates a start wins over a removal asked for before: the countdown runs on. Inside
    // an update the removals stand (a completion that restarts its own countdown does not keep it).
    if (!m_updating) std::erase(m_removeKeys, id);
    CountDownItem* item = nullptr;
    if (auto it = m_coundDownMaps.find(id); it != m_coundDownMaps.end()) {
        item = it->second;
    } else {
        // Boxed one by one, so the pointer kept in the map stays valid when the vector grows.
        m_countDownDatas.push_back(std::make_unique<CountDownItem>());
        item = m_countDownDatas.back().get();
        m_coundDownMaps.emplace(id, item);
    }
    // For 90 seconds the end lies 900,000,000 ticks ahead, and timeSpan is set as well so that a
    // query before the next update already reads "01:30".
    item->key = std::string(key);
    item->type = type;
    const platform::TimeSpan length = platform::TimeSpan::fromSeconds(intervalSecond);
    item->endTime = (Now(type) + length).ticks();
    item->timeSpan = length;
    ++m_saveRequestCount;
    return true;
}

// Works before Load too: a callback set by then is found when the first update meets a restored
// countdown that ended while the application was closed.
void CountDownManager::OnComplete(std::string_view key, CountDownType type, std::function<void()> callback) {
    m_onCountDownCompleteMap[IdOf(key, type)] = std::move(callback);
}

// Only leaves a mark. The countdown is still found until the update removes it, and if it ends in
// that same update its callback runs first. A repeated or unknown id simply finds nothing to
// erase.
void CountDownManager::RemoveCountDown(std::string_view key, CountDownType type) {
    m_removeKeys.push_back(IdOf(key, type));
}

bool CountDownManager::HasCountDown(std::string_view key, CountDownType type) const {
    if (needInit) return false;
    return m_coundDownMaps.find(IdOf(key, type)) != m_coundDownMaps.end();
}

platform::TimeSpan CountDownManager::GetCountDownValue(std::string_view key, CountDownType type) const {
    if (needInit) return platform::TimeSpan::MinValue;
    auto it = m_coundDownMaps.find(IdOf(key, type));
    if (it == m_coundDownMaps.end()) return platform::TimeSpan::MinValue;
    return it->second->timeSpan;
}

// Shows two units and cuts off the rest: 90,061 seconds give "1d 1h", 3,600 give "1h 0m" and 3,599
// give "59:59".
std::string CountDownManager::FormatTimeLeft(platform::TimeSpan timeSpan) {
    if (timeSpan < platform::TimeSpan::Zero) timeSpan = platform::TimeSpan::Zero;
    auto two = [](int value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    if (timeSpan.days() >= 1) return std::to_string(timeSpan.days()) + "d " + std::to_string(timeSpan.hours()) + "h";
    if (timeSpan.hours() >= 1) return std::to_string(timeSpan.hours()) + "h " + std::to_string(timeSpan.minutes()) + "m";
    return two(timeSpan.minutes()) + ":" + two(timeSpan.seconds());
}

std::string CountDownManager::GetCountDownStr(std::string_view key, CountDownType type) const {
    if (needInit) return "00:00:00";
    auto it = m_coundDownMaps.find(IdOf(key, type));
    if (it == m_coundDownMaps.end()) return "00:00:00";
    return FormatTimeLeft(it->second->timeSpan);
}

// Lies between 1 and 86400: 23:59:59 gives 1, and midnight itself gives the whole day, not 0.
int CountDownManager::TodayTimeRemainingSecond() const {
    const platform::DateTime now = platform::DateTime::now();
    return 86400 - now.hour() * 3600 - now.minute() * 60 - now.second();
}

void CountDownManager::Load() {
    if (!needInit) return;
    // Read before the items, since Now needs the offset to work out what is left of a Server
    // countdown.
    m_ServerToLocalInterval = DB::GetInt(SERVER_INTERVAL_KEY, 0);
    if (DB::HasKey(COUNT_DOWN_KKEY)) {
        const std::string text = DB::GetString(COUNT_DOWN_KKEY);
        std::string error;
        std::optional<JsonTemplate<CountDownItem>> stored = platform::json::fromJson<JsonTemplate<CountDownItem>>(text, &error);
        if (!stored) {
            GameDebug::LogError(kTag, std::string("stored countdowns do not read and are dropped: ") + error);
        } else {
            for (CountDownItem& item : stored->values) {
                if (!KnownType(item.type)) {
                    GameDebug::LogError(kTag, "stored countdown \"" + item.key + "\" has the unknown kind " +
                                                  std::to_string(static_cast<int>(item.type)) + " and is dropped");
                    continue;
                }
                const std::string& id = IdOf(item.key, item.type);
                if (m_coundDownMaps.count(id) != 0) {
                    GameDebug::LogError(kTag, "stored countdown " + id + " is listed twice; the first is kept");
                    continue;
                }
                // Known before the first update, so a restored countdown reads right at once.
                item.timeSpan = platform::TimeSpan(item.endTime - Now(item.type).ticks());
                m_countDownDatas.push_back(std::make_unique<CountDownItem>(std::move(item)));
                m_coundDownMaps.emplace(id, m_countDownDatas.back().get());
            }
        }
    }
    // Cleared even when the stored text did not read, or starts would be refused for good. Nothing
    // is written here, so skipped entries stay in the stored text until the next save.
    needInit = false;
}

void CountDownManager::Update() {
    if (needInit) return;
    struct Walk {  // cleared also when a completion throws
        bool& updating;
        explicit Walk(bool& flag) : updating(flag) { updating = true; }
        ~Walk() { updating = false; }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
    };
    {
        const Walk walk(m_updating);
        // By index: a callback may start countdowns, which appends to the list.
        for (size_t i = 0; i < m_countDownDatas.size(); ++i) {
            CountDownItem& item = *m_countDownDatas[i];
            item.timeSpan = platform::TimeSpan(item.endTime - Now(item.type).ticks());
            // Exactly zero left still counts as running; the countdown ends in the first update
            // that finds a negative rest.
            if (item.timeSpan >= platform::TimeSpan::Zero) continue;
            const std::string id = IdOf(item.key, item.type);
            m_removeKeys.push_back(id);
            auto callback = m_onCountDownCompleteMap.find(id);
            if (callback != m_onCountDownCompleteMap.end() && callback->second) {
                std::function<void()> run = callback->second;  // the callback may replace itself
                run();
            }
        }
    }
    if (!m_removeKeys.empty()) {
        std::vector<std::string> marks;
        marks.swap(m_removeKeys);
        for (const std::string& id : marks) {
            m_coundDownMaps.erase(id);
            std::erase_if(m_countDownDatas, [&](const std::unique_ptr<CountDownItem>& item) {
                return IdOf(item->key, item->type) == id;
            });
        }
        ++m_saveRequestCount;
    }
    const float now = platform::Time::time();
    // The request count carries over while the second is not up: after a write at 12.0 a start at
    // 12.3 is stored by the first update past 13.0.
    if (m_saveRequestCount > 0 && now - m_saveTime > 1.0f) {
        m_saveRequestCount = 0;
        m_saveTime = now;
        Save();
    }
}

// Call it only after Load: before that the list is empty and would replace the stored one. A
// direct call leaves the request count alone, so a pending request still causes another write.
void CountDownManager::Save() {
    JsonTemplate<CountDownItem> stored;
    stored.values.reserve(m_countDownDatas.size());
    for (const auto& item : m_countDownDatas) stored.values.push_back(*item);
    DB::SetString(COUNT_DOWN_KKEY, platform::json::toJson(stored));
}

}  // namespace tovanest
