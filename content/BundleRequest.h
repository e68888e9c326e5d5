#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/services/BundleRequestKind.h"
#include "content/BundleStructure.h"
#include "framework/services/IBundleRequestAction.h"
#include "framework/services/IBundleRequestState.h"

namespace platform {
class AsyncOperation;
class BundleLoadOperation;
class WebRequest;
}  // namespace platform

namespace tovanest {

class GameBundleManager;

// One attempt to obtain one bundle: from the versioned cache, the packaged folder, the release
// path of a content server, or as a download into the cache. A request joins its queue when it
// is made; the manager's per-frame step sends it on its turn and advances it each frame.
class BundleRequest : public IBundleRequestAction,
                      public IBundleRequestState,
                      public std::enable_shared_from_this<BundleRequest> {
public:
    using State = BundleRequestKind;

    // Makes the request and appends it to its queue (downloading for HotUpgrade and Download,
    // loading otherwise).
    static std::shared_ptr<BundleRequest> Create(std::string bundle, std::string url, std::string hash, State state,
                                                 bool autoLoadAtlas);
    // The shared request with no bundle name: in no queue, Start does nothing.
    static BundleRequest& Empty();

    ~BundleRequest() override;

    // ---- IBundleRequestAction ----
    IBundleRequestAction& OnCondition(std::function<bool()> condition) override;
    IBundleRequestAction& OnComplete(Callback callback) override;
    IBundleRequestAction& OnStart(Callback callback) override;
    IBundleRequestAction& OnProgressChange(Callback callback) override;
    IBundleRequestAction& SetTag(std::any tag) override;
    IBundleRequestAction& SetGroup(std::string group) override;
    void Update() override;
    void Start() override;

    // ---- IBundleRequestState ----
    float GetProgress() const override { return m_loadingProgress; }
    const std::any& GetTag() const override { return m_tag; }
    const std::string& GetGroup() const override { return m_group; }
    State GetState() const override { return m_state; }
    const std::string& GetBundleName() const override { return m_bundleName; }
    bool IsComplete() const override { return m_callComplete; }
    bool IsDownloading() const override { return m_isDownloading; }
    uint64_t GetSize() const override { return m_bundleConfig ? m_bundleConfig->fileSize : 0; }
    uint64_t GetDownloadedSize() const override { return m_downloadedSize; }

    void SendRequest();
    bool HasSendRequest() const { return m_hasSendRequest; }

    const std::string& GetUrl() const { return m_url; }
    const std::string& GetHash() const { return m_hash; }
    int GetRetryCount() const { return m_retryCount; }
    bool Is404() const { return m_is404; }
    bool ErrorHappened() const { return m_errorHappened; }
    bool AutoLoadAtlas() const { return m_autoLoadAtlas; }
    const BundleStructure::Bundle* BundleConfig() const { return m_bundleConfig ? &*m_bundleConfig : nullptr; }

private:
    friend class GameBundleManager;

    BundleRequest(std::string bundle, std::string url, std::string hash, State state, bool autoLoadAtlas);

    // A copy for a retry: same bundle, hash, state and atlas flag, completion callback and tag;
    // shares the backup list.
    std::shared_ptr<BundleRequest> CloneForRetry();
    bool ChangeUrlToBackUpServer();

    bool IsNetworkKind() const;
    bool StoresOnly() const;  // a download into the cache that loads nothing
    void SendBundleWebRequest(bool cacheCompletion);
    void SendDownloadOnly();
    void OnDownloadComplete();
    void OnCacheComplete();
    void OnLocalFileComplete();
    void OnDownloadSucceeded();
    void MarkFailed() { m_errorHappened = true; }
    uint64_t CurrentBytes() const;
    float FileLoadProgress() const;

    int m_retryCount = 0;
    std::string m_bundleName;
    std::shared_ptr<platform::AsyncOperation> m_request;
    Callback m_completeCallback;
    Callback m_progressCallback;
    std::string m_url;
    std::string m_hash;
    Callback m_startCallback;
    std::function<bool()> m_condition;
    State m_state;
    float m_loadingProgress = 0.0f;
    bool m_callComplete = false;
    bool m_isDownloading = false;
    bool m_autoLoadAtlas = false;
    std::any m_tag;
    bool m_hasLoad = false;
    bool m_isRequestComplete = false;
    bool m_isWebComplete = false;
    uint64_t m_downloadedSize = 0;
    std::optional<BundleStructure::Bundle> m_bundleConfig;
    bool m_is404 = false;
    bool m_hasSendRequest = false;
    bool m_errorHappened = false;
    std::string m_group;
    std::shared_ptr<std::vector<std::string>> m_standbyUrls;

    // The typed views of m_request.
    std::shared_ptr<platform::WebRequest> m_web;
    std::shared_ptr<platform::BundleLoadOperation> m_fileLoad;
};

}  // namespace tovanest
