#include "events/ChampionLeagueLevelConfig.h"

#include <string>

#include "content/GameBundleManager.h"
#include "framework/services/GameDebug.h"
#include "platform/bundles/TextAsset.h"
#include "platform/json/Json.h"

namespace tovanest {
namespace {

// The list of the process (m_GameLevelConfig), read on first use.
std::optional<ChampionLeagueLevelConfig>& m_GameLevelConfig() {
    static std::optional<ChampionLeagueLevelConfig> config;
    return config;
}

}  // namespace

void ChampionLeagueLevelConfig::SetLevelConfig(std::optional<ChampionLeagueLevelConfig> config) { m_GameLevelConfig() = std::move(config); }

const ChampionLeagueLevelConfig& ChampionLeagueLevelConfig::GetLevelConfig() {
    std::optional<ChampionLeagueLevelConfig>& config = m_GameLevelConfig();
    if (!config) {
        platform::Ref<platform::TextAsset> asset = GameBundleManager::GetTextAsset("ChampionLeagueLevelConfig");
        if (asset == nullptr) {
            // Not loaded yet (or not shipped): an empty list now, read again at the next use.
            GameDebug::LogError("ChampionLeagueManager", "ChampionLeagueLevelConfig is not among the loaded bundles");
            static const ChampionLeagueLevelConfig kNone;
            return kNone;
        }
        config.emplace();
        {
            std::string error;
            if (auto read = platform::json::fromJson<ChampionLeagueLevelConfig>(asset->text(), &error)) config = std::move(*read);
            else GameDebug::LogError("ChampionLeagueManager", "ChampionLeagueLevelConfig: " + error);
        }
    }
    return *config;
}

}  // namespace tovanest
