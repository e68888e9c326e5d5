/*
 * Turns a frame's draws into one command list and one hash per tile, then rasterises the tiles
 * that need it. begin() lays out the grid and records the background clear as the first command;
 * record() bounds each command to a pixel box and adds it to the tiles under that box. drawTiles()
 * replays the lists on the row pool, for flush() midway or for finish(), which also swaps the
 * hashes in as the next frame's reference.
 */
#include "platform/render/RasterFrame.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/render/RasterRowPool.h"
#include "platform/render/Rasterizer.h"

namespace platform {

namespace {

// Every step can be undone, so different inputs give different outputs. 0 maps to 0, so the
// callers add an odd constant afterwards.
uint64_t mix(uint64_t h) {
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    h ^= h >> 31;
    return h;
}

// Folds values into a number, in order.
struct Hasher {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    void add(uint64_t v) { h = mix(h ^ v) + 0x9e3779b97f4a7c15ull; }
    void add(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
    void add(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        add(static_cast<uint64_t>(bits));
    }
    void add(int v) { add(static_cast<uint64_t>(static_cast<uint32_t>(v))); }
    void add(const void* p) { add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))); }
    void add(Color c) {
        add(c.r);
        add(c.g);
        add(c.b);
        add(c.a);
    }
    void add(const RasterPiece& p) {
        add(p.x0), add(p.y0), add(p.x1), add(p.y1);
        add(p.u0), add(p.v0), add(p.u1), add(p.v1);
        add(p.toTarget.a), add(p.toTarget.b), add(p.toTarget.c), add(p.toTarget.d);
        add(p.toTarget.tx), add(p.toTarget.ty);
        add(p.tint);
    }
};

// v clamped to lo..hi (NaN reads lo), as an int.
int clampToInt(double v, int lo, int hi) {
    // The negated test catches NaN, and both limits are checked before the cast because converting
    // an out-of-range double to int is undefined.
    if (!(v > lo)) return lo;
    return v < hi ? static_cast<int>(v) : hi;
}

// The pixels [x0, x1) x [y0, y1) a command can write, within a target of width x height.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Pixels whose centre lies in [lo, hi): from ceil(lo - 0.5) to ceil(hi - 0.5) - 1.
void centresIn(double lo, double hi, int size, int& from, int& to) {
    // For lo = 1.5 and hi = 3.5 this gives from = 1 and to = 3: pixels 1 and 2, whose centres are
    // 1.5 and 2.5.
    from = clampToInt(std::ceil(lo - 0.5), 0, size);
    to = clampToInt(std::ceil(hi - 0.5), 0, size);
}

// Follows the pixel-centre rule for a clear and is generous for a quad. A box too large only
// redraws a tile needlessly; one too small would leave a stale tile on screen. An empty box makes
// record() drop the command.
Box boxOf(const RasterCommand& c, int width, int height) {
    Box box;
    if (c.kind == RasterCommand::Kind::Clear) {
        if (!c.clip) return box;
        const Rect& r = *c.clip;
        const double xMin = r.xMin(), xMax = r.xMax(), yMin = r.yMin(), yMax = r.yMax();
        if (!std::isfinite(xMin + xMax + yMin + yMax)) return box;
        centresIn(xMin, xMax, width, box.x0, box.x1);
        centresIn(yMin, yMax, height, box.y0, box.y1);
        return box;
    }
    const RasterPiece& p = c.piece;
    if (!(p.x1 > p.x0) || !(p.y1 > p.y0)) return box;  // draws nothing
    const RasterAffine& m = p.toTarget;
    double px[4], py[4];
    m.apply(p.x0, p.y0, px[0], py[0]);
    m.apply(p.x1, p.y0, px[1], py[1]);
    m.apply(p.x1, p.y1, px[2], py[2]);
    m.apply(p.x0, p.y1, px[3], py[3]);
    double minX = std::min({px[0], px[1], px[2], px[3]}), maxX = std::max({px[0], px[1], px[2], px[3]});
    double minY = std::min({py[0], py[1], py[2], py[3]}), maxY = std::max({py[0], py[1], py[2], py[3]});
    if (!std::isfinite(minX + maxX + minY + maxY)) return box;  // the rasteriser draws none of it
    if (c.clip) {
        minX = std::max(minX, static_cast<double>(c.clip->xMin()));
        maxX = std::min(maxX, static_cast<double>(c.clip->xMax()));
        minY = std::max(minY, static_cast<double>(c.clip->yMin()));
        maxY = std::min(maxY, static_cast<double>(c.clip->yMax()));
        if (!(minX <= maxX) || !(minY <= maxY)) return box;
    }
    // A pixel to spare on every side: the box only needs to hold every pixel drawn.
    box.x0 = clampToInt(std::floor(minX - 0.5) - 1.0, 0, width);
    // A quad from 10 to 20 gives x0 = 8 and x1 = 22, around columns 10 to 19 whose centres it
    // holds.
    box.x1 = clampToInt(std::ceil(maxX - 0.5) + 2.0, 0, width);
    box.y0 = clampToInt(std::floor(minY - 0.5) - 1.0, 0, height);
    box.y1 = clampToInt(std::ceil(maxY - 0.5) + 2.0, 0, height);
    return box;
}

std::atomic<uint64_t> g_unknownSources{0};  // the last number of a source that cannot be compared

uint64_t hashOfSource(const RasterSource& s) {
    Hasher h;
    h.add(s.width);
    h.add(s.height);
    h.add(static_cast<int>(s.filter));
    h.add(static_cast<int>(s.wrap));
    if (s.version != 0) {
        h.add(s.rgba);
        h.add(s.version);
    } else if (s.rgba != nullptr && static_cast<int64_t>(s.width) * s.height <= RasterFrame::kSmallSource) {
        // At most 256 texels, such as 16 x 16, hashed by value without the address: an equal
        // picture rebuilt elsewhere keeps its tiles.
        const size_t bytes = static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 4;
        for (size_t i = 0; i < bytes; i += 4) {
            uint32_t texel;
            std::memcpy(&texel, s.rgba + i, sizeof texel);
            h.add(static_cast<uint64_t>(texel));
        }
    } else {
        h.add(g_unknownSources.fetch_add(1) + 1);  // never the same twice: its tiles are redrawn
    }
    return h.h;
}

}  // namespace

uint64_t RasterFrame::hashOf(const RasterCommand& c) {
    Hasher h;
    h.add(static_cast<int>(c.kind));
    if (c.clip) {
        h.add(c.clip->x), h.add(c.clip->y), h.add(c.clip->width), h.add(c.clip->height);
    } else {
        h.add(-1);
    }
    if (c.kind == RasterCommand::Kind::Clear) {
        h.add(c.color);
        return h.h;
    }
    h.add(c.piece);
    // A solid draw's source is left out: hashing it could take a never-repeating number and redraw
    // its tiles every frame.
    if (c.kind == RasterCommand::Kind::Texture) h.add(hashOfSource(c.source));
    if (c.fill) {
        h.add(static_cast<int>(c.fill->method)), h.add(c.fill->origin), h.add(c.fill->amount);
        h.add(c.fill->clockwise ? 1 : 0);
    } else {
        h.add(-1);
    }
    h.add(static_cast<int>(c.maskMode));
    // With mode None the mask's marks do not affect the pixels, so a change in them must not alter
    // the hash.
    if (c.maskMode != RasterMaskMode::None) {
        if (c.mask != nullptr) {
            h.add(c.mask->width()), h.add(c.mask->height());
            h.add(c.mask->signature());
        } else {
            h.add(-1);
        }
    }
    return h.h;
}

// Fed to RasterMask::noteDraw, this becomes part of the mask's signature, which hashOf() folds
// into every draw that uses the mask, so a changed mask redraws the tiles under those draws.
uint64_t RasterFrame::maskDrawHash(const RasterPiece& piece, const RasterSource& source, float alphaCutoff) {
    Hasher h;
    h.add(piece);
    h.add(hashOfSource(source));
    h.add(alphaCutoff);
    return h.h;
}

void RasterFrame::begin(RasterTarget target, Color background, bool redrawAll) {
    // Compared before m_lastTarget is overwritten below.
    const bool same = target.width == m_lastTarget.width && target.height == m_lastTarget.height &&
                      target.rgba == m_lastTarget.rgba;
    m_target = target;
    m_lastTarget = target;
    // Rounds up so that a partial tile counts: a width of 130 gives 193 / 64 = 3 columns, the last
    // 2 pixels wide.
    m_columns = (std::max(target.width, 0) + kTileSize - 1) / kTileSize;
    m_rows = (std::max(target.height, 0) + kTileSize - 1) / kTileSize;
    const size_t tiles = static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows);
    m_all = redrawAll || !same || !m_known || m_lastHashes.size() != tiles;
    m_known = false;  // until the frame is finished
    m_hashes.assign(tiles, 0);
    if (m_tileCommands.size() < tiles) m_tileCommands.resize(tiles);
    for (size_t t = 0; t < tiles; ++t) m_tileCommands[t].clear();
    m_commands.clear();
    m_pixels = 0;
    m_tilesDrawn = 0;
    // Must precede record(), which ignores commands while not recording.
    m_recording = true;
    RasterCommand clear;
    clear.kind = RasterCommand::Kind::Clear;
    clear.clip = Rect(0.0f, 0.0f, static_cast<float>(target.width), static_cast<float>(target.height));
    clear.color = background;
    record(clear);
}

void RasterFrame::record(const RasterCommand& command) {
    if (!m_recording || m_target.empty()) return;
    const Box box = boxOf(command, m_target.width, m_target.height);
    if (box.empty()) return;
    const uint64_t hash = hashOf(command);
    const uint32_t index = static_cast<uint32_t>(m_commands.size());
    m_commands.push_back(command);
    // The far edge is exclusive, hence the - 1: a box from 64 to 128 touches tile 1 only.
    const int tx0 = box.x0 / kTileSize, tx1 = (box.x1 - 1) / kTileSize;
    const int ty0 = box.y0 / kTileSize, ty1 = (box.y1 - 1) / kTileSize;
    for (int ty = ty0; ty <= ty1; ++ty) {
        for (int tx = tx0; tx <= tx1; ++tx) {
            const size_t t = static_cast<size_t>(ty) * static_cast<size_t>(m_columns) + static_cast<size_t>(tx);
            // Mixing the running number before the next draw enters makes order count: swapping
            // two different draws changes the tile's number.
            m_hashes[t] = mix(m_hashes[t] ^ hash) + 0x9e3779b97f4a7c15ull;
            m_tileCommands[t].push_back(index);
        }
    }
}

int64_t RasterFrame::drawTiles(bool all) {
    m_drawTiles.clear();
    const int tiles = tileCount();
    for (int t = 0; t < tiles; ++t) {
        if (m_tileCommands[static_cast<size_t>(t)].empty()) continue;
        // The last hashes are read only when all is false, where begin() has checked that their
        // count matches the grid.
        if (all || m_hashes[static_cast<size_t>(t)] != m_lastHashes[static_cast<size_t>(t)]) m_drawTiles.push_back(t);
    }
    auto drawBand = [this](int from, int to) -> int64_t {
        int64_t pixels = 0;
        for (int i = from; i < to; ++i) {
            const int t = m_drawTiles[static_cast<size_t>(i)];
            const int x0 = (t % m_columns) * kTileSize, y0 = (t / m_columns) * kTileSize;
            // Each tile gets its own rasteriser limited to its region, so bands on different
            // threads do not write the same pixel.
            Rasterizer raster(m_target);
            raster.setRegion(x0, y0, std::min(x0 + kTileSize, m_target.width), std::min(y0 + kTileSize, m_target.height));
            for (uint32_t c : m_tileCommands[static_cast<size_t>(t)]) raster.draw(m_commands[c]);
            pixels += raster.pixelsWritten();
        }
        return pixels;
    };
    const int64_t pixels = RasterRowPool::forBands(0, static_cast<int>(m_drawTiles.size()), drawBand);
    m_tilesDrawn = std::max(m_tilesDrawn, static_cast<int>(m_drawTiles.size()));
    // Every list is emptied, skipped tiles' too, since the indices refer to m_commands, which is
    // emptied next.
    for (int t = 0; t < tiles; ++t) m_tileCommands[static_cast<size_t>(t)].clear();
    m_commands.clear();
    return pixels;
}

void RasterFrame::flush() {
    if (!m_recording) return;
    // A picture written pixel by pixel takes a version a pixel: after the first, nothing waits.
    if (!m_commands.empty()) m_pixels += drawTiles(true);
    // The target now holds a partly drawn frame, so matching hashes no longer prove that a tile
    // can be left alone.
    m_all = true;
}

int64_t RasterFrame::finish() {
    if (!m_recording) return 0;
    m_pixels += drawTiles(m_all);
    if (m_all) m_tilesDrawn = tileCount();
    m_recording = false;
    m_lastHashes.swap(m_hashes);
    m_known = true;
    return m_pixels;
}

}  // namespace platform
