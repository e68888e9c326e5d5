/*
 * Looks up a win multiplier by difficulty, subscription and zone, and can replace the whole set
 * with one read from a remote JSON flag, after which lookups use the new values.
 */
#include "play/GameWinLittleGameConfig.h"

#include <optional>
#include <string>

#include "framework/services/CloudFlag.h"
#include "framework/services/GameDebug.h"
#include "platform/json/Json.h"

namespace tovanest {

float GameWinLittleGameConfig::GetConfig(StageData::StageDifficuty difficulty, int level, bool isVip) const {
    static constexpr int kElement[] = {0, 1, 2, 1, 0};
    if (level < 1 || level > 5) {
        GameDebug::LogError("GameWinLittleGameConfig", "zone level " + std::to_string(level) + " is not 1 to 5");
        return 1.0f;
    }
    const std::array<float, 3>* table = nullptr;
    switch (difficulty) {
        case StageData::StageDifficuty::Normal: table = isVip ? &vipNormalConfig : &normalConfig; break;
        case StageData::StageDifficuty::Hard: table = isVip ? &vipHardConfig : &hardConfig; break;
        case StageData::StageDifficuty::SuperHard: table = isVip ? &vipVeryHardConfig : &veryHardConfig; break;
    }
    if (table == nullptr) return 1.0f;
    // Zone 4 of a Hard level without the subscription gives kElement[3], which is 1, so it reads
    // hardConfig[1], the same factor as zone 2.
    return (*table)[static_cast<size_t>(kElement[level - 1])];
}

void GameWinLittleGameConfig::TryGetRemoteConfig() {
    const std::string text = CloudFlag::Instance().GetStringFlag("UIGameWinGameConfig");
    if (text.empty()) return;
    std::string error;
    // Read into a separate record first, so a text that fails leaves the six current arrays whole.
    std::optional<GameWinLittleGameConfig> remote = platform::json::fromJson<GameWinLittleGameConfig>(text, &error);
    if (!remote) {
        GameDebug::LogError("GameWinLittleGameConfig", "UIGameWinGameConfig does not read: " + error);
        return;
    }
    *this = *remote;
}

}  // namespace tovanest
