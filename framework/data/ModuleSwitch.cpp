#include "framework/data/ModuleSwitch.h"

#include "content/GameBundleManager.h"
#include "framework/services/CloudFlag.h"
#include "framework/data/TovanestSettingData.h"
#include "home/DebugSwitch.h"

namespace tovanest {

bool ModuleSwitch::SwitchItem::IsActive() const {
    // The developer flags may be missing (a scene without them): that reads as no automated test.
    if (const DebugSwitch* debug = DebugSwitch::Instance.get(); debug && debug->AutoTest) return false;
    if (cloudKey.empty()) return false;
    return CloudFlag::Instance().GetIntFlag("CloudSwitch" + cloudKey, state ? 1 : 0) == 1;
}

ModuleSwitch* ModuleSwitch::Instance() {
    constexpr const char* kBundle = "datas/gamedatas";
    if (GameBundleManager::GetLoadedBundle(kBundle) == nullptr) return nullptr;
    TovanestSettingData* settings = GameBundleManager::GetAsset<TovanestSettingData>(kBundle, "AppData").get();
    return settings ? &settings->moduleSwitch : nullptr;
}

}  // namespace tovanest
