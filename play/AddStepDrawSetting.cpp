/*
 * Picks the prize tables the step wheel uses and keeps them in one process-wide slot. Init starts
 * from a copy of the settings object's record and lets a remote record replace it as a whole, both
 * tables together, when that record parses and passes IsValid. Instance fills the slot on first
 * use, and Reset empties it so that the next Instance loads again.
 */
#include "play/AddStepDrawSetting.h"

#include <memory>
#include <optional>
#include <string>

#include "framework/services/CloudFlag.h"
#include "framework/services/GameDebug.h"
#include "framework/data/SettingParts.h"
#include "platform/json/Json.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "AddStepDrawSetting";

std::unique_ptr<AddStepDrawSetting>& Loaded() {
    static std::unique_ptr<AddStepDrawSetting> loaded;
    return loaded;
}

bool Fits(const std::vector<RandomCommonReward>& table) {
    return !table.empty() && table.size() <= static_cast<size_t>(AddStepDrawSetting::kMaxSectors);
}

}  // namespace

bool AddStepDrawSetting::IsValid() const { return Fits(m_configs) && Fits(m_adsConfigs); }

void AddStepDrawSetting::Init() {
    const AddStepDrawSetting* packaged = SettingParts::Get<AddStepDrawSetting>();
    auto record = std::make_unique<AddStepDrawSetting>(packaged != nullptr ? *packaged : AddStepDrawSetting{});
    // A packaged record that fails the check is logged but kept, so the record in use can fail
    // IsValid when no remote one replaces it.
    if (!record->IsValid()) {
        GameDebug::LogError(kTag, "the packaged wheel tables need 1 to 8 entries each; the wheel has " +
                                      std::to_string(record->m_configs.size()) + " and " + std::to_string(record->m_adsConfigs.size()));
    }
    const std::string text = CloudFlag::Instance().GetStringFlag("AddStepDrawCloudConfig");
    if (!text.empty()) {
        std::string error;
        std::optional<AddStepDrawSetting> remote = platform::json::fromJson<AddStepDrawSetting>(text, &error);
        if (!remote) {
            GameDebug::LogError(kTag, "AddStepDrawCloudConfig does not read: " + error);
        } else if (!remote->IsValid()) {
            GameDebug::LogError(kTag, "AddStepDrawCloudConfig needs 1 to 8 entries per table (one per sector), has " +
                                          std::to_string(remote->m_configs.size()) + " and " + std::to_string(remote->m_adsConfigs.size()) +
                                          "; the packaged tables are used");
        } else {
            *record = std::move(*remote);
        }
    }
    // Swapped in once complete. This destroys the former record, so a reference obtained from
    // Instance() must not be held across Init or Reset.
    Loaded() = std::move(record);
}

const AddStepDrawSetting& AddStepDrawSetting::Instance() {
    if (!Loaded()) Init();
    return *Loaded();
}

void AddStepDrawSetting::Reset() { Loaded().reset(); }

}  // namespace tovanest
