/*
 * Resolves the team settings once, from the remote flag, the settings object or the defaults, and
 * hands out a reference to the kept result.
 */
#include "social/TeamConfig.h"

#include <algorithm>
#include <optional>

#include "framework/data/SettingParts.h"
#include "framework/services/CloudFlag.h"
#include "framework/services/GameDebug.h"
#include "platform/json/Json.h"

namespace tovanest {

namespace {

std::optional<TeamConfig>& Resolved() {
    static std::optional<TeamConfig> resolved;
    return resolved;
}

TeamConfig FromSettings() {
    const TeamConfig* settings = SettingParts::Get<TeamConfig>();
    return settings ? *settings : TeamConfig{};
}

}  // namespace

const TeamConfig& TeamConfig::Instance() {
    std::optional<TeamConfig>& resolved = Resolved();
    if (resolved) return *resolved;
    const std::string remote = CloudFlag::Instance().GetStringFlag(kFlag);
    // Empty text counts as blank too, so an unset flag falls through to the settings without an
    // error being logged.
    const bool blank = std::all_of(remote.begin(), remote.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
    if (!blank) {
        if (std::optional<TeamConfig> parsed = platform::json::fromJson<TeamConfig>(remote)) {
            resolved = std::move(parsed);
            return *resolved;
        }
        GameDebug::LogError("TeamConfig", "团队数据配置错误");
    }
    // Holds a copy, so later changes to the settings object do not show until Reset.
    resolved = FromSettings();
    return *resolved;
}

// References handed out by Instance earlier must not be used after this.
void TeamConfig::Reset() { Resolved().reset(); }

}  // namespace tovanest
