#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Record.h"

namespace tovanest {

class CountrySettingData;

// The content servers, one per world region, and the choice of the player's best server with the
// others as backups. Operators can replace the list with the remote string flag
// "BundleRequestSettingData"; a copy ships as the packaged text resource
// "Data/BundleRequestSettingData". Text form: {"bundleServers": [{"code": 3, "url": "https://..."},
// ...]}, code being the region's number.
class BundleRequestSettingData {
public:
    // Server regions, stored as numbers and matched against continent codes by name.
    enum class Continent { None = 0, NA = 1, SA = 2, EU = 3, AS = 4 };

    struct BundleUrl {
        Continent code = Continent::None;
        std::string url;  // base address; the bundle manager appends its release and upgrade paths

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(code), PJ_FIELD(url)};
    };

    // The outcome of the choice.
    struct CDNResult {
        std::string bestCdnUrl;
        std::vector<std::string> backupCdnUrls;  // every other server, in list order
    };

    static constexpr const char* kName = "BundleRequestSettingData";
    static constexpr const char* kResourcePath = "Data/BundleRequestSettingData";

    std::vector<BundleUrl> bundleServers;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(bundleServers)};

    // The list of this run, loaded on first use: the remote flag when it holds text, else the
    // packaged copy. A remote list that does not parse or names no usable server is logged and
    // the packaged copy serves, so start-up always has the shipped servers. Entries whose address
    // is not an http or https address are dropped (logged). When nothing loads, an empty list
    // (logged).
    static const BundleRequestSettingData& Instance();
    // Loads a fresh list by the rules above; none when no list loads.
    static std::optional<BundleRequestSettingData> Load();

    // The server of the country's continent (by CountrySettingData::Instance()), else the first EU
    // server, else the first server; the backups are the addresses of all servers that differ
    // from the chosen one, in list order. With no servers: an empty address and no backups.
    CDNResult GetBestCDN(std::string_view countryCode) const;
    CDNResult GetBestCDN(std::string_view countryCode, const CountrySettingData& countries) const;

    // The region's name ("EU"), or "" for None and unknown numbers.
    static std::string_view ContinentName(Continent continent);
};

}  // namespace tovanest
