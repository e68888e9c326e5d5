#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Image.h"
#include "platform/render/Texture.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace platform {
class FileRead;
class SpriteRenderer;
class UiImage;
class WebRequest;
}  // namespace platform

namespace tovanest {

// Loads a picture from a web address into a UI image or a sprite renderer, through a file cache
// in the data folder ("<data>/WebRender/", one file per address named by the MD5 of the address
// alone), with optional loading and error placeholders, a fade-in and callbacks for each stage.
// Each request is a scene object of its own, configured through a fluent chain and started:
//
//     WebImage::get().load(url).into(image).setFadeTime(0.3f).withEndAction(done).start();
//
// start() checks the address (http or https only) and the target, shows the loading
// placeholder, and asks the cache; a second request for an address whose cache lookup or
// download is under way waits for that one instead of fetching it again. A picture found in the
// cache is shown without any network access; otherwise it is downloaded (on the network worker;
// the frame never waits), shown, and written to the cache in the background when it decodes as
// a PNG. Failures go through one error step: onErrorAction gets the message, the error
// placeholder is shown if there is one. Either way the request finishes: without `cached` the
// cache file is deleted, onEndAction runs and the request's object is destroyed 0.5 s later.
// Every end of a download (success, failure, or its request destroyed) takes the address off
// the list of those under way and ends, or restarts, the requests waiting for it.
//
// The shown picture belongs to the target's object (WebImagePicture), not to the request. A
// request is made by get(), never by a template: it destroys its own object when it is done.
class WebImage : public platform::Behaviour {
public:
    enum class RendererType { none = 0, uiImage = 1, renderer = 2 };
    using Action = std::function<void()>;

    bool enableLog = false;
    float fadeTime = 1.0f;  // seconds; 0 or less shows the picture at once
    bool cached = true;     // keep the cache file after the request
    RendererType rendererType = RendererType::none;
    platform::Ref<platform::SceneObject> targetObj;
    std::string url;
    platform::Ref<platform::Texture> loadingPlaceholder;
    platform::Ref<platform::Texture> errorPlaceholder;
    Action onStartAction;
    Action onDownloadedAction;
    Action OnLoadedAction;
    Action onEndAction;
    std::function<void(int)> onDownloadProgressChange;
    std::function<void(const std::string&)> onErrorAction;
    std::string uniqueHash;  // cache file name of this request
    int progress = 0;
    bool success = false;

    // The requests whose cache lookup or download is under way, by cache file name.
    static std::map<std::string, platform::Ref<WebImage>, std::less<>> underProcessWebRenderes;
    // The cache folder, with a trailing "/"; empty until a request starts or InitFilePath runs.
    static std::string filePath;

    // A new request: a scene object "WebRender" with a WebImage on it.
    static WebImage& get();

    WebImage& load(std::string address);
    WebImage& into(platform::UiImage* image);
    WebImage& into(platform::SpriteRenderer* renderer);
    WebImage& setFadeTime(float time);
    WebImage& setCached(bool value);
    WebImage& setEnableLog(bool value);
    WebImage& setLoadingPlaceholder(platform::Ref<platform::Texture> picture);
    WebImage& setErrorPlaceholder(platform::Ref<platform::Texture> picture);
    WebImage& withStartAction(Action action);
    WebImage& withDownloadedAction(Action action);
    WebImage& withDownloadProgressChangedAction(std::function<void(int)> action);
    WebImage& withLoadedAction(Action action);
    WebImage& withErrorAction(std::function<void(const std::string&)> action);
    WebImage& withEndAction(Action action);

    // Runs the request. A request runs once: later calls do nothing. (A request's object gets
    // no engine calls until this enables it; the engine's own start call that follows finds the
    // request running and does nothing either.)
    void start() override;

    // The cache file name of an address: the MD5 of its ASCII bytes (other characters count as
    // "?") as 32 upper-case hexadecimal digits.
    static std::string CacheFileName(std::string_view address);
    // Sets filePath to the data folder's "WebRender/" and creates the folder when it is missing;
    // false (logged) when there is no data folder or the folder cannot be made.
    static bool InitFilePath();

    void update() override;
    void onDestroy() override;

private:
    enum class Stage { Idle, Reading, Downloading, Waiting, Displaying, Finished };

    void Log(std::string_view line) const;
    std::string CachePath() const { return filePath + uniqueHash; }
    // Steps 6 on of start(): wait for a request already under way, or look the address up in
    // the cache.
    void Lookup();
    void StartDownload();
    void OnReadDone();
    void OnDownloadDone();
    // Takes the address off the list of those under way (when it is this request's) and hands
    // back the requests that waited for it.
    std::vector<platform::Ref<WebImage>> ReleaseAddress();
    // The end of a download or cache lookup for this request: onDownloadedAction, then the
    // picture (or the "missing file" error when there is none).
    void Downloaded(const std::optional<platform::Image>& picture);
    void ShowFromFile(const std::optional<platform::Image>& picture);
    void SetProgress(int percent);
    // Puts the picture on the target and fades it in; `owned` is the texture when this request
    // made it.
    void Display(std::unique_ptr<platform::Texture> owned, platform::Ref<platform::Texture> texture);
    void Loaded();
    void Error(const std::string& message);
    void Finish();
    // Shows a texture on the target without a fade (the loading placeholder, and Display).
    void PutOnTarget(std::unique_ptr<platform::Texture> owned, platform::Ref<platform::Texture> texture);
    float TargetAlpha() const;
    void SetTargetAlpha(float alpha);

    Stage m_stage = Stage::Idle;
    bool m_requested = false;
    std::shared_ptr<platform::FileRead> m_read;
    std::shared_ptr<platform::WebRequest> m_request;
    std::vector<platform::Ref<WebImage>> m_waiting;  // requests waiting for this one's lookup
    float m_maxAlpha = 1.0f;
    float m_fadeElapsed = 0.0f;
    float m_destroyAt = 0.0f;
};

}  // namespace tovanest
