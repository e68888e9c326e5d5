// The window's GPU drawing path on a virtual display (Xvfb, Mesa's software OpenGL): each kind of
// draw goes to the GPU as batched triangles on its own texture, or, where the GPU cannot draw it,
// is rasterised and laid over in its place; either way the window shows what the CPU draws.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioService.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/FontFace.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/GpuBatcher.h"
#include "platform/render/RasterMask.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/testing/TestHost.h"
#include "tests/app/XvfbServer.h"
#include "tests/platform/window/ImageDistance.h"
#include "platform/window/DesktopWindow.h"

namespace platform {
namespace {

constexpr int kW = 96, kH = 64;
constexpr int kCaseTolerance = 4;

// A picture whose every texel differs from its neighbours, alpha included.
Image Pattern(int w, int h, bool opaque) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &image.rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(40 + x * 13);
            p[1] = static_cast<uint8_t>(200 - y * 11);
            p[2] = static_cast<uint8_t>((x * 7 + y * 29) & 0xff);
            p[3] = opaque ? 255 : static_cast<uint8_t>(120 + ((x + y) % 4) * 45);
        }
    }
    return image;
}

// A disc of opaque texels in a transparent square: a mask that is no rectangle.
Image Disc(int size) {
    Image image = Pattern(size, size, true);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
            if (dx * dx + dy * dy > size * size / 4.0) image.rgba[(static_cast<size_t>(y) * size + x) * 4 + 3] = 0;
        }
    return image;
}

RasterQuad QuadAt(double x, double y, double w, double h, Color tint = Color::white()) {
    RasterQuad q;
    q.local = Rect(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));
    q.toTarget = RasterAffine::translate(x, y);
    q.tint = tint;
    return q;
}

struct Pictures {
    Image sprite = Pattern(16, 16, false);
    Image panel = Pattern(12, 12, true);
    Image opaque = Pattern(8, 8, true);
    Image disc = Disc(24);
};

// What one case draws, the same way on either path; `masks` is the camera's mask coverage.
struct Case {
    const char* name;
    std::function<void(Rasterizer&, RasterMask&, const Pictures&)> draw;
    // Where the triangles go: each picture's texture (0: none on it), the untextured ones, and
    // pieces that had to be rasterised.
    int64_t spriteTriangles = 0, panelTriangles = 0, glyphTriangles = 0, untexturedTriangles = 0;
    int cpuPieces = 0;
    int maxBatches = 0;
};

const GlyphAtlas* g_glyphs = nullptr;  // the atlas the text case drew from

void DrawText(Rasterizer& raster, const char32_t* text) {
    std::shared_ptr<FontFace> face = FontLibrary::face("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_NE(face, nullptr) << "fonts-dejavu-core is not installed (./setup installs it)";
    GlyphAtlas& atlas = FontLibrary::atlas(*face, 20);
    g_glyphs = &atlas;
    double pen = 6.0;
    for (const char32_t* c = text; *c != 0; ++c) {
        const AtlasGlyph& g = atlas.glyph(face->glyphFor(*c));
        if (!g.empty()) {
            const RasterSource source = atlas.source(FilterMode::Point);
            const float w = static_cast<float>(source.width), h = static_cast<float>(source.height);
            RasterQuad q = QuadAt(pen + g.left, 30.0 + g.top - g.height, g.width, g.height, Color(1.0f, 0.9f, 0.2f, 1.0f));
            q.uv = Rect(g.x / w, (h - static_cast<float>(g.y + g.height)) / h, g.width / w, g.height / h);
            raster.drawQuad(q, source);
        }
        pen += 12.0;
    }
}

class GpuPath : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new testsupport::XvfbServer("640x480x24");
        if (server->display().empty()) return;
        setenv("DISPLAY", server->display().c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);  // a sound card that can be taken away
    }
    static void TearDownTestSuite() {
        unsetenv("SDL_AUDIODRIVER");
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        if (server->display().empty()) GTEST_SKIP() << "Xvfb cannot start here: " << server->why();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        std::string error;
        window = DesktopWindow::open({"GPU", kW, kH, true}, &error);
        ASSERT_NE(window, nullptr) << error;
        if (!window->drawsOnGpu()) GTEST_SKIP() << "no accelerated renderer on the virtual display (Mesa is missing)";
        window->keepShownFrames(true);
    }

    // The case drawn on the CPU: the picture every path must show.
    Image OnCpu(const Case& c) {
        Image screen;
        screen.width = kW;
        screen.height = kH;
        screen.rgba.assign(static_cast<size_t>(kW) * kH * 4, 0);
        Rasterizer raster(RasterTarget::of(screen));
        raster.clear(Color(0.1f, 0.2f, 0.3f, 1.0f));
        RasterMask masks(kW, kH);
        c.draw(raster, masks, pictures);
        return screen;
    }
    // The case drawn through the window's GPU frame, and what the window then showed.
    Image OnGpu(const Case& c) {
        Image scratch;
        scratch.width = kW;
        scratch.height = kH;
        scratch.rgba.assign(static_cast<size_t>(kW) * kH * 4, 0);  // transparent, as the renderer keeps it
        GpuBatcher* gpu = window->beginGpuFrame(kW, kH);
        EXPECT_NE(gpu, nullptr);
        if (gpu == nullptr) return {};
        Rasterizer raster(RasterTarget::of(scratch));
        raster.setGpu(gpu);
        raster.clear(Color(0.1f, 0.2f, 0.3f, 1.0f));
        RasterMask masks(kW, kH);
        c.draw(raster, masks, pictures);
        window->presentGpuFrame();
        return window->readBack();
    }

    static testsupport::XvfbServer* server;
    std::unique_ptr<DesktopWindow> window;
    Pictures pictures;
};

testsupport::XvfbServer* GpuPath::server = nullptr;

TEST_F(GpuPath, EachKindOfDrawTakesTheGpuAndShowsWhatTheCpuDraws) {
    const Case cases[] = {
        {"a tinted sprite, scaled",
         [](Rasterizer& r, RasterMask&, const Pictures& p) {
             r.drawQuad(QuadAt(10.5, 7.25, 40, 40, Color(1.0f, 0.6f, 0.8f, 0.7f)), RasterSource::of(p.sprite));
         },
         2, 0, 0, 2, 0, 2},
        {"a nine-slice panel",
         [](Rasterizer& r, RasterMask&, const Pictures& p) {
             // Sizes whose stretched texels end between pixel centres: on a centre the two
             // paths may take either texel.
             r.drawSliced(QuadAt(4, 4, 80, 52), RasterSource::of(p.panel, FilterMode::Point), {4, 4, 4, 4}, 1.0f);
         },
         0, 18, 0, 2, 0, 2},
        {"a sprite inside a rectangular mask (a clip)",
         [](Rasterizer& r, RasterMask& m, const Pictures& p) {
             r.drawIntoMask(m, QuadAt(20, 10, 30, 30), RasterSource::of(p.opaque));
             r.setMask(&m, RasterMaskMode::VisibleInside);
             r.drawQuad(QuadAt(0, 0, 64, 64), RasterSource::of(p.sprite));
         },
         2, 0, 0, 2, 0, 2},
        {"a line of text",
         [](Rasterizer& r, RasterMask&, const Pictures&) { DrawText(r, U"GPU text"); }, 0, 0, 14, 2, 0, 2},
        {"a sprite inside a round mask (rasterised, laid over)",
         [](Rasterizer& r, RasterMask& m, const Pictures& p) {
             r.drawIntoMask(m, QuadAt(30, 10, 40, 40), RasterSource::of(p.disc));
             r.setMask(&m, RasterMaskMode::VisibleInside);
             r.drawQuad(QuadAt(20, 0, 64, 64), RasterSource::of(p.sprite));
         },
         0, 0, 0, 2, 1, 2},
        {"a radial fill (rasterised, laid over)",
         [](Rasterizer& r, RasterMask&, const Pictures& p) {
             r.drawFilled(QuadAt(30, 10, 40, 40), RasterSource::of(p.sprite), {RasterFillMethod::Radial360, 0, 0.6f, true});
         },
         0, 0, 0, 2, 1, 2},
        {"sprites, panels and text in turn, merged where they share a texture",
         [](Rasterizer& r, RasterMask&, const Pictures& p) {
             r.drawQuad(QuadAt(2, 2, 16, 16), RasterSource::of(p.sprite));
             r.drawQuad(QuadAt(20, 2, 16, 16), RasterSource::of(p.sprite));
             r.drawSliced(QuadAt(40, 2, 48, 32), RasterSource::of(p.panel, FilterMode::Point), {4, 4, 4, 4}, 1.0f);
             DrawText(r, U"ab");
             r.drawQuad(QuadAt(60, 40, 16, 16), RasterSource::of(p.sprite));
         },
         6, 18, 4, 2, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_glyphs = nullptr;
        const Image cpu = OnCpu(c);
        const Image gpu = OnGpu(c);
        ASSERT_EQ(gpu.width, kW);
        ASSERT_EQ(gpu.height, kH);
        // A few steps apart at most: the GPU weighs bilinear texels and blends on 8 bits.
        const ImageDistance d = ImageDistance::between(cpu, gpu, kCaseTolerance);
        EXPECT_EQ(d.overShare, 0.0) << d.describe();

        const GpuBatcher::Stats& stats = window->gpuBatcher()->stats();
        auto trianglesOn = [&](const RasterSource& source) -> int64_t {
            const void* texture = window->gpuDevice()->find(source);
            return texture != nullptr ? stats.trianglesWith(texture) : 0;
        };
        EXPECT_EQ(trianglesOn(RasterSource::of(pictures.sprite)), c.spriteTriangles);
        EXPECT_EQ(trianglesOn(RasterSource::of(pictures.panel, FilterMode::Point)), c.panelTriangles);
        if (c.glyphTriangles > 0) {
            ASSERT_NE(g_glyphs, nullptr);
            EXPECT_EQ(trianglesOn(g_glyphs->source(FilterMode::Point)), c.glyphTriangles);
        }
        EXPECT_EQ(stats.trianglesWith(nullptr), c.untexturedTriangles) << "the clear";
        EXPECT_EQ(stats.cpuPieces, c.cpuPieces);
        EXPECT_LE(stats.batches, c.maxBatches);
    }
}

// Frames that start alike (an opaque background, a translucent panel) while a sprite moves: once
// the start has stood still for a few frames it is drawn from a layer (a small sprite in it that changes drawn again
// into it), and the window shows the very pixels it shows when every quad is drawn one by one (a
// panel edge on pixel centres included).
TEST_F(GpuPath, AFrameDrawnFromItsLayerShowsTheSamePixelsAsOneDrawnQuadByQuad) {
    constexpr int kFrames = GpuBatcher::kSettledFrames + 6;
    constexpr int kBlink = GpuBatcher::kSettledFrames + 3;  // a small sprite in the start changes
    // Pictures of a version, as textures have: uploaded once.
    auto versioned = [](const Image& image) {
        RasterSource source = RasterSource::of(image);
        source.version = 1;
        return source;
    };
    const RasterSource background = versioned(pictures.opaque), panel = versioned(pictures.sprite);
    auto frames = [&](bool layers, std::vector<int>& fromLayer) {
        std::vector<Image> shown;
        Image scratch;
        scratch.width = kW;
        scratch.height = kH;
        scratch.rgba.assign(static_cast<size_t>(kW) * kH * 4, 0);
        for (int f = 0; f < kFrames; ++f) {
            GpuBatcher* gpu = window->beginGpuFrame(kW, kH);
            EXPECT_NE(gpu, nullptr);
            if (gpu == nullptr) return shown;
            gpu->setLayers(layers);
            Rasterizer raster(RasterTarget::of(scratch));
            raster.setGpu(gpu);
            raster.clear(Color(0.1f, 0.2f, 0.3f, 1.0f));
            raster.drawQuad(QuadAt(0, 0, kW, kH), background);
            raster.drawQuad(QuadAt(f < kBlink ? 60.5 : 62.25, 30, 10, 10, f < kBlink ? Color::white() : Color(0.2f, 1.0f, 0.5f, 0.9f)),
                            panel);
            raster.drawQuad(QuadAt(0, 12.5, kW, 40), panel);
            raster.drawQuad(QuadAt(5.0 + std::fmod(f * 9.5, 60.0), 20, 24, 24, Color(1.0f, 0.7f, 0.9f, 0.8f)), panel);
            window->presentGpuFrame();
            fromLayer.push_back(window->gpuBatcher()->stats().fromLayer);
            if (layers && f == kBlink) {
                EXPECT_EQ(window->gpuBatcher()->stats().repaired, 1);
            }
            shown.push_back(window->readBack());
        }
        return shown;
    };
    std::vector<int> withoutLayer, withLayer;
    const std::vector<Image> oneByOne = frames(false, withoutLayer);
    const std::vector<Image> layered = frames(true, withLayer);
    ASSERT_EQ(oneByOne.size(), static_cast<size_t>(kFrames));
    ASSERT_EQ(layered.size(), static_cast<size_t>(kFrames));
    EXPECT_EQ(withoutLayer, std::vector<int>(kFrames, 0));
    // The clear, the background, the small sprite and the panel, once they have stood still; the
    // small sprite, changed, drawn again into the layer.
    std::vector<int> settled(kFrames, 4);
    std::fill(settled.begin(), settled.begin() + GpuBatcher::kStillFrames, 0);
    EXPECT_EQ(withLayer, settled);
    for (int f = 0; f < kFrames; ++f) {
        SCOPED_TRACE(f);
        ASSERT_EQ(layered[f].width, kW);
        ASSERT_EQ(layered[f].height, kH);
        EXPECT_TRUE(layered[f].rgba == oneByOne[f].rgba) << ImageDistance::between(oneByOne[f], layered[f], 0).describe();
    }
}

// The game goes on through what a desktop does to its window: resized (the picture keeps its
// aspect between black bars), its sound card taken away, closed and opened again.
TEST_F(GpuPath, ResizedWithoutItsSoundCardOrOpenedAgainTheWindowShowsTheGameDrawnOnTheGpu) {
    TestHost host;
    host.runtime().device().screenWidth = kW;
    host.runtime().device().screenHeight = kH;
    Renderer& renderer = Renderer::install(host.runtime());
    renderer.setBackend(window.get());
    Camera& camera = Scene::createObject("Camera").addComponent<Camera>();
    camera.setBackgroundColor(Color(0.0f, 1.0f, 0.0f, 1.0f));
    auto green = [](const Image& shown, int x, int y) {
        const uint8_t* p = &shown.rgba[(static_cast<size_t>(y) * shown.width + x) * 4];
        return p[0] == 0 && p[1] == 255 && p[2] == 0;
    };

    host.step(2);
    EXPECT_EQ(window->shownFrames(), 2);
    Image shown = window->readBack();
    ASSERT_EQ(shown.width, kW);
    EXPECT_TRUE(green(shown, 0, 0) && green(shown, kW - 1, kH - 1)) << "the camera's green, corner to corner";
    EXPECT_GE(window->gpuBatcher()->stats().batches, 1);

    // Twice as tall: the picture keeps its size's aspect, centred between bars.
    SDL_SetWindowSize(window->sdlWindow(), kW, 2 * kH);
    host.step(3);
    EXPECT_EQ(window->shownFrames(), 5);
    shown = window->readBack();
    EXPECT_EQ(shown.width, kW);
    EXPECT_EQ(shown.height, kH);
    EXPECT_TRUE(green(shown, kW / 2, kH / 2));
    // And wider than the screen's aspect: scaled up, the view is the height's.
    SDL_SetWindowSize(window->sdlWindow(), 4 * kW, 2 * kH);
    host.step(2);
    shown = window->readBack();
    EXPECT_EQ(shown.height, 2 * kH);
    EXPECT_EQ(shown.width, 2 * kW);

    // The sound card goes away: said once, the frames go on.
    ASSERT_NE(window->audioDevice(), nullptr) << "SDL's dummy sound card";
    host.step();
    Log::clear();
    SDL_Event removed;
    std::memset(&removed, 0, sizeof removed);
    removed.type = SDL_AUDIODEVICEREMOVED;
    removed.adevice.which = window->audioDevice()->id();
    ASSERT_EQ(SDL_PushEvent(&removed), 1) << SDL_GetError();
    const int64_t before = window->shownFrames();
    host.step(10);
    EXPECT_EQ(window->audioDevice(), nullptr);
    EXPECT_EQ(host.runtime().service<AudioService>().device(), nullptr);
    EXPECT_EQ(Log::count(LogLevel::Warning, "sound device is gone"), 1u);
    EXPECT_EQ(window->shownFrames(), before + 10);

    // Closed and opened again: the new window draws the same game on the GPU, its textures made
    // anew.
    renderer.setBackend(nullptr);
    window.reset();
    host.step(2);
    std::string error;
    window = DesktopWindow::open({"GPU", kW, kH, true}, &error);
    ASSERT_NE(window, nullptr) << error;
    ASSERT_TRUE(window->drawsOnGpu());
    window->keepShownFrames(true);
    renderer.setBackend(window.get());
    host.step(2);
    EXPECT_EQ(window->shownFrames(), 2);
    shown = window->readBack();
    ASSERT_EQ(shown.width, kW);
    EXPECT_TRUE(green(shown, kW / 2, kH / 2));
    EXPECT_NE(window->audioDevice(), nullptr) << "the new window has the card again";
    EXPECT_FALSE(Log::contains(LogLevel::Error, "")) << "no error";
    renderer.setBackend(nullptr);
}

}  // namespace
}  // namespace platform
