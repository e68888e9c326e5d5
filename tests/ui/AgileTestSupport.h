#pragma once

// Shared pieces of the UI animation tests: tables given as JSON texts by asset name, and a
// running app host with a captured log in which errors are written out (editor device).

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/testing/TestHost.h"
#include "ui/animation/AgileDBRuntime.h"

namespace tovanest::testing {

using AgileTables = std::map<std::string, std::string, std::less<>>;

inline AgileDBRuntime::AssetReader ReaderOf(AgileTables tables) {
    return [tables = std::move(tables)](std::string_view name) -> std::optional<std::string> {
        auto it = tables.find(name);
        if (it == tables.end()) return std::nullopt;
        return it->second;
    };
}

// {"values":[rows]}
inline std::string Rows(std::string_view rows) { return "{\"values\":[" + std::string(rows) + "]}"; }

class AgileHost {
public:
    AgileHost() {
        m_host.runtime().device().isEditor = true;
        platform::Log::setCapture(true);
        platform::Log::clear();
    }
    ~AgileHost() { platform::Log::clear(); }

    platform::TestHost& host() { return m_host; }
    void step(int frames = 1, float dt = 1.0f / 60.0f) { m_host.step(frames, dt); }

private:
    platform::TestHost m_host;
};

}  // namespace tovanest::testing
