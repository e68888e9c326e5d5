/*
 * Keeps pooled render textures in one process-wide list that owns them, while callers hold Ref
 * handles. A texture enters the list in getTemporary and leaves it in releaseTemporary, which also
 * drops it as the active target. The active target is a second process-wide value that does not
 * own its texture through the pool.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"

namespace platform {

namespace {

// The pooled textures handed out by getTemporary, owned here until released.
std::vector<std::unique_ptr<RenderTexture>>& pool() {
    // Built on the first call, so use does not depend on the order in which static objects are
    // initialised.
    static std::vector<std::unique_ptr<RenderTexture>> textures;
    return textures;
}

Ref<RenderTexture>& activeTarget() {
    static Ref<RenderTexture> target;
    return target;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture(width, height, "RenderTexture"), m_depth(depth), m_format(format) {}

RenderTexture::~RenderTexture() = default;

void RenderTexture::release() { resetPixels(width(), height()); }

bool RenderTexture::supported() { return DeviceProfile::current().supportsRenderTextures; }

Ref<RenderTexture> RenderTexture::getTemporary(int width, int height, int depth, RenderTextureFormat format) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        Log::error("RenderTexture.getTemporary: invalid size " + std::to_string(width) + " x " + std::to_string(height));
        return {};
    }
    pool().push_back(std::make_unique<RenderTexture>(width, height, depth, format));
    // The handle points at the heap object; when the vector grows only the unique_ptr moves, so
    // earlier handles stay good.
    return Ref<RenderTexture>(pool().back().get());
}

void RenderTexture::releaseTemporary(const Ref<RenderTexture>& texture) {
    RenderTexture* target = texture.get();
    if (!target) {
        Log::warning("RenderTexture.releaseTemporary: the texture is none");
        return;
    }
    auto& textures = pool();
    auto it = std::find_if(textures.begin(), textures.end(), [&](const auto& t) { return t.get() == target; });
    if (it == textures.end()) {
        Log::warning("RenderTexture.releaseTemporary: the texture was not made by getTemporary");
        return;
    }
    if (activeTarget() == texture) activeTarget().reset();
    // Must come before erase, which frees the object that target points to.
    target->markDestroyed();
    textures.erase(it);
}

int RenderTexture::temporaryCount() { return static_cast<int>(pool().size()); }

Ref<RenderTexture> RenderTexture::active() { return activeTarget(); }

void RenderTexture::setActive(Ref<RenderTexture> texture) { activeTarget() = std::move(texture); }

}  // namespace platform
