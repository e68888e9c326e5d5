#include "content/CountrySettingData.h"

#include "framework/CloudFlag.h"
#include "framework/GameDebug.h"
#include "platform/json/Json.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Runtime.h"

namespace tovanest {

namespace {

// The table of one run of the app (one runtime), or of the process when no runtime runs.
struct LoadedCountries {
    LoadedCountries() = default;
    explicit LoadedCountries(platform::Runtime&) {}
    std::optional<CountrySettingData> table;
};

std::optional<CountrySettingData> Parse(const std::string& text, std::string& reason) {
    return platform::json::fromJson<CountrySettingData>(text, &reason);
}

}  // namespace

std::optional<CountrySettingData> CountrySettingData::Load() {
    const std::string remote = CloudFlag::Instance().GetStringFlag(kName);
    if (!remote.empty()) {
        std::string reason;
        if (auto table = Parse(remote, reason)) return table;
        // A broken remote table must not leave the choice without countries: the shipped copy serves.
        GameDebug::LogError(kName, std::string(kName) + "远程配置加载失败: " + reason);
    }
    const auto packaged = platform::Resources::loadText(kResourcePath);
    if (!packaged) {
        GameDebug::LogError(kName, std::string(kName) + "本地配置加载失败");
        return std::nullopt;
    }
    std::string reason;
    auto table = Parse(*packaged, reason);
    if (!table) GameDebug::LogError(kName, std::string(kName) + "本地配置加载失败: " + reason);
    return table;
}

const CountrySettingData& CountrySettingData::Instance() {
    static LoadedCountries withoutRuntime;
    platform::Runtime* runtime = platform::Runtime::tryCurrent();
    LoadedCountries& slot = runtime ? runtime->service<LoadedCountries>() : withoutRuntime;
    if (!slot.table) {
        slot.table = Load();
        if (!slot.table) slot.table.emplace();
    }
    return *slot.table;
}

const CountrySettingData::Country* CountrySettingData::Find(std::string_view countryCode) const {
    for (const Country& country : countrys) {
        if (country.country_code == countryCode) return &country;
    }
    return nullptr;
}

}  // namespace tovanest
