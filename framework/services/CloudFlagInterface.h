#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tovanest {

// A source of remote flags: named ints and strings, read locally, with a way to load new values.
class CloudFlagInterface {
public:
    virtual ~CloudFlagInterface() = default;

    // Starts loading new values; onComplete runs once they are in force.
    virtual void LoadServerFlag(std::string_view serverdata, std::function<void()> onComplete = {}) = 0;
    // Loads later, once the condition holds.
    virtual void SetLoadCondition(std::function<bool()> condition) = 0;
    // The int flag; 0 (or defaultValue) when absent.
    virtual int GetIntFlag(std::string_view key) const = 0;
    virtual int GetIntFlag(std::string_view key, int defaultValue) const = 0;
    // The string flag; empty text when absent.
    virtual std::string GetStringFlag(std::string_view key) const = 0;
    // Whether the source can load.
    virtual bool IsActive() const = 0;
    // The per-frame step.
    virtual void Update() = 0;
    // Whether a load has been completed.
    virtual bool IsLoadFinished() const = 0;
};

}  // namespace tovanest
