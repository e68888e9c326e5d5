#pragma once

#include <memory>
#include <string>

#include "platform/render/Texture.h"
#include "platform/scene/Ref.h"

namespace platform {

// Pixel layouts a render texture can have; only 8-bit RGBA ("ARGB32") exists here.
enum class RenderTextureFormat { ARGB32 = 0 };

// A texture cameras render into. Its pixels are an ordinary texture's (RGBA8, bottom-left
// origin); `depth` is kept for callers but there is no depth buffer.
//
// Temporary render textures belong to a process-wide pool: getTemporary() hands out a handle,
// releaseTemporary() destroys the texture (every handle to it reads none from then on).
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depth = 0, RenderTextureFormat format = RenderTextureFormat::ARGB32);
    ~RenderTexture() override;

    int depth() const { return m_depth; }
    RenderTextureFormat format() const { return m_format; }

    // Frees the pixel memory; the texture reads transparent black again from then on.
    void release();

    // Whether the device can render into textures (the device profile's supportsRenderTextures).
    static bool supported();

    // A pooled render texture of w x h. A size below 1 (or above kMaxSize) logs an error and
    // gives none.
    static Ref<RenderTexture> getTemporary(int width, int height, int depth = 0,
                                           RenderTextureFormat format = RenderTextureFormat::ARGB32);
    // Returns a pooled texture: it is destroyed at once (and stops being active when it was).
    // None, or a texture that is not from the pool, is ignored with a warning.
    static void releaseTemporary(const Ref<RenderTexture>& texture);
    // How many pooled textures are handed out.
    static int temporaryCount();

    // The render target that pixel reads (Texture::readPixels) and renders without a camera
    // target use; none means the screen.
    static Ref<RenderTexture> active();
    static void setActive(Ref<RenderTexture> texture);

private:
    int m_depth;
    RenderTextureFormat m_format;
};

}  // namespace platform
