#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tovanest {

// The remote-configuration service's kit as the game uses it: a readiness report, one fetch that
// is activated when it arrives, and the active values as text by key. The game installs one kit
// at start; until then (and on this machine) a LocalRemoteConfigKit stands in.
//
// Completion callbacks run on the main thread (a kit whose service answers elsewhere posts them
// to the main thread first).
class RemoteConfigKit {
public:
    // The dependency status a service reports before it reports anything.
    static constexpr int kStatusUnreported = 7;

    virtual ~RemoteConfigKit() = default;

    // What the service reported when it started: 0 when it is ready; kStatusUnreported until it
    // has reported; any other number when it cannot run.
    virtual int DependencyStatus() const = 0;
    // Starts fetching values no older than maxCacheAgeSeconds and then activating them.
    // onActivated(result) runs once activation has finished (result: whether the values in force
    // changed). False, with the reason in `failure`, when the fetch cannot be started; onActivated
    // then never runs.
    virtual bool FetchAndActivate(double maxCacheAgeSeconds, std::function<void(bool)> onActivated,
                                  std::string& failure) = 0;
    // The keys of the values in force, and each key's value as text ("" for an unknown key).
    virtual std::vector<std::string> Keys() const = 0;
    virtual std::string GetValue(std::string_view key) const = 0;

    // The installed kit; none returns to the local stand-in.
    static void Install(std::unique_ptr<RemoteConfigKit> kit);
    static RemoteConfigKit& Current();
};

}  // namespace tovanest
