/*
 * Captures what a camera renders into a temporary texture and hands it to a callback. Clip stores
 * the size and callback and switches the object on, update gives the camera a texture on a later
 * frame, and onPostRender takes it away again and ends in Finish. Finish is also the way out when
 * there is no camera or no texture, so the callback runs on that path too.
 */
#include "board_view/RenderTex.h"

#include <string>
#include <utility>

#include "framework/services/GameDebug.h"
#include "platform/device/Application.h"
#include "platform/device/Files.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Rect.h"
#include "platform/time/Time.h"

namespace tovanest {

void RenderTex::registerType() { platform::ComponentRegistry::registerComponent<RenderTex>("RenderTex", jsonFields); }

bool RenderTex::IsSuppoort() { return platform::RenderTexture::supported(); }

void RenderTex::start() {
    if (IsSuppoort()) m_camera = gameObject().getComponent<platform::Camera>();
}

void RenderTex::Clip(int width, int height, std::function<void()> callback) {
    // A refused request is answered at once, and the running capture keeps its own size and
    // callback.
    if (Busy()) {
        GameDebug::LogError("RenderTex", "a capture is still running");
        if (callback) callback();
        return;
    }
    m_textureWidth = width;
    m_textureHeight = height;
    m_callback = std::move(callback);
    gameObject().setActive(true);
    // The camera may not have been looked up by start yet, so it is fetched here when missing.
    if (!m_camera && IsSuppoort()) m_camera = gameObject().getComponent<platform::Camera>();
    if (!m_camera) {
        // Nothing can be rendered: the caller still hears that the capture is over.
        Finish();
        return;
    }
    m_waitFrom = platform::Time::frameCount();
}

void RenderTex::update() {
    // Clip called in frame 100 stores 100: an update in frame 100 returns here, one in frame 101
    // goes on.
    if (m_waitFrom < 0 || platform::Time::frameCount() <= m_waitFrom) return;
    m_waitFrom = -1;
    if (screen) platform::RenderTexture::releaseTemporary(screen);
    screen = platform::RenderTexture::getTemporary(m_textureWidth, m_textureHeight, 0, platform::RenderTextureFormat::ARGB32);
    platform::Camera* camera = m_camera.get();
    if (!screen || camera == nullptr) {
        Finish();
        return;
    }
    m_isClip = true;
    camera->setTargetTexture(screen);
}

void RenderTex::onPostRender(platform::Camera& camera) {
    if (!m_isClip) return;
    m_isClip = false;
    camera.setTargetTexture({});
    Finish();
}

void RenderTex::Finish() {
    // Switching off comes before the callback, so that a Clip made inside the callback can switch
    // the object on again and stay on.
    gameObject().setActive(false);
    // Moved out and cleared before the call, so that a callback stored by a nested Clip is not
    // wiped afterwards.
    std::function<void()> callback = std::move(m_callback);
    m_callback = nullptr;
    if (callback) callback();
    if (screen && screenShot && platform::Application::isDevelopmentBuild()) {
        platform::Texture picture(m_textureWidth, m_textureHeight);
        const platform::Ref<platform::RenderTexture> before = platform::RenderTexture::active();
        platform::RenderTexture::setActive(screen);
        picture.readPixels(platform::Rect(0.0f, 0.0f, static_cast<float>(m_textureWidth), static_cast<float>(m_textureHeight)), 0, 0);
        platform::RenderTexture::setActive(before);
        const std::string path = platform::Files::dataPath() + "/Screenshot.png";
        if (platform::FileResult written = platform::Files::writeAllBytes(path, picture.encodeToPNG()); !written) {
            GameDebug::LogError("RenderTex", "the capture could not be written to " + path);
        }
    }
    if (screen) platform::RenderTexture::releaseTemporary(screen);
    screen.reset();
}

}  // namespace tovanest
