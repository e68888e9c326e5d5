/*
 * Keeps the process-wide registry of loaded content bundles and drives the requests that fill it.
 * A request made by LoadBundle is advanced by Update, and its bundle enters the registry through
 * RegisterBundle, which also indexes the asset names that the lookups search. Failed requests wait
 * in a retry list until the same Update turns them into a fresh copy, a load from another place or
 * a final failure. All state is static and unlocked, and Update has to keep being called for
 * queued work, retries and failure reports to move on.
 */
#include "content/GameBundleManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "content/BundleIntegrityHandler.h"
#include "content/BundleStructure.h"
#include "framework/app/App.h"
#include "framework/app/AppData.h"
#include "framework/services/GameDebug.h"
#include "framework/services/IBundleSource.h"
#include "platform/anim/AnimationClip.h"
#include "platform/bundles/BundleFile.h"
#include "platform/bundles/Bundles.h"
#include "platform/bundles/TextAsset.h"
#include "platform/device/Application.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Template.h"
#include "platform/time/Time.h"
#include "platform/web/Web.h"

namespace tovanest {

using platform::Prefs;
using Kind = BundleRequestKind;

namespace {

constexpr const char* kTag = "GameBundleManager";
// Counts unfinished requests advanced in one walk of one queue. Requests beyond it stay unsent
// until an earlier one completes.
constexpr size_t kSlotsPerQueue = 5;
// The first 30 lines are kept and later ones dropped, so a dump shows how the trouble began and
// the list cannot grow without end.
constexpr size_t kInnerErrorLines = 30;
// Preference keys under which the hot and forced lists are stored again once an entry has been
// removed from them.
constexpr const char* kHotKey = "UpgradeBundleVersions";
constexpr const char* kForceKey = "ForceBundleVersions";


// The part of a bundle name after the last "/": the versioned cache keys bundles by it.
std::string fileNameOf(std::string_view bundle) {
    // "ui/shop/icons" gives "icons"; a name without a slash is returned whole.
    const size_t slash = bundle.rfind('/');
    return std::string(slash == std::string_view::npos ? bundle : bundle.substr(slash + 1));
}

// The key of an asset path: the text between the last "/" and the last ".".
std::string assetKeyOf(std::string_view path) {
    // Only the last dot counts: "assets/ui/shop.main.prefab" gives "shop.main". The directory is
    // cut first, so a dot in a folder name cannot shorten the key.
    const size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return std::string(name);
}

}  // namespace

// ---- process-wide state ----

BundleEvent<IBundleRequestState&> GameBundleManager::OnBundleComplete;
BundleEvent<UpgradeResult> GameBundleManager::OnGetUpgradeResult;
BundleEvent<IBundleRequestState&> GameBundleManager::OnBundleErrorHappen;
BundleEvent<const GameBundleManager::RequestList&> GameBundleManager::OnErrorHappen;
BundleEvent<IBundleRequestState&, float> GameBundleManager::OnBundleProgressChange;
BundleEvent<IBundleRequestState&, std::function<void()>> GameBundleManager::OnBeforeDownload;
BundleEvent<> GameBundleManager::OnHotUpgradeStart;
BundleEvent<> GameBundleManager::OnHotUpgradeComplete;
BundleEvent<> GameBundleManager::OnForceUpgradeStart;
BundleEvent<> GameBundleManager::OnForceUpgradeComplete;

// Owns the loaded bundles, keyed by the full bundle name of the request. The transparent
// comparator allows lookups by string_view without building a string.
std::map<std::string, std::unique_ptr<BundleAsset>, std::less<>> GameBundleManager::m_loadedBundles;
// Maps an asset key to the bundle and path that hold it. An entry must not outlive its bundle, so
// UnLoad removes both.
std::map<std::string, BundleAssetInfo, std::less<>> GameBundleManager::m_loadedBundleResNames;
// Holds cache, local, remote and forced-upgrade requests. Finished requests stay in it until the
// whole queue is done.
GameBundleManager::RequestList GameBundleManager::m_loadingRequests;
GameBundleManager::RequestList GameBundleManager::m_downloadingRequests;
// Filled between steps and emptied by Update, with at most one waiting request per bundle name.
GameBundleManager::RequestList GameBundleManager::m_errorRetryRequests;
// Requests given up for good, held back until both queues are empty and then reported in one
// event.
GameBundleManager::RequestList GameBundleManager::m_realFailedRequests;
BundleVersion GameBundleManager::m_hotUpgradeBundlesVersions;
BundleVersion GameBundleManager::m_forceUpgradeBundlesVersions;
BundleVersion GameBundleManager::m_localBundleVersions;
BundleVersion GameBundleManager::m_cacheBundleVersions;
bool GameBundleManager::agreeUpgrade = false;
std::vector<std::string> GameBundleManager::m_errorStr;
std::vector<std::string> GameBundleManager::m_backupUrls;
std::string GameBundleManager::m_serverUrl;
std::string GameBundleManager::m_upgradeUrl;
std::string GameBundleManager::m_releaseUrl;
RemoteServerType GameBundleManager::m_remoteServerType = RemoteServerType::Release;
float GameBundleManager::m_mockEndTime = 0.0f;
float GameBundleManager::m_mockProgress = 0.0f;
float GameBundleManager::m_mockDuration = 0.0f;
std::vector<GameBundleManager::DownloadRule> GameBundleManager::m_downloadRules;
std::unique_ptr<platform::BundleManifest> GameBundleManager::m_packagedManifest;
std::string GameBundleManager::m_packagedManifestError;
GameBundleManager::ForceUpgradeRun GameBundleManager::m_forceRun;

// Lowers byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which a plain char can hold in non-ASCII text.
std::string GameBundleManager::Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void GameBundleManager::LogNotLoaded(std::string_view bundle, std::string_view asset) {
    GameDebug::LogError(kTag, "Bundle " + std::string(bundle) + " not loaded! Asset:" + std::string(asset));
}

// Unloads the bundles while the map still reaches them, then empties lists and addresses. Event
// subscriptions and pre-download rules survive, which is what separates this from Reset.
void GameBundleManager::ResetState() {
    for (auto& [name, asset] : m_loadedBundles) {
        if (asset->GetBundle() != nullptr) asset->Unload();
    }
    m_loadedBundles.clear();
    m_loadedBundleResNames.clear();
    m_loadingRequests.clear();
    m_downloadingRequests.clear();
    m_errorRetryRequests.clear();
    m_realFailedRequests.clear();
    m_hotUpgradeBundlesVersions = {};
    m_forceUpgradeBundlesVersions = {};
    m_localBundleVersions = {};
    m_cacheBundleVersions = {};
    agreeUpgrade = false;
    m_errorStr.clear();
    m_backupUrls.clear();
    m_serverUrl.clear();
    m_upgradeUrl.clear();
    m_releaseUrl.clear();
    m_remoteServerType = RemoteServerType::Release;
    m_packagedManifest.reset();
    m_packagedManifestError.clear();
    m_mockEndTime = m_mockProgress = m_mockDuration = 0.0f;
    // The run must be ended while its record still holds the subscription ids; the assignment
    // below overwrites them.
    if (m_forceRun.running) EndForceUpgrade();
    m_forceRun = {};
    BundleStructure::ResetInstance();
}

// Runs ResetState first, so a running forced upgrade is ended before the events it subscribed to
// are cleared.
void GameBundleManager::Reset() {
    ResetState();
    m_downloadRules.clear();
    // These four events share one type and fit in a single loop; the others carry different
    // arguments and are cleared one by one.
    for (auto* event : {&OnHotUpgradeStart, &OnHotUpgradeComplete, &OnForceUpgradeStart, &OnForceUpgradeComplete})
        event->Clear();
    OnBundleComplete.Clear();
    OnGetUpgradeResult.Clear();
    OnBundleErrorHappen.Clear();
    OnErrorHappen.Clear();
    OnBundleProgressChange.Clear();
    OnBeforeDownload.Clear();
}

// ---- asset lookup ----

platform::Ref<platform::Template> GameBundleManager::GetPrefab(std::string_view prefabName) {
    return GetAsset<platform::Template>(prefabName);
}

platform::Ref<platform::TextAsset> GameBundleManager::GetTextAsset(std::string_view textAssetName) {
    return GetAsset<platform::TextAsset>(textAssetName);
}

platform::Ref<platform::AnimationClip> GameBundleManager::GetAnimationClip(std::string_view clipName) {
    return GetAsset<platform::AnimationClip>(clipName);
}

platform::Ref<platform::Material> GameBundleManager::GetMaterial(std::string_view materialName) {
    return GetAsset<platform::Material>(materialName);
}

// Finds the owning bundle through the lowered name, then hands that bundle the name as the caller
// wrote it, not the stored path. Empty or blank names, unknown names and missing bundles all give
// an empty reference.
platform::Ref<platform::Sprite> GameBundleManager::GetSprite(std::string_view spriteName) {
    if (spriteName.empty() || m_loadedBundleResNames.empty()) return {};
    bool blank = std::all_of(spriteName.begin(), spriteName.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    if (blank) return {};
    auto info = m_loadedBundleResNames.find(Lower(spriteName));
    if (info == m_loadedBundleResNames.end()) return {};
    auto bundle = m_loadedBundles.find(info->second.bundle);
    if (bundle == m_loadedBundles.end()) return {};
    return bundle->second->GetSprite(spriteName);
}

std::string GameBundleManager::GetResBundle(std::string_view resName) {
    auto info = m_loadedBundleResNames.find(Lower(resName));
    return info == m_loadedBundleResNames.end() ? std::string() : info->second.bundle;
}

std::string GameBundleManager::GetBundlePath(std::string_view bundle) {
    // Without a current runtime the root is empty and the result is the relative path
    // "packaged/<bundle>".
    platform::Runtime* runtime = platform::Runtime::tryCurrent();
    const std::string root = runtime ? runtime->options().readOnlyDir : std::string();
    return (std::filesystem::path(root) / "packaged" / std::string(bundle)).string();
}

// In editor mode this is true for every name, loaded or not. Code that needs the bundle object
// must use GetLoadedBundle and check for null.
bool GameBundleManager::HasLoaded(std::string_view bundle) {
    if (App::IsEditorMode()) return true;
    return m_loadedBundles.find(bundle) != m_loadedBundles.end();
}

// The pointer is borrowed from the registry and dangles once the bundle is unloaded or the state
// is reset, so don't keep it across frames.
BundleAsset* GameBundleManager::GetLoadedBundle(std::string_view bundle) {
    auto it = m_loadedBundles.find(bundle);
    return it == m_loadedBundles.end() ? nullptr : it->second.get();
}

// ---- sprite atlases ----

void GameBundleManager::LoadBundleSpriteAtlas(std::string_view bundle) {
    if (BundleAsset* asset = GetLoadedBundle(bundle)) asset->LoadAllSpriteAtlas();
}

void GameBundleManager::LoadBundleSpriteAtlas(std::string_view bundle, std::string_view atlas) {
    if (BundleAsset* asset = GetLoadedBundle(bundle)) asset->LoadSpriteAtlas(atlas);
}

void GameBundleManager::LoadUnloadBundleSpriteAtlas(std::string_view bundle) {
    if (BundleAsset* asset = GetLoadedBundle(bundle)) asset->LoadUnloadSpriteAtlas();
}

// ---- loading and unloading ----

IBundleRequestAction& GameBundleManager::LoadBundle(std::string_view bundleName, bool autoLoadAtlas) {
    // Resolves a name to a version in a fixed order: already queued or loaded names are refused,
    // then the cache list is asked, then the local list. A refused call gets the shared empty
    // request and not the existing one, so callers should test for a loaded bundle beforehand.
    const std::string name(bundleName);
    for (const auto& request : m_loadingRequests) {
        if (request->GetBundleName() == name) {
            platform::Log::error("Bundle:" + name + " 已在请求队列!");
            return BundleRequest::Empty();
        }
    }
    if (m_loadedBundles.find(name) != m_loadedBundles.end()) {
        platform::Log::error("Bundle:" + name + " 已经装载成功!");
        return BundleRequest::Empty();
    }
    // The cache entry wins over the local one, so a recorded cached version is used in place of
    // the version in the local list.
    if (const BundleVersionItem* cached = m_cacheBundleVersions.Find(name))
        return *BundleRequest::Create(name, cached->url, cached->hash128, Kind::CacheLoad, autoLoadAtlas);
    if (const BundleVersionItem* local = m_localBundleVersions.Find(name))
        return *BundleRequest::Create(name, local->url, local->hash128, Kind::Local, autoLoadAtlas);
    // Without a readable packaged manifest the content cannot be trusted: the load fails as a
    // content load fails, so the shell can say so.
    if (!m_packagedManifestError.empty() && BundleStructure::Instance().GetBundle(name) != nullptr)
        return *BundleRequest::Create(name, "", std::string(platform::BundleManifest::UnknownHash), Kind::Local, autoLoadAtlas);
    platform::Log::error("BundleVersionItem is null:" + name);
    return BundleRequest::Empty();
}

// Returns the reason for a refusal, or an empty string to accept. With no manifest every packaged
// bundle is refused; an entry with the unknown hash has nothing to compare and is accepted.
std::string GameBundleManager::RefusePackaged(const BundleRequest& request, const platform::Bundle& bundle) {
    const std::string& name = request.GetBundleName();
    if (!m_packagedManifest) return "packaged bundle " + name + " refused: " + m_packagedManifestError;
    const std::string expected = m_packagedManifest->hashOf(name);
    if (expected == platform::BundleManifest::UnknownHash) return {};
    if (BundleIntegrityHandler::Matches(bundle.file().bytes(), expected)) return {};
    return "packaged bundle " + name + " refused: " + BundleIntegrityHandler::MismatchText(bundle.file().bytes(), expected);
}

// Turns a delivered bundle into a registry entry and indexes its assets. False means there was no
// usable bundle and the request has been marked for the not-found route; true also covers a bundle
// that was already registered.
bool GameBundleManager::RegisterBundle(BundleRequest& request, platform::Ref<platform::Bundle> bundle) {
    // Only requests in the Local state are checked against the packaged manifest.
    if (bundle != nullptr && request.GetState() == Kind::Local) {
        if (std::string refused = RefusePackaged(request, *bundle); !refused.empty()) {
            platform::Log::error(refused);
            LogInnerError(refused);
            bundle->unload(true);
            // Clearing the reference sends a refused bundle down the same path as one that never
            // arrived.
            bundle = nullptr;
        }
    }
    if (bundle == nullptr) {
        // Drops the cached copies, so a later attempt cannot pick up the same unusable data. The
        // cache is keyed by the last name part, hence fileNameOf.
        platform::Bundles::clearAllCachedVersions(fileNameOf(request.GetBundleName()));
        // These two fields steer what follows: when OnErrorRetry sees the request it goes straight
        // to the Local case of OnBundle404, which asks the release server, whatever state the
        // request had before.
        request.m_is404 = true;
        request.m_state = Kind::Local;
        return false;
    }
    if (m_loadedBundles.find(request.GetBundleName()) != m_loadedBundles.end()) {
        // Loaded meanwhile by another request: keep the first, release this copy.
        bundle->unload(true);
        return true;
    }
    std::optional<BundleVersionItem> bv;
    // Searched by hash, not by name, so the item stays empty when the loaded version differs from
    // the local list. UnLoad relies on that to choose the name it announces.
    if (const BundleVersionItem* item = m_localBundleVersions.FindHash(request.GetHash())) bv = *item;
    auto asset = std::make_unique<BundleAsset>(bundle, request.GetHash(), bv);
    GameDebug::DebugTrace(kTag, "bundle:" + bundle->name() + "  hash128:" + request.GetHash());
    // Taken before the move below empties the unique_ptr. The map then owns the object and the raw
    // pointer stays valid for the atlas loads.
    BundleAsset* raw = asset.get();
    m_loadedBundles[request.GetBundleName()] = std::move(asset);
    if (request.AutoLoadAtlas()) {
        if (const BundleStructure::Bundle* entry = request.BundleConfig())
            for (const auto& atlas : entry->atlas) raw->LoadSpriteAtlas(atlas.name);
    }
    for (const std::string& path : bundle->allAssetPaths()) {
        const std::string key = assetKeyOf(path);
        // The first asset to claim a key keeps it. If two bundles both hold "icon", a lookup by
        // name alone goes to the one registered first.
        auto existing = m_loadedBundleResNames.find(key);
        if (existing != m_loadedBundleResNames.end()) {
            GameDebug::Log(kTag, "资源: <color='red'>" + path + " </color>名称不唯一,已存在 " + existing->second.path);
            continue;
        }
        m_loadedBundleResNames.emplace(key, BundleAssetInfo{request.GetBundleName(), path, key});
    }
    return true;
}

// Removes the bundle from the registry, tells the remaining bundles, then drops its asset keys.
// The string copy of the name matters because the caller's view could point into data released on
// the way.
void GameBundleManager::UnLoad(std::string_view bundleName) {
    const std::string name(bundleName);
    // Also drops a load that is still queued, even if the bundle was never registered. Requests in
    // the download queue are left alone.
    std::erase_if(m_loadingRequests, [&](const auto& r) { return r->GetBundleName() == name; });
    auto it = m_loadedBundles.find(name);
    if (it == m_loadedBundles.end()) {
        GameDebug::Log(kTag, "<color=red>" + name + "</color> has been unloaded!");
        return;
    }
    // Ownership is moved out before the erase, so the object lives to the end of the function and
    // its version item can still be read after Unload.
    std::unique_ptr<BundleAsset> asset = std::move(it->second);
    m_loadedBundles.erase(it);
    asset->Unload();
    // The notification names the bundle by its local-list entry; a bundle loaded with a hash the
    // local list does not hold is named by itself.
    const std::string notified = asset->VersionItem() ? asset->VersionItem()->bundle : name;
    // The unloaded bundle has already left the map, so it does not receive its own message.
    for (auto& [other, loaded] : m_loadedBundles) loaded->OnReceivedUnloadMessage(notified);
    std::erase_if(m_loadedBundleResNames, [&](const auto& entry) { return entry.second.bundle == name; });
    // Comes last, when the registry and the name index no longer refer to the bundle, so its
    // assets can count as unused.
    platform::Resources::unloadUnusedAssets();
}

// ---- the per-frame step ----

GameBundleManager::RequestList& GameBundleManager::QueueOf(Kind state) {
    // Forced upgrades share the loading queue with ordinary loads; only hot upgrades and plain
    // downloads use the other one.
    return state == Kind::HotUpgrade || state == Kind::Download ? m_downloadingRequests : m_loadingRequests;
}

// Advances at most five unfinished requests and clears the queue once all are complete. With seven
// new requests, five move in the first walk and two wait; when two of the five finish, the next
// walk skips them and reaches the waiting pair. The state of the last request in the list decides
// which completion event is considered.
void GameBundleManager::WalkQueue(RequestList& queue, bool loadingQueue) {
    size_t completed = 0;
    size_t advanced = 0;
    for (size_t i = 0; i < queue.size(); ++i) {
        // The copied pointer keeps the request alive if a callback changes the queue during the
        // step. The index loop, which reads the size again on each turn, serves the same purpose.
        std::shared_ptr<BundleRequest> request = queue[i];
        if (request->IsComplete()) {
            ++completed;
            if (completed >= queue.size()) {
                const Kind last = request->GetState();
                // Emptied before any event is raised, so a handler can queue new requests without
                // having them wiped. The return then ends the walk over the old list.
                queue.clear();
                if (loadingQueue) {
                    const bool forcedDone = last == Kind::ForceUpgrade && m_forceUpgradeBundlesVersions.Empty();
                    // A running forced upgrade also ends when its downloads were replaced by normal
                    // loads (not found) or none was needed: start-up must go on either way.
                    const bool runEnds = m_forceRun.running && m_realFailedRequests.empty();
                    // One condition joins both reasons, so the event is raised once even when both
                    // hold.
                    if (forcedDone || runEnds) OnForceUpgradeComplete.Invoke();
                } else if (last == Kind::HotUpgrade && m_hotUpgradeBundlesVersions.Empty()) {
                    OnHotUpgradeComplete.Invoke();
                }
                return;
            }
            continue;
        }
        if (advanced >= kSlotsPerQueue) continue;
        if (!request->HasSendRequest()) request->SendRequest();
        // A request that completes while being sent uses no slot. It is counted as complete on the
        // next walk, so the queue is cleared then at the earliest.
        if (request->IsComplete()) continue;
        request->Update();
        ++advanced;
    }
}

// One step runs in a fixed order: a deferred forced completion, the loading queue, the download
// queue, the retries and last the failure report. Retries come before the report because they can
// refill the queues that the report needs empty.
void GameBundleManager::Update() {
    // Handles a forced upgrade with nothing to wait for. A stored frame of 120 fires on the first
    // step at frame 121 or later, and the field is set back to -1 first so it fires only once.
    if (m_forceRun.running && m_forceRun.completeAfterFrame >= 0 &&
        platform::Time::frameCount() > m_forceRun.completeAfterFrame) {
        m_forceRun.completeAfterFrame = -1;
        OnForceUpgradeComplete.Invoke();
    }
    WalkQueue(m_loadingRequests, true);
    WalkQueue(m_downloadingRequests, false);

    RequestList retry;
    // Swapping gives the loop a private list; a request that fails again during the loop waits for
    // the next step.
    retry.swap(m_errorRetryRequests);
    for (const auto& request : retry) {
        RequestList& queue = QueueOf(request->GetState());
        const std::string& name = request->GetBundleName();
        // The old request must leave before OnErrorRetry starts its copy. The copy has the same
        // bundle name, so erasing afterwards would remove it too.
        std::erase_if(queue, [&](const auto& r) { return r->GetBundleName() == name; });
        OnErrorRetry(request);
    }

    // Failures are reported only when nothing is left to run, so handlers get them together. The
    // swap empties the member first, which keeps a handler's new attempts apart from the reported
    // ones.
    if (!m_realFailedRequests.empty() && m_loadingRequests.empty() && m_downloadingRequests.empty()) {
        RequestList failed;
        failed.swap(m_realFailedRequests);
        OnErrorHappen.Invoke(failed);
    }
}

// Matches by bundle name alone, so a second failure of the same bundle before the next step is
// ignored.
void GameBundleManager::AddRetry(const std::shared_ptr<BundleRequest>& request) {
    for (const auto& waiting : m_errorRetryRequests)
        if (waiting->GetBundleName() == request->GetBundleName()) return;
    m_errorRetryRequests.push_back(request);
}

// Decides what follows a failure. Starting from a count of 0, the first address gets the original
// try and three copies with counts 1, 2 and 3. The next failure moves to a backup, whose copy
// starts at 1 and so gets three tries in all. When no backup is left the request counts as failed.
void GameBundleManager::OnErrorRetry(const std::shared_ptr<BundleRequest>& request) {
    if (request->Is404()) {
        OnBundle404(request);
        return;
    }
    if (request->m_retryCount < 3) {
        auto copy = request->CloneForRetry();
        request->m_retryCount += 1;
        // The count has to travel with the copy, since the copy is what fails next; without it the
        // retries would never run out.
        copy->m_retryCount = request->m_retryCount;
        copy->Start();
        return;
    }
    // The address is switched on the old request before it is cloned. A false result means there
    // is no further server to try.
    if (!request->ChangeUrlToBackUpServer()) {
        GameDebug::LogError(kTag, "auto retry faile!" + request->GetBundleName() + " state:" + ToString(request->GetState()));
        OnBundleErrorHappen.Invoke(*request);
        m_realFailedRequests.push_back(request);
        return;
    }
    request->m_retryCount = 0;
    auto copy = request->CloneForRetry();
    copy->m_retryCount = 1;
    copy->Start();
}

// Chooses the fallback for a bundle that was not found. Cache, remote and plain downloads fail at
// once, upgrades fall back to a version already known, and a local load turns to the release
// server.
void GameBundleManager::OnBundle404(const std::shared_ptr<BundleRequest>& request) {
    const std::string& name = request->GetBundleName();
    switch (request->GetState()) {
        case Kind::CacheLoad:
        case Kind::RemoteLoad:
        case Kind::Download: {
            const char* message = request->GetState() == Kind::CacheLoad    ? "Cache load error! Cache not found bundle:"
                                  : request->GetState() == Kind::RemoteLoad ? "Remote load error! Server not found bundle:"
                                                                             : "Download error! Server not found bundle:";
            GameDebug::LogError(kTag, message + name);
            OnBundleErrorHappen.Invoke(*request);
            m_realFailedRequests.push_back(request);
            break;
        }
        case Kind::HotUpgrade:
        case Kind::ForceUpgrade: {
            const bool hot = request->GetState() == Kind::HotUpgrade;
            BundleVersion& list = hot ? m_hotUpgradeBundlesVersions : m_forceUpgradeBundlesVersions;
            // The missing version leaves the list and the shorter list is stored, so it is no
            // longer offered. An emptied forced list is also one of the conditions WalkQueue tests
            // for completion.
            list.RemoveHash(request->GetHash());
            list.Store(hot ? kHotKey : kForceKey);
            // Loads the cached or local version instead and passes on the callback, group and tag,
            // so the original caller is answered by the replacement.
            LoadBundle(name, true)
                .OnComplete(request->m_completeCallback)
                .SetGroup(request->GetGroup())
                .SetTag(request->GetTag())
                .Start();
            break;
        }
        case Kind::Local: {
            const BundleVersionItem* local = m_localBundleVersions.Find(name);
            if (!local) {
                GameDebug::LogError(kTag, "BundleVersionItem is null:" + name);
                OnBundleErrorHappen.Invoke(*request);
                m_realFailedRequests.push_back(request);
                break;
            }
            const std::string url = ReleaseBundleUrl(name);
            GameDebug::Log(kTag, "Load from server：<color=green>" + url + "</color>");
            // Asks for the hash in the local list, so the server is expected to deliver the same
            // version that the local load was meant to give.
            auto remote = BundleRequest::Create(name, url, local->hash128, Kind::RemoteLoad, request->AutoLoadAtlas());
            remote->m_completeCallback = request->m_completeCallback;
            remote->m_tag = request->GetTag();
            if (OnBeforeDownload.HasSubscriber()) {
                // A handler may keep the continue action for a long time, for instance behind a
                // prompt. The weak pointer lets the request die meanwhile, and the action then
                // does nothing.
                std::weak_ptr<BundleRequest> weak = remote;
                OnBeforeDownload.Invoke(*remote, [weak] {
                    if (auto r = weak.lock()) r->Start();
                });
            } else {
                remote->Start();
            }
            break;
        }
    }
}

// Reports progress for the group the request belongs to, weighted by size. Requests with 150 of
// 300 and 50 of 100 bytes give 200 / 400 = 0.5.
void GameBundleManager::RaiseProgress(BundleRequest& request) {
    const Kind kind = request.GetState();
    const RequestList& queue = QueueOf(kind);
    // For ordinary loads the whole loading queue counts, forced upgrades included; other kinds
    // count only requests of their own state.
    const bool allOfQueue = kind == Kind::CacheLoad || kind == Kind::Local || kind == Kind::RemoteLoad;
    uint64_t obtained = 0;
    uint64_t size = 0;
    float progressSum = 0.0f;
    int counted = 0;
    for (const auto& r : queue) {
        if (!allOfQueue && r->GetState() != kind) continue;
        obtained += r->GetDownloadedSize();
        size += r->GetSize();
        progressSum += r->GetProgress();
        ++counted;
    }
    // Without layout sizes the mean progress of the counted requests stands in.
    float ratio = size > 0 ? static_cast<float>(static_cast<double>(obtained) / static_cast<double>(size))
                           : (counted > 0 ? progressSum / static_cast<float>(counted) : request.GetProgress());
    // The clamp covers downloads that turn out larger than their listed size.
    OnBundleProgressChange.Invoke(request, std::clamp(ratio, 0.0f, 1.0f));
}

// ---- queues ----

bool GameBundleManager::IsRemoteLoading() {
    return std::any_of(m_loadingRequests.begin(), m_loadingRequests.end(), [](const auto& r) { return r->IsDownloading(); });
}

bool GameBundleManager::IsDownloading() {
    return std::any_of(m_downloadingRequests.begin(), m_downloadingRequests.end(),
                       [](const auto& r) { return r->IsDownloading(); });
}

bool GameBundleManager::IsDownloadingBundle(std::string_view bundle) {
    // Finished requests remain in the queue for a while, so a matching name alone does not mean
    // the download is still running.
    for (const auto& r : m_downloadingRequests)
        if (r->GetBundleName() == bundle) return !r->IsComplete();
    return false;
}

// Averages the progress of matching requests without weighting by size, so its value can differ
// from the one RaiseProgress sends. An empty queue or no match gives 0. In editor mode no queue is
// read and the mock timer answers instead.
float GameBundleManager::GetProgress(Kind state) {
    if (App::IsEditorMode()) {
        if (m_mockDuration <= 0.0f) return 1.0f;
        // Ends the mock run on the call after it reached 1. With the duration back at 0, further
        // calls return 1 at once.
        if (m_mockProgress >= 1.0f) {
            m_mockDuration = 0.0f;
            m_mockProgress = 0.0f;
            return 1.0f;
        }
        const float left = std::max(0.0f, m_mockEndTime - platform::Time::realTimeSinceStart());
        // With a duration of 4 seconds and 3 left this gives (4 - 3) / 4 = 0.25. The guard on the
        // duration above prevents a division by zero.
        m_mockProgress = (m_mockDuration - left) / m_mockDuration;
        return m_mockProgress;
    }
    const RequestList* queue = &m_loadingRequests;
    std::function<bool(Kind)> counts = [](Kind s) { return s == Kind::CacheLoad || s == Kind::Local || s == Kind::RemoteLoad; };
    if (state == Kind::HotUpgrade || state == Kind::Download) {
        queue = &m_downloadingRequests;
        counts = [state](Kind s) { return s == state; };
    } else if (state == Kind::ForceUpgrade) {
        counts = [](Kind s) { return s == Kind::ForceUpgrade; };
    }
    if (queue->empty()) return 0.0f;
    float sum = 0.0f;
    int n = 0;
    for (const auto& r : *queue) {
        if (!counts(r->GetState())) continue;
        sum += r->GetProgress();
        ++n;
    }
    return n == 0 ? 0.0f : sum / static_cast<float>(n);
}

// Starts the timer that GetProgress reads in editor mode. A duration of zero or less makes it
// report 1 immediately.
void GameBundleManager::MockLongTimeLoading(float duration) {
    m_mockDuration = duration;
    m_mockProgress = 0.0f;
    m_mockEndTime = platform::Time::realTimeSinceStart() + duration;
}

// ---- diagnostics ----

void GameBundleManager::LogInnerError(std::string line) {
    if (m_errorStr.size() < kInnerErrorLines) m_errorStr.push_back(std::move(line));
}

// Lists only requests that are downloading right now, then the collected error lines. Those lines
// are not cleared, so a later dump repeats them.
std::string GameBundleManager::DumpInfo(std::string_view extendInfo) {
    std::string text(extendInfo);
    text += "\n";
    for (const auto& r : m_loadingRequests)
        if (r->IsDownloading()) text += "Loading " + r->GetBundleName() + "\n";
    for (const auto& r : m_downloadingRequests)
        if (r->IsDownloading()) text += "DownLoading " + r->GetBundleName() + "\n";
    for (const auto& line : m_errorStr) text += line + "\n";
    platform::Log::error("Dump:" + text);
    return text;
}

namespace {

// Pings one address at a time, each after the previous answer. The parameters are taken by value
// because the coroutine outlives the call that started it, and references would dangle after the
// first suspension.
platform::Routine pingAll(std::vector<std::string> bases, std::function<void(int, platform::WebResult, float)> onComplete) {
    for (size_t i = 0; i < bases.size(); ++i) {
        const float start = platform::Time::realTimeSinceStart();
        auto request = platform::Web::get(bases[i] + "/ping");
        request->send();
        co_await request;
        const float seconds = platform::Time::realTimeSinceStart() - start;
        if (onComplete) onComplete(static_cast<int>(i), request->result(), seconds);
        // Released only after the callback has been given the result.
        request->dispose();
    }
}

}  // namespace

void GameBundleManager::Ping(std::function<void(int, platform::WebResult, float)> onComplete) {
    // The chosen server goes first, so index 0 is that server and index 1 the first backup. The
    // list is a copy, so later changes to the addresses do not affect pings under way.
    std::vector<std::string> bases{m_serverUrl};
    bases.insert(bases.end(), m_backupUrls.begin(), m_backupUrls.end());
    App::StartCoroutineWork(pingAll(std::move(bases), std::move(onComplete)));
}

namespace {

// The content manager as the bundle source of the framework's code (screen states, pools,
// localisation, sprites and clips by name, the frame loop).
class GameBundleSource final : public IBundleSource {
public:
    platform::Ref<platform::Sprite> GetSprite(std::string_view spriteName) override {
        return GameBundleManager::GetSprite(spriteName);
    }
    platform::Ref<platform::AnimationClip> GetAnimationClip(std::string_view clipName) override {
        return GameBundleManager::GetAnimationClip(clipName);
    }
    platform::Ref<platform::Template> GetPrefab(std::string_view prefabName) override {
        return GameBundleManager::GetPrefab(prefabName);
    }
    platform::Ref<platform::TextAsset> GetTextAsset(std::string_view textAssetName) override {
        return GameBundleManager::GetTextAsset(textAssetName);
    }
    platform::Ref<AppData> GetAppData(std::string_view assetName) override {
        return GameBundleManager::GetAsset<AppData>(assetName);
    }
    platform::Ref<AppData> GetAppData(std::string_view bundle, std::string_view assetName) override {
        return GameBundleManager::GetAsset<AppData>(bundle, assetName);
    }
    // The two answers differ in editor mode, where HasLoaded is true for every name while IsLoaded
    // still looks for a real registry entry.
    bool HasLoaded(std::string_view bundle) override { return GameBundleManager::HasLoaded(bundle); }
    bool IsLoaded(std::string_view bundle) override { return GameBundleManager::GetLoadedBundle(bundle) != nullptr; }
    IBundleRequestAction& LoadBundle(std::string_view bundle, bool autoLoadAtlas) override {
        return GameBundleManager::LoadBundle(bundle, autoLoadAtlas);
    }
    IBundleRequestState& LoadedRequest() override { return BundleRequest::Empty(); }
    void UnLoad(std::string_view bundle) override { GameBundleManager::UnLoad(bundle); }
    void Update() override { GameBundleManager::Update(); }
};

// Must stay above the flag that registers it, since objects in one source file are initialised in
// the order of their definitions. It holds no data and only forwards to the static manager.
GameBundleSource s_bundleSource;
// In place from the start: every program with the content manager has it as its bundle source.
[[maybe_unused]] const bool s_bundleSourceInPlace = (IBundleSource::SetCurrent(&s_bundleSource), true);

}  // namespace

}  // namespace tovanest
