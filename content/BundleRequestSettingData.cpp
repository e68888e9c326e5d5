/*
 * Reads the content-server list and picks the server for a country code, with the other addresses
 * as backups. Load hands RemoteOrPackagedRecord a parser that removes entries without a web
 * address and refuses a list that ends up empty. GetBestCDN goes from the country code to a
 * continent name in the country table, and from that name to an entry of the list. The order of
 * the list matters throughout: it settles ties between servers of one region, the last fallback
 * and the order of the backups.
 */
#include "content/BundleRequestSettingData.h"

#include <algorithm>
#include <cctype>

#include "content/CountrySettingData.h"
#include "content/RemoteOrPackagedRecord.h"
#include "framework/services/GameDebug.h"
#include "platform/json/Json.h"

namespace tovanest {

namespace {

using Continent = BundleRequestSettingData::Continent;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

bool IsWebAddress(std::string_view url) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
    }
    return false;
}

// The list read from text, without entries that have no web address; none when the text does
// not parse.
std::optional<BundleRequestSettingData> Parse(const std::string& text, std::string& reason) {
    auto list = platform::json::fromJson<BundleRequestSettingData>(text, &reason);
    if (!list) return list;
    auto& servers = list->bundleServers;
    // Runs before the erase, while the rejected addresses can still be read. Both passes use
    // IsWebAddress, so what is logged is exactly what is removed.
    for (const auto& server : servers) {
        if (!IsWebAddress(server.url)) {
            GameDebug::LogError(BundleRequestSettingData::kName,
                                "Content server entry without an http or https address dropped: \"" + server.url + "\"");
        }
    }
    // remove_if keeps the remaining entries in their order, which FirstOf and the front() fallback
    // in GetBestCDN depend on.
    servers.erase(std::remove_if(servers.begin(), servers.end(),
                                 [](const BundleRequestSettingData::BundleUrl& s) { return !IsWebAddress(s.url); }),
                  servers.end());
    return list;
}

// Of two servers in one region the earlier wins. The result points into the vector, so it lapses
// when the vector changes.
const BundleRequestSettingData::BundleUrl* FirstOf(const std::vector<BundleRequestSettingData::BundleUrl>& servers,
                                                   Continent continent) {
    for (const auto& server : servers) {
        if (server.code == continent) return &server;
    }
    return nullptr;
}

}  // namespace

// The spellings must equal the continent codes of the country table, because GetBestCDN compares
// the two exactly.
std::string_view BundleRequestSettingData::ContinentName(Continent continent) {
    switch (continent) {
        case Continent::NA: return "NA";
        case Continent::SA: return "SA";
        case Continent::EU: return "EU";
        case Continent::AS: return "AS";
        case Continent::None: break;
    }
    return "";
}

std::optional<BundleRequestSettingData> BundleRequestSettingData::Load() {
    // Start-up must not be left without servers: a remote list without one usable server does
    // not serve, and the shipped list is read instead.
    return RemoteOrPackagedRecord<BundleRequestSettingData>::Load(
        kName, kResourcePath, [](const std::string& text, std::string& reason) {
            auto list = Parse(text, reason);
            if (list && list->bundleServers.empty()) {
                reason = "no usable content server";
                list.reset();
            }
            return list;
        });
}

const BundleRequestSettingData& BundleRequestSettingData::Instance() {
    return RemoteOrPackagedRecord<BundleRequestSettingData>::Cached([] { return Load(); });
}

BundleRequestSettingData::CDNResult BundleRequestSettingData::GetBestCDN(std::string_view countryCode) const {
    return GetBestCDN(countryCode, CountrySettingData::Instance());
}

BundleRequestSettingData::CDNResult BundleRequestSettingData::GetBestCDN(std::string_view countryCode,
                                                                       const CountrySettingData& countries) const {
    const BundleUrl* chosen = nullptr;
    if (const CountrySettingData::Country* country = countries.Find(countryCode)) {
        const std::string& continent = country->continent_code;
        // Continent has no value for "AF" or "OC", so the name comparison below could not match
        // them. They borrow the EU and AS servers; if the list has no AS server, an "OC" country
        // goes on to the EU fallback.
        if (continent == "AF") {
            chosen = FirstOf(bundleServers, Continent::EU);
        } else if (continent == "OC") {
            chosen = FirstOf(bundleServers, Continent::AS);
        } else {
            for (const auto& server : bundleServers) {
                const std::string_view name = ContinentName(server.code);
                // ContinentName gives "" for None and unknown numbers. Without the empty test, a
                // country with an empty continent code would match a server that has no region.
                if (!name.empty() && name == continent) {
                    chosen = &server;
                    break;
                }
            }
        }
    }
    // Reached without a choice when the country is unknown, or when no server covers its
    // continent. With servers NA and AS only, an "EU" country finds nothing here either and gets
    // the NA server, the first in the list.
    if (!chosen) chosen = FirstOf(bundleServers, Continent::EU);
    if (!chosen && !bundleServers.empty()) chosen = &bundleServers.front();

    CDNResult result;
    if (chosen) result.bestCdnUrl = chosen->url;
    GameDebug::Log(kName, "CountryCode:" + std::string(countryCode) + "  CDN:" + result.bestCdnUrl);
    if (!chosen) {
        GameDebug::LogError(kName, "No content server to choose from");
        return result;
    }
    for (const auto& server : bundleServers) {
        // Compares addresses, not entries, so a second entry with the chosen address is no backup.
        // For addresses a, b, a with a chosen, the backups are just b. Equal addresses among the
        // backups are both kept.
        if (server.url != result.bestCdnUrl) result.backupCdnUrls.push_back(server.url);
    }
    return result;
}

}  // namespace tovanest
