/*
 * Carries one bundle from its queue through a file load, a cache load or a download to its
 * registration or its retry. Create puts the request into the manager's queue for its state, Start
 * settles the configuration and the condition, and SendRequest begins the transfer. The completion
 * handlers only record the outcome in flags; Update, called repeatedly, turns those flags into
 * progress, completion events or a retry. Start has to come before SendRequest, which reads the
 * configuration Start stores. State can change on the way: a local or cache load that needs the
 * network becomes RemoteLoad.
 */
#include "content/BundleRequest.h"

#include <algorithm>
#include <cmath>

#include "content/BundleIntegrityHandler.h"
#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/services/GameDebug.h"
#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundleFile.h"
#include "platform/bundles/BundleLoadOperation.h"
#include "platform/bundles/BundleService.h"
#include "platform/bundles/Bundles.h"
#include "platform/time/Time.h"
#include "platform/web/Web.h"
#include "platform/web/WebRequest.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "GameBundleManager";

}  // namespace

// Each new request starts with its own copy of the backup addresses, held by shared pointer so
// that retry clones can go on using the same list.
BundleRequest::BundleRequest(std::string bundle, std::string url, std::string hash, State state, bool autoLoadAtlas)
    : m_bundleName(std::move(bundle)),
      m_url(std::move(url)),
      m_hash(std::move(hash)),
      m_state(state),
      m_autoLoadAtlas(autoLoadAtlas),
      m_standbyUrls(std::make_shared<std::vector<std::string>>(GameBundleManager::m_backupUrls)) {}

BundleRequest::~BundleRequest() {
    // A request dropped while its web request runs (unloaded, or removed for a retry) stops it.
    if (m_web && !m_web->isDisposed()) m_web->dispose();
}

std::shared_ptr<BundleRequest> BundleRequest::Create(std::string bundle, std::string url, std::string hash,
                                                     State state, bool autoLoadAtlas) {
    // The constructed object goes straight into a shared_ptr because the later steps call
    // shared_from_this and weak_from_this.
    std::shared_ptr<BundleRequest> request(
        new BundleRequest(std::move(bundle), std::move(url), std::move(hash), state, autoLoadAtlas));
    GameBundleManager::QueueOf(state).push_back(request);
    return request;
}

// A single placeholder that is not queued and not owned by a shared_ptr. Its empty name makes
// Start return before shared_from_this, which would throw here.
BundleRequest& BundleRequest::Empty() {
    static BundleRequest* empty = new BundleRequest("", "", "", State::Local, false);
    return *empty;
}

IBundleRequestAction& BundleRequest::OnCondition(std::function<bool()> condition) {
    m_condition = std::move(condition);
    return *this;
}
IBundleRequestAction& BundleRequest::OnComplete(Callback callback) {
    m_completeCallback = std::move(callback);
    return *this;
}
IBundleRequestAction& BundleRequest::OnStart(Callback callback) {
    m_startCallback = std::move(callback);
    return *this;
}
IBundleRequestAction& BundleRequest::OnProgressChange(Callback callback) {
    m_progressCallback = std::move(callback);
    return *this;
}
IBundleRequestAction& BundleRequest::SetTag(std::any tag) {
    m_tag = std::move(tag);
    return *this;
}
IBundleRequestAction& BundleRequest::SetGroup(std::string group) {
    m_group = std::move(group);
    return *this;
}

void BundleRequest::Start() {
    if (m_bundleName.empty() || m_hasLoad) return;
    // Keeps this request alive while its condition may drop it from its queue.
    std::shared_ptr<BundleRequest> self = shared_from_this();
    // Set before the condition is asked, so a request whose condition refuses it does not start on
    // a later call either.
    m_hasLoad = true;
    if (const BundleStructure::Bundle* entry = BundleStructure::Instance().GetBundle(m_bundleName)) {
        m_bundleConfig = *entry;
    } else {
        // A bundle missing from the layout is logged but not stopped; SendRequest then treats a
        // Local one as a file on the device.
        GameDebug::LogError(kTag, "LoadFromWebRequest buildBundle is null:" + m_bundleName);
    }
    if (m_condition && !m_condition()) {
        auto& queue = GameBundleManager::QueueOf(m_state);
        // Removal goes by name, so other requests for the same bundle in this queue leave with it.
        // The queue may hold the last reference to this one, which is why self is taken above.
        std::erase_if(queue, [&](const auto& r) { return r->m_bundleName == m_bundleName; });
        return;
    }
    // Moved out before the call, so the callback runs at most once and may set a new one on the
    // request.
    Callback callback = std::move(m_startCallback);
    m_startCallback = nullptr;
    if (callback) callback(*this);
}

bool BundleRequest::IsNetworkKind() const { return m_state != State::Local; }

// In these states the bytes go into the cache and no bundle is opened or registered.
bool BundleRequest::StoresOnly() const {
    return m_state == State::HotUpgrade || m_state == State::ForceUpgrade || m_state == State::Download;
}

void BundleRequest::SendRequest() {
    if (m_hasSendRequest) return;
    m_hasSendRequest = true;
    // Repeated for each request because the current runtime or its installed handler may have
    // changed; it returns early when nothing has.
    BundleIntegrityHandler::InstallOnCurrentRuntime();
    switch (m_state) {
        case State::Download: {
            GameDebug::Log(kTag, "Try PreloadBundle:" + m_bundleName + " hash:" + m_hash);
            m_isDownloading = true;
            // Handlers receive an empty function as second argument and must test it before
            // calling it.
            GameBundleManager::OnBeforeDownload.Invoke(*this, std::function<void()>());
            SendDownloadOnly();
            break;
        }
        case State::Local: {
            m_url = GameBundleManager::GetBundlePath(m_bundleName);
            if (!m_bundleConfig || m_bundleConfig->local) {
                m_fileLoad = platform::Bundles::loadFromFileAsync(m_url);
                m_request = m_fileLoad;
                std::weak_ptr<BundleRequest> weak = weak_from_this();
                m_fileLoad->onCompleted([weak](platform::AsyncOperation& op) {
                    if (auto self = weak.lock()) {
                        self->OnLocalFileComplete();
                    } else if (auto* load = dynamic_cast<platform::BundleLoadOperation*>(&op)) {
                        // Abandoned meanwhile: the bundle must not stay loaded behind the manager.
                        if (platform::Bundle* bundle = load->bundle().get()) bundle->unload(true);
                    }
                });
            } else {
                m_isDownloading = true;
                // The layout says this bundle is not shipped with the game, so the load turns into
                // a download. From here on Update measures it by web bytes instead of file
                // progress.
                m_state = State::RemoteLoad;
                m_url = GameBundleManager::ReleaseBundleUrl(m_bundleName);
                GameDebug::Log(kTag, m_url);
                SendBundleWebRequest(false);
            }
            break;
        }
        case State::CacheLoad: {
            // The answer also picks the completion handler: a cached version ends in
            // OnCacheComplete, anything else in OnDownloadComplete as a RemoteLoad.
            const bool cached = platform::Bundles::isVersionCached(m_url, m_hash);
            if (!cached) {
                m_state = State::RemoteLoad;
                m_isDownloading = true;
            }
            SendBundleWebRequest(cached);
            break;
        }
        case State::HotUpgrade:
        case State::ForceUpgrade:
            m_isDownloading = true;
            SendDownloadOnly();
            break;
        case State::RemoteLoad:
            m_isDownloading = true;
            SendBundleWebRequest(false);
            break;
    }
}

void BundleRequest::SendBundleWebRequest(bool cacheCompletion) {
    m_web = platform::Web::getBundle(m_url, m_hash);
    m_request = m_web;
    // The operation holds only a weak reference, so it does not keep a dropped request alive, and
    // a late completion for one does nothing. The handler is attached before send() so that no
    // completion can be missed.
    std::weak_ptr<BundleRequest> weak = weak_from_this();
    m_web->onCompleted([weak, cacheCompletion](platform::AsyncOperation&) {
        auto self = weak.lock();
        if (!self) return;
        if (cacheCompletion) self->OnCacheComplete();
        else self->OnDownloadComplete();
    });
    m_web->send();
}

// Downloads into the cache load nothing: the bytes are checked against the version hash and
// stored, so a bundle that is loaded right now can be upgraded under it.
void BundleRequest::SendDownloadOnly() {
    // With the version already cached there is no web request and m_web stays null. The success
    // steps run at once, and Update still delivers the completion in its usual order.
    if (platform::Bundles::isVersionCached(m_url, m_hash)) {
        OnDownloadSucceeded();
        m_isRequestComplete = true;
        return;
    }
    m_web = platform::Web::get(m_url);
    m_request = m_web;
    std::weak_ptr<BundleRequest> weak = weak_from_this();
    m_web->onCompleted([weak](platform::AsyncOperation&) {
        if (auto self = weak.lock()) self->OnDownloadComplete();
    });
    m_web->send();
}

void BundleRequest::OnDownloadComplete() {
    platform::WebRequest& web = *m_web;
    std::string error;
    if (web.result() != platform::WebResult::Success) {
        error = web.error();
    } else if (StoresOnly()) {
        std::string why;
        if (!m_hash.empty() && !BundleIntegrityHandler::Matches(web.bytes(), m_hash)) {
            error = BundleIntegrityHandler::MismatchText(web.bytes(), m_hash);
        } else if (!platform::BundleFile::parse(web.bytes(), &why)) {
            error = "Not a valid bundle";
        } else {
            auto stored = platform::BundleService::current().cache().store(m_url, m_hash, web.bytes());
            if (!stored.ok) error = "Failed to store bundle in cache: " + stored.error;
        }
    }
    if (error.empty()) {
        OnDownloadSucceeded();
    } else {
        GameBundleManager::LogInnerError("download error:" + m_url + "  " + error);
        MarkFailed();
    }
    // Set last on success and failure alike, since Update takes it as the sign that the outcome is
    // final.
    m_isRequestComplete = true;
}

void BundleRequest::OnDownloadSucceeded() {
    GameBundleManager::RecordCacheVersion(m_bundleName, m_hash, m_url);
    switch (m_state) {
        case State::HotUpgrade:
            GameDebug::Log(kTag, "<color=yellow>donwload upgrade asset:" + m_bundleName + "</color> finished! " + m_hash);
            GameBundleManager::ApplyUpgradeDownload(m_bundleName, m_hash, GameBundleManager::m_hotUpgradeBundlesVersions,
                                                    "UpgradeBundleVersions");
            break;
        case State::ForceUpgrade:
            GameDebug::Log(kTag, "<color=blue>donwload force asset:" + m_bundleName + "</color> finished!");
            GameBundleManager::ApplyUpgradeDownload(m_bundleName, m_hash, GameBundleManager::m_forceUpgradeBundlesVersions,
                                                    "ForceBundleVersions");
            break;
        case State::Download: GameDebug::Log(kTag, "JustDownload Completed:" + m_bundleName); break;
        // Reached by RemoteLoad, whose web request has already opened the bundle. The manager can
        // still refuse it, and that counts as a failed download.
        default:
            if (GameBundleManager::RegisterBundle(*this, m_web ? m_web->bundle<platform::Bundle>() : platform::Ref<platform::Bundle>())) {
                GameDebug::Log(kTag, "<color=green>donwload and load release asset:" + m_bundleName + "</color> finished!");
            } else {
                MarkFailed();
            }
            break;
    }
}

void BundleRequest::OnCacheComplete() {
    platform::WebRequest& web = *m_web;
    if (web.result() == platform::WebResult::Success) {
        GameDebug::Log(kTag, "cache asset:<color=orange>" + m_bundleName + "</color> loaded!");
        if (!GameBundleManager::RegisterBundle(*this, web.bundle<platform::Bundle>())) MarkFailed();
    } else {
        GameBundleManager::LogInnerError("cache error:" + m_url + "  " + web.error());
        MarkFailed();
    }
    m_isRequestComplete = true;
}

void BundleRequest::OnLocalFileComplete() {
    platform::Ref<platform::Bundle> bundle = m_fileLoad->bundle();
    // The bundle handle is passed on untested; RegisterBundle's answer alone decides between
    // success and failure.
    const bool registered = GameBundleManager::RegisterBundle(*this, bundle);
    if (!registered) {
        GameBundleManager::LogInnerError("local load error " + m_bundleName);
        MarkFailed();
    } else {
        GameDebug::Log(kTag, "local asset:<color=green>" + m_bundleName + "</color> loaded!");
    }
    m_isRequestComplete = true;
}

// Once the web request is gone, or before there is one, the last known size is returned, so Update
// sees no new bytes. A negative count is read as 0.
uint64_t BundleRequest::CurrentBytes() const {
    if (!m_web || m_web->isDisposed()) return m_downloadedSize;
    const int64_t bytes = m_web->downloadedBytes();
    return bytes > 0 ? static_cast<uint64_t>(bytes) : 0;
}

float BundleRequest::FileLoadProgress() const { return m_fileLoad ? m_fileLoad->progress() : (m_isRequestComplete ? 1.0f : 0.0f); }

// Works in two stages. While the transfer runs, each call updates and reports progress; the call
// that finds the request complete fixes the final values and reports them once more. Only the next
// call raises completion or hands over to a retry, so listeners see the last progress before the
// end.
void BundleRequest::Update() {
    if (!m_isWebComplete) {
        const double d = static_cast<double>(m_downloadedSize);
        const double s = static_cast<double>(GetSize());
        // The frame time in seconds, held within 0 to 1, is the share of the newly arrived bytes
        // that is shown in this frame.
        const double k = std::clamp(static_cast<double>(platform::Time::deltaTime()), 0.0, 1.0);
        if (m_state != State::Local) {
            const uint64_t b = CurrentBytes();
            if (m_bundleConfig && m_downloadedSize < GetSize() && b > m_downloadedSize && s > 0)
                m_loadingProgress = static_cast<float>((d + (static_cast<double>(b) - d) * k) / s);
            m_downloadedSize = b;
        } else if (m_loadingProgress < 1.0f) {
            const double p = FileLoadProgress();
            // File loads report a fraction, which is turned into bytes first: p = 0.5 of 1000 with
            // d = 0 and k = 0.5 shows 0.25, and 0.5 in the next frame if p has not moved. A size
            // of 0 leaves the progress as it is and avoids the division.
            if (s > 0) m_loadingProgress = static_cast<float>((d + (p * s - d) * k) / s);
            m_downloadedSize = static_cast<uint64_t>(std::floor(p * s));
        }
        if (m_isRequestComplete) {
            m_isWebComplete = true;
            if (m_errorHappened) {
                m_loadingProgress = 0.0f;
            } else {
                m_loadingProgress = 1.0f;
                // Set to the full size because the last sampled byte count can fall short of it,
                // and a version found in the cache downloads nothing at all.
                m_downloadedSize = GetSize();
            }
        }
        GameBundleManager::RaiseProgress(*this);
        if (m_progressCallback) m_progressCallback(*this);
        return;
    }
    if (m_callComplete) return;
    // The callbacks and the manager may remove this request from its queue, so it holds itself
    // until the method returns.
    std::shared_ptr<BundleRequest> self = shared_from_this();
    m_callComplete = true;
    if (m_state != State::Local && m_web) {
        if (!m_web->isDisposed()) {
            // Result and response code are read before dispose() lets the web request go.
            if (m_web->result() != platform::WebResult::Success && !m_is404 && m_web->responseCode() == 404) m_is404 = true;
            m_web->dispose();
        }
    }
    if (!m_errorHappened && !m_is404) {
        if (App::IsEditorMode()) return;
        GameBundleManager::OnBundleComplete.Invoke(*this);
        // Taken out only on success. After a failure the callback stays in place, so that
        // CloneForRetry can copy it and the caller still hears of a later success.
        Callback callback = std::move(m_completeCallback);
        m_completeCallback = nullptr;
        if (callback) callback(*this);
    } else {
        GameBundleManager::AddRetry(self);
    }
}

// The clone is a fresh request with all progress flags reset, queued by the current state, so a
// Local request that went to the network is repeated as RemoteLoad. The condition and the start
// and progress callbacks are not carried over.
std::shared_ptr<BundleRequest> BundleRequest::CloneForRetry() {
    auto copy = Create(m_bundleName, m_url, m_hash, m_state, m_autoLoadAtlas);
    copy->m_completeCallback = m_completeCallback;
    copy->m_tag = m_tag;
    // Sharing the list instead of copying it means an address used up by one attempt is not tried
    // again by the next.
    copy->m_standbyUrls = m_standbyUrls;
    return copy;
}

// Moves the request to the next backup address and returns false, with the URL unchanged, when
// none is left. It has to run before SendRequest, which reads m_url when it creates the web
// request.
bool BundleRequest::ChangeUrlToBackUpServer() {
    if (!m_standbyUrls || m_standbyUrls->empty()) return false;
    const std::string base = m_standbyUrls->front();
    GameDebug::LogError(kTag, "bundle " + m_bundleName + " change cdn to:" + base);
    m_standbyUrls->erase(m_standbyUrls->begin());
    std::string upgradeUrl;
    std::string releaseUrl;
    GameBundleManager::BuildBases(base, upgradeUrl, releaseUrl);
    if (m_state == State::HotUpgrade || m_state == State::ForceUpgrade) {
        m_url = upgradeUrl + m_bundleName;
    } else {
        // Release files lie in a folder per build: with a release base of "R/", build 12 and
        // bundle "ui" the result is "R/12/ui". Upgrade files take the bundle name directly after
        // their base.
        m_url = releaseUrl + std::to_string(App::BuildVersionNum()) + "/" + m_bundleName;
    }
    return true;
}

}  // namespace tovanest
