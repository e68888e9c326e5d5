#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/GpuDevice.h"
#include "platform/render/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// The GPU drawing of an accelerated SDL renderer: one texture per picture and filter (an atlas
// page, a glyph atlas page, a render texture), uploaded again only when the picture's version
// changed (a picture of unknown version once a frame), and triangles drawn with
// SDL_RenderGeometry. Textures no frame used for a while are freed. The renderer is not owned.
class SdlGpuDevice : public GpuDevice {
public:
    explicit SdlGpuDevice(SDL_Renderer* renderer);
    ~SdlGpuDevice() override;
    SdlGpuDevice(const SdlGpuDevice&) = delete;
    SdlGpuDevice& operator=(const SdlGpuDevice&) = delete;

    const void* texture(const RasterSource& source, GpuBatcher& batcher) override;
    const void* composite(const RasterTarget& picture, int x0, int y0, int x1, int y1) override;
    void drawTriangles(const void* texture, GpuBlend blend, const std::optional<GpuClip>& clip, const GpuVertex* vertices,
                       int vertexCount, const int* indices, int indexCount) override;
    // Read from the picture at its last upload, in blocks of kOpaqueBlock x kOpaqueBlock texels.
    bool opaque(const void* texture, float u0, float v0, float u1, float v1) const override;
    bool opaqueRows(const void* texture, float u0, float v0, float u1, float v1, float& vTop, float& vBottom) const override;
    bool seenPart(const void* texture, float u0, float v0, float u1, float v1, float& su0, float& sv0, float& su1,
                  float& sv1) const override;
    // The upload that last filled the texture.
    uint64_t stamp(const void* texture) const override;
    // A render target of the window's renderer; drawn into, the renderer's target before it is
    // restored afterwards.
    const void* layer(int width, int height) override;
    bool drawInto(const void* layer, bool clear) override;

    // The texture made for `source` (its pixels and filter), or null; nothing is uploaded.
    const void* find(const RasterSource& source) const;
    // Ends a frame: textures unused for kKeepFrames frames are freed.
    void endFrame();
    size_t textureCount() const { return m_textures.size(); }
    // Texture uploads since the device was made.
    int64_t uploads() const { return m_uploads; }

    static constexpr int64_t kKeepFrames = 300;
    static constexpr int kOpaqueBlock = 16;

private:
    struct Key {
        const uint8_t* rgba = nullptr;
        int width = 0, height = 0;
        FilterMode filter = FilterMode::Bilinear;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int64_t usedInFrame = -1;
        int64_t uploadedInFrame = -1;
        uint64_t stamp = 0;
        int width = 0, height = 0;
        // Per block of texels (rows from the top), whether all of them are opaque.
        std::vector<bool> opaqueBlocks;
        // Per block, whether all of its texels are fully transparent.
        std::vector<bool> clearBlocks;
    };
    static void readOpacity(Entry& entry, const RasterSource& source);
    // The source's pixels in BGRA order, into m_upload.
    void toBgra(const RasterSource& source);
    void failed(const std::string& what);

    SDL_Renderer* m_renderer;
    std::unordered_map<Key, Entry, KeyHash> m_textures;
    std::unordered_map<const void*, const Entry*> m_byTexture;
    std::vector<uint8_t> m_upload;
    SDL_Texture* m_composite = nullptr;
    uint64_t m_compositeStamp = 0;
    SDL_Texture* m_layer = nullptr;
    int m_layerWidth = 0, m_layerHeight = 0;
    SDL_Texture* m_frameTarget = nullptr;  // the renderer's target while the layer is drawn
    bool m_intoLayer = false;
    bool m_layerMirrored = false;  // the layer's rows are turned over (its frame goes to the window)
    std::vector<GpuVertex> m_mirrored;
    int m_compositeWidth = 0, m_compositeHeight = 0;
    int m_premultiplied;  // SDL_BlendMode
    int64_t m_frame = 0;
    int64_t m_uploads = 0;
    bool m_errorLogged = false;
};

}  // namespace platform
