#include "platform/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string>
#include <vector>

#include "platform/device/Log.h"
#include "platform/render/GpuBatcher.h"
#include "platform/render/RasterFrame.h"
#include "platform/render/RasterRowPool.h"


namespace platform {

namespace {

// The four corners of the rectangle (x0, y0)-(x1, y1) through m, in drawing order.
void QuadCorners(const RasterAffine& m, double x0, double y0, double x1, double y1, double px[4], double py[4]) {
    m.apply(x0, y0, px[0], py[0]);
    m.apply(x1, y0, px[1], py[1]);
    m.apply(x1, y1, px[2], py[2]);
    m.apply(x0, y1, px[3], py[3]);
}

double clamp01(double v) {
    if (!(v > 0.0)) return 0.0;  // NaN reads 0
    return v < 1.0 ? v : 1.0;
}

// v clamped to lo..hi (NaN reads lo), as an int.
int clampToInt(double v, int lo, int hi) {
    if (!(v > lo)) return lo;
    return v < hi ? static_cast<int>(v) : hi;
}

uint8_t toByte(double v) { return static_cast<uint8_t>(static_cast<int>(clamp01(v) * 255.0 + 0.5)); }

// b / 255.0 for every byte b: the very doubles the division gives, without a division per
// channel of every texel and every blended pixel.
struct ByteFractions {
    double of[256];
    constexpr ByteFractions() : of() {
        for (int b = 0; b < 256; ++b) of[b] = b / 255.0;
    }
};
constexpr ByteFractions kByte;

struct Rgba {
    double r = 0.0, g = 0.0, b = 0.0, a = 0.0;
};

// One edge of a quad outline, evaluated so that the two quads sharing it get exactly opposite
// values: the end points are taken in a fixed (lexicographic) order whatever the quad's winding,
// and the sign is chosen by which side the quad lies on.
struct Edge {
    double lx = 0.0, ly = 0.0;  // the lower end point
    double dx = 0.0, dy = 0.0;  // upper minus lower end point
    double sign = 1.0;          // +1 when the quad lies to the left of lower -> upper
    bool includeOnLine = false;

    // Sets up the edge p -> q of a quad containing (cx, cy); false when the quad is degenerate.
    bool setUp(double px, double py, double qx, double qy, double cx, double cy) {
        bool swap = qx < px || (qx == px && qy < py);
        lx = swap ? qx : px;
        ly = swap ? qy : py;
        dx = (swap ? px : qx) - lx;
        dy = (swap ? py : qy) - ly;
        double inside = raw(cx, cy);
        if (!(inside != 0.0) || !std::isfinite(inside)) return false;
        sign = inside > 0.0 ? 1.0 : -1.0;
        // The inward normal is sign * (-dy, dx). A centre on the line belongs to this quad when
        // the quad lies to the right of the line (a left edge), or above a horizontal one (a
        // bottom edge): an upright quad covers the centres in [xMin, xMax) x [yMin, yMax), as a
        // clip rectangle does.
        double nx = -sign * dy;
        double ny = sign * dx;
        includeOnLine = nx > 0.0 || (nx == 0.0 && ny > 0.0);
        return true;
    }
    double raw(double x, double y) const { return dx * (y - ly) - dy * (x - lx); }
    // Whether (x, y) is on the quad's side; `value` is the (scaled) distance from the line.
    bool inside(double x, double y, double& value) const {
        value = sign * raw(x, y);
        return value > 0.0 || (value == 0.0 && includeOnLine);
    }
};

int wrapIndex(int i, int size, TextureWrapMode wrap) {
    if (wrap == TextureWrapMode::Repeat) {
        int m = i % size;
        return m < 0 ? m + size : m;
    }
    return i < 0 ? 0 : (i >= size ? size - 1 : i);
}

// Keeps a texture coordinate in a range where the integer maths below cannot overflow.
double tameCoordinate(double u, TextureWrapMode wrap) {
    if (!std::isfinite(u)) return 0.0;
    if (wrap == TextureWrapMode::Repeat) return u - std::floor(u);
    return std::clamp(u, -1.0, 2.0);
}

Rgba texelAt(const RasterSource& src, int x, int y) {
    const uint8_t* p = src.texel(x, y);
    return {kByte.of[p[0]], kByte.of[p[1]], kByte.of[p[2]], kByte.of[p[3]]};
}

// Where a texture coordinate samples along one axis of the source: the texel (point filtering),
// or the two texels and the weight of the second (bilinear), wrapped.
struct AxisSample {
    int i0 = 0, i1 = 0;
    double frac = 0.0;
};

AxisSample axisSample(double u, int size, TextureWrapMode wrap, FilterMode filter) {
    u = tameCoordinate(u, wrap);
    double x = u * size;
    AxisSample out;
    if (filter == FilterMode::Point) {
        out.i0 = wrapIndex(static_cast<int>(std::floor(x)), size, wrap);
        return out;
    }
    x -= 0.5;
    double f0 = std::floor(x);
    out.frac = x - f0;
    int i = static_cast<int>(f0);
    out.i0 = wrapIndex(i, size, wrap);
    out.i1 = wrapIndex(i + 1, size, wrap);
    return out;
}

Rgba sampleAt(const RasterSource& src, const AxisSample& sx, const AxisSample& sy) {
    const double fx = sx.frac, fy = sy.frac;
    // On a texel's centre (a picture drawn at its own size) the other three weigh exactly nothing.
    if (src.filter == FilterMode::Point || (fx == 0.0 && fy == 0.0)) return texelAt(src, sx.i0, sy.i0);
    Rgba t00 = texelAt(src, sx.i0, sy.i0), t10 = texelAt(src, sx.i1, sy.i0);
    Rgba t01 = texelAt(src, sx.i0, sy.i1), t11 = texelAt(src, sx.i1, sy.i1);
    auto mix = [&](double c00, double c10, double c01, double c11) {
        double bottom = c00 * (1.0 - fx) + c10 * fx;
        double top = c01 * (1.0 - fx) + c11 * fx;
        return bottom * (1.0 - fy) + top * fy;
    };
    return {mix(t00.r, t10.r, t01.r, t11.r), mix(t00.g, t10.g, t01.g, t11.g), mix(t00.b, t10.b, t01.b, t11.b),
            mix(t00.a, t10.a, t01.a, t11.a)};
}

Rgba sample(const RasterSource& src, double u, double v) {
    return sampleAt(src, axisSample(u, src.width, src.wrap, src.filter), axisSample(v, src.height, src.wrap, src.filter));
}

// One column (or row) of an upright quad: of its four edges only two depend on x (or y), so
// whether a pixel centre is inside them, the position across the quad and where the texture is
// sampled are the same all along the column (or row) and are worked out once.
struct AxisSpan {
    bool inside = false;
    double f = 0.0;  // s (or t)
    AxisSample texture;
};

// Scratch of the upright quads' columns and rows, kept from draw to draw.
thread_local std::vector<AxisSpan> t_columns;
thread_local std::vector<AxisSpan> t_rows;

#if defined(__SSE2__)
// Two channels at a time: each lane does the very IEEE operations of one channel of the plain
// code, in the same order (no fused multiply-add), so the bytes are the same.
struct Pair2 {
    __m128d rg, ba;
};

[[gnu::always_inline]] inline __m128d clamp01(__m128d v) {
    // maxpd gives its second operand for NaN, as clamp01 reads NaN as 0; -0 becomes +0 as well.
    return _mm_min_pd(_mm_max_pd(v, _mm_setzero_pd()), _mm_set1_pd(1.0));
}

[[gnu::always_inline]] inline Pair2 fractions(const uint8_t* p) {
    return {_mm_set_pd(kByte.of[p[1]], kByte.of[p[0]]), _mm_set_pd(kByte.of[p[3]], kByte.of[p[2]])};
}

// toByte of the four channels, stored.
[[gnu::always_inline]] inline void storeBytes(uint8_t* dst, __m128d rg, __m128d ba) {
    const __m128d k255 = _mm_set1_pd(255.0), half = _mm_set1_pd(0.5);
    const __m128i lo = _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(clamp01(rg), k255), half));
    const __m128i hi = _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(clamp01(ba), k255), half));
    const __m128i four = _mm_unpacklo_epi64(lo, hi);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(four, four), _mm_setzero_si128());
    const int packed = _mm_cvtsi128_si32(bytes);
    std::memcpy(dst, &packed, 4);
}

[[gnu::always_inline]] inline void blendPair(uint8_t* dst, __m128d rg, __m128d ba) {
    const double a = clamp01(_mm_cvtsd_f64(_mm_unpackhi_pd(ba, ba)));
    // Nothing of the source: every channel would come back as it was (b / 255 * 255 rounds to b).
    if (a == 0.0) return;
    // All of the source: what was under weighs an exact zero (x * 1 + y * 0 is x), so it is not
    // read.
    if (a == 1.0) {
        storeBytes(dst, clamp01(rg), _mm_move_sd(_mm_set1_pd(1.0), clamp01(ba)));
        return;
    }
    const __m128d va = _mm_set1_pd(a), keep = _mm_set1_pd(1.0 - a);
    const Pair2 under = fractions(dst);
    // rgb = src·a + dst·(1 − a); alpha = a + dst·(1 − a), a being 1·a exactly.
    const __m128d srcBa = _mm_move_sd(_mm_set1_pd(1.0), clamp01(ba));
    const __m128d outRg = _mm_add_pd(_mm_mul_pd(clamp01(rg), va), _mm_mul_pd(under.rg, keep));
    const __m128d outBa = _mm_add_pd(_mm_mul_pd(srcBa, va), _mm_mul_pd(under.ba, keep));
    storeBytes(dst, outRg, outBa);
}

[[gnu::always_inline]] inline void blend(uint8_t* dst, Rgba src) {
    blendPair(dst, _mm_set_pd(src.g, src.r), _mm_set_pd(src.a, src.b));
}
#else
[[gnu::always_inline]] inline void blend(uint8_t* dst, Rgba src) {
    double a = clamp01(src.a);
    // Nothing of the source: every channel would come back as it was (b / 255 * 255 rounds to b).
    if (a == 0.0) return;
    double keep = 1.0 - a;
    double r = clamp01(src.r) * a + kByte.of[dst[0]] * keep;
    double g = clamp01(src.g) * a + kByte.of[dst[1]] * keep;
    double b = clamp01(src.b) * a + kByte.of[dst[2]] * keep;
    double outA = a + kByte.of[dst[3]] * keep;
    dst[0] = toByte(r);
    dst[1] = toByte(g);
    dst[2] = toByte(b);
    dst[3] = toByte(outA);
}
#endif

// Whether an opaque texel blended at full alpha gives back its own bytes (b / 255 * 255 rounding
// to b, for every b), so that it can be copied.
bool opaqueBlendCopies() {
    for (int b = 0; b < 256; ++b)
        if (toByte(kByte.of[b] * 1.0 + kByte.of[255 - b] * 0.0) != b) return false;
    return true;
}
const bool kOpaqueCopies = opaqueBlendCopies();

// The largest double below 1: keeps s and t inside the quad's last texel on an included edge.
constexpr double kBelowOne = 0x1.fffffffffffffp-1;

// Pieces of at least this many pixels share their rows out among the row pool's threads.
constexpr int64_t kParallelPixels = 16 * 1024;

// Fraction of a turn, 0..1, of the direction (dx, dy) (0 along +x, counter-clockwise).
double turnOf(double dx, double dy) {
    double t = std::atan2(dy, dx) / (2.0 * 3.14159265358979323846);
    return t < 0.0 ? t + 1.0 : (t >= 1.0 ? t - 1.0 : t);
}

// How far round a sweep of `range` turns the direction `turn` is, 0..1. `start` is where the
// sweep begins when turning counter-clockwise; a clockwise sweep of less than a full turn begins
// at the other end of the range.
double sweepFraction(double turn, double start, double range, bool clockwise) {
    double rel = turn - start;
    rel -= std::floor(rel);  // 0..1 turns counter-clockwise from start
    if (range < 1.0) {
        // A point of the quad just outside the range only got there by rounding.
        if (rel > range) rel = rel > (1.0 + range) / 2.0 ? 0.0 : range;
        return (clockwise ? range - rel : rel) / range;
    }
    return clockwise ? (rel == 0.0 ? 0.0 : 1.0 - rel) : rel;
}

// Whether a sweep of `range` turns round the pivot (ps, pt), beginning at `start`, has reached the
// point (s, t) once it has swept `amount` of its range. The pivot itself is always covered.
bool sweepCovers(double s, double t, double ps, double pt, double start, double range, bool clockwise,
                 double amount) {
    double dx = s - ps, dy = t - pt;
    if (dx == 0.0 && dy == 0.0) return true;
    return sweepFraction(turnOf(dx, dy), start, range, clockwise) < amount;
}

}  // namespace

bool RasterFill::covers(double s, double t) const {
    double amt = clamp01(amount);
    if (amt <= 0.0) return false;
    if (amt >= 1.0) return true;
    // An origin outside 0..3 reads as 0 (for the straight fills anything but 1 already does).
    int o = origin < 0 || origin > 3 ? 0 : origin;
    switch (method) {
        case RasterFillMethod::Horizontal:
            return (o == 1 ? 1.0 - s : s) < amt;
        case RasterFillMethod::Vertical:
            return (o == 1 ? 1.0 - t : t) < amt;
        case RasterFillMethod::Radial90: {
            // Pivot corners and where their quarter starts, counter-clockwise, in turns.
            static constexpr double cs[4] = {0.0, 0.0, 1.0, 1.0};
            static constexpr double ct[4] = {0.0, 1.0, 1.0, 0.0};
            static constexpr double start[4] = {0.0, 0.75, 0.5, 0.25};
            return sweepCovers(s, t, cs[o], ct[o], start[o], 0.25, clockwise, amt);
        }
        case RasterFillMethod::Radial180: {
            // Pivots at the middle of an edge.
            static constexpr double cs[4] = {0.5, 0.0, 0.5, 1.0};
            static constexpr double ct[4] = {0.0, 0.5, 1.0, 0.5};
            static constexpr double start[4] = {0.0, 0.75, 0.5, 0.25};
            return sweepCovers(s, t, cs[o], ct[o], start[o], 0.5, clockwise, amt);
        }
        case RasterFillMethod::Radial360: {
            static constexpr double start[4] = {0.75, 0.0, 0.25, 0.5};
            return sweepCovers(s, t, 0.5, 0.5, start[o], 1.0, clockwise, amt);
        }
    }
    return false;
}

void Rasterizer::clear(Color color) {
    clear(color, Rect(0.0f, 0.0f, static_cast<float>(m_target.width), static_cast<float>(m_target.height)));
}

void Rasterizer::clear(Color color, Rect region) {
    if (m_target.empty()) return;
    if (m_recorder != nullptr && m_gpu == nullptr) {
        RasterCommand command;
        command.kind = RasterCommand::Kind::Clear;
        command.clip = region;
        command.color = color;
        m_recorder->record(command);
        return;
    }
    if (m_gpu != nullptr) {
        const std::optional<GpuClip> box = m_gpu->clipOf(region.xMin(), region.yMin(), region.xMax(), region.yMax());
        if (!box) return;
        const double x0 = box->x, x1 = box->x + box->width;
        const double top = m_target.height - box->y, bottom = top - box->height;
        const double px[4] = {x0, x1, x1, x0}, py[4] = {bottom, bottom, top, top}, uv[4] = {0, 0, 0, 0};
        m_gpu->quad(nullptr, GpuBlend::Replace, std::nullopt, px, py, uv, uv, color);
        return;
    }
    uint8_t bytes[4] = {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
    // Pixels whose centre x + 0.5 is in [xMin, xMax): x from ceil(xMin - 0.5) to ceil(xMax - 0.5) - 1.
    double xMin = region.xMin(), xMax = region.xMax(), yMin = region.yMin(), yMax = region.yMax();
    if (!std::isfinite(xMin + xMax + yMin + yMax)) return;
    int px0 = clampToInt(std::ceil(xMin - 0.5), 0, m_target.width);
    int px1 = clampToInt(std::ceil(xMax - 0.5), 0, m_target.width);
    int py0 = clampToInt(std::ceil(yMin - 0.5), 0, m_target.height);
    int py1 = clampToInt(std::ceil(yMax - 0.5), 0, m_target.height);
    if (m_region) {
        px0 = std::max(px0, m_regionX0);
        px1 = std::min(px1, m_regionX1);
        py0 = std::max(py0, m_regionY0);
        py1 = std::min(py1, m_regionY1);
    }
    if (px1 <= px0) return;
    for (int y = py0; y < py1; ++y) {
        uint8_t* row = m_target.pixel(px0, y);
        std::copy(bytes, bytes + 4, row);
        // Doubling copies: the row fills in a few block copies.
        size_t done = 4, total = static_cast<size_t>(px1 - px0) * 4;
        while (done < total) {
            const size_t n = std::min(done, total - done);
            std::copy(row, row + n, row + done);
            done += n;
        }
    }
}

Rasterizer::Piece Rasterizer::pieceOf(const RasterQuad& quad) {
    Piece p;
    p.x0 = quad.local.xMin();
    p.x1 = quad.local.xMax();
    p.y0 = quad.local.yMin();
    p.y1 = quad.local.yMax();
    // uv.min lands on local.min even when the rectangle was given with a negative size.
    p.u0 = quad.local.width >= 0.0f ? quad.uv.x : quad.uv.x + quad.uv.width;
    p.u1 = quad.local.width >= 0.0f ? quad.uv.x + quad.uv.width : quad.uv.x;
    p.v0 = quad.local.height >= 0.0f ? quad.uv.y : quad.uv.y + quad.uv.height;
    p.v1 = quad.local.height >= 0.0f ? quad.uv.y + quad.uv.height : quad.uv.y;
    p.tint = quad.tint;
    RasterAffine mirror;
    if (quad.flipX) {
        mirror.a = -1.0;
        mirror.tx = p.x0 + p.x1;
    }
    if (quad.flipY) {
        mirror.d = -1.0;
        mirror.ty = p.y0 + p.y1;
    }
    p.toTarget = quad.toTarget * mirror;
    return p;
}

int64_t Rasterizer::drawPiece(const Piece& piece, Shade shade, const RasterSource* source, const RasterFill* fill,
                              RasterMask* maskOut, float alphaCutoff) const {
    if (m_recorder != nullptr && m_gpu == nullptr && shade != Shade::Mask) {
        RasterCommand command;
        command.kind = shade == Shade::Solid ? RasterCommand::Kind::Solid : RasterCommand::Kind::Texture;
        command.piece = piece;
        if (source != nullptr) command.source = *source;
        if (fill != nullptr) command.fill = *fill;
        command.clip = m_clip;
        command.mask = m_mask;
        command.maskMode = m_maskMode;
        m_recorder->record(command);
        return 0;
    }
    if (m_gpu == nullptr || shade == Shade::Mask) return rasterPiece(piece, shade, source, fill, maskOut, alphaCutoff);
    if (gpuPiece(piece, shade, source, fill)) return 0;
    return compositePiece(piece, shade, source, fill);
}

bool Rasterizer::gpuPiece(const Piece& piece, Shade shade, const RasterSource* source, const RasterFill* fill) const {
    if (fill != nullptr) return false;
    if (!(piece.x1 > piece.x0) || !(piece.y1 > piece.y0)) return true;  // nothing to draw
    double clipX0 = 0.0, clipY0 = 0.0, clipX1 = m_target.width, clipY1 = m_target.height;
    if (m_clip) {
        clipX0 = std::max(clipX0, static_cast<double>(m_clip->xMin()));
        clipY0 = std::max(clipY0, static_cast<double>(m_clip->yMin()));
        clipX1 = std::min(clipX1, static_cast<double>(m_clip->xMax()));
        clipY1 = std::min(clipY1, static_cast<double>(m_clip->yMax()));
    }
    // A mask that is one rectangle is a clip; nothing else is.
    if (m_maskMode != RasterMaskMode::None) {
        const RasterMask::Shape shape = m_mask != nullptr ? m_mask->shape() : RasterMask::Shape::Empty;
        if (m_maskMode == RasterMaskMode::VisibleInside) {
            if (shape == RasterMask::Shape::Empty) return true;  // nothing covers: nothing shows
            if (shape != RasterMask::Shape::Rectangle) return false;
            const RasterMask::Box& b = m_mask->box();
            clipX0 = std::max(clipX0, static_cast<double>(b.x0));
            clipY0 = std::max(clipY0, static_cast<double>(b.y0));
            clipX1 = std::min(clipX1, static_cast<double>(b.x1));
            clipY1 = std::min(clipY1, static_cast<double>(b.y1));
        } else if (shape != RasterMask::Shape::Empty) {
            return false;
        }
    }
    const std::optional<GpuClip> clip = m_gpu->clipOf(clipX0, clipY0, clipX1, clipY1);
    if (!clip) return true;  // no pixel is left to draw on
    if (shade != Shade::Solid && source->wrap == TextureWrapMode::Repeat) {
        // The GPU's textures stop at their edges: a repeat beyond them is drawn on the CPU.
        const double lo = std::min({piece.u0, piece.u1, piece.v0, piece.v1});
        const double hi = std::max({piece.u0, piece.u1, piece.v0, piece.v1});
        if (lo < 0.0 || hi > 1.0) return false;
    }
    const RasterAffine& m = piece.toTarget;
    double px[4], py[4];
    QuadCorners(m, piece.x0, piece.y0, piece.x1, piece.y1, px, py);
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(px[i]) || !std::isfinite(py[i])) return true;
    if (!(m.determinant() != 0.0)) return true;  // a quad of no area
    const double u[4] = {piece.u0, piece.u1, piece.u1, piece.u0};
    const double v[4] = {piece.v0, piece.v0, piece.v1, piece.v1};
    return m_gpu->quad(shade == Shade::Solid ? nullptr : source, GpuBlend::Alpha, clip, px, py, u, v, piece.tint);
}

int64_t Rasterizer::compositePiece(const Piece& piece, Shade shade, const RasterSource* source,
                                   const RasterFill* fill) const {
    const int64_t drawn = rasterPiece(piece, shade, source, fill, nullptr, 0.0f);
    if (drawn == 0) return 0;
    // Every pixel the piece can have touched: its corners' box, within the target.
    const RasterAffine& m = piece.toTarget;
    double px[4], py[4];
    QuadCorners(m, piece.x0, piece.y0, piece.x1, piece.y1, px, py);
    const int x0 = clampToInt(std::floor(std::min({px[0], px[1], px[2], px[3]}) - 0.5), 0, m_target.width - 1);
    const int x1 = clampToInt(std::ceil(std::max({px[0], px[1], px[2], px[3]}) - 0.5), 0, m_target.width - 1);
    const int y0 = clampToInt(std::floor(std::min({py[0], py[1], py[2], py[3]}) - 0.5), 0, m_target.height - 1);
    const int y1 = clampToInt(std::ceil(std::max({py[0], py[1], py[2], py[3]}) - 0.5), 0, m_target.height - 1);
    m_gpu->composite(m_target, x0, y0, x1, y1, std::nullopt);
    for (int y = y0; y <= y1; ++y) std::fill(m_target.pixel(x0, y), m_target.pixel(x1, y) + 4, uint8_t{0});
    return drawn;
}

int64_t Rasterizer::rasterPiece(const Piece& piece, Shade shade, const RasterSource* source, const RasterFill* fill,
                                RasterMask* maskOut, float alphaCutoff) const {
    if (m_target.empty() && shade != Shade::Mask) return 0;
    if (!(piece.x1 > piece.x0) || !(piece.y1 > piece.y0)) return 0;
    const RasterAffine& m = piece.toTarget;
    double px[4], py[4];
    QuadCorners(m, piece.x0, piece.y0, piece.x1, piece.y1, px, py);
    double cx, cy;
    m.apply((piece.x0 + piece.x1) * 0.5, (piece.y0 + piece.y1) * 0.5, cx, cy);
    // Edges: 0 bottom (t = 0), 1 right (s = 1), 2 top (t = 1), 3 left (s = 0).
    Edge edges[4];
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        if (!edges[i].setUp(px[i], py[i], px[j], py[j], cx, cy)) return 0;
    }

    int width = shade == Shade::Mask ? maskOut->width() : m_target.width;
    int height = shade == Shade::Mask ? maskOut->height() : m_target.height;
    double minX = std::min({px[0], px[1], px[2], px[3]}), maxX = std::max({px[0], px[1], px[2], px[3]});
    double minY = std::min({py[0], py[1], py[2], py[3]}), maxY = std::max({py[0], py[1], py[2], py[3]});
    if (shade != Shade::Mask && m_clip) {
        minX = std::max(minX, static_cast<double>(m_clip->xMin()));
        maxX = std::min(maxX, static_cast<double>(m_clip->xMax()));
        minY = std::max(minY, static_cast<double>(m_clip->yMin()));
        maxY = std::min(maxY, static_cast<double>(m_clip->yMax()));
    }
    if (!(minX <= maxX) || !(minY <= maxY)) return 0;
    // Every pixel whose centre can be inside, within the target.
    int x0 = clampToInt(std::floor(minX - 0.5), 0, width);
    int x1 = clampToInt(std::ceil(maxX - 0.5), -1, width - 1);
    int y0 = clampToInt(std::floor(minY - 0.5), 0, height);
    int y1 = clampToInt(std::ceil(maxY - 0.5), -1, height - 1);
    if (m_region && shade != Shade::Mask) {
        // Every value below is worked out per pixel (or per column and row) from the quad
        // alone, so a piece cut to the region draws the region's pixels as the whole one does.
        x0 = std::max(x0, m_regionX0);
        x1 = std::min(x1, m_regionX1 - 1);
        y0 = std::max(y0, m_regionY0);
        y1 = std::min(y1, m_regionY1 - 1);
    }

    double clipX0 = 0, clipX1 = 0, clipY0 = 0, clipY1 = 0;
    bool clipped = shade != Shade::Mask && m_clip.has_value();
    if (clipped) {
        clipX0 = m_clip->xMin();
        clipX1 = m_clip->xMax();
        clipY0 = m_clip->yMin();
        clipY1 = m_clip->yMax();
    }
    Rgba tint{piece.tint.r, piece.tint.g, piece.tint.b, piece.tint.a};
    if (x1 < x0 || y1 < y0) return 0;

    // An upright quad (bottom and top edges horizontal, left and right vertical, as every
    // unrotated sprite and UI quad is): its columns and rows are worked out once. Each value is
    // the one the per-pixel maths below gives (the edges that are left out add an exact zero).
    const bool upright =
        edges[0].dy == 0.0 && edges[2].dy == 0.0 && edges[1].dx == 0.0 && edges[3].dx == 0.0;
    if (upright) {
        const bool sampled = shade != Shade::Solid;
        t_columns.resize(static_cast<size_t>(x1 - x0 + 1));
        const double anyY = y0 + 0.5;
        for (int x = x0; x <= x1; ++x) {
            AxisSpan& col = t_columns[static_cast<size_t>(x - x0)];
            double e1, e3;
            col.inside = edges[1].inside(x + 0.5, anyY, e1) && edges[3].inside(x + 0.5, anyY, e3);
            if (!col.inside) continue;
            col.f = std::min(e3 / (e3 + e1), kBelowOne);
            if (sampled)
                col.texture = axisSample(piece.u0 + col.f * (piece.u1 - piece.u0), source->width, source->wrap, source->filter);
        }
        t_rows.resize(static_cast<size_t>(y1 - y0 + 1));
        const double anyX = x0 + 0.5;
        for (int y = y0; y <= y1; ++y) {
            AxisSpan& row = t_rows[static_cast<size_t>(y - y0)];
            double e0, e2;
            row.inside = edges[0].inside(anyX, y + 0.5, e0) && edges[2].inside(anyX, y + 0.5, e2);
            if (!row.inside) continue;
            row.f = std::min(e0 / (e0 + e2), kBelowOne);
            if (sampled)
                row.texture = axisSample(piece.v0 + row.f * (piece.v1 - piece.v0), source->height, source->wrap, source->filter);
        }
    }

    // Rows go to the row pool's threads for a large piece: each pixel depends only on itself, so
    // the picture is the same however the rows are shared out. (The scratch is this thread's.)
    // Marks in a mask are made on the asking thread: the mask's bookkeeping is not shared.
    const bool large = static_cast<int64_t>(x1 - x0 + 1) * (y1 - y0 + 1) >= kParallelPixels && shade != Shade::Mask &&
                       !m_region;
    if (upright && shade == Shade::Mask) {
        // A mask's coverage needs only the sampled alpha, the very value the general loop
        // compares.
        const AxisSpan* columns = t_columns.data() - x0;
        const AxisSpan* rows = t_rows.data() - y0;
        const bool point = source->filter == FilterMode::Point;
        auto markRows = [&](int from, int to) -> int64_t {
            int64_t count = 0;
            for (int y = from; y < to; ++y) {
                const AxisSpan& row = rows[y];
                if (!row.inside) continue;
                const uint8_t* r0 = source->texel(0, row.texture.i0) + 3;
                const uint8_t* r1 = point ? r0 : source->texel(0, row.texture.i1) + 3;
                const double fy = row.texture.frac;
                for (int x = x0; x <= x1; ++x) {
                    const AxisSpan& col = columns[x];
                    if (!col.inside) continue;
                    const double fx = col.texture.frac;
                    double a;
                    if (point || (fx == 0.0 && fy == 0.0)) {
                        a = kByte.of[r0[static_cast<size_t>(col.texture.i0) * 4]];
                    } else {
                        const size_t i0 = static_cast<size_t>(col.texture.i0) * 4, i1 = static_cast<size_t>(col.texture.i1) * 4;
                        double bottom = kByte.of[r0[i0]] * (1.0 - fx) + kByte.of[r0[i1]] * fx;
                        double top = kByte.of[r1[i0]] * (1.0 - fx) + kByte.of[r1[i1]] * fx;
                        a = bottom * (1.0 - fy) + top * fy;
                    }
                    if (a > alphaCutoff) {
                        maskOut->cover(x, y);
                        ++count;
                    }
                }
            }
            return count;
        };
        return markRows(y0, y1 + 1);
    }
    if (upright && shade != Shade::Mask && fill == nullptr) {
        // The common case, sprites and UI: the clip becomes a range of columns and rows, texel
        // rows are found once a row, and an opaque texel under a white tint is copied. Every
        // pixel comes out as the general loop below makes it.
        if (clipped && std::isnan(clipX0 + clipX1 + clipY0 + clipY1)) return 0;
        int xs = x0, xe = x1, ys = y0, ye = y1;
        if (clipped) {
            xs = std::max(xs, clampToInt(std::ceil(clipX0 - 0.5), x0, x1 + 1));
            xe = std::min(xe, clampToInt(std::ceil(clipX1 - 0.5), x0, x1 + 1) - 1);
            ys = std::max(ys, clampToInt(std::ceil(clipY0 - 0.5), y0, y1 + 1));
            ye = std::min(ye, clampToInt(std::ceil(clipY1 - 0.5), y0, y1 + 1) - 1);
        }
        while (xs <= xe && !t_columns[static_cast<size_t>(xs - x0)].inside) ++xs;
        while (xe >= xs && !t_columns[static_cast<size_t>(xe - x0)].inside) --xe;
        if (xs > xe || ys > ye) return 0;
        const AxisSpan* columns = t_columns.data() - x0;  // indexed by x
        const AxisSpan* rows = t_rows.data() - y0;        // indexed by y
        const bool white = tint.r == 1.0 && tint.g == 1.0 && tint.b == 1.0 && tint.a == 1.0;
        const bool copyOpaque = white && kOpaqueCopies;
        // A solid colour that covers: the same bytes on every pixel.
        const bool solidCopy = shade == Shade::Solid && tint.a >= 1.0;
        uint8_t solidBytes[4] = {0, 0, 0, 0};
        if (solidCopy) blend(solidBytes, tint);
        const bool point = shade != Shade::Solid && source->filter == FilterMode::Point;
        const bool masked = m_maskMode != RasterMaskMode::None;
        const bool inside = m_maskMode == RasterMaskMode::VisibleInside;
        auto drawUpright = [&](int from, int to) -> int64_t {
            int64_t count = 0;
            bool blended = false;  // lastUnder blended with the solid colour gives lastOver
            uint32_t lastUnder = 0, lastOver = 0;
#if defined(__SSE2__)
            const __m128d tintRg = _mm_set_pd(tint.g, tint.r), tintBa = _mm_set_pd(tint.a, tint.b);
#endif
            from = std::max(from, ys);
            to = std::min(to, ye + 1);
            for (int y = from; y < to; ++y) {
                const AxisSpan& row = rows[y];
                if (!row.inside) continue;
                const uint8_t* r0 = shade != Shade::Solid ? source->texel(0, row.texture.i0) : nullptr;
                const uint8_t* r1 = shade != Shade::Solid && !point ? source->texel(0, row.texture.i1) : nullptr;
                const double fy = row.texture.frac;
                uint8_t* out = m_target.pixel(xs, y);
                for (int x = xs; x <= xe; ++x, out += 4) {
                    const AxisSpan& col = columns[x];
                    if (!col.inside) continue;
                    if (masked) {
                        bool covered = m_mask != nullptr && m_mask->covered(x, y);
                        if (covered != inside) continue;
                    }
                    ++count;
                    if (shade == Shade::Solid) {
                        if (solidCopy) {
                            std::copy(solidBytes, solidBytes + 4, out);
                        } else {
                            // A see-through colour gives the same bytes over the same bytes: runs
                            // of one background blend once.
                            uint32_t under;
                            std::memcpy(&under, out, 4);
                            if (!blended || under != lastUnder) {
                                lastUnder = under;
                                blend(out, tint);
                                std::memcpy(&lastOver, out, 4);
                                blended = true;
                            } else {
                                std::memcpy(out, &lastOver, 4);
                            }
                        }
                        continue;
                    }
                    const double fx = col.texture.frac;
                    Rgba texel;
                    if (point || (fx == 0.0 && fy == 0.0)) {
                        const uint8_t* p = r0 + static_cast<size_t>(col.texture.i0) * 4;
                        // No alpha blends to what was there, whatever the tint.
                        if (p[3] == 0) continue;
                        if (copyOpaque && p[3] == 255) {
                            std::copy(p, p + 4, out);
                            continue;
                        }
                        texel = {kByte.of[p[0]], kByte.of[p[1]], kByte.of[p[2]], kByte.of[p[3]]};
                    } else {
                        const uint8_t* p00 = r0 + static_cast<size_t>(col.texture.i0) * 4;
                        const uint8_t* p10 = r0 + static_cast<size_t>(col.texture.i1) * 4;
                        const uint8_t* p01 = r1 + static_cast<size_t>(col.texture.i0) * 4;
                        const uint8_t* p11 = r1 + static_cast<size_t>(col.texture.i1) * 4;
                        if ((p00[3] | p10[3] | p01[3] | p11[3]) == 0) continue;
                        // Four equal opaque texels mix to that texel within a few units in the
                        // last place, which a white tint's blend rounds back to its very bytes.
                        if (copyOpaque && p00[3] == 255) {
                            uint32_t t00, t10, t01, t11;
                            std::memcpy(&t00, p00, 4);
                            std::memcpy(&t10, p10, 4);
                            std::memcpy(&t01, p01, 4);
                            std::memcpy(&t11, p11, 4);
                            if (t00 == t10 && t00 == t01 && t00 == t11) {
                                std::memcpy(out, p00, 4);
                                continue;
                            }
                        }
#if defined(__SSE2__)
                        const __m128d wx0 = _mm_set1_pd(1.0 - fx), wx1 = _mm_set1_pd(fx);
                        const __m128d wy0 = _mm_set1_pd(1.0 - fy), wy1 = _mm_set1_pd(fy);
                        const Pair2 c00 = fractions(p00), c10 = fractions(p10), c01 = fractions(p01), c11 = fractions(p11);
                        auto mix = [&](__m128d v00, __m128d v10, __m128d v01, __m128d v11) {
                            const __m128d bottom = _mm_add_pd(_mm_mul_pd(v00, wx0), _mm_mul_pd(v10, wx1));
                            const __m128d top = _mm_add_pd(_mm_mul_pd(v01, wx0), _mm_mul_pd(v11, wx1));
                            return _mm_add_pd(_mm_mul_pd(bottom, wy0), _mm_mul_pd(top, wy1));
                        };
                        __m128d rg = mix(c00.rg, c10.rg, c01.rg, c11.rg);
                        __m128d ba = mix(c00.ba, c10.ba, c01.ba, c11.ba);
                        if (!white) {
                            rg = _mm_mul_pd(rg, tintRg);
                            ba = _mm_mul_pd(ba, tintBa);
                        }
                        blendPair(out, rg, ba);
                        continue;
#else
                        auto mix = [&](int c) {
                            double bottom = kByte.of[p00[c]] * (1.0 - fx) + kByte.of[p10[c]] * fx;
                            double top = kByte.of[p01[c]] * (1.0 - fx) + kByte.of[p11[c]] * fx;
                            return bottom * (1.0 - fy) + top * fy;
                        };
                        texel = {mix(0), mix(1), mix(2), mix(3)};
#endif
                    }
                    if (!white) texel = {texel.r * tint.r, texel.g * tint.g, texel.b * tint.b, texel.a * tint.a};
                    blend(out, texel);
                }
            }
            return count;
        };
        return large ? RasterRowPool::forBands(ys, ye + 1, drawUpright) : drawUpright(ys, ye + 1);
    }
    const AxisSpan* columns = upright ? t_columns.data() : nullptr;
    const AxisSpan* rows = upright ? t_rows.data() : nullptr;
    auto drawRows = [&](int from, int to) -> int64_t {
        int64_t count = 0;
        for (int y = from; y < to; ++y) {
            double sy = y + 0.5;
            if (clipped && !(sy >= clipY0 && sy < clipY1)) continue;
            const AxisSpan* row = rows != nullptr ? &rows[y - y0] : nullptr;
            if (row != nullptr && !row->inside) continue;
            for (int x = x0; x <= x1; ++x) {
                double sx = x + 0.5;
                if (clipped && !(sx >= clipX0 && sx < clipX1)) continue;
                const AxisSpan* col = columns != nullptr ? &columns[x - x0] : nullptr;
                double e[4] = {0.0, 0.0, 0.0, 0.0};
                if (col != nullptr) {
                    if (!col->inside) continue;
                } else if (!edges[0].inside(sx, sy, e[0]) || !edges[1].inside(sx, sy, e[1]) ||
                           !edges[2].inside(sx, sy, e[2]) || !edges[3].inside(sx, sy, e[3])) {
                    continue;
                }
                if (shade != Shade::Mask && m_maskMode != RasterMaskMode::None) {
                    bool covered = m_mask != nullptr && m_mask->covered(x, y);
                    if (covered != (m_maskMode == RasterMaskMode::VisibleInside)) continue;
                }
                // Position inside the quad, 0..1 along local x (s) and local y (t).
                double s = col != nullptr ? col->f : std::min(e[3] / (e[3] + e[1]), kBelowOne);
                double t = row != nullptr ? row->f : std::min(e[0] / (e[0] + e[2]), kBelowOne);
                if (fill != nullptr && !fill->covers(s, t)) continue;
                Rgba c = tint;
                if (shade != Shade::Solid) {
                    Rgba texel = col != nullptr ? sampleAt(*source, col->texture, row->texture)
                                                : sample(*source, piece.u0 + s * (piece.u1 - piece.u0),
                                                         piece.v0 + t * (piece.v1 - piece.v0));
                    if (shade == Shade::Mask) {
                        if (texel.a > alphaCutoff) {
                            maskOut->cover(x, y);
                            ++count;
                        }
                        continue;
                    }
                    c = {texel.r * tint.r, texel.g * tint.g, texel.b * tint.b, texel.a * tint.a};
                }
                blend(m_target.pixel(x, y), c);
                ++count;
            }
        }
        return count;
    };
    return large ? RasterRowPool::forBands(y0, y1 + 1, drawRows) : drawRows(y0, y1 + 1);
}

void Rasterizer::setRegion(int x0, int y0, int x1, int y1) {
    m_region = true;
    m_regionX0 = x0;
    m_regionY0 = y0;
    m_regionX1 = x1;
    m_regionY1 = y1;
}

void Rasterizer::draw(const RasterCommand& command) {
    if (command.kind == RasterCommand::Kind::Clear) {
        if (command.clip) clear(command.color, *command.clip);
        return;
    }
    const std::optional<Rect> clip = m_clip;
    const RasterMask* mask = m_mask;
    const RasterMaskMode mode = m_maskMode;
    m_clip = command.clip;
    m_mask = command.mask;
    m_maskMode = command.maskMode;
    if (command.kind == RasterCommand::Kind::Solid)
        m_pixels += drawPiece(command.piece, Shade::Solid, nullptr, nullptr, nullptr, 0.0f);
    else if (!command.source.empty())
        m_pixels += drawPiece(command.piece, Shade::Texture, &command.source, command.fill ? &*command.fill : nullptr,
                              nullptr, 0.0f);
    m_clip = clip;
    m_mask = mask;
    m_maskMode = mode;
}

void Rasterizer::drawQuad(const RasterQuad& quad, const RasterSource& source) {
    if (source.empty()) return;
    m_pixels += drawPiece(pieceOf(quad), Shade::Texture, &source, nullptr, nullptr, 0.0f);
}

void Rasterizer::drawSolid(const RasterQuad& quad) {
    m_pixels += drawPiece(pieceOf(quad), Shade::Solid, nullptr, nullptr, nullptr, 0.0f);
}

void Rasterizer::drawFilled(const RasterQuad& quad, const RasterSource& source, const RasterFill& fill) {
    if (source.empty()) return;
    m_pixels += drawPiece(pieceOf(quad), Shade::Texture, &source, &fill, nullptr, 0.0f);
}

void Rasterizer::drawIntoMask(RasterMask& mask, const RasterQuad& quad, const RasterSource& source, float alphaCutoff) const {
    if (source.empty() || mask.width() <= 0 || mask.height() <= 0) return;
    const Piece piece = pieceOf(quad);
    mask.noteDraw(RasterFrame::maskDrawHash(piece, source, alphaCutoff));
    drawPiece(piece, Shade::Mask, &source, nullptr, &mask, alphaCutoff);
}

uint64_t Rasterizer::maskDrawHash(const RasterQuad& quad, const RasterSource& source, float alphaCutoff) {
    return RasterFrame::maskDrawHash(pieceOf(quad), source, alphaCutoff);
}

void Rasterizer::drawSliced(const RasterQuad& quad, const RasterSource& source, RasterBorder border, float unitsPerTexel) {
    if (source.empty()) return;
    Piece whole = pieceOf(quad);
    auto texels = [](float v) { return std::isfinite(v) && v > 0.0f ? static_cast<double>(v) : 0.0; };
    double scale = std::isfinite(unitsPerTexel) && unitsPerTexel > 0.0f ? unitsPerTexel : 0.0;
    // Border widths in local units, shrunk in proportion when the quad is too small for both.
    double left = texels(border.left) * scale, right = texels(border.right) * scale;
    double bottom = texels(border.bottom) * scale, top = texels(border.top) * scale;
    double w = whole.x1 - whole.x0, h = whole.y1 - whole.y0;
    if (left + right > w && left + right > 0.0) {
        double k = w / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > h && bottom + top > 0.0) {
        double k = h / (bottom + top);
        bottom *= k;
        top *= k;
    }
    // The borders in uv keep their texel size, whatever room they get.
    double du = whole.u1 >= whole.u0 ? 1.0 : -1.0, dv = whole.v1 >= whole.v0 ? 1.0 : -1.0;
    double xs[4] = {whole.x0, whole.x0 + left, whole.x1 - right, whole.x1};
    double ys[4] = {whole.y0, whole.y0 + bottom, whole.y1 - top, whole.y1};
    double us[4] = {whole.u0, whole.u0 + du * texels(border.left) / source.width,
                    whole.u1 - du * texels(border.right) / source.width, whole.u1};
    double vs[4] = {whole.v0, whole.v0 + dv * texels(border.bottom) / source.height,
                    whole.v1 - dv * texels(border.top) / source.height, whole.v1};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Piece p = whole;
            p.x0 = xs[col];
            p.x1 = xs[col + 1];
            p.y0 = ys[row];
            p.y1 = ys[row + 1];
            p.u0 = us[col];
            p.u1 = us[col + 1];
            p.v0 = vs[row];
            p.v1 = vs[row + 1];
            m_pixels += drawPiece(p, Shade::Texture, &source, nullptr, nullptr, 0.0f);
        }
    }
}

void Rasterizer::drawTiled(const RasterQuad& quad, const RasterSource& source, float unitsPerTexel) {
    if (source.empty()) return;
    Piece whole = pieceOf(quad);
    double tileW = std::abs(whole.u1 - whole.u0) * source.width * unitsPerTexel;
    double tileH = std::abs(whole.v1 - whole.v0) * source.height * unitsPerTexel;
    if (!(tileW > 0.0) || !(tileH > 0.0) || !std::isfinite(tileW) || !std::isfinite(tileH)) return;
    double cols = std::ceil((whole.x1 - whole.x0) / tileW);
    double rows = std::ceil((whole.y1 - whole.y0) / tileH);
    if (!(cols * rows <= static_cast<double>(kMaxTiles))) {
        Log::warning("Tiled drawing needs " + std::to_string(cols * rows) + " tiles (more than " +
                     std::to_string(kMaxTiles) + "); drawing it stretched instead");
        m_pixels += drawPiece(whole, Shade::Texture, &source, nullptr, nullptr, 0.0f);
        return;
    }
    int nc = static_cast<int>(cols), nr = static_cast<int>(rows);
    for (int row = 0; row < nr; ++row) {
        // Each boundary is computed once from its index, so neighbouring tiles share it exactly.
        double ty0 = whole.y0 + row * tileH;
        double ty1 = std::min(whole.y0 + (row + 1) * tileH, whole.y1);
        for (int col = 0; col < nc; ++col) {
            double tx0 = whole.x0 + col * tileW;
            double tx1 = std::min(whole.x0 + (col + 1) * tileW, whole.x1);
            Piece p = whole;
            p.x0 = tx0;
            p.x1 = tx1;
            p.y0 = ty0;
            p.y1 = ty1;
            p.u1 = whole.u0 + (tx1 - tx0) / tileW * (whole.u1 - whole.u0);
            p.v1 = whole.v0 + (ty1 - ty0) / tileH * (whole.v1 - whole.v0);
            m_pixels += drawPiece(p, Shade::Texture, &source, nullptr, nullptr, 0.0f);
        }
    }
}

}  // namespace platform
