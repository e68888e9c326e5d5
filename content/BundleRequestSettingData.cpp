#include "content/BundleRequestSettingData.h"

#include <algorithm>
#include <cctype>

#include "content/CountrySettingData.h"
#include "framework/CloudFlag.h"
#include "framework/GameDebug.h"
#include "platform/json/Json.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Runtime.h"

namespace tovanest {

namespace {

using Continent = BundleRequestSettingData::Continent;

// The list of one run of the app (one runtime), or of the process when no runtime runs.
struct LoadedServers {
    LoadedServers() = default;
    explicit LoadedServers(platform::Runtime&) {}
    std::optional<BundleRequestSettingData> list;
};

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
    for (const auto& server : servers) {
        if (!IsWebAddress(server.url)) {
            GameDebug::LogError(BundleRequestSettingData::kName,
                                "Content server entry without an http or https address dropped: \"" + server.url + "\"");
        }
    }
    servers.erase(std::remove_if(servers.begin(), servers.end(),
                                 [](const BundleRequestSettingData::BundleUrl& s) { return !IsWebAddress(s.url); }),
                  servers.end());
    return list;
}

const BundleRequestSettingData::BundleUrl* FirstOf(const std::vector<BundleRequestSettingData::BundleUrl>& servers,
                                                   Continent continent) {
    for (const auto& server : servers) {
        if (server.code == continent) return &server;
    }
    return nullptr;
}

}  // namespace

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
    const std::string remote = CloudFlag::Instance().GetStringFlag(kName);
    if (!remote.empty()) {
        std::string reason;
        auto list = Parse(remote, reason);
        if (list && !list->bundleServers.empty()) return list;
        if (list) reason = "no usable content server";
        // Start-up must not be left without servers: the shipped list serves instead.
        GameDebug::LogError(kName, std::string(kName) + "远程配置加载失败: " + reason);
    }
    const auto packaged = platform::Resources::loadText(kResourcePath);
    if (!packaged) {
        GameDebug::LogError(kName, std::string(kName) + "本地配置加载失败");
        return std::nullopt;
    }
    std::string reason;
    auto list = Parse(*packaged, reason);
    if (!list) GameDebug::LogError(kName, std::string(kName) + "本地配置加载失败: " + reason);
    return list;
}

const BundleRequestSettingData& BundleRequestSettingData::Instance() {
    static LoadedServers withoutRuntime;
    platform::Runtime* runtime = platform::Runtime::tryCurrent();
    LoadedServers& slot = runtime ? runtime->service<LoadedServers>() : withoutRuntime;
    if (!slot.list) {
        slot.list = Load();
        if (!slot.list) slot.list.emplace();
    }
    return *slot.list;
}

BundleRequestSettingData::CDNResult BundleRequestSettingData::GetBestCDN(std::string_view countryCode) const {
    return GetBestCDN(countryCode, CountrySettingData::Instance());
}

BundleRequestSettingData::CDNResult BundleRequestSettingData::GetBestCDN(std::string_view countryCode,
                                                                       const CountrySettingData& countries) const {
    const BundleUrl* chosen = nullptr;
    if (const CountrySettingData::Country* country = countries.Find(countryCode)) {
        const std::string& continent = country->continent_code;
        if (continent == "AF") {
            chosen = FirstOf(bundleServers, Continent::EU);
        } else if (continent == "OC") {
            chosen = FirstOf(bundleServers, Continent::AS);
        } else {
            for (const auto& server : bundleServers) {
                const std::string_view name = ContinentName(server.code);
                if (!name.empty() && name == continent) {
                    chosen = &server;
                    break;
                }
            }
        }
    }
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
        if (server.url != result.bestCdnUrl) result.backupCdnUrls.push_back(server.url);
    }
    return result;
}

}  // namespace tovanest
