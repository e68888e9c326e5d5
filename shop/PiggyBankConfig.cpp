/*
 * Resolves the piggy bank settings once and serves that record from then on. Instance tries the
 * remote flag, then the settings' record, then the defaults, and Reset makes the next call start
 * over.
 */
#include "shop/PiggyBankConfig.h"

#include <algorithm>
#include <optional>
#include <string>

#include "framework/data/SettingParts.h"
#include "framework/services/CloudFlag.h"
#include "framework/services/GameDebug.h"
#include "platform/json/Json.h"

namespace tovanest {

namespace {

std::optional<PiggyBankConfig>& Resolved() {
    static std::optional<PiggyBankConfig> resolved;
    return resolved;
}

PiggyBankConfig FromSettings() {
    const PiggyBankConfig* settings = SettingParts::Get<PiggyBankConfig>();
    return settings ? *settings : PiggyBankConfig{};
}

}  // namespace

const PiggyBankConfig& PiggyBankConfig::Instance() {
    std::optional<PiggyBankConfig>& resolved = Resolved();
    if (resolved) return *resolved;
    const std::string remote = CloudFlag::Instance().GetStringFlag(kFlag);
    // all_of is true for an empty string, so an unset flag counts as blank and logs no error.
    const bool blank = std::all_of(remote.begin(), remote.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
    if (!blank) {
        if (std::optional<PiggyBankConfig> parsed = platform::json::fromJson<PiggyBankConfig>(remote)) {
            resolved = std::move(parsed);
            return *resolved;
        }
        GameDebug::LogError("PiggyBankConfig", "远程配置错误");
    }
    resolved = FromSettings();
    return *resolved;
}

// References handed out by Instance point into the stored record and must not be used after this.
void PiggyBankConfig::Reset() { Resolved().reset(); }

}  // namespace tovanest
