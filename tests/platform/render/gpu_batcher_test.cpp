// What the GPU batcher sends for a frame: quads that a later opaque one hides are left out, those
// it hides in part are cut to what is still seen, fully transparent margins are cut away, opaque
// rows are drawn without blending, a frame that starts as the last one did draws that start from
// a layer, and nothing seen is lost. A device of its own records the draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/GpuBatcher.h"
#include "platform/render/GpuDevice.h"

namespace platform {
namespace {

constexpr int kSize = 512;

// Pictures the cases draw, told apart by their pixels' address; what the device knows of them.
// Banded: opaque in the middle half of its rows only.
enum class Picture { Opaque, Translucent, Margin, Banded };

struct Pictures {
    uint8_t pixels[4][4] = {};
    RasterSource of(Picture p) const {
        RasterSource s;
        s.width = 1;
        s.height = 1;
        s.rgba = pixels[static_cast<int>(p)];
        return s;
    }
};

// A quad as drawn: its box in target pixels (rows from the top) and texture coordinates.
struct Drawn {
    const void* texture = nullptr;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    GpuBlend blend = GpuBlend::Alpha;
    const void* into = nullptr;  // the layer it went into; null: the frame
};

class RecordingDevice : public GpuDevice {
public:
    explicit RecordingDevice(const Pictures& pictures) : m_pictures(pictures) {}

    const void* texture(const RasterSource& source, GpuBatcher&) override { return source.rgba; }
    const void* composite(const RasterTarget&, int, int, int, int) override { return nullptr; }
    bool opaqueRows(const void* texture, float, float v0, float, float v1, float& vTop, float& vBottom) const override {
        if (texture == m_pictures.of(Picture::Banded).rgba) {
            vTop = std::max(v0, 0.25f);
            vBottom = std::min(v1, 0.75f);
            return vBottom > vTop;
        }
        if (texture != m_pictures.of(Picture::Opaque).rgba) return false;
        vTop = v0;
        vBottom = v1;
        return true;
    }
    bool opaque(const void* texture, float, float, float, float) const override {
        return texture == m_pictures.of(Picture::Opaque).rgba;
    }
    // The margin picture shows texels only in its middle half.
    bool seenPart(const void* texture, float u0, float v0, float u1, float v1, float& su0, float& sv0, float& su1,
                  float& sv1) const override {
        su0 = u0, sv0 = v0, su1 = u1, sv1 = v1;
        if (texture != m_pictures.of(Picture::Margin).rgba) return true;
        su0 = std::max(u0, 0.25f), su1 = std::min(u1, 0.75f);
        sv0 = std::max(v0, 0.25f), sv1 = std::min(v1, 0.75f);
        if (su1 < su0) su1 = su0;
        if (sv1 < sv0) sv1 = sv0;
        return true;
    }
    void drawTriangles(const void* texture, GpuBlend blend, const std::optional<GpuClip>&, const GpuVertex* vertices,
                       int vertexCount, const int*, int) override {
        for (int q = 0; q + 3 < vertexCount; q += 4) {
            Drawn d{texture, vertices[q].x, vertices[q].y, vertices[q].x, vertices[q].y,
                    vertices[q].u, vertices[q].v, vertices[q].u, vertices[q].v, blend, into};
            for (int i = q; i < q + 4; ++i) {
                d.x0 = std::min(d.x0, vertices[i].x), d.x1 = std::max(d.x1, vertices[i].x);
                d.y0 = std::min(d.y0, vertices[i].y), d.y1 = std::max(d.y1, vertices[i].y);
                d.u0 = std::min(d.u0, vertices[i].u), d.u1 = std::max(d.u1, vertices[i].u);
                d.v0 = std::min(d.v0, vertices[i].v), d.v1 = std::max(d.v1, vertices[i].v);
            }
            drawn.push_back(d);
        }
    }

    std::vector<Drawn> drawn;
    const void* into = nullptr;

private:
    const Pictures& m_pictures;
};

// A device that also keeps a layer and knows when each picture was last filled.
class LayeringDevice : public RecordingDevice {
public:
    using RecordingDevice::RecordingDevice;
    uint64_t stamp(const void* texture) const override {
        for (const auto& [t, n] : stamps)
            if (t == texture) return n;
        return 1;
    }
    const void* layer(int, int) override { return &m_layer; }
    bool drawInto(const void* layer, bool clear) override {
        into = layer;
        if (clear) ++clears;
        return true;
    }
    int clears = 0;
    const void* layerTexture() const { return &m_layer; }
    std::vector<std::pair<const void*, uint64_t>> stamps;

private:
    int m_layer = 0;
};

// A quad to send: a picture (none: a plain colour) on a box given bottom-left, as the rasteriser
// gives it, the whole picture on it; `turned` tilts its top edge a little (no longer upright).
struct Send {
    std::optional<Picture> picture;
    double x = 0, y = 0, w = 0, h = 0;
    float alpha = 1.0f;
    bool turned = false;
};

struct Case {
    std::string name;
    std::vector<Send> quads;
    // What reaches the device, in order: the index of the quad sent, and its box as drawn (rows
    // from the top).
    struct Expect {
        int quad;
        float x0, y0, x1, y1;
    };
    std::vector<Expect> drawn;
};

TEST(GpuBatcher, LeavesOutAndCutsAwayWhatNothingShowsAndKeepsTheRest) {
    const Case cases[] = {
        {"a quad under a later opaque one is left out",
         {{std::nullopt, 0, 0, kSize, kSize}, {Picture::Opaque, 0, 0, kSize, kSize}},
         {{1, 0, 0, kSize, kSize}}},
        {"a translucent cover leaves what is under it",
         {{std::nullopt, 0, 0, kSize, kSize}, {std::nullopt, 0, 0, kSize, kSize, 0.5f}},
         {{0, 0, 0, kSize, kSize}, {1, 0, 0, kSize, kSize}}},
        {"a picture that may show through (unknown alpha) leaves what is under it",
         {{std::nullopt, 0, 0, kSize, kSize}, {Picture::Translucent, 0, 0, kSize, kSize}},
         {{0, 0, 0, kSize, kSize}, {1, 0, 0, kSize, kSize}}},
        {"a cover across the whole width cuts off the bottom of what is under it",
         {{Picture::Translucent, 0, 0, kSize, kSize}, {std::nullopt, 0, 0, kSize, 384}},
         {{0, 0, 0, kSize, 128}, {1, 0, 128, kSize, kSize}}},
        {"a cover narrower than the quad under it cuts nothing",
         {{Picture::Translucent, 0, 0, kSize, kSize}, {std::nullopt, 10, 0, 500, 384}},
         {{0, 0, 0, kSize, kSize}, {1, 10, 128, 510, kSize}}},
        {"a tilted quad is only left out when a cover hides all of it",
         {{Picture::Translucent, 0, 0, kSize, kSize, 1.0f, true}, {std::nullopt, 0, 0, kSize, 384}},
         {{0, 0, -8, kSize, kSize}, {1, 0, 128, kSize, kSize}}},
        {"small covers are not looked at",
         {{std::nullopt, 0, 0, 64, 64}, {std::nullopt, 0, 0, 64, 64}},
         {{0, 0, 448, 64, kSize}, {1, 0, 448, 64, kSize}}},
        {"a quad off the target is left out",
         {{Picture::Translucent, -400, -400, 300, 300}, {Picture::Translucent, 600, 0, 300, 300}},
         {}},
        {"a picture's transparent margins are cut away",
         {{Picture::Margin, 0, 0, 400, 400}},
         {{0, 100, 212, 300, 412}}},
    };
    Pictures pictures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDevice device(pictures);
        GpuBatcher batcher(device);
        batcher.begin(kSize, kSize);
        std::vector<const void*> textures;
        for (const Send& s : c.quads) {
            const double px[4] = {s.x, s.x + s.w, s.x + s.w, s.x};
            const double py[4] = {s.y, s.y, s.y + s.h + (s.turned ? 8.0 : 0.0), s.y + s.h};
            const double u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
            const RasterSource source = s.picture ? pictures.of(*s.picture) : RasterSource{};
            ASSERT_TRUE(batcher.quad(s.picture ? &source : nullptr, GpuBlend::Alpha, std::nullopt, px, py, u, v,
                                     Color(1.0f, 1.0f, 1.0f, s.alpha)));
            textures.push_back(s.picture ? source.rgba : nullptr);
        }
        batcher.finish();
        ASSERT_EQ(device.drawn.size(), c.drawn.size());
        for (size_t i = 0; i < c.drawn.size(); ++i) {
            const Drawn& d = device.drawn[i];
            const Case::Expect& e = c.drawn[i];
            EXPECT_EQ(d.texture, textures[static_cast<size_t>(e.quad)]) << "draw " << i;
            EXPECT_FLOAT_EQ(d.x0, e.x0) << "draw " << i;
            EXPECT_FLOAT_EQ(d.y0, e.y0) << "draw " << i;
            EXPECT_FLOAT_EQ(d.x1, e.x1) << "draw " << i;
            EXPECT_FLOAT_EQ(d.y1, e.y1) << "draw " << i;
        }
    }
}

// A quad cut down shows the same texels where it still draws: its texture coordinates are cut
// with it.
TEST(GpuBatcher, ACutQuadKeepsItsTexelsWhereItStillDraws) {
    Pictures pictures;
    RecordingDevice device(pictures);
    GpuBatcher batcher(device);
    batcher.begin(kSize, kSize);
    const RasterSource picture = pictures.of(Picture::Translucent);
    const double px[4] = {0, kSize, kSize, 0}, py[4] = {0, 0, kSize, kSize};
    const double u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    ASSERT_TRUE(batcher.quad(&picture, GpuBlend::Alpha, std::nullopt, px, py, u, v, Color(1, 1, 1, 1)));
    // An opaque cover over its top three quarters (bottom-left origin: y from 128 up).
    const double cy[4] = {128, 128, kSize, kSize};
    ASSERT_TRUE(batcher.quad(nullptr, GpuBlend::Alpha, std::nullopt, px, cy, u, v, Color(0, 0, 0, 1)));
    batcher.finish();
    ASSERT_EQ(device.drawn.size(), 2u);
    const Drawn& cut = device.drawn[0];
    EXPECT_FLOAT_EQ(cut.y0, 384.0f);
    EXPECT_FLOAT_EQ(cut.y1, kSize);
    // The bottom quarter of the picture: v runs down from its top row.
    EXPECT_FLOAT_EQ(cut.v0, 0.75f);
    EXPECT_FLOAT_EQ(cut.v1, 1.0f);
    EXPECT_FLOAT_EQ(cut.u0, 0.0f);
    EXPECT_FLOAT_EQ(cut.u1, 1.0f);
    EXPECT_EQ(batcher.stats().trimmed, 1);
}

// A quad of a picture whose rows are opaque only in their middle half is drawn in three: blended
// above and below, its opaque rows as they are; together they cover the quad as it was.
TEST(GpuBatcher, DrawsTheOpaqueRowsOfAQuadWithoutBlending) {
    Pictures pictures;
    RecordingDevice device(pictures);
    GpuBatcher batcher(device);
    batcher.begin(kSize, kSize);
    const RasterSource picture = pictures.of(Picture::Banded);
    const double px[4] = {0, 256, 256, 0}, py[4] = {0, 0, 400, 400};
    const double u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    ASSERT_TRUE(batcher.quad(&picture, GpuBlend::Alpha, std::nullopt, px, py, u, v, Color(1, 1, 1, 1)));
    // The same at half alpha blends all of it.
    const double qx[4] = {256, 512, 512, 256};
    ASSERT_TRUE(batcher.quad(&picture, GpuBlend::Alpha, std::nullopt, qx, py, u, v, Color(1, 1, 1, 0.5f)));
    batcher.finish();
    ASSERT_EQ(device.drawn.size(), 4u);
    const GpuBlend blends[4] = {GpuBlend::Alpha, GpuBlend::Replace, GpuBlend::Alpha, GpuBlend::Alpha};
    // Rows from the top: the quad spans 112..512, its opaque band 212..412.
    const float rows[4][2] = {{112, 212}, {212, 412}, {412, 512}, {112, 512}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(device.drawn[i].blend, blends[i]);
        EXPECT_FLOAT_EQ(device.drawn[i].y0, rows[i][0]);
        EXPECT_FLOAT_EQ(device.drawn[i].y1, rows[i][1]);
        EXPECT_FLOAT_EQ(device.drawn[i].x1 - device.drawn[i].x0, 256.0f);
    }
    // The texture follows the cuts: the band shows the middle half of the picture's rows.
    EXPECT_FLOAT_EQ(device.drawn[1].v0, 0.25f);
    EXPECT_FLOAT_EQ(device.drawn[1].v1, 0.75f);
}

// Frames whose start stays the same (an opaque background, a translucent panel) while a sprite
// moves: once the start has stood still a few frames it is drawn into a layer and the frames copy
// the layer; a sprite that stands still for longer later is drawn over what the layer holds, and drawn again into it where it
// moves a little; a panel filled anew, or a batcher without layers, draws it all quad by quad.
TEST(GpuBatcher, AFrameThatStartsAsItHasForAWhileDrawsItsStartFromALayer) {
    constexpr int kStill = GpuBatcher::kStillFrames, kSettled = GpuBatcher::kSettledFrames;
    Pictures pictures;
    LayeringDevice device(pictures);
    GpuBatcher batcher(device);
    const RasterSource background = pictures.of(Picture::Opaque), panel = pictures.of(Picture::Translucent);
    const RasterSource sprite = pictures.of(Picture::Margin);
    const double u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    auto frame = [&](double spriteX) {
        device.drawn.clear();
        device.clears = 0;
        batcher.begin(kSize, kSize);
        const double full[4] = {0, kSize, kSize, 0}, fullY[4] = {0, 0, kSize, kSize};
        EXPECT_TRUE(batcher.quad(&background, GpuBlend::Alpha, std::nullopt, full, fullY, u, v, Color(1, 1, 1, 1)));
        const double panelY[4] = {100, 100, 400, 400};
        EXPECT_TRUE(batcher.quad(&panel, GpuBlend::Alpha, std::nullopt, full, panelY, u, v, Color(1, 1, 1, 1)));
        // Its picture shows only in its middle: 150 x 150 pixels are drawn.
        const double sx[4] = {spriteX, spriteX + 300, spriteX + 300, spriteX}, sy[4] = {10, 10, 310, 310};
        EXPECT_TRUE(batcher.quad(&sprite, GpuBlend::Alpha, std::nullopt, sx, sy, u, v, Color(1, 1, 1, 1)));
        batcher.finish();
    };
    // What went into the frame, and into the layer, by texture.
    auto into = [&](const void* target) {
        std::vector<const void*> textures;
        for (const Drawn& d : device.drawn)
            if (d.into == target) textures.push_back(d.texture);
        return textures;
    };
    using Textures = std::vector<const void*>;
    const void* layer = device.layerTexture();
    const Textures oneByOne{background.rgba, panel.rgba, sprite.rgba};

    for (int f = 0; f < kStill; ++f) {
        frame(f);
        EXPECT_EQ(into(nullptr), oneByOne) << "frame " << f;
        EXPECT_TRUE(into(layer).empty()) << "frame " << f;
    }
    frame(kStill);  // the start has been the same for a few frames: it goes into the layer
    EXPECT_EQ(into(layer), (Textures{background.rgba, panel.rgba}));
    EXPECT_EQ(device.clears, 1);
    EXPECT_EQ(into(nullptr), (Textures{layer, sprite.rgba}));
    EXPECT_TRUE(batcher.stats().layerMade);
    ASSERT_FALSE(device.drawn.empty());
    const Drawn& copy = device.drawn.back().into == nullptr ? device.drawn[device.drawn.size() - 2] : device.drawn.back();
    EXPECT_EQ(copy.texture, layer);
    EXPECT_EQ(copy.blend, GpuBlend::Replace);
    EXPECT_FLOAT_EQ(copy.x1 - copy.x0, kSize);
    EXPECT_FLOAT_EQ(copy.y1 - copy.y0, kSize);

    // The sprite stands still from here on: the frames copy the layer and draw it, until it
    // has settled too and is drawn over the layer's start, which is not cleared.
    for (int f = 1; f < kSettled; ++f) {
        frame(kStill);
        EXPECT_TRUE(into(layer).empty()) << "frame " << f;
        EXPECT_EQ(into(nullptr), (Textures{layer, sprite.rgba})) << "frame " << f;
        EXPECT_EQ(batcher.stats().fromLayer, 2);
    }
    frame(kStill);
    EXPECT_EQ(into(layer), (Textures{sprite.rgba}));
    EXPECT_EQ(device.clears, 0);
    EXPECT_EQ(into(nullptr), (Textures{layer}));
    frame(kStill);
    EXPECT_TRUE(into(layer).empty());
    EXPECT_EQ(into(nullptr), (Textures{layer}));
    EXPECT_EQ(batcher.stats().fromLayer, 3);
    EXPECT_FALSE(batcher.stats().layerMade);

    // The sprite it holds moves a little: the layer is wiped and drawn again where the sprite was
    // and is, by every quad it holds, and stays in use.
    frame(kStill + 5);
    EXPECT_EQ(into(layer), (Textures{nullptr, background.rgba, panel.rgba, sprite.rgba}));
    EXPECT_EQ(device.clears, 0);
    EXPECT_EQ(into(nullptr), (Textures{layer}));
    EXPECT_EQ(batcher.stats().repaired, 1);
    EXPECT_EQ(batcher.stats().fromLayer, 3);
    frame(kStill + 5);
    EXPECT_TRUE(into(layer).empty());
    EXPECT_EQ(batcher.stats().repaired, 0);

    // A change too large to draw again: the panel's picture filled anew.
    device.stamps.emplace_back(panel.rgba, 7);
    frame(kStill);
    EXPECT_EQ(into(nullptr), oneByOne);
    EXPECT_EQ(batcher.stats().fromLayer, 0);

    batcher.setLayers(false);
    for (int f = 0; f < kSettled + 2; ++f) {
        frame(kStill);
        EXPECT_EQ(into(nullptr), oneByOne) << "frame " << f;
        EXPECT_TRUE(into(layer).empty()) << "frame " << f;
    }
}

}  // namespace
}  // namespace platform
