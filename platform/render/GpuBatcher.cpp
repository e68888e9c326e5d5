#include "platform/render/GpuBatcher.h"

#include <algorithm>
#include <cmath>

namespace platform {

GpuDevice::~GpuDevice() = default;

namespace {

uint8_t byteOf(float v) {
    if (!(v > 0.0f)) return 0;
    return v < 1.0f ? static_cast<uint8_t>(static_cast<int>(v * 255.0f + 0.5f)) : 255;
}

// The first pixel whose centre is at or past `edge`.
int firstPixelAt(double edge, int lo, int hi) {
    const double p = std::ceil(edge - 0.5);
    if (!(p > lo)) return lo;
    return p < hi ? static_cast<int>(p) : hi;
}

}  // namespace

int64_t GpuBatcher::Stats::trianglesWith(const void* texture) const {
    for (const auto& [t, n] : trianglesPerTexture)
        if (t == texture) return n;
    return 0;
}

void GpuBatcher::begin(int width, int height) {
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    m_vertices.clear();
    m_indices.clear();
    m_texture = nullptr;
    m_clip.reset();
    m_stats.batches = 0;
    m_stats.triangles = 0;
    m_stats.cpuPieces = 0;
    m_stats.trianglesPerTexture.clear();
}

void GpuBatcher::flush() {
    if (m_indices.empty()) return;
    m_device.drawTriangles(m_texture, m_blend, m_clip, m_vertices.data(), static_cast<int>(m_vertices.size()),
                           m_indices.data(), static_cast<int>(m_indices.size()));
    const int64_t triangles = static_cast<int64_t>(m_indices.size() / 3);
    ++m_stats.batches;
    m_stats.triangles += triangles;
    auto& perTexture = m_stats.trianglesPerTexture;
    auto it = std::find_if(perTexture.begin(), perTexture.end(), [&](const auto& e) { return e.first == m_texture; });
    if (it != perTexture.end())
        it->second += triangles;
    else
        perTexture.emplace_back(m_texture, triangles);
    m_vertices.clear();
    m_indices.clear();
}

std::optional<GpuClip> GpuBatcher::clipOf(double xMin, double yMin, double xMax, double yMax) const {
    if (!std::isfinite(xMin + yMin + xMax + yMax)) return std::nullopt;
    const int x0 = firstPixelAt(xMin, 0, m_width), x1 = firstPixelAt(xMax, 0, m_width);
    const int y0 = firstPixelAt(yMin, 0, m_height), y1 = firstPixelAt(yMax, 0, m_height);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return GpuClip{x0, m_height - y1, x1 - x0, y1 - y0};
}

void GpuBatcher::add(const void* texture, GpuBlend blend, const std::optional<GpuClip>& clip, const GpuVertex corners[4]) {
    if (!m_indices.empty() && (texture != m_texture || blend != m_blend || clip != m_clip)) flush();
    m_texture = texture;
    m_blend = blend;
    m_clip = clip;
    const int base = static_cast<int>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), corners, corners + 4);
    for (int i : {0, 1, 2, 0, 2, 3}) m_indices.push_back(base + i);
}

bool GpuBatcher::quad(const RasterSource* source, GpuBlend blend, const std::optional<GpuClip>& clip, const double px[4],
                      const double py[4], const double u[4], const double v[4], Color color) {
    const void* texture = nullptr;
    if (source != nullptr) {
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
    const double px[4] = {static_cast<double>(x0), x1 + 1.0, x1 + 1.0, static_cast<double>(x0)};
    const double py[4] = {static_cast<double>(y0), static_cast<double>(y0), y1 + 1.0, y1 + 1.0};
    double u[4], v[4];
    for (int i = 0; i < 4; ++i) {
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
