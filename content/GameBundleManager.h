#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/BundleAsset.h"
#include "content/BundleEvent.h"
#include "content/BundleRequest.h"
#include "content/BundleUpgradeConfig.h"
#include "content/BundleVersion.h"
#include "framework/services/IBundleRequestAction.h"
#include "framework/app/RemoteServerType.h"
#include "platform/bundles/BundleManifest.h"
#include "platform/routine/Routine.h"
#include "platform/web/WebRequest.h"

namespace platform {
class AnimationClip;
class Material;
class Template;
class TextAsset;
}  // namespace platform

namespace tovanest {

// The single owner of every loaded content bundle. It hands out assets by name from the bundles
// that are loaded (nothing loads on demand), loads bundles through requests that its per-frame
// step drives (five per queue per frame, retried on the chosen content server and then on the
// backups), keeps the local, cache, hot-upgrade and forced-upgrade version lists in stored
// preferences and runs the content version check. All state is process-wide; Init starts it.
class GameBundleManager {
public:
    GameBundleManager() = delete;

    using RequestList = std::vector<std::shared_ptr<BundleRequest>>;
    // A pre-download rule: (enabled, bundle names).
    using DownloadRule = std::function<std::pair<bool, std::vector<std::string>>()>;

    // ---- events ----
    static BundleEvent<IBundleRequestState&> OnBundleComplete;
    static BundleEvent<UpgradeResult> OnGetUpgradeResult;
    static BundleEvent<IBundleRequestState&> OnBundleErrorHappen;
    static BundleEvent<const RequestList&> OnErrorHappen;
    static BundleEvent<IBundleRequestState&, float> OnBundleProgressChange;
    // The continue action is empty before a pre-download; otherwise it starts the request.
    static BundleEvent<IBundleRequestState&, std::function<void()>> OnBeforeDownload;
    static BundleEvent<> OnHotUpgradeStart;
    static BundleEvent<> OnHotUpgradeComplete;
    static BundleEvent<> OnForceUpgradeStart;
    static BundleEvent<> OnForceUpgradeComplete;

    // ---- asset lookup ----
    template <class T>
    static platform::Ref<T> GetAsset(std::string_view assetName) {
        if (m_loadedBundleResNames.empty()) return {};
        auto info = m_loadedBundleResNames.find(Lower(assetName));
        if (info == m_loadedBundleResNames.end()) return {};
        auto bundle = m_loadedBundles.find(info->second.bundle);
        if (bundle == m_loadedBundles.end()) return {};
        return bundle->second->LoadAsset<T>(info->second.path);
    }
    template <class T>
    static platform::Ref<T> GetAsset(std::string_view bundleName, std::string_view assetName) {
        auto bundle = m_loadedBundles.find(bundleName);
        if (bundle == m_loadedBundles.end()) {
            LogNotLoaded(bundleName, assetName);
            return {};
        }
        return bundle->second->LoadAsset<T>(assetName);
    }
    static platform::Ref<platform::Template> GetPrefab(std::string_view prefabName);
    static platform::Ref<platform::TextAsset> GetTextAsset(std::string_view textAssetName);
    static platform::Ref<platform::AnimationClip> GetAnimationClip(std::string_view clipName);
    static platform::Ref<platform::Material> GetMaterial(std::string_view materialName);
    static platform::Ref<platform::Sprite> GetSprite(std::string_view spriteName);
    // The bundle that owns the asset key, or "" for none.
    static std::string GetResBundle(std::string_view resName);
    static std::string GetBundlePath(std::string_view bundle);
    static bool HasLoaded(std::string_view bundle);
    // The loaded bundle of that name, or nullptr.
    static BundleAsset* GetLoadedBundle(std::string_view bundle);

    // ---- sprite atlases ----
    static void LoadBundleSpriteAtlas(std::string_view bundle);
    static void LoadBundleSpriteAtlas(std::string_view bundle, std::string_view atlas);
    static void LoadUnloadBundleSpriteAtlas(std::string_view bundle);

    // ---- loading and unloading ----
    // A new request, queued but not started, or the empty request.
    static IBundleRequestAction& LoadBundle(std::string_view bundleName, bool autoLoadAtlas = true);
    static void UnLoad(std::string_view bundleName);
    // The per-frame step, called once per frame by the application.
    static void Update();

    // ---- queues ----
    static bool IsRemoteLoading();
    static bool IsDownloading();
    static bool IsDownloadingBundle(std::string_view bundle);
    static float GetProgress(BundleRequestKind state);
    static void MockLongTimeLoading(float duration);
    static const RequestList& LoadingRequests() { return m_loadingRequests; }
    static const RequestList& DownloadingRequests() { return m_downloadingRequests; }

    // ---- diagnostics ----
    static void LogInnerError(std::string line);
    static std::string DumpInfo(std::string_view extendInfo);
    // Pings the chosen server and then every backup: onComplete(index, result, seconds).
    static void Ping(std::function<void(int, platform::WebResult, float)> onComplete);

    // ---- versions and upgrades ----
    static void Init(RemoteServerType serverType, std::string cdnurl, std::vector<std::string> backupUrls = {});
    static platform::Routine DetectVersion();
    static bool DetectForceUpgrade();
    // onComplete or onError runs exactly once; both subscriptions end with the first of them.
    static void StartForceUpgrade(std::function<void()> onComplete, std::function<void(const RequestList&)> onError);
    static bool DetectHotUpgradeBundle();
    static void StartHotUpgrade();
    static void RegisterPreDownloadRule(DownloadRule rule);
    static void StartPreDownload(std::string group);
    static IBundleRequestAction& DownloadBundle(std::string_view bundleName);
    static IBundleRequestAction& ForceDownloadBundle(std::string_view bundleName);
    static bool IsForceUpgradeBundle(std::string_view bundle);
    static bool ExistInLocal(std::string_view bundle);
    static void ClearCache();

    static int LocalBundleVersionNum();
    static void SetLocalBundleVersionNum(int value);
    static int LocalBundleStructureVersionNum();
    static void SetLocalBundleStructureVersionNum(int value);
    static bool AgreeUpgrade();
    static void SetAgreeUpgrade(bool value);

    static const BundleVersion& LocalBundleVersions() { return m_localBundleVersions; }
    static const BundleVersion& CacheBundleVersions() { return m_cacheBundleVersions; }
    static const BundleVersion& HotUpgradeBundleVersions() { return m_hotUpgradeBundlesVersions; }
    static const BundleVersion& ForceUpgradeBundleVersions() { return m_forceUpgradeBundlesVersions; }
    static const std::string& ServerUrl() { return m_serverUrl; }
    static const std::string& UpgradeUrl() { return m_upgradeUrl; }
    static const std::string& ReleaseUrl() { return m_releaseUrl; }

    // Builds the hot and forced lists from a server manifest and a configuration, stores the
    // offered content version, raises the result and starts the hot upgrade.
    static void CompareToUpgradeBundle(const platform::BundleManifest& serverMF, const BundleUpgradeConfig& config);

    // Forgets everything the manager holds (loaded bundles are unloaded), subscriptions and
    // pre-download rules included, as at process start.
    static void Reset();

private:
    friend class BundleRequest;

    // What Init starts afresh: bundles, queues, lists, addresses; subscriptions stay.
    static void ResetState();
    static std::string Lower(std::string_view text);
    static void LogNotLoaded(std::string_view bundle, std::string_view asset);
    static RequestList& QueueOf(BundleRequestKind state);
    static void WalkQueue(RequestList& queue, bool loadingQueue);
    static void AddRetry(const std::shared_ptr<BundleRequest>& request);
    static void OnErrorRetry(const std::shared_ptr<BundleRequest>& request);
    static void OnBundle404(const std::shared_ptr<BundleRequest>& request);
    static bool RegisterBundle(BundleRequest& request, platform::Ref<platform::Bundle> bundle);
    static void RaiseProgress(BundleRequest& request);
    static void RecordCacheVersion(const std::string& bundle, const std::string& hash, const std::string& url);
    // A downloaded upgrade becomes the version to use: its entry leaves the upgrade list.
    static void ApplyUpgradeDownload(const std::string& bundle, const std::string& hash, BundleVersion& list, const char* key);
    // Reads the packaged manifest that the packaged bundles are checked against.
    static void ReadPackagedManifest();
    static void LoadLocalManifest();
    // Why a packaged bundle must not be used: its bytes do not hash to its packaged manifest
    // entry, or there is no readable packaged manifest to check it against; "" when it may.
    static std::string RefusePackaged(const BundleRequest& request, const platform::Bundle& bundle);
    static void BuildBases(const std::string& base, std::string& upgradeUrl, std::string& releaseUrl);
    static std::string ReleaseBundleUrl(std::string_view bundle);
    static bool HasNetwork();
    static platform::Routine CompareManifest(BundleUpgradeConfig config);
    static void EndForceUpgrade();

    static std::map<std::string, std::unique_ptr<BundleAsset>, std::less<>> m_loadedBundles;
    static std::map<std::string, BundleAssetInfo, std::less<>> m_loadedBundleResNames;
    static RequestList m_loadingRequests;
    static RequestList m_downloadingRequests;
    static RequestList m_errorRetryRequests;
    static RequestList m_realFailedRequests;
    static BundleVersion m_hotUpgradeBundlesVersions;
    static BundleVersion m_forceUpgradeBundlesVersions;
    static BundleVersion m_localBundleVersions;
    static BundleVersion m_cacheBundleVersions;
    static bool agreeUpgrade;
    static std::vector<std::string> m_errorStr;
    static std::vector<std::string> m_backupUrls;
    static std::string m_serverUrl;
    static std::string m_upgradeUrl;
    static std::string m_releaseUrl;
    static RemoteServerType m_remoteServerType;
    static float m_mockEndTime;
    static float m_mockProgress;
    static float m_mockDuration;
    static std::vector<DownloadRule> m_downloadRules;
    static std::unique_ptr<platform::BundleManifest> m_packagedManifest;  // none: it can't be read
    static std::string m_packagedManifestError;

    // The forced upgrade of this start: running, its one-shot subscriptions, and the frame after
    // which it completes when it started nothing.
    struct ForceUpgradeRun {
        bool running = false;
        BundleEvent<>::Id completeId = 0;
        BundleEvent<const RequestList&>::Id errorId = 0;
        int64_t completeAfterFrame = -1;
    };
    static ForceUpgradeRun m_forceRun;
};

}  // namespace tovanest
