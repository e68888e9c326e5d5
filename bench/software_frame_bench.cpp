// The rasteriser's frame on its own, at 1080 x 1920, without the game around it: a full-screen
// background scaled from a small picture, 81 board pieces with see-through edges, 20 see-through
// panels and a few turned sprites, drawn by a RasterFrame. Counters: the pixels and tiles drawn.
//
//   tiles/threads:T         every tile drawn, T threads (the row pool's)
//   direct/threads:T        every draw straight onto the screen, large quads over the row pool
//   changed_piece/threads:T one piece moves each frame: only its tiles are drawn again
//   nothing_new/threads:T   the same draws again: no tile drawn

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/render/Image.h"
#include "platform/render/RasterFrame.h"
#include "platform/render/RasterRowPool.h"
#include "platform/render/Rasterizer.h"

namespace {

using namespace platform;

constexpr int kWidth = 1080, kHeight = 1920;

Image picture(int w, int h, bool edges) {
    Image img{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(x * 255 / w);
            p[1] = static_cast<uint8_t>(y * 255 / h);
            p[2] = static_cast<uint8_t>((x / 8 + y / 8) % 2 == 0 ? 200 : 60);
            const bool edge = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            p[3] = edges && edge ? 0 : 255;
        }
    }
    return img;
}

struct Scene {
    Image background = picture(270, 480, false);
    Image piece = picture(96, 96, true);
    RasterSource backgroundSource = withVersion(RasterSource::of(background), 1);
    RasterSource pieceSource = withVersion(RasterSource::of(piece), 2);

    // The pictures never change: a version tells the frame so.
    static RasterSource withVersion(RasterSource source, uint64_t version) {
        source.version = version;
        return source;
    }

    // Draws the frame; `moved` shifts piece 40 by that many pixels.
    void draw(Rasterizer& r, double moved) const {
        RasterQuad bg;
        bg.local = Rect(0, 0, kWidth, kHeight);
        r.drawQuad(bg, backgroundSource);
        for (int i = 0; i < 81; ++i) {
            RasterQuad q;
            q.local = Rect(0, 0, 110, 110);
            q.toTarget = RasterAffine::translate(45 + (i % 9) * 110 + (i == 40 ? moved : 0.0), 500 + (i / 9) * 110);
            r.drawQuad(q, pieceSource);
        }
        for (int i = 0; i < 20; ++i) {
            RasterQuad panel;
            panel.local = Rect(0, 0, 500, 60);
            panel.toTarget = RasterAffine::translate(40 + (i % 2) * 520, 40 + (i / 2) * 45);
            panel.tint = Color(0.1f, 0.2f, 0.5f, 0.6f);
            r.drawSolid(panel);
        }
        for (int i = 0; i < 6; ++i) {
            RasterQuad turned;
            turned.local = Rect(-80, -80, 160, 160);
            turned.toTarget = RasterAffine{0.8, 0.6, -0.6, 0.8, 200.0 + i * 130, 1650};
            r.drawQuad(turned, pieceSource);
        }
    }
};

enum class Way { Tiles, Direct, ChangedPiece, NothingNew };

void run(benchmark::State& state, Way way) {
    RasterRowPool::setThreadCount(static_cast<int>(state.range(0)));
    const Scene scene;
    Image screen{kWidth, kHeight, std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight * 4)};
    RasterFrame frame;
    int64_t pixels = 0, tiles = 0, frames = 0;
    for (auto _ : state) {
        if (way == Way::Direct) {
            Rasterizer r(RasterTarget::of(screen));
            r.clear(Color(0, 0, 0, 1));
            scene.draw(r, 0.0);
            pixels += r.pixelsWritten();
        } else {
            frame.begin(RasterTarget::of(screen), Color(0, 0, 0, 1), way == Way::Tiles);
            Rasterizer r(RasterTarget::of(screen));
            r.setRecorder(&frame);
            scene.draw(r, way == Way::ChangedPiece ? static_cast<double>(frames % 20) : 0.0);
            pixels += frame.finish();
            tiles += frame.tilesDrawn();
        }
        ++frames;
    }
    state.counters["pixels_per_frame"] = static_cast<double>(pixels) / static_cast<double>(frames);
    state.counters["tiles_per_frame"] = static_cast<double>(tiles) / static_cast<double>(frames);
    RasterRowPool::setThreadCount(0);
}

void tiles(benchmark::State& state) { run(state, Way::Tiles); }
void direct(benchmark::State& state) { run(state, Way::Direct); }
void changed_piece(benchmark::State& state) { run(state, Way::ChangedPiece); }
void nothing_new(benchmark::State& state) { run(state, Way::NothingNew); }

BENCHMARK(direct)->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(tiles)->ArgName("threads")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(changed_piece)->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(nothing_new)->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
