#pragma once

#include <typeindex>
#include <typeinfo>

namespace tovanest {

// The parts of the game's settings in force, by type, for the folders below the one that puts
// the whole settings object together: SettingParts::Get<BoosterPriceConfig>() is the booster
// prices of the settings in force, SettingParts::Get<SettingValues>() their plain values. A part
// is none while no settings are in force, and an optional record is none while the settings lack
// it. The parts are the live records: a change to the settings object shows at the next Get.
class SettingParts {
public:
    // Finds a part of the settings in force by its type; none when there is none of that type.
    using Lookup = void* (*)(std::type_index part);

    // Filled in by the settings object's folder.
    static void SetLookup(Lookup lookup) { s_lookup = lookup; }

    template <class T>
    static T* Get() {
        return s_lookup != nullptr ? static_cast<T*>(s_lookup(std::type_index(typeid(T)))) : nullptr;
    }

private:
    static inline Lookup s_lookup = nullptr;
};

}  // namespace tovanest
