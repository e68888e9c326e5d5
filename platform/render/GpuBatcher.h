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
// came. Quads are held until the batcher is flushed (the frame's end, or a texture about to be
// refilled), and the GPU is spared the pixels nobody sees: a quad outside the target or its clip
// is left out, an upright quad is cut down to the part of its picture that is not fully
// transparent, what a later opaque rectangle (a clear, an opaque picture at full alpha) hides is
// left out, and an upright quad it covers across a whole side is cut down to the rest. The rows
// of a large quad that are known to cover with opaque pixels are drawn without blending, which
// gives the same pixels for less work (a software GPU reads nothing back for them). A
// rasteriser given a batcher (Rasterizer::setGpu) sends its pieces here instead of drawing them. Positions come in target pixels with the rasteriser's bottom-left origin and
// texture coordinates from the texture's bottom; the batcher turns both to the GPU's top-down
// ones. The buffers are kept from frame to frame, so a frame allocates nothing once they have
// grown to its size.
//
// A frame that starts as the last one did (the same quads of the same pixels, after the cuts
// above) draws that start once into a layer the device keeps (GpuDevice::layer) and from then on
// draws the layer, a plain copy, in place of those quads: the backgrounds and the still board
// of a level cost one copy a frame. The layer takes the quads that have been the same for
// kSettledFrames frames, and only when they fill more of the target than the copy does; quads
// that settle after them are drawn over what it holds, and a few that change are drawn again
// into it where they were and are.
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
        double pixels = 0.0;       // the area seen of every quad sent, in target pixels (the GPU's fill)
        int culled = 0;            // quads left out: nothing of them inside the target and clip
        int hidden = 0;            // quads left out: hidden by a later opaque one
        int trimmed = 0;           // quads cut down to the part that shows
        int fromLayer = 0;         // quads drawn as part of the layer, not one by one
        bool layerMade = false;    // the layer was drawn anew this frame
        int repaired = 0;          // quads of the layer that changed and were drawn again into it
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
    // A layer is made of the quads drawn the same for kStillFrames frames, and takes more once
    // they have been the same for kSettledFrames.
    static constexpr int kStillFrames = 3;
    static constexpr int kSettledFrames = 30;
    // Whether a frame's unchanged start may be kept in a layer (on by default).
    void setLayers(bool on) { m_layers = on; }
    GpuDevice& device() { return m_device; }

    // A quad of target corners (px[i], py[i]) showing texture coordinates (u[i], v[i]) of
    // `source` (null source: a plain quad of the colour). False when the device has no texture
    // for the source (the caller draws it otherwise). A quad of which nothing lies inside the
    // target and the clip is left out (true: there is nothing to draw).
    bool quad(const RasterSource* source, GpuBlend blend, const std::optional<GpuClip>& clip, const double px[4],
              const double py[4], const double u[4], const double v[4], Color color);
    // The pixels of `picture` in [x0, x1] x [y0, y1] (bottom-left origin, inclusive), drawn on the
    // CPU into a transparent picture, laid over the target in their order among the quads.
    void composite(const RasterTarget& picture, int x0, int y0, int x1, int y1, const std::optional<GpuClip>& clip);

    // The clip rectangle of the pixels whose centres are in [xMin, xMax) x [yMin, yMax) (target
    // pixels, bottom-left origin), within the target; none when that is no pixel at all.
    std::optional<GpuClip> clipOf(double xMin, double yMin, double xMax, double yMax) const;

private:
    // A rectangle in target pixels, rows from the top: [x0, x1) x [y0, y1).
    struct Box {
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
        bool empty() const { return !(x1 > x0) || !(y1 > y0); }
        bool contains(const Box& b) const { return x0 <= b.x0 && y0 <= b.y0 && x1 >= b.x1 && y1 >= b.y1; }
        float area() const { return empty() ? 0.0f : (x1 - x0) * (y1 - y0); }
        bool operator==(const Box&) const = default;
    };
    struct Pending {
        const void* texture = nullptr;
        GpuBlend blend = GpuBlend::Alpha;
        std::optional<GpuClip> clip;
        GpuVertex corners[4];
        bool drawn = true;
        // Rows [opaqueY0, opaqueY1) (whole pixels, from the top) of an upright quad drawn with
        // alpha that cover with opaque pixels: drawn without blending, the rest blended.
        float opaqueY0 = 0.0f, opaqueY1 = 0.0f;
    };
    void add(const void* texture, GpuBlend blend, const std::optional<GpuClip>& clip, const GpuVertex corners[4]);
    // Leaves out or cuts down what later opaque quads hide, last quad first.
    void hideCovered();
    // Sends the queued quads [from, to).
    void send(size_t from, size_t to);
    // Draws the layer in place of the quads at the start that it holds, drawing it anew when
    // that pays; how many quads it stands for (0: none).
    size_t useLayer();
    // Draws again into the layer the pixels of the few quads it holds that changed, so that it
    // holds the frame's start; false when they are too many or too large (the layer is lost).
    bool repairLayer();
    // Sends one quad, its opaque rows apart.
    void sendOne(const Pending& q);
    // Whether two queued quads draw the same.
    static bool same(const Pending& a, const Pending& b);
    // Adds a quad to the batch being gathered, sending the batch first when it cannot take it.
    void put(const Pending& q);
    // Sends the batch gathered so far as one draw.
    void draw();
    Box seenBox(const Pending& q) const;
    bool upright(const Pending& q) const;
    // The part of the quad's seen box that it covers with opaque pixels: all of it, or a band of
    // rows of its texture; false when none is known.
    bool opaqueBand(const Pending& q, const Box& box, Box& band) const;
    static Box pixelsOf(const Box& b);
    // Cuts an upright quad down to the part of its texture that is not fully transparent (its
    // seen box with it); false when nothing of it shows.
    bool seenOnly(Pending& q, Box& box);
    // Cuts an upright quad down to the box `to` (within its own), its texture coordinates with it.
    static void cut(Pending& q, const Box& to);

    GpuDevice& m_device;
    int m_width = 0, m_height = 0;
    std::vector<Pending> m_pending;
    std::vector<Box> m_occluders;
    std::vector<GpuVertex> m_vertices;
    std::vector<int> m_indices;
    Stats m_stats;
    // The frame's first flush (the quads from its start) is still to come.
    bool m_firstFlush = true;
    bool m_layers = true;
    // The stamps of the queued quads' textures (1: none; 0: not known).
    std::vector<uint64_t> m_stamps;
    // The last frame's first flush, and the quads the layer holds, with their stamps.
    std::vector<Pending> m_last, m_held;
    std::vector<uint64_t> m_lastStamps, m_heldStamps;
    // Per queued quad (and the last frame's), the frames it has been drawn as it is.
    std::vector<int> m_ages, m_lastAges;
    const void* m_layer = nullptr;
    // The batch being gathered by send().
    const void* m_sendTexture = nullptr;
    GpuBlend m_sendBlend = GpuBlend::Alpha;
    std::optional<GpuClip> m_sendClip;
};

}  // namespace platform
