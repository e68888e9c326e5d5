#include "platform/window/SdlGpuDevice.h"

#include <SDL_render.h>

#include <cstddef>
#include <functional>

#include "platform/device/Log.h"
#include "platform/render/GpuBatcher.h"

namespace platform {

// The batcher's vertices go to SDL as they are.
static_assert(sizeof(GpuVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(GpuVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(GpuVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(GpuVertex, u) == offsetof(SDL_Vertex, tex_coord));

size_t SdlGpuDevice::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.rgba);
    h ^= static_cast<size_t>(k.width) * 0x9e3779b97f4a7c15ULL + static_cast<size_t>(k.height) * 0xc2b2ae35ULL;
    return h ^ static_cast<size_t>(k.filter);
}

SdlGpuDevice::SdlGpuDevice(SDL_Renderer* renderer)
    : m_renderer(renderer),
      m_premultiplied(static_cast<int>(SDL_ComposeCustomBlendMode(
          SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
          SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD))) {}

SdlGpuDevice::~SdlGpuDevice() {
    for (auto& [key, entry] : m_textures) SDL_DestroyTexture(entry.texture);
    if (m_composite != nullptr) SDL_DestroyTexture(m_composite);
}

void SdlGpuDevice::failed(const std::string& what) {
    if (!m_errorLogged) Log::error("Window: " + what + ": " + SDL_GetError());
    m_errorLogged = true;
}

const void* SdlGpuDevice::texture(const RasterSource& source, GpuBatcher& batcher) {
    if (source.empty()) return nullptr;
    const Key key{source.rgba, source.width, source.height, source.filter};
    Entry& entry = m_textures[key];
    if (entry.texture == nullptr) {
        entry.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, source.width,
                                          source.height);
        if (entry.texture == nullptr) {
            m_textures.erase(key);
            failed("cannot make a texture of " + std::to_string(source.width) + " x " + std::to_string(source.height));
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture,
                                source.filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    } else if (source.version != 0 ? entry.version == source.version : entry.uploadedInFrame == m_frame) {
        entry.usedInFrame = m_frame;
        return entry.texture;
    } else {
        batcher.flush();  // what is queued shows the pixels it was queued with
    }
    if (SDL_UpdateTexture(entry.texture, nullptr, source.rgba, source.width * 4) != 0) {
        failed("cannot upload a texture");
        return nullptr;
    }
    ++m_uploads;
    entry.version = source.version;
    entry.usedInFrame = m_frame;
    entry.uploadedInFrame = m_frame;
    return entry.texture;
}

const void* SdlGpuDevice::find(const RasterSource& source) const {
    auto it = m_textures.find(Key{source.rgba, source.width, source.height, source.filter});
    return it != m_textures.end() ? it->second.texture : nullptr;
}

const void* SdlGpuDevice::composite(const RasterTarget& picture, int x0, int y0, int x1, int y1) {
    if (m_composite == nullptr || m_compositeWidth != picture.width || m_compositeHeight != picture.height) {
        if (m_composite != nullptr) SDL_DestroyTexture(m_composite);
        m_composite = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, picture.width,
                                        picture.height);
        if (m_composite == nullptr) {
            failed("cannot make the texture of the pieces drawn on the CPU");
            return nullptr;
        }
        m_compositeWidth = picture.width;
        m_compositeHeight = picture.height;
        SDL_SetTextureBlendMode(m_composite, static_cast<SDL_BlendMode>(m_premultiplied));
        SDL_SetTextureScaleMode(m_composite, SDL_ScaleModeNearest);
    }
    // Rows top first: the box's top row is row height - 1 - y1.
    const SDL_Rect rect{x0, picture.height - 1 - y1, x1 - x0 + 1, y1 - y0 + 1};
    if (SDL_UpdateTexture(m_composite, &rect, picture.pixel(x0, y1), picture.width * 4) != 0) {
        failed("cannot upload the pieces drawn on the CPU");
        return nullptr;
    }
    ++m_uploads;
    return m_composite;
}

void SdlGpuDevice::drawTriangles(const void* texture, GpuBlend blend, const std::optional<GpuClip>& clip,
                                 const GpuVertex* vertices, int vertexCount, const int* indices, int indexCount) {
    if (clip) {
        const SDL_Rect rect{clip->x, clip->y, clip->width, clip->height};
        SDL_RenderSetClipRect(m_renderer, &rect);
    } else {
        SDL_RenderSetClipRect(m_renderer, nullptr);
    }
    SDL_Texture* t = static_cast<SDL_Texture*>(const_cast<void*>(texture));
    if (t == nullptr) {
        SDL_SetRenderDrawBlendMode(m_renderer, blend == GpuBlend::Replace ? SDL_BLENDMODE_NONE
                                               : blend == GpuBlend::Premultiplied
                                                   ? static_cast<SDL_BlendMode>(m_premultiplied)
                                                   : SDL_BLENDMODE_BLEND);
    }
    if (SDL_RenderGeometry(m_renderer, t, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices,
                           indexCount) != 0)
        failed("cannot draw triangles");
}

void SdlGpuDevice::endFrame() {
    SDL_RenderSetClipRect(m_renderer, nullptr);
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (m_frame - it->second.usedInFrame > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
    ++m_frame;
}

}  // namespace platform
