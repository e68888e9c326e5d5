/*
 * Fetches remote flags, copies them to the local store and answers reads from there.
 * LoadServerFlag, or Update once a load condition is met, calls StartFetch; the kit's completion
 * only moves m_state to FetchComplete, and a later Update writes the values and runs the callback.
 * Update therefore has to be called regularly, or a finished fetch is neither stored nor reported.
 * m_state goes from None through Fetching and FetchComplete to WriteToLocal, and back to None if a
 * fetch can't start.
 */
#include "framework/services/FireBaseFlag.h"

#include <cctype>

#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "framework/services/RemoteConfigKit.h"
#include "platform/device/Application.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsWriteError.h"
#include "platform/text/Numbers.h"
#include "platform/time/Time.h"

namespace tovanest {

namespace {

// std::isspace is undefined for negative char values, which UTF-8 bytes can be, hence the casts.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// A whole number in decimal: an optional sign and digits, white space around it allowed.
bool IsWholeNumber(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    // A lone sign ends up here as well, so "+" counts as text and not as a number.
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::string StoredKey(std::string_view key) { return std::string(FireBaseFlag::Tag) + std::string(key); }

}  // namespace

FireBaseFlag::FireBaseFlag() : m_self(std::make_shared<FireBaseFlag*>(this)) {}

// The kit may hold its completion longer than this object lives. Clearing the shared pointer makes
// a late completion return without touching the destroyed object.
FireBaseFlag::~FireBaseFlag() { *m_self = nullptr; }

void FireBaseFlag::LoadServerFlag(std::string_view /*serverdata*/, std::function<void()> onComplete) {
    // Leaving before m_onComplete is assigned keeps the callback of a fetch that is still running.
    if (!IsActive() || m_state == State::Fetching || platform::Application::isEditor()) return;
    m_onComplete = std::move(onComplete);
    StartFetch(RemoteConfigKit::Current());
}

void FireBaseFlag::SetLoadCondition(std::function<bool()> condition) {
    m_condition = std::move(condition);
    m_conditionFetchStartTime = 0.0f;
}

bool FireBaseFlag::StartFetch(RemoteConfigKit& kit) {
    // Set before the call, so that a completion run inside FetchAndActivate isn't overwritten with
    // Fetching afterwards.
    m_state = State::Fetching;
    std::weak_ptr<FireBaseFlag*> self = m_self;
    std::string failure;
    const bool started = kit.FetchAndActivate(
        0.0,
        [self](bool result) {
            auto alive = self.lock();
            if (!alive || !*alive) return;
            // The result is just logged: the state moves on for false too, so Update then writes
            // the values the kit holds and the load's callback still runs.
            GameDebug::Log("FireBaseFlag", "RemoteConfig:" + std::to_string(RemoteConfigKit::Current().Keys().size()) +
                                               "  result = " + (result ? "True" : "False"));
            (*alive)->m_state = State::FetchComplete;
        },
        failure);
    if (!started) {
        platform::Log::error("FirebaseRemoteConfig Error:" + failure);
        // Left at Fetching, the state would make LoadServerFlag turn away every later load.
        m_state = State::None;
    }
    return started;
}

void FireBaseFlag::Update() {
    if (!IsActive()) return;
    if (m_condition) {
        // Zero means the condition hasn't held yet. It is asked at each Update until it first
        // returns true, and after that only the clock counts: true at 12 s sets 42 s, and the
        // first Update from then on starts the fetch.
        if (m_conditionFetchStartTime == 0.0f) {
            if (m_condition()) m_conditionFetchStartTime = platform::Time::time() + kConditionDelaySeconds;
            return;
        }
        if (platform::Time::time() < m_conditionFetchStartTime) return;
        m_condition = nullptr;
        m_conditionFetchStartTime = 0.0f;
        StartFetch(RemoteConfigKit::Current());
    }
    if (m_state != State::FetchComplete) return;
    WriteFetchedValues(RemoteConfigKit::Current());
    // The callback is taken out and the state set before it runs. It thus sees IsLoadFinished as
    // true, and it may call LoadServerFlag again without its new callback or state being
    // overwritten here.
    std::function<void()> onComplete = std::move(m_onComplete);
    m_onComplete = nullptr;
    m_state = State::WriteToLocal;
    if (onComplete) onComplete();
}

void FireBaseFlag::WriteFetchedValues(const RemoteConfigKit& kit) {
    // The whole fetch is one group: a stop halfway through would leave older and newer flags
    // mixed for good. A refused write leaves every flag as the last stored fetch had it.
    try {
        platform::Prefs::transact([&] {
            for (const std::string& key : kit.Keys()) {
                const std::string text = kit.GetValue(key);
                const std::string stored = StoredKey(key);
                // The order of the tests decides what is stored: "42" becomes an int, "4.5" a
                // string, and "2147483648", one above the largest int32_t, deletes the key.
                if (Trimmed(text).empty()) {
                    DB::DeleteKey(stored);
                } else if (IsWholeNumber(text)) {
                    int32_t value = 0;
                    if (platform::tryParseInt32(text, value)) {
                        DB::SetInt(stored, value);
                    } else {
                        // Beyond the int range: readers get their defaults rather than a wrapped number.
                        DB::DeleteKey(stored);
                        GameDebug::LogError(Tag, "Key = " + stored + " Value = " + text +
                                                     " does not fit a 32-bit int; stored as absent");
                        continue;
                    }
                } else {
                    // Unchanged text is neither written nor logged again.
                    if (DB::GetString(stored) == text) continue;
                    DB::SetString(stored, text);
                }
                GameDebug::Log(Tag, "Key = " + stored + " Value = " + text);
            }
        });
    } catch (const platform::PrefsWriteError& error) {
        GameDebug::LogNotStored(Tag, std::string("The fetched flags were not stored: ") + error.what(), error.told());
    }
}

int FireBaseFlag::GetIntFlag(std::string_view key) const { return DB::GetInt(StoredKey(key), 0); }

int FireBaseFlag::GetIntFlag(std::string_view key, int defaultValue) const {
    return DB::GetInt(StoredKey(key), defaultValue);
}

std::string FireBaseFlag::GetStringFlag(std::string_view key) const { return DB::GetString(StoredKey(key)); }

bool FireBaseFlag::IsActive() const { return RemoteConfigKit::Current().DependencyStatus() == 0; }

}  // namespace tovanest
