#pragma once

#include <cstdint>
#include <functional>

#include "platform/json/Fields.h"
#include "platform/render/PostRenderReceiver.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {
class Camera;
}

namespace tovanest {

// The snapshot component of a camera: Clip renders the camera's next frame into a temporary
// texture of the asked size, one frame after it is asked for, then runs the callback while that
// texture (`screen`) is still there and releases it. One capture at a time. The callback always
// runs: without render textures (or a camera) at once, with `screen` none.
class RenderTex : public platform::Behaviour, public platform::PostRenderReceiver {
public:
    // Registers "RenderTex" with the field screenShot.
    static void registerType();
    // The device can render into textures.
    static bool IsSuppoort();

    // A debugging aid of development builds: each capture is also written to the data folder as
    // "Screenshot.png". Off in the game's templates.
    bool screenShot = false;
    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(screenShot)};

    // The render of the running capture; none outside the callback.
    platform::Ref<platform::RenderTexture> screen;

    void Clip(int width, int height, std::function<void()> callback);
    // A capture is waiting for its frame or its render.
    bool Busy() const { return m_waitFrom >= 0 || m_isClip; }
    int TextureWidth() const { return m_textureWidth; }
    int TextureHeight() const { return m_textureHeight; }

    void start() override;
    void update() override;
    void onPostRender(platform::Camera& camera) override;

private:
    void Finish();

    platform::Ref<platform::Camera> m_camera;
    std::function<void()> m_callback;
    bool m_isClip = false;
    // The frame Clip was called in while the capture waits for the next one; -1 for none.
    std::int64_t m_waitFrom = -1;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
};

}  // namespace tovanest
