/*
 * Collects a frame's quads and sends them to the device in as few triangle batches as their order
 * allows. Quads wait in m_pending until a flush, which first walks them from the top one down to
 * drop or trim what later quads cover. The first flush of a frame may also replace an unchanging
 * run of leading quads by one copy of a kept layer. What remains goes through put(), which gathers
 * quads of equal texture, blend and clip, and draw(), which empties that batch. Callers give
 * coordinates with y upward; stored corners and clips have y downward.
 */
#include "platform/render/GpuBatcher.h"

#include <algorithm>
#include <cmath>

namespace platform {

GpuDevice::~GpuDevice() = default;

namespace {

// Rounds to nearest: 0.5 becomes 128. The negated test also turns NaN into 0, and values of 1 or
// more stop at 255, so the cast stays in range.
uint8_t byteOf(float v) {
    if (!(v > 0.0f)) return 0;
    return v < 1.0f ? static_cast<uint8_t>(static_cast<int>(v * 255.0f + 0.5f)) : 255;
}

// The first pixel whose centre is at or past `edge`.
int firstPixelAt(double edge, int lo, int hi) {
    // An edge at 2.5 gives pixel 2, whose centre lies on it; 2.6 gives 3. The result is held to
    // lo..hi before the cast, so a huge edge cannot overflow the int.
    const double p = std::ceil(edge - 0.5);
    if (!(p > lo)) return lo;
    return p < hi ? static_cast<int>(p) : hi;
}

// An axis-aligned quad's box on screen and the texture coordinates at its sides.
struct QuadFrame {
    float x0, x1, y0, y1;
    float uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;
};

// Meaningful only for quads that pass upright(). There every corner sits exactly on a minimum or
// maximum, so the equality tests sort the u and v values by side; on a tilted quad a corner
// between the sides would overwrite the right or bottom value.
QuadFrame frameOf(const GpuVertex (&corners)[4]) {
    QuadFrame f{corners[0].x, corners[0].x, corners[0].y, corners[0].y};
    for (const GpuVertex& c : corners) {
        f.x0 = std::min(f.x0, c.x);
        f.x1 = std::max(f.x1, c.x);
        f.y0 = std::min(f.y0, c.y);
        f.y1 = std::max(f.y1, c.y);
    }
    for (const GpuVertex& c : corners) {
        (c.x == f.x0 ? f.uLeft : f.uRight) = c.u;
        (c.y == f.y0 ? f.vTop : f.vBottom) = c.v;
    }
    return f;
}

}  // namespace

int64_t GpuBatcher::Stats::trianglesWith(const void* texture) const {
    for (const auto& [t, n] : trianglesPerTexture)
        if (t == texture) return n;
    return 0;
}

// Starts a frame: quads never flushed are dropped and the frame's counters return to zero.
void GpuBatcher::begin(int width, int height) {
    const bool resized = std::max(0, width) != m_width || std::max(0, height) != m_height;
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    m_pending.clear();
    m_vertices.clear();
    m_indices.clear();
    m_stats.batches = 0;
    m_stats.triangles = 0;
    m_stats.cpuPieces = 0;
    m_stats.pixels = 0.0;
    m_stats.culled = 0;
    m_stats.hidden = 0;
    m_stats.trimmed = 0;
    m_stats.fromLayer = 0;
    m_stats.layerMade = false;
    m_stats.repaired = 0;
    m_stats.trianglesPerTexture.clear();
    m_firstFlush = true;
    // The layer's record outlives a frame only while the target keeps its size and layers stay on.
    // Clearing m_held is what marks the layer's content as unusable, and clearing m_last makes
    // every quad count as new.
    if (resized || m_width * m_height == 0 || !m_layers) {
        m_last.clear();
        m_lastAges.clear();
        m_held.clear();
    }
}

// Only the first non-empty flush of a frame is compared with the previous frame and may use the
// layer. Later ones, such as those composite() forces, go straight to the device.
void GpuBatcher::flush() {
    if (m_pending.empty()) return;
    hideCovered();
    const bool first = m_firstFlush;
    m_firstFlush = false;
    if (!first || !m_layers) {
        send(0, m_pending.size());
        m_pending.clear();
        return;
    }
    // A stamp stands for a texture's content. Quads without a texture get the constant 1, as they
    // have no content that could change; a stamp of 0 never counts as a match, so such a quad is
    // treated as changed in every frame.
    m_stamps.resize(m_pending.size());
    for (size_t i = 0; i < m_pending.size(); ++i)
        m_stamps[i] = m_pending[i].texture == nullptr ? 1 : m_device.stamp(m_pending[i].texture);
    // The previous frame's lists are replaced only after useLayer() has compared against them.
    const size_t fromLayer = useLayer();
    send(fromLayer, m_pending.size());
    m_last = m_pending;
    m_lastStamps = m_stamps;
    m_lastAges = m_ages;
    m_pending.clear();
}

// Compares exactly, with no tolerance. The drawn flag and opaque rows come from hideCovered(), so
// a quad whose own input is the same still differs when something above it starts or stops
// covering it.
bool GpuBatcher::same(const Pending& a, const Pending& b) {
    if (a.texture != b.texture || a.blend != b.blend || a.clip != b.clip || a.drawn != b.drawn || a.opaqueY0 != b.opaqueY0 ||
        a.opaqueY1 != b.opaqueY1)
        return false;
    for (int i = 0; i < 4; ++i) {
        const GpuVertex &p = a.corners[i], &q = b.corners[i];
        if (p.x != q.x || p.y != q.y || p.u != q.u || p.v != q.v || p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a)
            return false;
    }
    return true;
}

// Returns how many leading quads the layer copy stands for, and the caller sends the rest. It must
// be an unbroken run from the start, because the copy overwrites the whole target and later quads
// are painted over it. A result of 0 means that all quads are drawn directly.
size_t GpuBatcher::useLayer() {
    // How many quads from the start draw as those of `list` did.
    auto alike = [this](const std::vector<Pending>& list, const std::vector<uint64_t>& stamps) {
        size_t n = 0;
        while (n < m_pending.size() && n < list.size() && m_stamps[n] != 0 && m_stamps[n] == stamps[n] &&
               same(m_pending[n], list[n]))
            ++n;
        return n;
    };
    // The target pixels the first n quads fill, in targets.
    auto fill = [this](size_t n) {
        double pixels = 0.0;
        for (size_t i = 0; i < n; ++i)
            if (m_pending[i].drawn) pixels += seenBox(m_pending[i]).area();
        return pixels / (static_cast<double>(m_width) * m_height);
    };
    // The copy of the layer fills the target once; a layer must spare more than that.
    constexpr double kWorth = 1.25;
    // A layer that matches only in part is no use as it is, since its picture already contains
    // every held quad. It is repaired as a whole or passed over for this frame.
    size_t held = m_held.empty() ? 0 : alike(m_held, m_heldStamps);
    if (held != m_held.size()) held = repairLayer() ? m_held.size() : 0;
    // How many frames each quad has been drawn as it is now, and the start that has settled.
    const size_t steady = alike(m_last, m_lastStamps);
    // Because steady is a run from the start, one changed quad resets its own age and that of
    // every quad after it, even those that did not change. The age counts the frames since that
    // reset.
    m_ages.resize(m_pending.size());
    for (size_t i = 0; i < m_pending.size(); ++i) m_ages[i] = i < steady ? m_lastAges[i] + 1 : 0;
    // A layer is made of what has stood still for a few frames; it grows by what has stood still
    // for longer (drawn over it: the same as drawn in one go).
    auto stillFor = [this](int frames) {
        size_t n = 0;
        while (n < m_ages.size() && m_ages[n] >= frames) ++n;
        return n;
    };
    size_t settled = held > 0 ? stillFor(kSettledFrames) : stillFor(kStillFrames);
    // Growing must add at least 0.05 of a target in fill: a layer worth 1.5 targets waits until
    // the settled quads reach 1.55.
    const bool grow = held > 0 && settled > held && fill(settled) >= fill(held) + 0.05;
    // A full-screen background alone fills 1.0 target and gets no layer; with panels over a third
    // of it the fill is 1.33, which passes 1.25.
    const bool make = held == 0 && settled > 0 && fill(settled) >= kWorth;
    if (grow || make) {
        const void* layer = m_device.layer(m_width, m_height);
        // Growth needs the very layer drawn before, since only quads from held up to settled are
        // added and the earlier ones must already be in it.
        if (layer != nullptr && (grow ? layer == m_layer : true) && m_device.drawInto(layer, make)) {
            m_layer = layer;
            // send() ends with draw(), so no quad is left in the batch when the device switches
            // back to the frame.
            send(make ? 0 : held, settled);
            if (!m_device.drawInto(nullptr, false)) {
                // The quads went into the layer and the frame cannot have them: it gets none of it.
                m_held.clear();
                return 0;
            }
            m_held.assign(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(settled));
            m_heldStamps.assign(m_stamps.begin(), m_stamps.begin() + static_cast<std::ptrdiff_t>(settled));
            held = settled;
            m_stats.layerMade = true;
        }
    }
    // A layer that now spares too little is kept but not copied, and its quads are drawn directly.
    if (held == 0 || fill(held) < kWorth) return 0;
    Pending copy;
    copy.texture = m_layer;
    copy.blend = GpuBlend::Replace;
    const float w = static_cast<float>(m_width), h = static_cast<float>(m_height);
    const float corners[4][4] = {{0, 0, 0, 0}, {w, 0, 1, 0}, {w, h, 1, 1}, {0, h, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        copy.corners[i].x = corners[i][0];
        copy.corners[i].y = corners[i][1];
        copy.corners[i].u = corners[i][2];
        copy.corners[i].v = corners[i][3];
    }
    // The copy goes straight into the batch, not into m_pending, so it comes ahead of the
    // remaining quads and is never compared with the next frame.
    put(copy);
    m_stats.fromLayer = static_cast<int>(held);
    return held;
}

// Brings the layer in line with the first quads of this frame by redrawing one rectangle around
// all changes. False tells useLayer() to do without the held layer. The limits on changed quads
// and area are tested before any drawing, so giving up there leaves both the layer and its record
// as they were.
bool GpuBatcher::repairLayer() {
    // A few quads the layer holds changed (a piece that blinks, a cell that broke): the pixels
    // they drew and draw now are drawn again into the layer, from a clear, by every quad it holds.
    constexpr int kMaxChanged = 16;
    constexpr float kMaxShare = 0.3f;
    const size_t n = m_held.size();
    if (m_pending.size() < n) return false;
    Box dirty;
    int changed = 0;
    auto take = [&dirty](const Box& b) {
        if (b.empty()) return;
        dirty = dirty.empty() ? b : Box{std::min(dirty.x0, b.x0), std::min(dirty.y0, b.y0), std::max(dirty.x1, b.x1), std::max(dirty.y1, b.y1)};
    };
    for (size_t i = 0; i < n; ++i) {
        if (m_stamps[i] != 0 && m_stamps[i] == m_heldStamps[i] && same(m_pending[i], m_held[i])) continue;
        if (++changed > kMaxChanged) return false;
        // Both places count: the old pixels have to be wiped and the new ones drawn. A quad that
        // moved from x 10 to x 50 dirties everything from its old left side to its new right side.
        if (m_held[i].drawn) take(seenBox(m_held[i]));
        if (m_pending[i].drawn) take(seenBox(m_pending[i]));
    }
    // On whole pixels, outward.
    const int x0 = std::max(0, static_cast<int>(std::floor(dirty.x0))), y0 = std::max(0, static_cast<int>(std::floor(dirty.y0)));
    const int x1 = std::min(m_width, static_cast<int>(std::ceil(dirty.x1))), y1 = std::min(m_height, static_cast<int>(std::ceil(dirty.y1)));
    // On a 1000 by 1000 target the rectangle may hold up to 300000 pixels.
    if (!dirty.empty() && static_cast<float>(x1 - x0) * static_cast<float>(y1 - y0) >
                              kMaxShare * static_cast<float>(m_width) * static_cast<float>(m_height))
        return false;
    // The rectangle can be empty when the changed quads show nothing, before or now. Then only the
    // record below is brought up to date.
    if (!dirty.empty() && x1 > x0 && y1 > y0) {
        if (!m_device.drawInto(m_layer, false)) return false;
        const GpuClip area{x0, y0, x1 - x0, y1 - y0};
        // A transparent quad with Replace clears just this area. Without it, blended quads would
        // be laid over their own earlier pixels.
        Pending wipe;
        wipe.blend = GpuBlend::Replace;
        wipe.clip = area;
        const float box[4][2] = {{static_cast<float>(x0), static_cast<float>(y0)}, {static_cast<float>(x1), static_cast<float>(y0)},
                                 {static_cast<float>(x1), static_cast<float>(y1)}, {static_cast<float>(x0), static_cast<float>(y1)}};
        for (int i = 0; i < 4; ++i) {
            wipe.corners[i].x = box[i][0];
            wipe.corners[i].y = box[i][1];
            wipe.corners[i].r = wipe.corners[i].g = wipe.corners[i].b = wipe.corners[i].a = 0;
        }
        put(wipe);
        for (size_t i = 0; i < n; ++i) {
            // Works on a copy, because the narrowed clip serves this repair only; the record kept
            // in m_held must have the quad's own clip, or the next comparison would find a change.
            Pending q = m_pending[i];
            if (!q.drawn) continue;
            // Within its own clip and the area.
            const int cx0 = q.clip ? std::max(x0, q.clip->x) : x0, cy0 = q.clip ? std::max(y0, q.clip->y) : y0;
            const int cx1 = q.clip ? std::min(x1, q.clip->x + q.clip->width) : x1;
            const int cy1 = q.clip ? std::min(y1, q.clip->y + q.clip->height) : y1;
            if (cx1 <= cx0 || cy1 <= cy0) continue;
            q.clip = GpuClip{cx0, cy0, cx1 - cx0, cy1 - cy0};
            if (seenBox(q).empty()) continue;
            sendOne(q);
        }
        // The batch must be emptied while the layer is still the target, or its quads would land
        // in the frame.
        draw();
        if (!m_device.drawInto(nullptr, false)) {
            m_held.clear();
            return false;
        }
        m_stats.repaired += changed;
    }
    m_held.assign(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(n));
    m_heldStamps.assign(m_stamps.begin(), m_stamps.begin() + static_cast<std::ptrdiff_t>(n));
    return true;
}

// The bounding box of the quad within the target and its clip. With no overlap the sides come out
// crossed, so callers test empty() before relying on it. For a tilted quad the box is larger than
// what is drawn, so nothing visible falls outside it.
GpuBatcher::Box GpuBatcher::seenBox(const Pending& q) const {
    Box b{q.corners[0].x, q.corners[0].y, q.corners[0].x, q.corners[0].y};
    for (const GpuVertex& c : q.corners) {
        b.x0 = std::min(b.x0, c.x);
        b.y0 = std::min(b.y0, c.y);
        b.x1 = std::max(b.x1, c.x);
        b.y1 = std::max(b.y1, c.y);
    }
    b.x0 = std::max(b.x0, 0.0f);
    b.y0 = std::max(b.y0, 0.0f);
    b.x1 = std::min(b.x1, static_cast<float>(m_width));
    b.y1 = std::min(b.y1, static_cast<float>(m_height));
    if (q.clip) {
        b.x0 = std::max(b.x0, static_cast<float>(q.clip->x));
        b.y0 = std::max(b.y0, static_cast<float>(q.clip->y));
        b.x1 = std::min(b.x1, static_cast<float>(q.clip->x + q.clip->width));
        b.y1 = std::min(b.y1, static_cast<float>(q.clip->y + q.clip->height));
    }
    return b;
}

// Its corners on two columns and two rows, the texture's u following the columns and v the rows.
bool GpuBatcher::upright(const Pending& q) const {
    const GpuVertex* c = q.corners;
    float xs[2] = {c[0].x, c[0].x}, ys[2] = {c[0].y, c[0].y};
    for (int i = 1; i < 4; ++i) {
        xs[0] = std::min(xs[0], c[i].x);
        xs[1] = std::max(xs[1], c[i].x);
        ys[0] = std::min(ys[0], c[i].y);
        ys[1] = std::max(ys[1], c[i].y);
    }
    // Refuses a quad without width or height; cut() and the mappings between screen and texture
    // divide by both.
    if (!(xs[1] > xs[0]) || !(ys[1] > ys[0])) return false;
    int seen = 0;
    float uAt[2] = {0, 0}, vAt[2] = {0, 0};
    bool uSet[2] = {false, false}, vSet[2] = {false, false};
    for (int i = 0; i < 4; ++i) {
        const int cx = c[i].x == xs[0] ? 0 : c[i].x == xs[1] ? 1 : -1;
        const int cy = c[i].y == ys[0] ? 0 : c[i].y == ys[1] ? 1 : -1;
        if (cx < 0 || cy < 0) return false;
        // Each combination of column and row has its own bit, the right bottom corner being 8. All
        // four corners give 15, while two corners in the same place leave a bit unset.
        seen |= 1 << (cx + 2 * cy);
        // Two corners in one column must share u, and two in one row must share v. A picture
        // turned by 90 degrees fails here, as its sides have no single value to interpolate.
        if (uSet[cx] && uAt[cx] != c[i].u) return false;
        if (vSet[cy] && vAt[cy] != c[i].v) return false;
        uAt[cx] = c[i].u;
        vAt[cy] = c[i].v;
        uSet[cx] = vSet[cy] = true;
    }
    // The same colour at every corner: a cut keeps the colours as they were.
    for (int i = 1; i < 4; ++i) {
        if (c[i].r != c[0].r || c[i].g != c[0].g || c[i].b != c[0].b || c[i].a != c[0].a) return false;
    }
    return seen == 15;
}

// Finds the rows of the seen box in which the quad hides whatever lies below it. Replace hides by
// overwriting, whatever its alpha; other blends need full alpha at each corner and, with a
// texture, opaque rows reported by the device. The quad must be upright.
bool GpuBatcher::opaqueBand(const Pending& q, const Box& box, Box& band) const {
    if (q.blend != GpuBlend::Replace) {
        for (const GpuVertex& c : q.corners)
            if (c.a != 255) return false;
    }
    band = box;
    if (q.texture == nullptr || q.blend == GpuBlend::Replace) return true;  // all of it
    const QuadFrame f = frameOf(q.corners);
    const float x0 = f.x0, x1 = f.x1, y0 = f.y0, y1 = f.y1;
    const float uLeft = f.uLeft, uRight = f.uRight, vTopRow = f.vTop, vBottomRow = f.vBottom;
    // The texture coordinates of the part seen.
    auto uAt = [&](float x) { return uLeft + (uRight - uLeft) * ((x - x0) / (x1 - x0)); };
    auto vAt = [&](float y) { return vTopRow + (vBottomRow - vTopRow) * ((y - y0) / (y1 - y0)); };
    const float su0 = uAt(box.x0), su1 = uAt(box.x1), sv0 = vAt(box.y0), sv1 = vAt(box.y1);
    float vTop = 0.0f, vBottom = 0.0f;
    if (vBottomRow == vTopRow ||
        !m_device.opaqueRows(q.texture, std::min(su0, su1), std::min(sv0, sv1), std::max(su0, su1), std::max(sv0, sv1), vTop, vBottom))
        return false;
    // Maps the opaque texture rows back to the screen: on a quad from y 100 to 300 with v from 0
    // to 1, rows 0.25 to 0.75 become 150 to 250. Taking the smaller and larger result handles
    // pictures that are upside down.
    auto yAt = [&](float v) { return y0 + (y1 - y0) * ((v - vTopRow) / (vBottomRow - vTopRow)); };
    band.y0 = std::max(box.y0, std::min(yAt(vTop), yAt(vBottom)));
    band.y1 = std::min(box.y1, std::max(yAt(vTop), yAt(vBottom)));
    return !band.empty();
}

// Shrinks an upright quad to a box while its picture stays in place. Texture coordinates follow
// linearly: cutting a quad from x 0..100 to 25..100 moves its left u from 0 to 0.25. The frame is
// read beforehand, as the loop overwrites the corners it came from.
void GpuBatcher::cut(Pending& q, const Box& to) {
    GpuVertex* c = q.corners;
    const QuadFrame f = frameOf(q.corners);
    const float x0 = f.x0, x1 = f.x1, y0 = f.y0, y1 = f.y1;
    const float u0 = f.uLeft, u1 = f.uRight, v0 = f.vTop, v1 = f.vBottom;
    const float nx0 = std::max(x0, to.x0), nx1 = std::min(x1, to.x1);
    const float ny0 = std::max(y0, to.y0), ny1 = std::min(y1, to.y1);
    for (int i = 0; i < 4; ++i) {
        const bool left = c[i].x == x0, top = c[i].y == y0;
        const float x = left ? nx0 : nx1, y = top ? ny0 : ny1;
        c[i].u = u0 + (u1 - u0) * ((x - x0) / (x1 - x0));
        c[i].v = v0 + (v1 - v0) * ((y - y0) / (y1 - y0));
        c[i].x = x;
        c[i].y = y;
    }
}

// Trims a textured quad to the part of its texture that the device says is visible. False means
// that none of that part lies in the seen box. When the device gives no answer, or the texture is
// constant along a direction, the quad stays whole and counts as seen.
bool GpuBatcher::seenOnly(Pending& q, Box& box) {
    const QuadFrame f = frameOf(q.corners);
    const float x0 = f.x0, x1 = f.x1, y0 = f.y0, y1 = f.y1;
    const float uLeft = f.uLeft, uRight = f.uRight, vTop = f.vTop, vBottom = f.vBottom;
    if (uLeft == uRight || vTop == vBottom) return true;
    float su0 = 0, sv0 = 0, su1 = 0, sv1 = 0;
    if (!m_device.seenPart(q.texture, std::min(uLeft, uRight), std::min(vTop, vBottom), std::max(uLeft, uRight),
                           std::max(vTop, vBottom), su0, sv0, su1, sv1))
        return true;
    auto xAt = [&](float u) { return x0 + (x1 - x0) * ((u - uLeft) / (uRight - uLeft)); };
    auto yAt = [&](float v) { return y0 + (y1 - y0) * ((v - vTop) / (vBottom - vTop)); };
    const Box part{std::min(xAt(su0), xAt(su1)), std::min(yAt(sv0), yAt(sv1)), std::max(xAt(su0), xAt(su1)),
                   std::max(yAt(sv0), yAt(sv1))};
    const Box keep{std::max(box.x0, part.x0), std::max(box.y0, part.y0), std::min(box.x1, part.x1), std::min(box.y1, part.y1)};
    if (keep.empty()) return false;
    // Small gains are left alone: a box of 20000 pixels is cut only when fewer than 19000 remain.
    if (keep.area() < box.area() * 0.95f) {
        // Cut on whole pixels, outward: every pixel that shows a texel is kept.
        const Box whole{std::max(x0, std::floor(keep.x0)), std::max(y0, std::floor(keep.y0)), std::min(x1, std::ceil(keep.x1)),
                        std::min(y1, std::ceil(keep.y1))};
        cut(q, whole);
        box = seenBox(q);
        ++m_stats.trimmed;
    }
    return !box.empty();
}

// The pixels whose centres lie inside the box: those a quad of that box draws.
GpuBatcher::Box GpuBatcher::pixelsOf(const Box& b) {
    // A box from 0.4 to 10.6 gives 0 to 11, that is pixels 0 to 10. One from 0.6 to 0.9 gives 1 to
    // 1, empty, because it reaches no pixel centre.
    auto edge = [](float e) { return std::ceil(e - 0.5f); };
    return Box{edge(b.x0), edge(b.y0), edge(b.x1), edge(b.y1)};
}

void GpuBatcher::hideCovered() {
    // Occluders smaller than this are not worth their tests.
    constexpr float kOccluderArea = 16384.0f;
    constexpr size_t kMaxOccluders = 8;
    // Opaque rows smaller than this are not worth a draw of their own.
    constexpr float kOpaqueArea = 4096.0f;
    // The walk runs from the last quad to the first, the reverse of drawing order, so the
    // occluders gathered so far all lie above the quad being tested.
    m_occluders.clear();
    for (size_t i = m_pending.size(); i-- > 0;) {
        Pending& q = m_pending[i];
        Box box = seenBox(q);
        const Box drawn = pixelsOf(box);
        if (box.empty() || drawn.empty()) {
            q.drawn = false;
            ++m_stats.hidden;
            continue;
        }
        bool hidden = false;
        for (const Box& o : m_occluders) {
            if (o.contains(drawn)) {
                hidden = true;
                break;
            }
        }
        if (hidden) {
            q.drawn = false;
            ++m_stats.hidden;
            continue;
        }
        const bool isUpright = upright(q);
        if (isUpright && box.area() >= kOccluderArea && q.texture != nullptr && q.blend != GpuBlend::Replace &&
            !seenOnly(q, box)) {
            q.drawn = false;
            ++m_stats.hidden;
            continue;
        }
        if (isUpright) {
            // An occluder across the whole seen width (height) cuts its top or bottom (left or
            // right) off.
            Box keep = drawn;
            // If the quad shows rows 0 to 100 and an occluder spans its width over rows 60 to 120,
            // rows 0 to 60 remain. An occluder across the middle cuts nothing, since two pieces
            // would be left.
            for (const Box& o : m_occluders) {
                if (o.x0 <= keep.x0 && o.x1 >= keep.x1) {
                    if (o.y0 <= keep.y0 && o.y1 > keep.y0) keep.y0 = o.y1;
                    if (o.y1 >= keep.y1 && o.y0 < keep.y1) keep.y1 = o.y0;
                }
                if (o.y0 <= keep.y0 && o.y1 >= keep.y1) {
                    if (o.x0 <= keep.x0 && o.x1 > keep.x0) keep.x0 = o.x1;
                    if (o.x1 >= keep.x1 && o.x0 < keep.x1) keep.x1 = o.x0;
                }
            }
            // Several occluders can hide together what none contains alone, such as one over the
            // upper half and one over the lower.
            if (keep.empty()) {
                q.drawn = false;
                ++m_stats.hidden;
                continue;
            }
            if (!(keep == drawn)) {
                // Cut on pixel edges: the pixels left keep their centres and so their colours.
                cut(q, Box{std::max(keep.x0, box.x0), std::max(keep.y0, box.y0), std::min(keep.x1, box.x1), std::min(keep.y1, box.y1)});
                box = seenBox(q);
                ++m_stats.trimmed;
            }
        }
        Box band;
        q.opaqueY0 = q.opaqueY1 = 0.0f;
        if (isUpright && box.area() >= kOpaqueArea && opaqueBand(q, box, band)) {
            // Rounded to the pixels really drawn, so a partly touched edge pixel is not taken for
            // covered unless its centre is inside.
            const Box covered = pixelsOf(band);
            if (m_occluders.size() < kMaxOccluders && covered.area() >= kOccluderArea) m_occluders.push_back(covered);
            // Only Alpha quads get opaque rows: there, full alpha makes blending give the source
            // colour itself, so sendOne() may overwrite instead.
            if (q.blend == GpuBlend::Alpha && covered.area() >= kOpaqueArea) {
                q.opaqueY0 = covered.y0;
                q.opaqueY1 = covered.y1;
            }
        }
    }
}

void GpuBatcher::put(const Pending& q) {
    // A change of texture, blend or clip ends the batch. It has to be drawn before the three
    // fields below are replaced, because draw() reads them. Quads are never reordered to make
    // batches longer, so the painting order holds.
    if (!m_indices.empty() && (q.texture != m_sendTexture || q.blend != m_sendBlend || q.clip != m_sendClip)) draw();
    m_sendTexture = q.texture;
    m_sendBlend = q.blend;
    m_sendClip = q.clip;
    // Corners must run around the quad, as both triangles share the diagonal from 0 to 2. The
    // second quad of a batch has base 4 and indices 4, 5, 6, 4, 6, 7.
    const int base = static_cast<int>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), q.corners, q.corners + 4);
    for (int i : {0, 1, 2, 0, 2, 3}) m_indices.push_back(base + i);
    // The fill: the quad's area (shoelace) in the part of its box that is seen.
    const Box b = seenBox(q);
    double twice = 0.0;
    for (int i = 0; i < 4; ++i)
        twice += static_cast<double>(q.corners[i].x) * q.corners[(i + 1) % 4].y -
                 static_cast<double>(q.corners[(i + 1) % 4].x) * q.corners[i].y;
    double bx0 = q.corners[0].x, bx1 = bx0, by0 = q.corners[0].y, by1 = by0;
    for (const GpuVertex& c : q.corners) {
        bx0 = std::min(bx0, static_cast<double>(c.x));
        bx1 = std::max(bx1, static_cast<double>(c.x));
        by0 = std::min(by0, static_cast<double>(c.y));
        by1 = std::max(by1, static_cast<double>(c.y));
    }
    // An estimate: a 100 by 100 quad half outside the target has an area of 10000, of which
    // 5000/10000 is seen, so 5000 pixels are counted.
    const double boxArea = (bx1 - bx0) * (by1 - by0);
    if (boxArea > 0.0) m_stats.pixels += std::abs(twice) * 0.5 * (static_cast<double>(b.area()) / boxArea);
}

void GpuBatcher::draw() {
    // With nothing gathered this does nothing, so callers can end a batch without checking first.
    if (m_indices.empty()) return;
    m_device.drawTriangles(m_sendTexture, m_sendBlend, m_sendClip, m_vertices.data(), static_cast<int>(m_vertices.size()),
                           m_indices.data(), static_cast<int>(m_indices.size()));
    const int64_t triangles = static_cast<int64_t>(m_indices.size() / 3);
    ++m_stats.batches;
    m_stats.triangles += triangles;
    auto& perTexture = m_stats.trianglesPerTexture;
    auto it = std::find_if(perTexture.begin(), perTexture.end(), [&](const auto& e) { return e.first == m_sendTexture; });
    if (it != perTexture.end())
        it->second += triangles;
    else
        perTexture.emplace_back(m_sendTexture, triangles);
    m_vertices.clear();
    m_indices.clear();
}

// The closing draw() runs even when the range is empty, and so also sends a layer copy that
// useLayer() has left in the batch.
void GpuBatcher::send(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (m_pending[i].drawn) sendOne(m_pending[i]);
    draw();
}

void GpuBatcher::sendOne(const Pending& q) {
    if (!(q.opaqueY1 > q.opaqueY0)) {
        put(q);
        return;
    }
    // Blended above and below its opaque rows, those rows as they are.
    const QuadFrame f = frameOf(q.corners);
    // A quad over rows 0 to 200 with opaque rows 50 to 150 becomes a blended piece, an overwriting
    // one and another blended one. The inner borders lie on whole pixels, so no pixel is drawn
    // twice or missed.
    const Box parts[3] = {{f.x0, f.y0, f.x1, q.opaqueY0}, {f.x0, q.opaqueY0, f.x1, q.opaqueY1}, {f.x0, q.opaqueY1, f.x1, f.y1}};
    for (int k = 0; k < 3; ++k) {
        const Box& part = parts[k];
        // Skips pieces without height, as when the opaque rows begin at or above the quad's top.
        if (!(std::min(part.y1, f.y1) > std::max(part.y0, f.y0))) continue;
        Pending piece = q;
        if (part.y0 > f.y0 || part.y1 < f.y1) cut(piece, part);
        if (k == 1) piece.blend = GpuBlend::Replace;
        put(piece);
    }
}

std::optional<GpuClip> GpuBatcher::clipOf(double xMin, double yMin, double xMax, double yMax) const {
    // One infinite or NaN side makes the sum non-finite, so a single test covers all four.
    if (!std::isfinite(xMin + yMin + xMax + yMax)) return std::nullopt;
    const int x0 = firstPixelAt(xMin, 0, m_width), x1 = firstPixelAt(xMax, 0, m_width);
    const int y0 = firstPixelAt(yMin, 0, m_height), y1 = firstPixelAt(yMax, 0, m_height);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    // Turns y over: in a target 100 high, rows 10 to 30 from the bottom become y 70 with height
    // 20. An area without pixels gives nullopt, which quad() would take for no clip at all, so the
    // caller has to tell the two apart.
    return GpuClip{x0, m_height - y1, x1 - x0, y1 - y0};
}

void GpuBatcher::add(const void* texture, GpuBlend blend, const std::optional<GpuClip>& clip, const GpuVertex corners[4]) {
    Pending& q = m_pending.emplace_back();
    q.texture = texture;
    q.blend = blend;
    q.clip = clip;
    std::copy(corners, corners + 4, q.corners);
}

// Returns false only when the device yields no texture for the source; a culled quad counts as
// success. Points and texture coordinates come with y and v upward and are turned over for the
// stored corners.
bool GpuBatcher::quad(const RasterSource* source, GpuBlend blend, const std::optional<GpuClip>& clip, const double px[4],
                      const double py[4], const double u[4], const double v[4], Color color) {
    // A quad that shows nothing inside the target and its clip is left out: no texture, no draw.
    double x0 = px[0], x1 = px[0], y0 = py[0], y1 = py[0];
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, px[i]);
        x1 = std::max(x1, px[i]);
        y0 = std::min(y0, py[i]);
        y1 = std::max(y1, py[i]);
    }
    double cx0 = 0.0, cx1 = m_width, cy0 = 0.0, cy1 = m_height;  // bottom-left origin
    if (clip) {
        cx0 = std::max(cx0, static_cast<double>(clip->x));
        cx1 = std::min(cx1, static_cast<double>(clip->x + clip->width));
        // The clip counts y from the top while the points count from the bottom, so it is turned
        // back here: y 70 with height 20 in a target 100 high is 10 to 30.
        cy0 = std::max(cy0, static_cast<double>(m_height - clip->y - clip->height));
        cy1 = std::min(cy1, static_cast<double>(m_height - clip->y));
    }
    const double seenWidth = std::min(x1, cx1) - std::max(x0, cx0), seenHeight = std::min(y1, cy1) - std::max(y0, cy0);
    if (!(seenWidth > 0.0) || !(seenHeight > 0.0)) {
        ++m_stats.culled;
        return true;
    }
    const void* texture = nullptr;
    if (source != nullptr) {
        // Fetched before the quad joins m_pending, so a failure leaves no half-made entry there.
        texture = m_device.texture(*source, *this);
        if (texture == nullptr) return false;
    }
    GpuVertex corners[4];
    const uint8_t r = byteOf(color.r), g = byteOf(color.g), b = byteOf(color.b), a = byteOf(color.a);
    for (int i = 0; i < 4; ++i) {
        GpuVertex& c = corners[i];
        c.x = static_cast<float>(px[i]);
        c.y = static_cast<float>(m_height - py[i]);
        c.r = r;
        c.g = g;
        c.b = b;
        c.a = a;
        c.u = static_cast<float>(u[i]);
        c.v = static_cast<float>(1.0 - v[i]);
    }
    add(texture, blend, clip, corners);
    return true;
}

void GpuBatcher::composite(const RasterTarget& picture, int x0, int y0, int x1, int y1, const std::optional<GpuClip>& clip) {
    if (picture.empty() || x1 < x0 || y1 < y0) return;
    flush();  // the composite texture is refilled: what used it before goes first
    const void* texture = m_device.composite(picture, x0, y0, x1, y1);
    if (texture == nullptr) return;
    ++m_stats.cpuPieces;
    const double w = picture.width, h = picture.height;
    // x1 and y1 are the last pixels included, hence the added 1: 10 to 19 spans ten pixels, from
    // 10 to 20.
    const double px[4] = {static_cast<double>(x0), x1 + 1.0, x1 + 1.0, static_cast<double>(x0)};
    const double py[4] = {static_cast<double>(y0), static_cast<double>(y0), y1 + 1.0, y1 + 1.0};
    double u[4], v[4];
    for (int i = 0; i < 4; ++i) {
        // Position divided by the picture's size, so the picture's lower left corner belongs at
        // the target's.
        u[i] = px[i] / w;
        v[i] = py[i] / h;
    }
    GpuVertex corners[4];
    for (int i = 0; i < 4; ++i) {
        corners[i].x = static_cast<float>(px[i]);
        corners[i].y = static_cast<float>(m_height - py[i]);
        corners[i].u = static_cast<float>(u[i]);
        corners[i].v = static_cast<float>(1.0 - v[i]);
    }
    add(texture, GpuBlend::Premultiplied, clip, corners);
}

}  // namespace platform
