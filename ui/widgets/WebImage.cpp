/*
 * Loads a picture from a web address, by way of a cache folder on disk, and puts it on a UI image
 * or a sprite renderer, with optional placeholders, fade and callbacks. get makes the request, the
 * chained setters fill it in, and start checks it and passes it to Lookup. From there m_stage
 * drives update: reading the cache file, downloading if that fails, fading in, then waiting to
 * destroy the object. Requests for one address share a single fetch through
 * underProcessWebRenderes, the later ones parked in the first one's m_waiting. Success and failure
 * both end in Finish.
 */
#include "ui/widgets/WebImage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "framework/services/GameDebug.h"
#include "platform/device/Files.h"
#include "platform/device/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/png.h"
#include "platform/scene/FileQueue.h"
#include "platform/scene/Scene.h"
#include "platform/text/Culture.h"
#include "platform/text/Format.h"
#include "platform/text/Md5.h"
#include "platform/text/Uri.h"
#include "platform/time/Time.h"
#include "platform/ui/UiImage.h"
#include "platform/web/Web.h"
#include "platform/web/WebRequest.h"
#include "ui/widgets/WebImagePicture.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "WebImage";
constexpr const char* kFolder = "WebRender";
// Added to Time::time() in Finish; update destroys the object once that moment is reached.
constexpr float kDestroyDelay = 0.5f;

constexpr const char* kNoUrl = "Url has not been set. Use 'load' funtion to set image url.";
constexpr const char* kBadUrl = "Url is not correct.";
constexpr const char* kNotWeb = "Invalid URI: The URI scheme is not http or https.";
constexpr const char* kNoTarget = "Target has not been set. Use 'into' function to set target component.";
constexpr const char* kLoadFailed = "Loading image file has been failed.";
constexpr const char* kDownloadError = "Error while downloading the image : ";

const char* BoolText(bool value) { return value ? "True" : "False"; }

// The cache folder of the data folder, with a trailing "/"; empty without a data folder.
std::string CacheFolder() {
    const std::string& data = platform::Files::dataPath();
    return data.empty() ? std::string() : data + "/" + kFolder + "/";
}

// The comparison is case-sensitive; start passes the address in the form Uri::tryCreate returned.
bool IsWebAddress(const std::string& normalised) {
    return normalised.starts_with("http://") || normalised.starts_with("https://");
}

}  // namespace

// Maps a cache file name to the request that is fetching it. An entry can outlive its request, so
// Lookup and ReleaseAddress also test for a null reference.
std::map<std::string, platform::Ref<WebImage>, std::less<>> WebImage::underProcessWebRenderes;
std::string WebImage::filePath;

WebImage& WebImage::get() {
    platform::SceneObject& object = platform::Scene::createObject("WebRender");
    WebImage& request = object.addComponent<WebImage>();
    request.setEnabled(false);  // no engine calls until start()
    return request;
}

void WebImage::Log(std::string_view line) const {
    if (enableLog) platform::Log::info(line);
}

WebImage& WebImage::load(std::string address) {
    url = std::move(address);
    Log("[WebRender] Url set : " + url);
    return *this;
}

// Keeps the object and the kind of component, not the component itself, which is looked up again
// at each use. A later into replaces an earlier one, and a null image makes start fail with
// kNoTarget.
WebImage& WebImage::into(platform::UiImage* image) {
    rendererType = RendererType::uiImage;
    targetObj = image ? &image->gameObject() : nullptr;
    Log("[WebRender] Target as UIImage set : " + (image ? image->gameObject().name() : std::string("null")));
    return *this;
}

WebImage& WebImage::into(platform::SpriteRenderer* renderer) {
    rendererType = RendererType::renderer;
    targetObj = renderer ? &renderer->gameObject() : nullptr;
    Log("[WebRender] Target as Renderer set : " + (renderer ? renderer->gameObject().name() : std::string("null")));
    return *this;
}

WebImage& WebImage::setFadeTime(float time) {
    fadeTime = time;
    Log("[WebRender] Fading time set : " + platform::toText(time, {}, platform::Culture::invariant()));
    return *this;
}

// Without caching the disk is still used: an existing file is read and a download is written, and
// Finish then queues the file's removal.
WebImage& WebImage::setCached(bool value) {
    cached = value;
    Log(std::string("[WebRender] Cache enabled : ") + BoolText(value));
    return *this;
}

WebImage& WebImage::setEnableLog(bool value) {
    enableLog = value;
    // Logged after the switch, so turning logging on is reported and turning it off is not.
    Log(std::string("[WebRender] Logging enabled : ") + BoolText(value));
    return *this;
}

WebImage& WebImage::setLoadingPlaceholder(platform::Ref<platform::Texture> picture) {
    loadingPlaceholder = std::move(picture);
    Log("[WebRender] Loading placeholder has been set.");
    return *this;
}

WebImage& WebImage::setErrorPlaceholder(platform::Ref<platform::Texture> picture) {
    errorPlaceholder = std::move(picture);
    Log("[WebRender] Error placeholder has been set.");
    return *this;
}

WebImage& WebImage::withStartAction(Action action) {
    onStartAction = std::move(action);
    Log("[WebRender] On start action set : ");
    return *this;
}

WebImage& WebImage::withDownloadedAction(Action action) {
    onDownloadedAction = std::move(action);
    Log("[WebRender] On downloaded action set : ");
    return *this;
}

WebImage& WebImage::withDownloadProgressChangedAction(std::function<void(int)> action) {
    onDownloadProgressChange = std::move(action);
    Log("[WebRender] On download progress changed action set : ");
    return *this;
}

WebImage& WebImage::withLoadedAction(Action action) {
    OnLoadedAction = std::move(action);
    Log("[WebRender] On loaded action set : ");
    return *this;
}

WebImage& WebImage::withErrorAction(std::function<void(const std::string&)> action) {
    onErrorAction = std::move(action);
    Log("[WebRender] On error action set : ");
    return *this;
}

WebImage& WebImage::withEndAction(Action action) {
    onEndAction = std::move(action);
    Log("[WebRender] On end action set : ");
    return *this;
}

// Builds the file name from the MD5 of the address in upper-case hex. Characters outside ASCII are
// replaced first: "é" is the bytes C3 A9 in UTF-8, where C3 adds one "?" and A9 adds nothing.
std::string WebImage::CacheFileName(std::string_view address) {
    std::string ascii;
    ascii.reserve(address.size());
    for (char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            ascii += c;
        } else if ((byte & 0xC0) != 0x80) {
            ascii += '?';  // one per character: continuation bytes add nothing
        }
    }
    std::string hex = platform::Md5::hex(ascii);
    std::transform(hex.begin(), hex.end(), hex.begin(), [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; });
    return hex;
}

bool WebImage::InitFilePath() {
    const std::string folder = CacheFolder();
    if (folder.empty()) {
        GameDebug::LogError(kTag, "no data folder for the web-image cache");
        return false;
    }
    filePath = folder;
    // The folder name is passed without its trailing "/", which filePath keeps so that a file name
    // can be appended.
    const platform::FileResult made = platform::Files::createDirectory(folder.substr(0, folder.size() - 1));
    if (!made) {
        GameDebug::LogError(kTag, made.error);
        return false;
    }
    return true;
}

void WebImage::start() {
    // A request runs once; a second start, whoever calls it, does nothing.
    if (m_requested) return;
    m_requested = true;
    // Undoes the disabling in get, since the rest of the work depends on update being called.
    setEnabled(true);

    if (url.empty()) {
        Error(kNoUrl);
        return;
    }
    std::string why;
    std::optional<std::string> normalised = platform::Uri::tryCreate(url, &why);
    if (normalised && !IsWebAddress(*normalised)) {
        // Brings a well-formed address with another scheme, such as ftp, onto the same error path
        // as one that could not be parsed.
        normalised.reset();
        why = kNotWeb;
    }
    if (!normalised) {
        Error(kBadUrl + why);
        return;
    }
    url = std::move(*normalised);
    if (rendererType == RendererType::none || targetObj == nullptr) {
        Error(kNoTarget);
        return;
    }

    Log("[WebRender] Start Working.");
    // The null owner means that this request does not own the placeholder's texture.
    if (loadingPlaceholder != nullptr) PutOnTarget(nullptr, loadingPlaceholder);
    if (onStartAction) onStartAction();

    const std::string folder = CacheFolder();
    if (folder.empty()) {
        GameDebug::LogError(kTag, "no data folder for the web-image cache");
        Error(kLoadFailed);
        return;
    }
    filePath = folder;
    // Queued ahead of the read in Lookup and of the write that follows a download.
    platform::FileQueue::current().createDirectory(folder.substr(0, folder.size() - 1));
    // Set after the checks have passed, so an empty uniqueHash tells Finish that the request never
    // got as far as a cache file.
    uniqueHash = CacheFileName(url);
    Lookup();
}

// Makes this request the one that fetches its address, or parks it with the one already doing so.
// If A, B and C ask for the same address in turn, A registers and reads while B and C go into A's
// m_waiting. A null entry, or one that is this request itself, is simply taken over.
void WebImage::Lookup() {
    auto running = underProcessWebRenderes.find(uniqueHash);
    if (running != underProcessWebRenderes.end() && running->second != nullptr && running->second.get() != this) {
        running->second->m_waiting.emplace_back(this);
        // update does nothing in this stage; the request goes on when the fetching one calls its
        // Downloaded, Error or Lookup.
        m_stage = Stage::Waiting;
        return;
    }
    underProcessWebRenderes[uniqueHash] = this;
    m_read = platform::FileQueue::current().read(CachePath());
    m_stage = Stage::Reading;
}

void WebImage::update() {
    switch (m_stage) {
        case Stage::Reading:
            if (m_read && m_read->isDone()) OnReadDone();
            break;
        case Stage::Downloading:
            if (!m_request) break;
            if (!m_request->isDone()) {
                // Rounds down, so a progress of 0.429 is reported as 42. The callback runs each
                // frame of the download, even when the number has not changed.
                SetProgress(static_cast<int>(std::floor(m_request->downloadProgress() * 100.0f)));
                break;
            }
            OnDownloadDone();
            break;
        case Stage::Displaying: {
            m_fadeElapsed += platform::Time::deltaTime();
            // Display enters this stage with fadeTime above 0, so the division holds. With
            // m_maxAlpha 0.8 and a fade of 0.5 seconds, the alpha is 0.4 after 0.25 seconds.
            const float t = std::clamp(m_fadeElapsed / fadeTime, 0.0f, 1.0f);
            SetTargetAlpha(m_maxAlpha * t);
            if (t >= 1.0f) Loaded();
            break;
        }
        case Stage::Finished:
            if (platform::Time::time() >= m_destroyAt) {
                // Leaving the stage first keeps a further update from destroying the object twice.
                m_stage = Stage::Idle;
                platform::destroy(gameObject());
            }
            break;
        case Stage::Idle:
        case Stage::Waiting:
            break;
    }
}

void WebImage::OnReadDone() {
    std::shared_ptr<platform::FileRead> read = std::move(m_read);
    if (read->found()) {
        std::optional<platform::Image> picture = platform::decodePng(read->bytes());
        if (picture) {
            // The address is released before callbacks run, so a callback that requests it again
            // starts a fetch of its own instead of joining one that has ended.
            const std::vector<platform::Ref<WebImage>> waiting = ReleaseAddress();
            Downloaded(picture);
            for (const auto& w : waiting) {
                // The references are tested one by one, because a waiting request may have been
                // destroyed in the meantime, even by a callback in this loop.
                if (WebImage* other = w.get()) other->Downloaded(picture);
            }
            return;
        }
        // A cache file that is not a picture (cut short, or overwritten) is dropped and fetched again.
        GameDebug::LogError(kTag, "the cached picture of " + url + " does not decode; it is downloaded again");
        platform::FileQueue::current().remove(CachePath());
    } else if (!read->error().empty()) {
        GameDebug::LogError(kTag, read->error());
    }
    // A plain miss arrives here without a log line, as error() is empty. The address stays
    // registered, so the waiting requests get the download's result.
    StartDownload();
}

void WebImage::StartDownload() {
    Log("[WebRender] Download started.");
    m_request = platform::Web::get(url);
    m_request->send();
    m_stage = Stage::Downloading;
}

void WebImage::OnDownloadDone() {
    // Moved into a local, so that m_request is already empty when callbacks run and onDestroy will
    // not dispose of it a second time.
    std::shared_ptr<platform::WebRequest> request = std::move(m_request);
    const std::vector<platform::Ref<WebImage>> waiting = ReleaseAddress();
    if (request->result() == platform::WebResult::Success) {
        std::optional<platform::Image> picture = platform::decodePng(request->bytes());
        // Bytes that do not decode are kept out of the cache, for example an error page delivered
        // with a success status. They are read here, ahead of dispose().
        if (picture) platform::FileQueue::current().write(CachePath(), request->bytes());
        request->dispose();
        // picture may be empty here; ShowFromFile then reports kLoadFailed, for this request and
        // for the waiting ones alike.
        Downloaded(picture);
        for (const auto& w : waiting) {
            if (WebImage* other = w.get()) other->Downloaded(picture);
        }
        return;
    }
    // The error text is copied out of the request before it is disposed of.
    const std::string message = kDownloadError + request->error();
    request->dispose();
    Error(message);
    for (const auto& w : waiting) {
        if (WebImage* other = w.get()) other->Error(message);
    }
}

// Hands over the waiting list, leaving m_waiting empty, and removes the map entry. The entry is
// erased if it points to this request or to nothing; one that belongs to another live request
// stays.
std::vector<platform::Ref<WebImage>> WebImage::ReleaseAddress() {
    std::vector<platform::Ref<WebImage>> waiting;
    waiting.swap(m_waiting);
    auto it = underProcessWebRenderes.find(uniqueHash);
    if (it != underProcessWebRenderes.end() && (it->second.get() == this || it->second == nullptr)) {
        underProcessWebRenderes.erase(it);
    }
    return waiting;
}

// Also runs for a cache hit and for requests that merely waited, so onDownloadedAction does not
// prove that this request used the network.
void WebImage::Downloaded(const std::optional<platform::Image>& picture) {
    m_stage = Stage::Idle;
    if (onDownloadedAction) onDownloadedAction();
    ShowFromFile(picture);
}

void WebImage::ShowFromFile(const std::optional<platform::Image>& picture) {
    SetProgress(100);
    if (!picture) {
        Error(kLoadFailed);
        return;
    }
    // The decoded picture is shared, but each request builds its own texture from it, because
    // ownership passes to the target.
    auto texture = std::make_unique<platform::Texture>(*picture, uniqueHash);
    // Taken before the move below, after which texture.get() would be null.
    platform::Ref<platform::Texture> shown(texture.get());
    Display(std::move(texture), shown);
}

void WebImage::SetProgress(int percent) {
    progress = percent;
    if (onDownloadProgressChange) onDownloadProgressChange(percent);
    // Tested here although Log tests it too, which spares building the string on each frame of a
    // download.
    if (enableLog) Log("[WebRender] Downloading progress : " + std::to_string(percent) + "%");
}

// Shared by downloaded pictures, which come with an owner, and by the error placeholder, which
// comes with a null one.
void WebImage::Display(std::unique_ptr<platform::Texture> owned, platform::Ref<platform::Texture> texture) {
    m_stage = Stage::Idle;
    Log("[WebRender] Start loading image.");
    PutOnTarget(std::move(owned), texture);
    // Read before the alpha is set to 0, so the fade ends at the target's own value: an image at
    // 0.8 returns to 0.8 and not to 1. A fadeTime of 0 or less leaves the alpha untouched.
    m_maxAlpha = TargetAlpha();
    if (fadeTime > 0.0f) {
        SetTargetAlpha(0.0f);
        m_fadeElapsed = 0.0f;
        m_stage = Stage::Displaying;
        return;
    }
    Loaded();
}

void WebImage::Loaded() {
    m_stage = Stage::Idle;
    if (OnLoadedAction) OnLoadedAction();
    Log("[WebRender] Image has been loaded.");
    success = true;
    Finish();
}

void WebImage::Error(const std::string& message) {
    m_stage = Stage::Idle;
    success = false;
    if (enableLog) platform::Log::error("[WebRender] Error : " + message);
    if (onErrorAction) onErrorAction(message);
    // The placeholder goes through Display and so gets the same fade, reaching Finish from there.
    // Without one, or without a target, the request finishes at once.
    if (errorPlaceholder != nullptr && targetObj != nullptr) {
        Display(nullptr, errorPlaceholder);
        return;
    }
    Finish();
}

void WebImage::Finish() {
    Log("[WebRender] Operation has been finished.");
    // The two empty tests cover requests that failed in start before a cache file was named.
    if (!cached && !uniqueHash.empty() && !filePath.empty()) platform::FileQueue::current().remove(CachePath());
    m_stage = Stage::Finished;
    m_destroyAt = platform::Time::time() + kDestroyDelay;
    // Called last, when stage and destroy time are set; the object still exists then and is
    // removed by a later update.
    if (onEndAction) onEndAction();
}

void WebImage::onDestroy() {
    if (m_request) {
        m_request->dispose();
        m_request.reset();
    }
    m_read.reset();
    // In the other stages this request is not fetching, so nobody has to be handed on. One that
    // dies while waiting leaves a null reference in the list, which the loops skip.
    if (m_stage != Stage::Reading && m_stage != Stage::Downloading) return;
    m_stage = Stage::Idle;
    // The requests that waited for this one look the address up again: the first takes it over.
    for (const auto& w : ReleaseAddress()) {
        if (WebImage* other = w.get()) other->Lookup();
    }
}

void WebImage::PutOnTarget(std::unique_ptr<platform::Texture> owned, platform::Ref<platform::Texture> texture) {
    platform::SceneObject* target = targetObj.get();
    // If the target has gone, the texture is freed with owned when this returns, and the request
    // still runs to its end.
    if (!target) return;
    // Ownership moves to the WebImagePicture on the target, since this request destroys its own
    // object soon after finishing and the picture has to outlast it.
    platform::Ref<platform::Sprite> sprite = WebImagePicture::On(*target).Hold(std::move(owned), texture);
    if (rendererType == RendererType::uiImage) {
        if (auto* image = target->getComponent<platform::UiImage>()) image->setSprite(sprite);
    } else if (rendererType == RendererType::renderer) {
        if (auto* renderer = target->getComponent<platform::SpriteRenderer>()) {
            renderer->setSprite(sprite);
            // The renderer's material is given the texture as well as the sprite, provided there
            // is a material.
            if (renderer->sharedMaterial() != nullptr) renderer->material()->setMainTexture(texture);
        }
    }
}

float WebImage::TargetAlpha() const {
    platform::SceneObject* target = targetObj.get();
    if (!target) return 1.0f;
    if (rendererType == RendererType::uiImage) {
        if (auto* image = target->getComponent<platform::UiImage>()) return image->color().a;
    } else if (rendererType == RendererType::renderer) {
        if (auto* renderer = target->getComponent<platform::SpriteRenderer>()) return renderer->color().a;
    }
    // Full opacity stands in when the target or its component is missing, so Display has a value
    // to fade to; SetTargetAlpha then changes nothing.
    return 1.0f;
}

void WebImage::SetTargetAlpha(float alpha) {
    platform::SceneObject* target = targetObj.get();
    if (!target) return;
    if (rendererType == RendererType::uiImage) {
        if (auto* image = target->getComponent<platform::UiImage>()) {
            // The colour is read, changed in its alpha and written back, which keeps the target's
            // tint during the fade.
            platform::Color c = image->color();
            c.a = alpha;
            image->setColor(c);
        }
    } else if (rendererType == RendererType::renderer) {
        if (auto* renderer = target->getComponent<platform::SpriteRenderer>()) {
            platform::Color c = renderer->color();
            c.a = alpha;
            renderer->setColor(c);
        }
    }
}

}  // namespace tovanest
