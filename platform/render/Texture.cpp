/*
 * Keeps a picture in memory and offers texel access, PNG loading and saving, and copying from the
 * active render texture. Rows are stored top to bottom while callers count y from the bottom, and
 * offsetOf() converts between the two. The writing methods call touch() before they change pixels,
 * so the version moves on while the old ones are still there. Both constructors fall back to 1 x
 * 1, which leaves at least one texel for wrap() to land on.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "platform/device/Log.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/png.h"

namespace platform {

namespace {

bool validSize(int width, int height) {
    return width >= 1 && height >= 1 && width <= Texture::kMaxSize && height <= Texture::kMaxSize;
}

int wrap(int v, int size, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Repeat) {
        // The remainder takes the sign of v: for size 4, -1 % 4 is -1, and adding 4 gives 3, the
        // last texel. size must be at least 1, or this divides by zero.
        int r = v % size;
        return r < 0 ? r + size : r;
    }
    return std::clamp(v, 0, size - 1);
}

}  // namespace

Texture::Texture(int width, int height, std::string name) : Object(std::move(name)) {
    if (!validSize(width, height)) {
        Log::error("Texture '" + this->name() + "': invalid size " + std::to_string(width) + " x " +
                   std::to_string(height) + "; using 1 x 1");
        width = height = 1;
    }
    resetPixels(width, height);
}

Texture::Texture(Image image, std::string name) : Object(std::move(name)), m_image(std::move(image)) {
    // Reads m_image, since `image` has been moved from. The size test comes first, so the casts to
    // size_t never see a negative side.
    const bool consistent = validSize(m_image.width, m_image.height) &&
                            m_image.rgba.size() == static_cast<size_t>(m_image.width) * static_cast<size_t>(m_image.height) * 4;
    if (!consistent) {
        Log::error("Texture '" + this->name() + "': the picture has no valid pixels; using 1 x 1");
        resetPixels(1, 1);
    }
}

void Texture::resetPixels(int width, int height) {
    m_image.width = width;
    m_image.height = height;
    touch();
    m_image.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

Color32 Texture::getPixel32(int x, int y) const {
    const int cx = wrap(x, m_image.width, m_wrapMode);
    const int cy = wrap(y, m_image.height, m_wrapMode);
    // In a 4 x 3 texture, (1, 0) lies in stored row 2, so its offset is (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = m_image.rgba.data() + offsetOf(cx, cy);
    return {p[0], p[1], p[2], p[3]};
}

void Texture::setPixel32(int x, int y, Color32 color) {
    // Returning before touch() keeps the version unchanged when nothing is written.
    if (x < 0 || y < 0 || x >= m_image.width || y >= m_image.height) return;
    touch();
    uint8_t* p = m_image.rgba.data() + offsetOf(x, y);
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

bool Texture::loadImage(std::string_view bytes) {
    std::string error;
    // Decoding goes into a separate image, so a failure changes neither the pixels nor their
    // version.
    std::optional<Image> decoded = decodePng(bytes, &error);
    if (!decoded) {
        Log::error("Texture '" + name() + "': loadImage needs PNG bytes: " + error);
        return false;
    }
    touch();  // before the pixels change
    m_image = std::move(*decoded);
    return true;
}

std::string Texture::encodeToPNG() const { return encodePng(m_image); }

void Texture::readPixels(Rect source, int destX, int destY) {
    Ref<RenderTexture> from = RenderTexture::active();
    if (from == nullptr) {
        Log::error("Texture '" + name() + "': readPixels needs an active render texture");
        return;
    }
    const RenderTexture& src = *from;
    const float limit = static_cast<float>(kMaxSize) * 2.0f;
    // The negated comparison also turns down NaN, for which `v <= limit` is false. The limit of
    // 32768 keeps the casts to int in range.
    for (float v : {source.x, source.y, source.width, source.height})
        if (!(std::fabs(v) <= limit) || std::abs(destX) > 2 * kMaxSize || std::abs(destY) > 2 * kMaxSize) {
            Log::error("Texture '" + name() + "': readPixels got an unusable rectangle");
            return;
        }
    const int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
    const int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
    // Only the part inside both textures is copied; the loops never visit the rest.
    const int colFrom = std::max({0, -sx, -destX}), colTo = std::min({w, src.width() - sx, width() - destX});
    // Rows count from the bottom of the rectangle. With h = 10, sy = -2, destY = 0, a source 6
    // high and this texture 20 high, rowFrom is 2 and rowTo is min(10, 8, 20) = 8, so source rows
    // 0 to 5 land in rows 2 to 7.
    const int rowFrom = std::max({0, -sy, -destY}), rowTo = std::min({h, src.height() - sy, height() - destY});
    for (int row = rowFrom; row < rowTo; ++row)
        for (int col = colFrom; col < colTo; ++col) setPixel32(destX + col, destY + row, src.getPixel32(sx + col, sy + row));
    if (colFrom > 0 || rowFrom > 0 || colTo < w || rowTo < h)
        Log::warning("Texture '" + name() + "': readPixels reached outside a texture; those pixels were skipped");
}

}  // namespace platform
