#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/services/CloudFlagInterface.h"

namespace tovanest {

class RemoteConfigKit;

// Remote flags from the remote-configuration service (through the installed RemoteConfigKit).
// Every read is a local read: a completed fetch is written to the local store, one key
// "FirebaseFlag" + name per flag, so the values of the last completed fetch are in force from the
// first frame of the next start.
//
// How a fetched value is stored: blank text deletes the flag; a whole number is stored as an int
// when it fits 32 bits, and one that does not fit is logged and stored as absent (so readers get
// their defaults, never a wrapped number); any other text is stored as a string when it differs
// from the text already stored. Flags the service no longer lists keep their stored values.
class FireBaseFlag : public CloudFlagInterface {
public:
    enum class State { None = 0, Fetching = 1, FetchComplete = 2, WaittingComplete = 3, WriteToLocal = 4 };

    // The log tag and the prefix of every stored flag key.
    static constexpr const char* Tag = "FirebaseFlag";
    // Seconds between a load condition holding and the deferred fetch.
    static constexpr float kConditionDelaySeconds = 30.0f;

    FireBaseFlag();
    ~FireBaseFlag() override;

    // serverdata is not used. Does nothing (onComplete is dropped) while the service is not ready,
    // while a fetch runs, or in the editor.
    void LoadServerFlag(std::string_view serverdata, std::function<void()> onComplete = {}) override;
    void SetLoadCondition(std::function<bool()> condition) override;
    int GetIntFlag(std::string_view key) const override;
    int GetIntFlag(std::string_view key, int defaultValue) const override;
    std::string GetStringFlag(std::string_view key) const override;
    // True when the remote-configuration service reported ready.
    bool IsActive() const override;
    // Writes a completed fetch to the local store and runs the load's callback; also starts a
    // deferred fetch once its condition has held for kConditionDelaySeconds.
    void Update() override;
    bool IsLoadFinished() const override { return m_state == State::WriteToLocal; }

    State CurrentState() const { return m_state; }

private:
    // False when the fetch could not be started (logged; the state is back to None).
    bool StartFetch(RemoteConfigKit& kit);
    void WriteFetchedValues(const RemoteConfigKit& kit);

    std::function<void()> m_onComplete;
    State m_state = State::None;
    std::function<bool()> m_condition;
    float m_conditionFetchStartTime = 0.0f;
    // Lets the kit's completion find out whether this source still exists.
    std::shared_ptr<FireBaseFlag*> m_self;
};

}  // namespace tovanest
