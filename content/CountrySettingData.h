#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Record.h"

namespace tovanest {

// The country table: each country's continent, for the choice of content server. Operators can
// replace it with the remote string flag "CountrySettingData"; a copy ships as the packaged text
// resource "Config/CountrySettingData". Text form: {"countrys": [{"country_code": "DE",
// "continent_code": "EU"}, ...]}.
class CountrySettingData {
public:
    struct Country {
        std::string country_code;    // two capitals, compared exactly
        std::string continent_code;  // "AF", "OC", or a content-server region name ("EU", ...)

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(country_code), PJ_FIELD(continent_code)};
    };

    static constexpr const char* kName = "CountrySettingData";
    static constexpr const char* kResourcePath = "Config/CountrySettingData";

    std::vector<Country> countrys;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(countrys)};

    // The table of this run, loaded on first use: the remote flag when it holds text, else the
    // packaged copy; a remote text that does not parse is logged and the packaged copy serves.
    // When neither loads, an empty table (logged).
    static const CountrySettingData& Instance();
    // Loads a fresh table by the rules above; none when neither text loads.
    static std::optional<CountrySettingData> Load();

    // The first country of that code, or none.
    const Country* Find(std::string_view countryCode) const;
};

}  // namespace tovanest
