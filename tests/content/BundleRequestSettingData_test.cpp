/*
 * Checks how a content server is chosen for a country and where the two tables behind that choice
 * come from. A country code leads to a continent, the continent to a region with a server, and the
 * remaining addresses become backups. The first tests build both tables in memory; the loading
 * tests write packaged files and remote flags, then go through Load or the cached Instance. Each
 * loading test has to start its host before it sets a flag, because flags are kept in the host's
 * store. The last test runs the same choice on the tables the game ships with.
 */
#include "content/BundleRequestSettingData.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/CountrySettingData.h"
#include "framework/app/App.h"
#include "framework/services/CloudFlag.h"
#include "framework/data/DB.h"
#include "framework/services/FireBaseFlag.h"
#include "framework/services/GameDebug.h"
#include "platform/device/Log.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/TestHost.h"

namespace tovanest {
namespace {

using Continent = BundleRequestSettingData::Continent;
using platform::Log;
using platform::LogLevel;

constexpr const char* kNA = "https://na.cdn.test";
constexpr const char* kEU = "https://eu.cdn.test";
constexpr const char* kAS = "https://as.cdn.test";

// Fills the list directly and so bypasses Load, which would drop entries without an http or https
// address.
BundleRequestSettingData Servers(std::vector<BundleRequestSettingData::BundleUrl> servers) {
    BundleRequestSettingData list;
    list.bundleServers = std::move(servers);
    return list;
}

CountrySettingData Countries(std::vector<CountrySettingData::Country> countries) {
    CountrySettingData table;
    table.countrys = std::move(countries);
    return table;
}

// Game errors reach the captured log (develop mode).
class ContentServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The flag is global, so its earlier value is kept and put back in TearDown; otherwise
        // later tests in the same process would run in develop mode.
        m_wasDevelop = App::developMode;
        App::developMode = true;
        GameDebug::CloseLog = false;
        Log::setCapture(true);
        Log::clear();
    }
    void TearDown() override {
        // The flag source is global too. Removing it keeps one test's remote flags out of the
        // next.
        CloudFlag::SetInstance(nullptr);
        App::developMode = m_wasDevelop;
        Log::clear();
        Log::setCapture(false);
    }

private:
    bool m_wasDevelop = false;
};

// ---- the choice ----

TEST_F(ContentServerTest, TheCountrysContinentChoosesTheServerAndTheOthersAreBackups) {
    const auto servers = Servers({{Continent::NA, kNA}, {Continent::EU, kEU}, {Continent::AS, kAS}});
    // US appears twice with different continents on purpose: if the last entry counted, the US row
    // would get the Asian server.
    const auto countries = Countries({{"ZA", "AF"},
                                      {"AU", "OC"},
                                      {"BR", "SA"},
                                      {"US", "NA"},
                                      {"JP", "AS"},
                                      {"DE", "EU"},
                                      {"AQ", "AN"},
                                      {"XN", "None"},
                                      {"US", "AS"}});  // a repeated code: the first entry counts
    struct Case {
        const char* country;
        const char* best;
        std::vector<std::string> backups;
    };
    // BR shows the full path: the table gives SA, no server has that region, so Europe serves it.
    // Unknown, empty and lower-case codes end at the same fallback. The backups keep the order of
    // the server list, without the chosen address.
    const Case cases[] = {
        {"ZA", kEU, {kNA, kAS}},  // Africa is served from Europe
        {"AU", kAS, {kNA, kEU}},  // Oceania from Asia
        {"BR", kEU, {kNA, kAS}},  // no South American server
        {"US", kNA, {kEU, kAS}},
        {"JP", kAS, {kNA, kEU}},
        {"DE", kEU, {kNA, kAS}},
        {"AQ", kEU, {kNA, kAS}},  // a continent code that names no region
        {"XN", kEU, {kNA, kAS}},
        {"", kEU, {kNA, kAS}},    // no lookup answer and no language code
        {"FR", kEU, {kNA, kAS}},  // not in the table
        {"jp", kEU, {kNA, kAS}},  // codes compare exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        Log::clear();
        const auto result = servers.GetBestCDN(c.country, countries);
        EXPECT_EQ(result.bestCdnUrl, c.best);
        EXPECT_EQ(result.backupCdnUrls, c.backups);
        // The choice is logged even when the code is empty or unknown. The text has two spaces
        // before CDN, and the comparison is exact.
        EXPECT_TRUE(Log::contains(LogLevel::Info, "CountryCode:" + std::string(c.country) + "  CDN:" + c.best));
    }
}

TEST_F(ContentServerTest, BackupsLeaveOutOnlyRepeatsOfTheChosenAddress) {
    const auto countries = Countries({{"JP", "AS"}, {"US", "NA"}});
    // JP leads to AS and so to kAS. Backups are filtered by address and not by region: the second
    // EU entry goes because it repeats kAS, while kNA stays twice, since repeats among the backups
    // are not removed.
    const auto servers = Servers({{Continent::EU, kEU},
                                  {Continent::AS, kAS},
                                  {Continent::NA, kNA},
                                  {Continent::EU, kAS},  // a second entry of the chosen address
                                  {Continent::SA, kNA}});
    auto result = servers.GetBestCDN("JP", countries);
    EXPECT_EQ(result.bestCdnUrl, kAS);
    EXPECT_EQ(result.backupCdnUrls, (std::vector<std::string>{kEU, kNA, kNA}));

    // Without an EU server the fallback is the first server; without servers there is none.
    result = Servers({{Continent::AS, kAS}, {Continent::NA, kNA}}).GetBestCDN("ZA", countries);
    // ZA asks for Europe, which this list lacks, so the first entry serves and the other becomes
    // the only backup.
    EXPECT_EQ(result.bestCdnUrl, kAS);
    EXPECT_EQ(result.backupCdnUrls, std::vector<std::string>{kNA});
    result = Servers({}).GetBestCDN("US", countries);
    EXPECT_EQ(result.bestCdnUrl, "");
    EXPECT_TRUE(result.backupCdnUrls.empty());
    EXPECT_TRUE(Log::contains(LogLevel::Error, "No content server to choose from"));
}

// ---- loading the records ----

// A test host whose packaged resources are the test's own, with the remote flags of a
// FireBaseFlag source (its stored copy).
class ContentServerLoadTest : public ContentServerTest {
protected:
    // Codes 1 and 3 are the North American and European regions. With no Asian server and only two
    // countries, packaged data is easy to tell from the remote data in the tests.
    static constexpr const char* kPackagedServers =
        R"({"bundleServers": [{"code": 1, "url": "https://na.shipped.test"}, {"code": 3, "url": "https://eu.shipped.test"}]})";
    static constexpr const char* kPackagedCountries =
        R"({"countrys": [{"country_code": "US", "continent_code": "NA"}, {"country_code": "ZA", "continent_code": "AF"}]})";

    // The files are written before the host starts on their folder. Leaving one out plays a
    // missing packaged record. Call SetRemote only afterwards, as it writes to the store of the
    // running host.
    void StartHost(bool withServers = true, bool withCountries = true) {
        if (withServers) m_readOnly.write("resources/Data/BundleRequestSettingData.json", kPackagedServers);
        if (withCountries) m_readOnly.write("resources/Config/CountrySettingData.txt", kPackagedCountries);
        platform::TestHostOptions options;
        options.readOnlyDir = m_readOnly.path().string();
        m_host = std::make_unique<platform::TestHost>(options);
        CloudFlag::SetInstance(std::make_unique<FireBaseFlag>());
    }
    static void SetRemote(const char* name, const std::string& text) {
        // Writes the stored copy of a flag under the source's prefix, which is where FireBaseFlag
        // finds it, so no fetch is needed.
        DB::SetString(std::string(FireBaseFlag::Tag) + name, text);
    }
    static std::vector<std::string> Urls(const BundleRequestSettingData& list) {
        std::vector<std::string> urls;
        for (const auto& server : list.bundleServers) urls.push_back(server.url);
        return urls;
    }

    // Declared before the host, so the folder is removed only after the host that reads from it is
    // gone.
    platform::TempDir m_readOnly;
    std::unique_ptr<platform::TestHost> m_host;
};

TEST_F(ContentServerLoadTest, TheRemoteServerListServesWhenItIsUsableAndThePackagedListOtherwise) {
    const std::vector<std::string> shipped{"https://na.shipped.test", "https://eu.shipped.test"};
    struct Case {
        const char* name;
        std::string remote;
        std::vector<std::string> urls;
        const char* error;  // "": none logged
    };
    const Case cases[] = {
        {"no remote list", "", shipped, ""},
        {"remote list", R"({"bundleServers": [{"code": 4, "url": "https://as.remote.test"}]})",
         {"https://as.remote.test"}, ""},
        {"unparseable", R"({"bundleServers": [{"code": 4, )", shipped, "BundleRequestSettingData远程配置加载失败"},
        {"not an object", "[1, 2]", shipped, "BundleRequestSettingData远程配置加载失败"},
        {"no servers", R"({"bundleServers": []})", shipped, "BundleRequestSettingData远程配置加载失败"},
        {"no usable address", R"({"bundleServers": [{"code": 3, "url": "file:///etc"}, {"code": 1, "url": ""}]})",
         shipped, "BundleRequestSettingData远程配置加载失败"},
        {"unsafe entries dropped",
         R"({"bundleServers": [{"code": 3, "url": "javascript:x"}, {"code": 1, "url": "HTTP://na.remote.test"}]})",
         {"HTTP://na.remote.test"}, "without an http or https address dropped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartHost();
        SetRemote("BundleRequestSettingData", c.remote);
        Log::clear();
        const auto list = BundleRequestSettingData::Load();
        ASSERT_TRUE(list.has_value());
        EXPECT_EQ(Urls(*list), c.urls);
        if (*c.error) {
            EXPECT_TRUE(Log::contains(LogLevel::Error, c.error));
        } else {
            EXPECT_FALSE(Log::contains(LogLevel::Error, "BundleRequestSettingData"));
        }
        // The old host has to end before StartHost makes the next one. Assigning over it would
        // construct the new host while the old one still exists.
        m_host.reset();
    }
}

TEST_F(ContentServerLoadTest, AMissingPackagedRecordIsLoggedAndLeavesEmptyRecords) {
    StartHost(false, false);
    EXPECT_FALSE(BundleRequestSettingData::Load().has_value());
    EXPECT_TRUE(Log::contains(LogLevel::Error, "BundleRequestSettingData本地配置加载失败"));
    EXPECT_FALSE(CountrySettingData::Load().has_value());
    EXPECT_TRUE(Log::contains(LogLevel::Error, "CountrySettingData本地配置加载失败"));

    // Load reports a missing record as no value, but Instance still gives a usable empty one. The
    // choice then returns an empty address, so callers have to expect that.
    EXPECT_TRUE(BundleRequestSettingData::Instance().bundleServers.empty());
    EXPECT_TRUE(CountrySettingData::Instance().countrys.empty());
    EXPECT_EQ(BundleRequestSettingData::Instance().GetBestCDN("US").bestCdnUrl, "");
}

TEST_F(ContentServerLoadTest, TheCountryTableComesFromTheRemoteFlagWhenItParses) {
    StartHost();
    SetRemote("CountrySettingData", R"({"countrys": [{"country_code": "US", "continent_code": "EU"}]})");
    auto table = CountrySettingData::Load();
    ASSERT_TRUE(table.has_value());
    // The remote table replaces the packaged one as a whole: one entry is left, and ZA is no
    // longer in it.
    ASSERT_EQ(table->countrys.size(), 1u);
    EXPECT_EQ(table->Find("US")->continent_code, "EU");

    // A text cut off in the middle does not parse, so both packaged countries come back and the
    // failure is logged.
    SetRemote("CountrySettingData", "{\"countrys\": ");
    table = CountrySettingData::Load();
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->countrys.size(), 2u);  // the packaged table
    EXPECT_TRUE(Log::contains(LogLevel::Error, "CountrySettingData远程配置加载失败"));
}

TEST_F(ContentServerLoadTest, TheRecordsAreLoadedOncePerRunAndAChangedFlagCountsFromTheNextStart) {
    StartHost();
    const auto& servers = BundleRequestSettingData::Instance();
    EXPECT_EQ(&servers, &BundleRequestSettingData::Instance());
    // Given only a country, GetBestCDN uses the shared country table, and this first call makes
    // sure it is loaded. The flag set below therefore comes too late for this run.
    EXPECT_EQ(servers.GetBestCDN("ZA").bestCdnUrl, "https://eu.shipped.test");
    EXPECT_EQ(servers.GetBestCDN("US").bestCdnUrl, "https://na.shipped.test");

    SetRemote("CountrySettingData", R"({"countrys": [{"country_code": "ZA", "continent_code": "NA"}]})");
    EXPECT_EQ(BundleRequestSettingData::Instance().GetBestCDN("ZA").bestCdnUrl, "https://eu.shipped.test");

    m_host->restart();
    CloudFlag::SetInstance(std::make_unique<FireBaseFlag>());
    // The stored flag outlives the restart, while the loaded records do not. ZA now belongs to NA,
    // so its server changes from the European to the North American one.
    EXPECT_EQ(BundleRequestSettingData::Instance().GetBestCDN("ZA").bestCdnUrl, "https://na.shipped.test");
}

// ---- the shipped tables ----

TEST_F(ContentServerTest, TheShippedTablesLoadAndServeEveryContinent) {
    platform::TestHostOptions options;
    options.readOnlyDir = std::string(TOVANEST_SOURCE_DIR) + "/assets";
    platform::TestHost host(options);
    Log::clear();
    const auto servers = BundleRequestSettingData::Load();
    const auto countries = CountrySettingData::Load();
    ASSERT_TRUE(servers.has_value());
    ASSERT_TRUE(countries.has_value());
    // The common ending matches the error texts of both tables, so one check covers either failing
    // to load.
    EXPECT_FALSE(Log::contains(LogLevel::Error, "SettingData"));

    std::set<Continent> regions;
    for (const auto& server : servers->bundleServers) regions.insert(server.code);
    // The set must match exactly. Another region would change the choice for countries that now
    // fall back, for example a South American server for BR.
    EXPECT_EQ(regions, (std::set<Continent>{Continent::NA, Continent::EU, Continent::AS}));

    const std::set<std::string> continents{"AF", "AN", "AS", "EU", "NA", "OC", "SA"};
    std::set<std::string> codes;
    for (const auto& country : countries->countrys) {
        SCOPED_TRACE(country.country_code);
        EXPECT_EQ(country.country_code.size(), 2u);
        for (char ch : country.country_code) EXPECT_TRUE(ch >= 'A' && ch <= 'Z');
        // The insert fails on a repeated code. Since only the first entry of a code counts, a
        // repeat would be a row without effect.
        EXPECT_TRUE(codes.insert(country.country_code).second);
        EXPECT_EQ(continents.count(country.continent_code), 1u);
    }
    // A lower bound and not an exact count, so the table may change a little while a badly
    // shortened one still fails.
    EXPECT_GT(codes.size(), 240u);

    // Works back from the chosen address to the region of the first server that has it, so the
    // check does not depend on the shipped addresses. It needs a different address for each
    // region, and None means that no server matched.
    auto regionOf = [&](const char* country) {
        const std::string url = servers->GetBestCDN(country, *countries).bestCdnUrl;
        for (const auto& server : servers->bundleServers) {
            if (server.url == url) return server.code;
        }
        return Continent::None;
    };
    // The list covers direct regions as well as the replacements: ZA and EG go from Africa to
    // Europe, BR from South America to Europe, AU and NZ from Oceania to Asia, and AQ to Europe.
    const std::pair<const char*, Continent> expected[] = {
        {"US", Continent::NA}, {"MX", Continent::NA}, {"DE", Continent::EU}, {"RU", Continent::EU},
        {"ZA", Continent::EU}, {"EG", Continent::EU}, {"BR", Continent::EU}, {"JP", Continent::AS},
        {"IN", Continent::AS}, {"AU", Continent::AS}, {"NZ", Continent::AS}, {"AQ", Continent::EU},
    };
    for (const auto& [country, region] : expected) EXPECT_EQ(regionOf(country), region) << country;
}

}  // namespace
}  // namespace tovanest
