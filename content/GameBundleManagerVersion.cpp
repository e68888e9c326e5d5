// The content version lists, the version check and the upgrades of GameBundleManager.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "content/BundleIntegrityHandler.h"
#include "content/BundleStructure.h"
#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/services/GameDebug.h"
#include "platform/bundles/BundleEntry.h"
#include "platform/bundles/BundleFile.h"
#include "platform/bundles/Bundles.h"
#include "platform/device/Application.h"
#include "platform/device/Files.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Time.h"
#include "platform/web/Web.h"

namespace tovanest {

using platform::Prefs;
using Kind = BundleRequestKind;

namespace {

constexpr const char* kTag = "GameBundleManager";
constexpr const char* kLocalKey = "LocalBundleVersions";
constexpr const char* kCacheKey = "ServerBundleVersions";
constexpr const char* kHotKey = "UpgradeBundleVersions";
constexpr const char* kForceKey = "ForceBundleVersions";
constexpr const char* kVersionNumKey = "LocalBundleVersionNum";
constexpr const char* kStructureNumKey = "LocalBundleStructureVersionNum";
constexpr const char* kAgreeKey = "Bundle_AgreeUpgrade";
constexpr const char* kUpgradedStructureKey = "UpgradedBundleStructure";
constexpr const char* kNeedClearKey = "NeedClearLocalBundleVersion";
// The build whose content state this data folder holds: the start of another build clears the
// state the earlier build stored.
constexpr const char* kContentBuildKey = "LocalBundleVersionsBuild";

// Keeps what follows the last slash: "ui/shop" gives "shop", and a name without a slash comes back
// whole. The calls that clear cached versions use this short name, while the lists keep the full
// one.
std::string fileNameOf(std::string_view bundle) {
    const size_t slash = bundle.rfind('/');
    return std::string(slash == std::string_view::npos ? bundle : bundle.substr(slash + 1));
}

// A folder or an unreadable file is an error text, never an exception.
std::optional<std::string> readFile(const std::string& path, std::string* error) {
    std::error_code ec;
    // The overload with an error code reports instead of throwing. A path that can't be examined
    // gives false as well, so it ends in the same "no such file" text.
    if (!std::filesystem::exists(path, ec)) {
        *error = "no such file";
        return std::nullopt;
    }
    platform::FileValue<std::string> read = platform::Files::readAllBytes(path);
    if (!read.ok) {
        *error = read.error;
        return std::nullopt;
    }
    return std::move(read.value);
}

// Parses the bytes as a bundle file and builds the manifest from its first entry of kind
// "manifest"; later entries are not looked at. The caller owns the result. Null means the file,
// the entry's items or the entry itself could not be had, with the reason in error.
std::unique_ptr<platform::BundleManifest> manifestOf(std::string bytes, std::string* error) {
    auto file = platform::BundleFile::parse(std::move(bytes), error);
    if (!file) return nullptr;
    for (const auto& entry : file->entries()) {
        if (entry.kind != "manifest") continue;
        auto items = platform::BundleManifest::parseItems(file->payload(entry), error);
        if (!items) return nullptr;
        return std::make_unique<platform::BundleManifest>(file->name(), std::move(*items));
    }
    if (error) *error = "no manifest inside";
    return nullptr;
}

// Base addresses never end in "/": the paths below add their own.
std::string trimBase(std::string base) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

}  // namespace

// ---- addresses ----

void GameBundleManager::BuildBases(const std::string& base, std::string& upgradeUrl, std::string& releaseUrl) {
    // Gives both addresses for one base. With base "b", Release yields "b/upgrade/android/" and
    // "b/release/android/", Test yields "b/upgradetest/android/" and "b/test/android/". The base
    // must come without a closing slash, which trimBase sees to in Init.
    switch (m_remoteServerType) {
        case RemoteServerType::Test:
            upgradeUrl = base + "/upgradetest/";
            releaseUrl = base + "/test/";
            break;
        case RemoteServerType::Release:
            upgradeUrl = base + "/upgrade/";
            releaseUrl = base + "/release/";
            break;
        // Local ignores the base: both addresses end up as the relative "android/", since the
        // platform folder is added after the switch.
        case RemoteServerType::Local:
            upgradeUrl.clear();
            releaseUrl.clear();
            break;
    }
    upgradeUrl += "android/";
    releaseUrl += "android/";
}

// The build number is part of the path: build 120 and "ui/shop" give m_releaseUrl + "120/ui/shop".
// The cache lookups in DownloadBundle and ExistInLocal pass this same address, so a change of its
// form changes what they find.
std::string GameBundleManager::ReleaseBundleUrl(std::string_view bundle) {
    return m_releaseUrl + std::to_string(App::BuildVersionNum()) + "/" + std::string(bundle);
}

bool GameBundleManager::HasNetwork() {
    return platform::Application::internetReachability() != platform::NetworkReachability::NotReachable;
}

// ---- start-up ----

void GameBundleManager::Init(RemoteServerType serverType, std::string cdnurl, std::vector<std::string> backupUrls) {
    // The reset comes before any assignment, because a Load below that returns nothing leaves its
    // list as it finds it.
    ResetState();
    BundleIntegrityHandler::InstallOnCurrentRuntime();
    m_serverUrl = trimBase(std::move(cdnurl));
    GameDebug::Log(kTag, "best url:" + m_serverUrl);
    for (auto& url : backupUrls) {
        url = trimBase(std::move(url));
        GameDebug::Log(kTag, "backup url:" + url);
    }
    m_backupUrls = std::move(backupUrls);
    m_remoteServerType = serverType;
    BuildBases(m_serverUrl, m_upgradeUrl, m_releaseUrl);

    // The app stores its upgrade before this runs, so a start that dies before the clearing below
    // is done would leave the old build's lists for good. The build the stored content belongs to
    // is therefore stored last, once the clearing is done: until then every start of the new
    // build clears again. (Data folders from before that record count as this build's.)
    const int build = App::BuildVersionNum();
    const bool otherBuild = Prefs::hasKey(kContentBuildKey) && Prefs::getInt(kContentBuildKey, 0) != build;
    const bool upgraded = App::installState == App::InstallState::Upgrade || otherBuild;
    if (upgraded) {
        // Everything tied to the earlier build goes in one group, the player's agreement included.
        // The cache list is left out on purpose of the order below: it is still needed to find
        // cached bundles that differ from the new local list.
        Prefs::transact([] {
            for (const char* key : {kLocalKey, kVersionNumKey, kHotKey, kForceKey, kUpgradedStructureKey}) Prefs::deleteKey(key);
            Prefs::setInt(kAgreeKey, 0);
        });
    } else if (Prefs::hasKey(kNeedClearKey)) {
        // Here only the local list is dropped, which makes LoadLocalManifest rebuild it from the
        // packaged manifest and the layout in use. Flag and list go in one group, so a stop can't
        // remove the flag while the old list stays.
        Prefs::transact([] {
            Prefs::deleteKey(kLocalKey);
            Prefs::deleteKey(kNeedClearKey);
        });
    }

    if (auto hot = BundleVersion::Load(kHotKey)) m_hotUpgradeBundlesVersions = std::move(*hot);
    if (auto force = BundleVersion::Load(kForceKey)) m_forceUpgradeBundlesVersions = std::move(*force);
    if (auto local = BundleVersion::Load(kLocalKey)) m_localBundleVersions = std::move(*local);
    // The packaged manifest has to be read before LoadLocalManifest, which takes its hashes and
    // dependencies from it.
    ReadPackagedManifest();
    if (m_localBundleVersions.Empty()) LoadLocalManifest();

    if (auto cache = BundleVersion::Load(kCacheKey)) m_cacheBundleVersions = std::move(*cache);
    // After a change of build, a bundle whose cached hash differs from its local one loses its
    // cache entry, and the platform cache is told to keep just the local hash. A cached "a"
    // against a local "b" is dropped; equal hashes stay untouched.
    if (upgraded) {
        for (const BundleVersionItem& local : m_localBundleVersions.values) {
            const BundleVersionItem* cached = m_cacheBundleVersions.Find(local.bundle);
            if (!cached || cached->hash128 == local.hash128) continue;
            // A copy, because cached points into the list that RemoveHash changes on the next
            // line.
            const std::string stale = cached->hash128;
            m_cacheBundleVersions.RemoveHash(stale);
            m_cacheBundleVersions.Store(kCacheKey);
            platform::Bundles::clearOtherCachedVersions(fileNameOf(local.bundle), local.hash128);
        }
    }
    if (!Prefs::hasKey(kContentBuildKey) || otherBuild) Prefs::setInt(kContentBuildKey, build);
    // Read after the clearing above, so an upgraded start begins with no agreement.
    agreeUpgrade = Prefs::getInt(kAgreeKey, 0) == 1;
}

// Reading and parsing share one error text, so the message names whichever step failed. A failure
// doesn't stop Init; the message is kept for LoadLocalManifest, which logs it if it needs the
// manifest.
void GameBundleManager::ReadPackagedManifest() {
    m_packagedManifest.reset();
    m_packagedManifestError.clear();
    const std::string path = GetBundlePath("Android");
    std::string error;
    if (auto bytes = readFile(path, &error)) m_packagedManifest = manifestOf(std::move(*bytes), &error);
    if (m_packagedManifest) return;
    m_packagedManifestError = "Packaged manifest " + path + " can't be read: " + error;
    platform::Log::error(m_packagedManifestError);
}

// Fills an empty local list with one entry for each bundle of the layout, using the packaged
// hashes, and stores it. A list that already has entries is kept, since it may hold versions that
// ApplyUpgradeDownload put there.
void GameBundleManager::LoadLocalManifest() {
    if (!m_localBundleVersions.Empty()) return;
    // Without a manifest the list stays empty and nothing is stored, so the next Init tries again.
    if (!m_packagedManifest) {
        GameDebug::LogError(kTag, m_packagedManifestError);
        return;
    }
    const platform::BundleManifest& manifest = *m_packagedManifest;
    for (const auto& bundle : BundleStructure::Instance().Bunldes) {
        // The address is left empty: a local version is fetched from ReleaseBundleUrl, which is
        // built when needed.
        m_localBundleVersions.values.push_back(
            {bundle.name, manifest.hashOf(bundle.name), "", manifest.directDependencies(bundle.name)});
        auto cleared = platform::Bundles::clearOtherCachedVersions(fileNameOf(bundle.name), manifest.hashOf(bundle.name));
        // A failed clearing is only logged; the bundle keeps its entry in the list.
        if (!cleared.ok) GameDebug::LogError(kTag, "删除Bundle缓存失败：" + bundle.name + " " + cleared.error);
    }
    m_localBundleVersions.Store(kLocalKey);
}

// ---- the version check ----

platform::Routine GameBundleManager::DetectVersion() {
    // Each stage below can end the check. A failed request reports NetError and an offer that
    // doesn't fit reports VersionNoMatch, but being offline, an empty text, a malformed one or a
    // newly stored layout ends it without an event. A listener can't count on a result from each
    // call.
    if (App::IsEditorMode() || !HasNetwork()) co_return;
    const std::string configUrl = m_upgradeUrl + "upgrade_config.json";
    auto request = platform::Web::get(configUrl);
    request->send();
    co_await request;
    if (request->result() != platform::WebResult::Success) {
        GameDebug::Log(kTag, "DetectVersion:" + request->error());
        request->dispose();
        OnGetUpgradeResult.Invoke(UpgradeResult::NetError);
        co_return;
    }
    // The text is copied out before dispose, and the request is not read after it. The error texts
    // in this routine are likewise logged before their request is disposed.
    const std::string text(request->text());
    request->dispose();
    if (text.empty()) co_return;
    if (!BundleUpgradeConfig::HasOneLineShape(text)) {
        GameDebug::LogError(kTag, "Asset bunble server config false! config text:" + text);
        co_return;
    }
    std::optional<BundleUpgradeConfig> config = BundleUpgradeConfig::Parse(text);
    if (!config) {
        GameDebug::LogError(kTag, "Asset bunble server config error! config text:" + text);
        co_return;
    }
    const int build = App::BuildVersionNum();
    GameDebug::Log(kTag, "App.BuildVersionNum:" + std::to_string(build) + "minBuildVersion:" + std::to_string(config->minVersion) +
                             "maxBuildVersion:" + std::to_string(config->maxVersion) +
                             "ServerBundleVersion:" + std::to_string(config->upgradeVersion) +
                             "LocalBundleVersionNum:" + std::to_string(LocalBundleVersionNum()));
    // Both ends of the build range count, but the offered version must be strictly newer. With
    // range 100 to 120, build 120 and stored version 7, an offer of 8 goes on, while an offer of 7
    // gives VersionNoMatch.
    if (!(config->minVersion <= build && build <= config->maxVersion && LocalBundleVersionNum() < config->upgradeVersion)) {
        OnGetUpgradeResult.Invoke(UpgradeResult::VersionNoMatch);
        co_return;
    }
    // A newer layout is taken before any bundle is compared, because CompareToUpgradeBundle
    // refuses names the layout in use doesn't know.
    if (LocalBundleStructureVersionNum() < config->upgradeBundleStructureVersion) {
        auto layoutRequest = platform::Web::get(m_upgradeUrl + "BundleStructure.json");
        layoutRequest->send();
        co_await layoutRequest;
        if (layoutRequest->result() != platform::WebResult::Success) {
            GameDebug::Log(kTag, "DetectVersion:" + layoutRequest->error());
            layoutRequest->dispose();
            OnGetUpgradeResult.Invoke(UpgradeResult::NetError);
            co_return;
        }
        const std::string layout(layoutRequest->text());
        layoutRequest->dispose();
        // A layout that does not read would be ignored at the next start while its version
        // claims it is in use, so it is not stored at all.
        std::string why;
        if (!BundleStructure::Parse(layout, &why)) {
            GameDebug::LogError(kTag, "BundleStructure.json is not a bundle layout: " + why);
            co_return;
        }
        // The version, the layout it names and the clearing of the local list are one group: a
        // version stored without its layout would never fetch that layout again.
        Prefs::transact([&] {
            SetLocalBundleStructureVersionNum(config->upgradeBundleStructureVersion);
            BundleStructure::SetUpgradedBundleStructure(layout);
            BundleStructure::SetNeedClearLocalBundleVersion(true);
        });
        // The check ends without raising the local version number. A later check therefore still
        // sees the offer as new and, with the layout number now equal, goes on to the manifest.
        co_return;
    }
    GameDebug::Log(kTag, "CheckBundleUpgrade");
    co_await CompareManifest(std::move(*config));
}

platform::Routine GameBundleManager::CompareManifest(BundleUpgradeConfig config) {
    // The config is taken by value, so it lives in the coroutine while the request is awaited. A
    // failed request or an unreadable manifest is only logged and leaves the local version number
    // alone, so a later check can repeat the attempt.
    GameDebug::Log(kTag, "StartCompareManifest");
    const std::string url = m_upgradeUrl + "Android";
    auto request = platform::Web::get(url);
    request->send();
    co_await request;
    if (request->result() != platform::WebResult::Success) {
        GameDebug::LogError(kTag, request->error() + ":" + url);
        request->dispose();
        co_return;
    }
    std::string error;
    std::unique_ptr<platform::BundleManifest> manifest = manifestOf(request->bytes(), &error);
    request->dispose();
    if (!manifest) {
        GameDebug::LogError(kTag, error + ":" + url);
        co_return;
    }
    CompareToUpgradeBundle(*manifest, config);
}

// Turns the config's names into the hot and force lists, with hashes and dependencies from the
// server manifest. The order matters: lists first, then the version number, then the event, and
// last the start of the hot upgrade, which reads the list just built.
void GameBundleManager::CompareToUpgradeBundle(const platform::BundleManifest& serverMF, const BundleUpgradeConfig& config) {
    const BundleStructure& layout = BundleStructure::Instance();
    // Server-given names become addresses and cache paths: only safe names of bundles this
    // layout knows, which the server manifest lists, are taken.
    auto accepted = [&](const std::string& name) {
        if (!BundleStructure::IsSafeBundleName(name) || !layout.GetBundle(name)) {
            GameDebug::LogError(kTag, "Upgrade refused for unknown or unsafe bundle name:" + name);
            return false;
        }
        if (serverMF.hashOf(name) == platform::BundleManifest::UnknownHash) {
            GameDebug::LogError(kTag, "Upgrade refused, server manifest lacks bundle:" + name);
            return false;
        }
        return true;
    };
    // Replaces the list in memory, skipping refused names one by one: three names of which one is
    // unknown leave two entries. Each address is the upgrade base plus the bundle name, without
    // the build number that release addresses carry.
    auto build = [&](const std::vector<std::string>& names, BundleVersion& list, const char* key, const char* what) {
        list.values.clear();
        for (const std::string& name : names) {
            if (!accepted(name)) continue;
            list.values.push_back({name, serverMF.hashOf(name), m_upgradeUrl + name, serverMF.directDependencies(name)});
            GameDebug::Log(kTag, std::string("<color=yellow>Need ") + what + " " + name + " files!</color>");
        }
        if (!list.Empty()) list.Store(key);
    };
    build(config.upgradeBundles, m_hotUpgradeBundlesVersions, kHotKey, "Hot Upgrade");
    build(config.forceBundles, m_forceUpgradeBundlesVersions, kForceKey, "Force Upgrade");
    // The offered version counts as taken only now that its lists are built.
    SetLocalBundleVersionNum(config.upgradeVersion);

    const bool hot = !m_hotUpgradeBundlesVersions.Empty();
    const bool force = !m_forceUpgradeBundlesVersions.Empty();
    // The result is announced before StartHotUpgrade, so listeners hear it ahead of
    // OnHotUpgradeStart. A force upgrade is only announced here; its downloads begin when
    // StartForceUpgrade is called.
    if (hot && force) {
        OnGetUpgradeResult.Invoke(UpgradeResult::ForceAndHotUpgrade);
        StartHotUpgrade();
    } else if (hot) {
        OnGetUpgradeResult.Invoke(UpgradeResult::HotUpgrade);
        StartHotUpgrade();
    } else if (force) {
        OnGetUpgradeResult.Invoke(UpgradeResult::ForceUpgrade);
    }
}

// ---- upgrades ----

void GameBundleManager::RecordCacheVersion(const std::string& bundle, const std::string& hash, const std::string& url) {
    // The old entry goes first, so a bundle recorded here has a single entry holding its latest
    // hash. Dependencies stay empty in this list; the local list carries them.
    m_cacheBundleVersions.RemoveBundle(bundle);
    m_cacheBundleVersions.values.push_back({bundle, hash, url, {}});
    m_cacheBundleVersions.Store(kCacheKey);
}

// Moves a finished upgrade from its pending list into the local record. The entry is looked up by
// hash and the local version by bundle name, and both lists are stored under their own keys.
void GameBundleManager::ApplyUpgradeDownload(const std::string& bundle, const std::string& hash, BundleVersion& list,
                                             const char* key) {
    std::optional<BundleVersionItem> entry;
    // Copied before the group runs, since RemoveHash takes the entry away and its dependencies are
    // still needed afterwards.
    if (const BundleVersionItem* found = list.FindHash(hash)) entry = *found;
    // The entry leaves its list and the local record takes the new version in one group: apart,
    // a stop between them would drop the upgrade while the old version stays in use.
    Prefs::transact([&] {
        list.RemoveHash(hash);
        list.Store(key);
        BundleVersionItem* local = m_localBundleVersions.Find(bundle);
        if (!local) {
            GameDebug::LogError(kTag, "BundleVersionItem is null:" + bundle);
            return;
        }
        local->hash128 = hash;
        // When the pending list held no such hash, the local version keeps the dependencies it
        // had.
        if (entry) local->dependencies = entry->dependencies;
        m_localBundleVersions.Store(kLocalKey);
    });
}

bool GameBundleManager::DetectForceUpgrade() {
    return !App::IsEditorMode() && HasNetwork() && !m_forceUpgradeBundlesVersions.Empty();
}

void GameBundleManager::EndForceUpgrade() {
    // Both listeners go together, so a run ends in one outcome: after an error its completion
    // callback is no longer registered, and the reverse.
    OnForceUpgradeComplete.Remove(m_forceRun.completeId);
    OnErrorHappen.Remove(m_forceRun.errorId);
    m_forceRun = {};
}

void GameBundleManager::StartForceUpgrade(std::function<void()> onComplete, std::function<void(const RequestList&)> onError) {
    if (!DetectForceUpgrade()) return;
    // A second call replaces the run in progress: the earlier callbacks are removed without being
    // called. Its requests are not cancelled here.
    if (m_forceRun.running) EndForceUpgrade();
    int started = 0;
    // The loop walks a copy because ForceDownloadBundle can remove an entry from the list through
    // ApplyUpgradeDownload when that version is already cached.
    const auto entries = m_forceUpgradeBundlesVersions.values;
    for (const auto& entry : entries) {
        IBundleRequestAction& request = ForceDownloadBundle(entry.bundle);
        // Only real requests count. ForceDownloadBundle answers with the shared Empty() request
        // when there is nothing to fetch, and the address comparison tells the two apart.
        if (&request != &BundleRequest::Empty()) ++started;
        request.SetGroup("ForceUpgrade").Start();
    }
    OnForceUpgradeStart.Invoke();
    m_forceRun.running = true;
    // The run is ended before the caller's function is called, so a function that starts another
    // run finds none in progress and its new listeners aren't removed.
    m_forceRun.completeId = OnForceUpgradeComplete.Add([onComplete] {
        EndForceUpgrade();
        if (onComplete) onComplete();
    });
    m_forceRun.errorId = OnErrorHappen.Add([onError](const RequestList& failed) {
        EndForceUpgrade();
        if (onError) onError(failed);
    });
    // Nothing to download (all cached or already queued): the upgrade is done in the next frame.
    if (started == 0) m_forceRun.completeAfterFrame = platform::Time::frameCount();
}

bool GameBundleManager::DetectHotUpgradeBundle() {
    return !App::IsEditorMode() && HasNetwork() && !m_hotUpgradeBundlesVersions.Empty();
}

// Works from the list in memory, which Init also fills from storage, so hot upgrades left over
// from an earlier start can be taken up again by this call.
void GameBundleManager::StartHotUpgrade() {
    if (!DetectHotUpgradeBundle()) return;
    const auto entries = m_hotUpgradeBundlesVersions.values;
    for (const auto& entry : entries)
        BundleRequest::Create(entry.bundle, entry.url, entry.hash128, Kind::HotUpgrade, false)->Start();
    OnHotUpgradeStart.Invoke();
}

void GameBundleManager::RegisterPreDownloadRule(DownloadRule rule) { m_downloadRules.push_back(std::move(rule)); }

void GameBundleManager::StartPreDownload(std::string group) {
    if (App::IsEditorMode()) return;
    // Rules run in the order they were registered, and the log counts them from 1. Empty ones are
    // passed over, as are those that answer disabled or name no bundles.
    for (size_t i = 0; i < m_downloadRules.size(); ++i) {
        if (!m_downloadRules[i]) continue;
        auto [enabled, names] = m_downloadRules[i]();
        if (!enabled || names.empty()) continue;
        GameDebug::Log(kTag, "<color=red>PreDownload rule" + std::to_string(i + 1) + " " + std::to_string(names.size()) +
                                 " bundle to download</color>");
        for (const auto& name : names) DownloadBundle(name).SetGroup(group).Start();
    }
}

// Gives a request the caller still has to start, or Empty() when the bundle is queued,
// downloading, loaded, recorded as cached or unknown to the local list. It returns a reference in
// each case, so callers can chain SetGroup and Start without a null check.
IBundleRequestAction& GameBundleManager::DownloadBundle(std::string_view bundleName) {
    const std::string name(bundleName);
    auto named = [&](const auto& r) { return r->GetBundleName() == name; };
    if (std::any_of(m_loadingRequests.begin(), m_loadingRequests.end(), named) ||
        std::any_of(m_downloadingRequests.begin(), m_downloadingRequests.end(), named) ||
        m_loadedBundles.find(name) != m_loadedBundles.end() || m_cacheBundleVersions.Find(name))
        return BundleRequest::Empty();
    const BundleVersionItem* local = m_localBundleVersions.Find(name);
    if (!local) return BundleRequest::Empty();
    const std::string url = ReleaseBundleUrl(name);
    // The cache list may lack a bundle that the platform cache holds, so address and hash are
    // checked there before a request is made.
    if (platform::Bundles::isVersionCached(url, local->hash128)) return BundleRequest::Empty();
    return *BundleRequest::Create(name, url, local->hash128, Kind::Download, false);
}

// Unlike DownloadBundle, this takes address and hash from the pending force list, so a bundle
// without an entry there yields Empty().
IBundleRequestAction& GameBundleManager::ForceDownloadBundle(std::string_view bundleName) {
    const std::string name(bundleName);
    if (std::any_of(m_loadingRequests.begin(), m_loadingRequests.end(), [&](const auto& r) { return r->GetBundleName() == name; }))
        return BundleRequest::Empty();
    const BundleVersionItem* entry = m_forceUpgradeBundlesVersions.Find(name);
    if (!entry) return BundleRequest::Empty();
    if (platform::Bundles::isVersionCached(entry->url, entry->hash128)) {
        // Already downloaded: it becomes the version to use now, or it would stay pending forever.
        const BundleVersionItem done = *entry;
        RecordCacheVersion(done.bundle, done.hash128, done.url);
        ApplyUpgradeDownload(done.bundle, done.hash128, m_forceUpgradeBundlesVersions, kForceKey);
        return BundleRequest::Empty();
    }
    return *BundleRequest::Create(name, entry->url, entry->hash128, Kind::ForceUpgrade, false);
}

// True while a force upgrade is pending and the loaded copy isn't that version. With "b" pending,
// a loaded "a" or nothing loaded gives true, and a loaded "b" gives false.
bool GameBundleManager::IsForceUpgradeBundle(std::string_view bundle) {
    if (App::m_netState == App::NetState::None) return false;
    const BundleVersionItem* entry = m_forceUpgradeBundlesVersions.Find(bundle);
    if (!entry) return false;
    const BundleAsset* loaded = GetLoadedBundle(bundle);
    return !loaded || loaded->GetHash128() != entry->hash128;
}

// Tries the cache list, then the layout's local mark, and asks the platform cache last. That last
// question needs the hash from the local list, so a bundle missing there counts as absent.
bool GameBundleManager::ExistInLocal(std::string_view bundle) {
    if (App::IsEditorMode() || m_cacheBundleVersions.Find(bundle)) return true;
    if (const BundleStructure::Bundle* entry = BundleStructure::Instance().GetBundle(bundle); entry && entry->local) return true;
    const BundleVersionItem* local = m_localBundleVersions.Find(bundle);
    return local && platform::Bundles::isVersionCached(ReleaseBundleUrl(bundle), local->hash128);
}

void GameBundleManager::ClearCache() {
    // The stored keys go as one group, then the cached files. The lists in memory are not changed
    // here; the cleared storage shows at the next Init.
    Prefs::transact([] {
        for (const char* key : {kLocalKey, kVersionNumKey, kHotKey, kForceKey, kUpgradedStructureKey, kCacheKey})
            Prefs::deleteKey(key);
        Prefs::setInt(kAgreeKey, 0);
    });
    agreeUpgrade = false;
    platform::Bundles::clearCache();
}

// Zero stands for no upgrade taken yet. Since Init deletes this key for a new build, an offer from
// version 1 up then counts as newer.
int GameBundleManager::LocalBundleVersionNum() { return Prefs::getInt(kVersionNumKey, 0); }
void GameBundleManager::SetLocalBundleVersionNum(int value) { Prefs::setInt(kVersionNumKey, value); }
int GameBundleManager::LocalBundleStructureVersionNum() { return Prefs::getInt(kStructureNumKey, 0); }
void GameBundleManager::SetLocalBundleStructureVersionNum(int value) { Prefs::setInt(kStructureNumKey, value); }
bool GameBundleManager::AgreeUpgrade() { return agreeUpgrade; }
// Memory and storage are set together: AgreeUpgrade reads the field, and Init restores it from the
// key.
void GameBundleManager::SetAgreeUpgrade(bool value) {
    agreeUpgrade = value;
    Prefs::setInt(kAgreeKey, value ? 1 : 0);
}

}  // namespace tovanest
