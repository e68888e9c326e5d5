#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/render/GpuDevice.h"
#include "platform/render/GpuVertex.h"
#include "platform/render/RasterSource.h"
#include "platform/render/RasterTarget.h"
#include "platform/scene/Color.h"

namespace platform {

// Gathers the quads of a frame into batches of textured triangles for a GpuDevice: consecutive
// quads with the same texture, blend and clip go to the device as one draw, in the order they
// came. A rasteriser given a batcher (Rasterizer::setGpu) sends its pieces here instead of
// drawing them. Positions come in target pixels with the rasteriser's bottom-left origin and
// texture coordinates from the texture's bottom; the batcher turns both to the GPU's top-down
// ones. The buffers are kept from frame to frame, so a frame allocates nothing once they have
// grown to its size.
class GpuBatcher {
public:
    explicit GpuBatcher(GpuDevice& device) : m_device(device) {}
    GpuBatcher(const GpuBatcher&) = delete;
    GpuBatcher& operator=(const GpuBatcher&) = delete;

    // What a frame sent to the device.
    struct Stats {
        int batches = 0;           // draws sent to the device
        int64_t triangles = 0;     // in all
        int cpuPieces = 0;         // pieces drawn on the CPU and sent as a composite texture
        std::vector<std::pair<const void*, int64_t>> trianglesPerTexture;  // null: untextured
        int64_t trianglesWith(const void* texture) const;
    };

    // Starts a frame on a target of width x height pixels; the stats start again.
    void begin(int width, int height);
    // Sends what is queued; the frame's last call.
    void finish() { flush(); }
    void flush();

    int width() const { return m_width; }
    int height() const { return m_height; }
    const Stats& stats() const { return m_stats; }
    GpuDevice& device() { return m_device; }

    // A quad of target corners (px[i], py[i]) showing texture coordinates (u[i], v[i]) of
    // `source` (null source: a plain quad of the colour). False when the device has no texture
    // for the source (the caller draws it otherwise).
    bool quad(const RasterSource* source, GpuBlend blend, const std::optional<GpuClip>& clip, const double px[4],
              const double py[4], const double u[4], const double v[4], Color color);
    // The pixels of `picture` in [x0, x1] x [y0, y1] (bottom-left origin, inclusive), drawn on the
    // CPU into a transparent picture, laid over the target in their order among the quads.
    void composite(const RasterTarget& picture, int x0, int y0, int x1, int y1, const std::optional<GpuClip>& clip);

    // The clip rectangle of the pixels whose centres are in [xMin, xMax) x [yMin, yMax) (target
    // pixels, bottom-left origin), within the target; none when that is no pixel at all.
    std::optional<GpuClip> clipOf(double xMin, double yMin, double xMax, double yMax) const;

private:
    void add(const void* texture, GpuBlend blend, const std::optional<GpuClip>& clip, const GpuVertex corners[4]);

    GpuDevice& m_device;
    int m_width = 0, m_height = 0;
    std::vector<GpuVertex> m_vertices;
    std::vector<int> m_indices;
    const void* m_texture = nullptr;
    GpuBlend m_blend = GpuBlend::Alpha;
    std::optional<GpuClip> m_clip;
    Stats m_stats;
};

}  // namespace platform
