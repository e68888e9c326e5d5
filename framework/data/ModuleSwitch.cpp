#include "framework/data/ModuleSwitch.h"

#include "framework/services/IBundleSource.h"
#include "framework/services/CloudFlag.h"
#include "framework/data/SettingValues.h"

namespace tovanest {

bool ModuleSwitch::SwitchItem::IsActive() const {
    // The developer flags may be missing (a scene without them): that reads as no automated test.
    if (s_autoTest != nullptr && s_autoTest()) return false;
    if (cloudKey.empty()) return false;
    return CloudFlag::Instance().GetIntFlag("CloudSwitch" + cloudKey, state ? 1 : 0) == 1;
}

ModuleSwitch* ModuleSwitch::Instance() {
    constexpr const char* kBundle = "datas/gamedatas";
    if (!IBundleSource::Current().IsLoaded(kBundle)) return nullptr;
    SettingValues* settings = IBundleSource::Current().GetAppData(kBundle, "AppData").as<SettingValues>().get();
    return settings ? &settings->moduleSwitch : nullptr;
}

}  // namespace tovanest
