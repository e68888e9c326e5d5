#include "content/CountrySettingData.h"

#include "content/RemoteOrPackagedRecord.h"
#include "platform/json/Json.h"

namespace tovanest {

namespace {

std::optional<CountrySettingData> Parse(const std::string& text, std::string& reason) {
    return platform::json::fromJson<CountrySettingData>(text, &reason);
}

}  // namespace

std::optional<CountrySettingData> CountrySettingData::Load() {
    // A broken remote table must not leave the choice without countries: the shipped copy serves.
    return RemoteOrPackagedRecord<CountrySettingData>::Load(kName, kResourcePath, Parse);
}

const CountrySettingData& CountrySettingData::Instance() {
    return RemoteOrPackagedRecord<CountrySettingData>::Cached([] { return Load(); });
}

const CountrySettingData::Country* CountrySettingData::Find(std::string_view countryCode) const {
    for (const Country& country : countrys) {
        if (country.country_code == countryCode) return &country;
    }
    return nullptr;
}

}  // namespace tovanest
