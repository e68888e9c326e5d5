/*
 * Keeps SDL textures for pictures and draws batched triangles with them. Making or refreshing a
 * texture also records which of its blocks are opaque or clear, and the opacity queries answer
 * from that record without touching the pixels. The composite and the layer are single textures
 * held outside the cache. Switching the render target leaves flags behind that tell the drawing
 * whether to turn rows over. The frame counter, advanced at the end of a frame, drives both
 * repeated uploads and the freeing of unused textures.
 */
#include "platform/window/SdlGpuDevice.h"

#include <SDL_render.h>

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/device/Log.h"
#include "platform/render/GpuBatcher.h"

namespace platform {

// The batcher's vertices go to SDL as they are.
static_assert(sizeof(GpuVertex) == sizeof(SDL_Vertex));
// drawTriangles casts the vertex array to SDL_Vertex, so a moved field must stop the build here
// rather than be read as another one.
static_assert(offsetof(GpuVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(GpuVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(GpuVertex, u) == offsetof(SDL_Vertex, tex_coord));

// Equal keys must hash alike, so this uses the same four fields that Key compares. A collision
// costs time but cannot mix up two pictures.
size_t SdlGpuDevice::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.rgba);
    h ^= static_cast<size_t>(k.width) * 0x9e3779b97f4a7c15ULL + static_cast<size_t>(k.height) * 0xc2b2ae35ULL;
    return h ^ static_cast<size_t>(k.filter);
}

// The blend mode for premultiplied colour: source + destination x (1 - source alpha), for colour
// and alpha alike. A source of 0.5 with alpha 0.5 over a destination of 1.0 gives 0.5 + 0.5 = 1.0.
SdlGpuDevice::SdlGpuDevice(SDL_Renderer* renderer)
    : m_renderer(renderer),
      m_premultiplied(static_cast<int>(SDL_ComposeCustomBlendMode(
          SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
          SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD))) {}

// SDL textures belong to their renderer and are destroyed with it, so this object has to go before
// the renderer does.
SdlGpuDevice::~SdlGpuDevice() {
    for (auto& [key, entry] : m_textures) SDL_DestroyTexture(entry.texture);
    if (m_composite != nullptr) SDL_DestroyTexture(m_composite);
    if (m_layer != nullptr) SDL_DestroyTexture(m_layer);
}

// Logs the first failure of the device's life and stays quiet after it, since m_errorLogged is not
// reset; a draw that fails in every frame would otherwise fill the log.
void SdlGpuDevice::failed(const std::string& what) {
    if (!m_errorLogged) Log::error("Window: " + what + ": " + SDL_GetError());
    m_errorLogged = true;
}

const void* SdlGpuDevice::texture(const RasterSource& source, GpuBatcher& batcher) {
    if (source.empty()) return nullptr;
    const Key key{source.rgba, source.width, source.height, source.filter};
    // A miss inserts an empty entry, and its null texture marks it as new in the test below.
    Entry& entry = m_textures[key];
    if (entry.texture == nullptr) {
        // Held as BGRA, the layout software rasterisers (llvmpipe) sample fastest.
        entry.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STATIC, source.width,
                                          source.height);
        if (entry.texture == nullptr) {
            // Drops the entry just inserted, so the next call tries again. `entry` refers to
            // nothing from here on.
            m_textures.erase(key);
            failed("cannot make a texture of " + std::to_string(source.width) + " x " + std::to_string(source.height));
            return nullptr;
        }
        // An unordered_map keeps its elements in place when it rehashes, so this pointer holds
        // until the entry is erased.
        m_byTexture[entry.texture] = &entry;
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture,
                                source.filter == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    } else if (source.version != 0 ? entry.version == source.version : entry.uploadedInFrame == m_frame) {
        // The texture is current. A numbered version counts as current while it matches; version 0
        // means unknown and is current just for the frame it was uploaded in. Noting the use keeps
        // endFrame from freeing the texture.
        entry.usedInFrame = m_frame;
        return entry.texture;
    } else {
        batcher.flush();  // what is queued shows the pixels it was queued with
    }
    toBgra(source);
    // The version and frame are recorded after this succeeds, so a failed upload is tried again at
    // the next call.
    if (SDL_UpdateTexture(entry.texture, nullptr, m_upload.data(), source.width * 4) != 0) {
        failed("cannot upload a texture");
        return nullptr;
    }
    ++m_uploads;
    // The count is raised first, so stamps start at 1 and 0 stays free for "nothing known".
    // composite draws from the same count, so two uploads never share a stamp.
    entry.stamp = static_cast<uint64_t>(m_uploads);
    readOpacity(entry, source);
    entry.version = source.version;
    entry.usedInFrame = m_frame;
    entry.uploadedInFrame = m_frame;
    return entry.texture;
}

void SdlGpuDevice::toBgra(const RasterSource& source) {
    const size_t texels = static_cast<size_t>(source.width) * static_cast<size_t>(source.height);
    // The buffer grows and never shrinks, so it may be longer than the picture; the pitch given to
    // SDL, not the buffer's size, sets the rows.
    if (m_upload.size() < texels * 4) m_upload.resize(texels * 4);
    const uint8_t* in = source.rgba;
    uint8_t* out = m_upload.data();
    // Red and blue trade places: the bytes 10, 20, 30, 255 become 30, 20, 10, 255.
    for (size_t i = 0; i < texels; ++i, in += 4, out += 4) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = in[3];
    }
}

void SdlGpuDevice::readOpacity(Entry& entry, const RasterSource& source) {
    // Rounded up, so a partly filled block at the edge counts too: 40 texels make (40 + 15) / 16 =
    // 3 blocks, the last one 8 texels wide.
    const int bw = (source.width + kOpaqueBlock - 1) / kOpaqueBlock, bh = (source.height + kOpaqueBlock - 1) / kOpaqueBlock;
    entry.width = source.width;
    entry.height = source.height;
    // Blocks start out as both opaque and clear, and their texels rule that out: alpha 128 rules
    // out both, 255 rules out clear, 0 rules out opaque.
    entry.opaqueBlocks.assign(static_cast<size_t>(bw) * static_cast<size_t>(bh), true);
    entry.clearBlocks.assign(static_cast<size_t>(bw) * static_cast<size_t>(bh), true);
    for (int y = 0; y < source.height; ++y) {
        const uint8_t* row = source.rgba + static_cast<size_t>(y) * static_cast<size_t>(source.width) * 4;
        const size_t blockRow = static_cast<size_t>(y / kOpaqueBlock) * static_cast<size_t>(bw);
        for (int x = 0; x < source.width; ++x) {
            const uint8_t alpha = row[static_cast<size_t>(x) * 4 + 3];
            // Blocks are stored row by row. In a picture 40 wide (3 blocks a row), texel (20, 35)
            // falls in block 2 x 3 + 1 = 7.
            const size_t block = blockRow + static_cast<size_t>(x / kOpaqueBlock);
            if (alpha != 255) entry.opaqueBlocks[block] = false;
            if (alpha != 0) entry.clearBlocks[block] = false;
        }
    }
}

namespace {

// The texel at texture coordinate t (0..1) of a side of `size` texels, moved by `grow` and kept inside.
int texelAt(float t, int size, int grow) {
    // With 64 texels, t = 0.5 and grow = -1 give 31. t = 1 gives 64, one past the end, which the
    // clamp brings back to 63.
    const int at = static_cast<int>(std::floor(t * static_cast<float>(size))) + grow;
    return std::clamp(at, 0, size - 1);
}

}  // namespace

// True when the band from opaqueRows reaches both ends of the v range. That band is cut to the
// range, so it can meet the ends but not pass them. A texture without a record is reported as not
// opaque.
bool SdlGpuDevice::opaque(const void* texture, float u0, float v0, float u1, float v1) const {
    float top = 0.0f, bottom = 0.0f;
    if (!opaqueRows(texture, u0, v0, u1, v1, top, bottom)) return false;
    return top <= std::min(v0, v1) && bottom >= std::max(v0, v1);
}

// Finds the tallest run of block rows that are opaque across the whole sampled width, and returns
// it as a v range. The composite and the layer are not in m_byTexture, so they give false. vTop
// and vBottom are written only on success.
bool SdlGpuDevice::opaqueRows(const void* texture, float u0, float v0, float u1, float v1, float& vTop, float& vBottom) const {
    auto it = m_byTexture.find(texture);
    if (it == m_byTexture.end()) return false;
    const Entry& e = *it->second;
    // A texture whose first upload failed has an entry but no blocks yet.
    if (e.width <= 0 || e.height <= 0 || e.opaqueBlocks.empty()) return false;
    // The texels sampled, with the bilinear neighbour on each side.
    const int x0 = texelAt(std::min(u0, u1), e.width, -1), x1 = texelAt(std::max(u0, u1), e.width, 1);
    const int y0 = texelAt(std::min(v0, v1), e.height, -1), y1 = texelAt(std::max(v0, v1), e.height, 1);
    const int bw = (e.width + kOpaqueBlock - 1) / kOpaqueBlock;
    int bestFrom = -1, bestTo = -1, runFrom = -1;
    // Goes one row past the last on purpose. That row counts as not opaque, which closes a run
    // reaching the bottom, and rowOpaque being false keeps the inner loop from reading beyond the
    // blocks.
    for (int by = y0 / kOpaqueBlock; by <= y1 / kOpaqueBlock + 1; ++by) {
        bool rowOpaque = by <= y1 / kOpaqueBlock;
        for (int bx = x0 / kOpaqueBlock; rowOpaque && bx <= x1 / kOpaqueBlock; ++bx)
            rowOpaque = e.opaqueBlocks[static_cast<size_t>(by) * static_cast<size_t>(bw) + static_cast<size_t>(bx)];
        if (rowOpaque) {
            if (runFrom < 0) runFrom = by;
        } else if (runFrom >= 0) {
            // bestTo is one past the run's last row. Both start at -1, a length of 0, so the first
            // run wins; of equal runs the upper one is kept.
            if (by - runFrom > bestTo - bestFrom) {
                bestFrom = runFrom;
                bestTo = by;
            }
            runFrom = -1;
        }
    }
    if (bestFrom < 0) return false;
    // Texel rows of the band, less the one at each end whose bilinear neighbour may lie outside.
    const float top = std::max(static_cast<float>(bestFrom * kOpaqueBlock + (bestFrom * kOpaqueBlock > y0 ? 1 : 0)),
                               static_cast<float>(std::min(v0, v1)) * static_cast<float>(e.height));
    // Say the whole of a 64-row texture is asked for and block rows 1 and 2 are opaque: the band
    // is 16 to 48. Rows outside it are sampled at both ends, so it shrinks to 17 to 47, and v runs
    // from 17/64 to 47/64.
    const float bottom = std::min(static_cast<float>(bestTo * kOpaqueBlock - (bestTo * kOpaqueBlock <= y1 ? 1 : 0)),
                                  static_cast<float>(std::max(v0, v1)) * static_cast<float>(e.height));
    // Trimming and cutting can leave nothing of the band. Written as a negation, the test also
    // turns away NaN coordinates.
    if (!(bottom > top)) return false;
    vTop = top / static_cast<float>(e.height);
    vBottom = bottom / static_cast<float>(e.height);
    return true;
}

// Shrinks the rectangle to the blocks that hold something visible. False means nothing is known
// and leaves the outputs alone. On success they run from low to high, even when u0 > u1 or v0 > v1
// came in, so a caller with a flipped quad must allow for that.
bool SdlGpuDevice::seenPart(const void* texture, float u0, float v0, float u1, float v1, float& su0, float& sv0, float& su1,
                            float& sv1) const {
    auto it = m_byTexture.find(texture);
    if (it == m_byTexture.end()) return false;
    const Entry& e = *it->second;
    if (e.width <= 0 || e.height <= 0 || e.clearBlocks.empty()) return false;
    const int x0 = texelAt(std::min(u0, u1), e.width, 0), x1 = texelAt(std::max(u0, u1), e.width, 0);
    const int y0 = texelAt(std::min(v0, v1), e.height, 0), y1 = texelAt(std::max(v0, v1), e.height, 0);
    const int bw = (e.width + kOpaqueBlock - 1) / kOpaqueBlock;
    // The bounds start inside out, so the first visible block sets all four, and bx1 stays -1 if
    // there is none.
    int bx0 = INT32_MAX, by0 = INT32_MAX, bx1 = -1, by1 = -1;
    for (int by = y0 / kOpaqueBlock; by <= y1 / kOpaqueBlock; ++by) {
        for (int bx = x0 / kOpaqueBlock; bx <= x1 / kOpaqueBlock; ++bx) {
            if (e.clearBlocks[static_cast<size_t>(by) * static_cast<size_t>(bw) + static_cast<size_t>(bx)]) continue;
            bx0 = std::min(bx0, bx);
            by0 = std::min(by0, by);
            bx1 = std::max(bx1, bx);
            by1 = std::max(by1, by);
        }
    }
    // All clear: an empty rectangle with true, which is a different answer from false.
    if (bx1 < 0) {
        su0 = su1 = std::min(u0, u1);
        sv0 = sv1 = std::min(v0, v1);
        return true;
    }
    // The blocks' texels, one more on each side for the bilinear neighbour, within the rectangle.
    const float w = static_cast<float>(e.width), h = static_cast<float>(e.height);
    // In a texture 64 wide where just block column 1 is visible, the range 0..1 becomes
    // 15/64..33/64.
    su0 = std::max(std::min(u0, u1), static_cast<float>(bx0 * kOpaqueBlock - 1) / w);
    su1 = std::min(std::max(u0, u1), static_cast<float>((bx1 + 1) * kOpaqueBlock + 1) / w);
    sv0 = std::max(std::min(v0, v1), static_cast<float>(by0 * kOpaqueBlock - 1) / h);
    sv1 = std::min(std::max(v0, v1), static_cast<float>((by1 + 1) * kOpaqueBlock + 1) / h);
    return true;
}

// Gives 0 for null and for textures without a record, the layer among them.
uint64_t SdlGpuDevice::stamp(const void* texture) const {
    if (texture == nullptr) return 0;
    if (texture == m_composite) return m_compositeStamp;
    auto it = m_byTexture.find(texture);
    return it != m_byTexture.end() ? it->second->stamp : 0;
}

// The layer and what was drawn into it last while the size stays the same. Another size destroys
// the old texture, so a pointer from an earlier call no longer holds.
const void* SdlGpuDevice::layer(int width, int height) {
    if (m_layer != nullptr && m_layerWidth == width && m_layerHeight == height) return m_layer;
    if (m_layer != nullptr) SDL_DestroyTexture(m_layer);
    m_layer = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_TARGET, width, height);
    m_layerWidth = m_layer != nullptr ? width : 0;
    m_layerHeight = m_layer != nullptr ? height : 0;
    if (m_layer == nullptr) return nullptr;  // the frame is drawn without it
    // Copied pixel for pixel, as it is.
    SDL_SetTextureBlendMode(m_layer, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(m_layer, SDL_ScaleModeNearest);
    return m_layer;
}

// Calls come in pairs: a layer to begin, then null to go back to the target saved in
// m_frameTarget. Beginning twice in a row would save the layer itself as the frame's target.
bool SdlGpuDevice::drawInto(const void* layer, bool clear) {
    if (layer == nullptr) {
        m_intoLayer = false;
        const bool back = SDL_SetRenderTarget(m_renderer, m_frameTarget) == 0;
        if (!back) failed("cannot draw into the frame again after its layer");
        m_frameTarget = nullptr;
        return back;
    }
    // Must be read before the switch below, which replaces it.
    m_frameTarget = SDL_GetRenderTarget(m_renderer);
    // Drawn over, the layer keeps the rows' order it was made with: a frame that now goes
    // elsewhere (the window resized) makes it anew.
    if (!clear && (m_frameTarget == nullptr) != m_layerMirrored) return false;
    if (SDL_SetRenderTarget(m_renderer, static_cast<SDL_Texture*>(const_cast<void*>(layer))) != 0) {
        failed("cannot draw into a layer");
        return false;
    }
    m_intoLayer = true;
    // A null target is the window, the case in which rows are turned over. The flag outlives the
    // drawing, because copying the layer out needs it too.
    m_layerMirrored = m_frameTarget == nullptr;
    if (clear) {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
        SDL_RenderSetClipRect(m_renderer, nullptr);
        SDL_RenderClear(m_renderer);
    }
    return true;
}

// The version is not part of the key, so the texture found may hold older pixels than `source` has
// now.
const void* SdlGpuDevice::find(const RasterSource& source) const {
    auto it = m_textures.find(Key{source.rgba, source.width, source.height, source.filter});
    return it != m_textures.end() ? it->second.texture : nullptr;
}

// Uploads the box x0..x1, y0..y1, both ends included and rows counted from the bottom; the rest of
// the texture keeps what it had. In a picture 100 high, y 10..19 becomes the 10 texture rows from
// 100 - 1 - 19 = 80.
const void* SdlGpuDevice::composite(const RasterTarget& picture, int x0, int y0, int x1, int y1) {
    if (m_composite == nullptr || m_compositeWidth != picture.width || m_compositeHeight != picture.height) {
        if (m_composite != nullptr) SDL_DestroyTexture(m_composite);
        m_composite = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_BGRA32, SDL_TEXTUREACCESS_STREAMING, picture.width,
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
    const size_t rowBytes = static_cast<size_t>(rect.w) * 4;
    if (m_upload.size() < rowBytes * static_cast<size_t>(rect.h)) m_upload.resize(rowBytes * static_cast<size_t>(rect.h));
    for (int row = 0; row < rect.h; ++row) {
        // Starts at the box's top row, y1, and walks down to y0, which turns the rows over for
        // SDL.
        const uint8_t* in = picture.pixel(x0, y1 - row);
        uint8_t* out = m_upload.data() + rowBytes * static_cast<size_t>(row);
        for (int x = 0; x < rect.w; ++x, in += 4, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = in[3];
        }
    }
    if (SDL_UpdateTexture(m_composite, &rect, m_upload.data(), static_cast<int>(rowBytes)) != 0) {
        failed("cannot upload the pieces drawn on the CPU");
        return nullptr;
    }
    ++m_uploads;
    m_compositeStamp = static_cast<uint64_t>(m_uploads);
    return m_composite;
}

// Sets clip and blending anew for each call, so nothing depends on the draw before. With a
// texture, `blend` matters just for Replace; otherwise the texture's own mode applies.
void SdlGpuDevice::drawTriangles(const void* texture, GpuBlend blend, const std::optional<GpuClip>& clip,
                                 const GpuVertex* vertices, int vertexCount, const int* indices, int indexCount) {
    SDL_Texture* t = static_cast<SDL_Texture*>(const_cast<void*>(texture));
    // SDL draws into a texture upside down from the window. Drawn into the layer of a frame
    // that goes to the window, rows are turned over, and the layer is turned back as it is
    // copied: the GPU then meets every edge as it does in the window, and a pixel centre on an
    // edge falls to the same side.
    const bool intoMirror = m_intoLayer && m_layerMirrored, fromMirror = t == m_layer && m_layerMirrored && !m_intoLayer;
    if (intoMirror || fromMirror) {
        // The caller's vertices are const, so the turned ones go into a buffer kept between calls.
        m_mirrored.assign(vertices, vertices + vertexCount);
        for (GpuVertex& c : m_mirrored) {
            // In a layer 600 high, y = 10 becomes 590.
            if (intoMirror) c.y = static_cast<float>(m_layerHeight) - c.y;
            if (fromMirror) c.v = 1.0f - c.v;
        }
        vertices = m_mirrored.data();
    }
    if (clip) {
        // The clip turns over with the vertices, and its lower edge becomes the top: y 10 with
        // height 50 in a layer 600 high starts at 600 - 10 - 50 = 540.
        const SDL_Rect rect{clip->x, intoMirror ? m_layerHeight - clip->y - clip->height : clip->y, clip->width, clip->height};
        SDL_RenderSetClipRect(m_renderer, &rect);
    } else {
        SDL_RenderSetClipRect(m_renderer, nullptr);
    }
    if (t == nullptr) {
        SDL_SetRenderDrawBlendMode(m_renderer, blend == GpuBlend::Replace ? SDL_BLENDMODE_NONE
                                               : blend == GpuBlend::Premultiplied
                                                   ? static_cast<SDL_BlendMode>(m_premultiplied)
                                                   : SDL_BLENDMODE_BLEND);
    }
    // A texture's own blend mode is the one SDL draws it with: opaque quads are drawn over what
    // is there without reading it.
    const bool replace = t != nullptr && t != m_layer && blend == GpuBlend::Replace;
    // The mode stays with the texture after the call, so it is changed just around this draw. The
    // layer is left out because it is already copied without blending.
    if (replace) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    if (SDL_RenderGeometry(m_renderer, t, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices,
                           indexCount) != 0)
        failed("cannot draw triangles");
    // Back to the mode the texture was made with, or later blended draws of it would overwrite
    // what lies beneath.
    if (replace) SDL_SetTextureBlendMode(t, t == m_composite ? static_cast<SDL_BlendMode>(m_premultiplied) : SDL_BLENDMODE_BLEND);
}

void SdlGpuDevice::endFrame() {
    SDL_RenderSetClipRect(m_renderer, nullptr);
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A texture last used in frame 10 stays through the end of frame 310 and is freed at the
        // end of 311, when the difference is 301.
        if (m_frame - it->second.usedInFrame > kKeepFrames) {
            // Erased first, while the entry still holds the pointer that is the key here.
            m_byTexture.erase(it->second.texture);
            SDL_DestroyTexture(it->second.texture);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
    // From here on, pictures of version 0 count as out of date and are uploaded again at their
    // next use.
    ++m_frame;
}

}  // namespace platform
