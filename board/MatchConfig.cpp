/*
 * Loads, installs and supplies the board's settings. FromJson only turns text into a record; the
 * caller passes that to SetInstance, which keeps a copy and points Instance at it until
 * ResetInstance drops it. The reward and offer tables are empty even in the built-in record, so
 * readers use the OrDefault accessors to get filled ones.
 */
#include "board/MatchConfig.h"

#include <memory>
#include <string>
#include <unordered_set>

#include "framework/services/GameDebug.h"
#include "platform/json/Json.h"

namespace tovanest {

namespace {

constexpr std::string_view kTag = "MatchConfig";

// A function-local static is built on first use, so the holder exists even if it is asked for
// while other globals are still being set up.
std::unique_ptr<MatchConfig>& Installed() {
    static std::unique_ptr<MatchConfig> installed;
    return installed;
}

}  // namespace

const MatchConfig& MatchConfig::Defaults() {
    static const MatchConfig defaults;
    return defaults;
}

void MatchConfig::SetInstance(const MatchConfig& config) {
    // The copy is made before the old record is released, so passing the installed record itself
    // works. References taken from a previously installed record dangle afterwards and must be
    // fetched again.
    Installed() = std::make_unique<MatchConfig>(config);
    s_current = Installed().get();
}

void MatchConfig::ResetInstance() {
    // Cleared first so that the pointer never refers to a released record.
    s_current = nullptr;
    Installed().reset();
}

const std::vector<BombCoinConfig>& MatchConfig::DefaultBombCoinConfig() {
    static const std::vector<BombCoinConfig> defaults{{GameElements::LineHorizontal, 1},
                                                      {GameElements::LineVertical, 1},
                                                      {GameElements::Bomb, 1},
                                                      {GameElements::FlyBomb, 1}};
    return defaults;
}

const std::vector<AddStepConfig>& MatchConfig::DefaultAddStepConfig() {
    static const std::vector<AddStepConfig> defaults{AddStepConfig{900, 5, {}}};
    return defaults;
}

// The reference may point into this record's own table, so it must not outlive the record.
const std::vector<BombCoinConfig>& MatchConfig::BombCoinConfigOrDefault() const {
    return bombCoinConfig.empty() ? DefaultBombCoinConfig() : bombCoinConfig;
}

const std::vector<AddStepConfig>& MatchConfig::AddStepConfigOrDefault() const {
    return addStepConfig.empty() ? DefaultAddStepConfig() : addStepConfig;
}

std::optional<MatchConfig> MatchConfig::FromJson(std::string_view text) {
    std::string error;
    auto config = platform::json::fromJson<MatchConfig>(text, &error);
    if (!config) {
        GameDebug::LogError(kTag, "MatchConfig 解析失败: " + error);
        return std::nullopt;
    }

    // The end-of-level reward is keyed by element: a repeated element would make the reward map
    // ambiguous, so the first entry of each element wins.
    std::unordered_set<int> seen;
    std::vector<BombCoinConfig> distinct;
    for (const BombCoinConfig& entry : config->bombCoinConfig) {
        // The insert fails for an element already seen: Bomb 3, Bomb 5, FlyBomb 1 becomes Bomb 3,
        // FlyBomb 1, and the weights are not added together.
        if (!seen.insert(static_cast<int>(entry.element)).second) {
            GameDebug::LogError(kTag, "bombCoinConfig 元素重复: " + ToString(entry.element));
            continue;
        }
        distinct.push_back(entry);
    }
    config->bombCoinConfig = std::move(distinct);

    // An empty table is reported but does not reject the settings, as the OrDefault accessors fill
    // in for it when it is read.
    if (config->bombCoinConfig.empty()) GameDebug::LogError(kTag, "bombCoinConfig 为空!");
    if (config->addStepConfig.empty()) GameDebug::LogError(kTag, "addStepConfig 为空!");
    return config;
}

}  // namespace tovanest
