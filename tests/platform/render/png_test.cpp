/*
 * Checks PNG encoding and decoding on bytes in memory. Small RGBA gradients go through encodePng
 * and back through decodePng and must return unchanged, while damaged copies of the same bytes
 * must give no image and a reason. Images in other colour types are written with libpng itself, so
 * that the decoder is also tested on input that does not come from encodePng.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/render/png.h"

#include <png.h>

using namespace platform;

namespace {

// Gives the four channels different values, so swapped channels, rows or columns show up in a
// comparison. In a 3 x 2 image, pixel (1, 0) is 127, 0, 1, 254. The max keeps a one-pixel side
// from dividing by zero, and alpha below 255 shows that transparency survives too.
Image gradient(int w, int h) {
    Image image;
    image.width = w;
    image.height = h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.rgba.push_back(static_cast<uint8_t>(x * 255 / std::max(1, w - 1)));
            image.rgba.push_back(static_cast<uint8_t>(y * 255 / std::max(1, h - 1)));
            image.rgba.push_back(static_cast<uint8_t>((x + y) & 0xFF));
            image.rgba.push_back(static_cast<uint8_t>(255 - x));
        }
    }
    return image;
}

TEST(Png, RoundTripIsExactAndDeterministic) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{64, 17}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Image original = gradient(w, h);
        std::string bytes = encodePng(original);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes, encodePng(original));
        // Starting with old text proves that a successful decode empties the error string and does
        // not merely leave it alone.
        std::string error = "stale";
        auto decoded = decodePng(bytes, &error);
        ASSERT_TRUE(decoded.has_value()) << error;
        EXPECT_EQ(error, "");
        EXPECT_EQ(*decoded, original);
    }
}

TEST(Png, BadBytesGiveNoneAndAReason) {
    const std::string good = encodePng(gradient(8, 8));
    std::string flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x5A);  // breaks a CRC
    // The bytes 00 0F 42 40 are 1,000,000 in big-endian order. The header's checksum is not
    // updated to match, so the decoder may refuse on either ground; the loop below only asks for
    // some reason.
    std::string hugeHeader = good;
    // Width field of IHDR (bytes 16..19) set to 1,000,000.
    hugeHeader[16] = 0; hugeHeader[17] = 0x0F; hugeHeader[18] = 0x42; hugeHeader[19] = 0x40;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "<html>hello</html>"},
        {"signature only", good.substr(0, 8)},
        {"truncated", good.substr(0, good.size() / 2)},
        {"corrupted", flipped},
        {"absurd size", hugeHeader},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(decodePng(c.bytes, &error), std::nullopt);
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(decodePng("nonsense"), std::nullopt);  // the error text is optional
}

TEST(Png, EncodingRejectsInconsistentImages) {
    Image wrongSize;
    wrongSize.width = 2;
    wrongSize.height = 2;
    // A 2 x 2 image needs 2 * 2 * 4 = 16 bytes, so 15 is one short.
    wrongSize.rgba.assign(15, 0);
    std::string error;
    EXPECT_EQ(encodePng(wrongSize, &error), "");
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(encodePng(Image{}, &error), "");
}

}  // namespace

namespace {

// Writes a PNG of another colour type with libpng's simplified interface.
std::string writeWithLibpng(int w, int h, png_uint_32 format, const void* pixels, const void* colormap = nullptr,
                            int colormapEntries = 0) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = format;
    image.colormap_entries = static_cast<png_uint_32>(colormapEntries);
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed, and the second call does the
    // writing. The 0 after the size keeps 16-bit samples at 16 bits, and the 0 after the pixels
    // means tightly packed rows. A failure returns an empty string, which the caller checks for.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap)) return {};
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, colormap)) return {};
    out.resize(size);
    return out;
}

TEST(Png, OtherColourTypesExpandToRgba) {
    const uint8_t gray[] = {0, 128, 255};
    const uint8_t grayAlpha[] = {10, 20, 30, 40};
    const uint8_t rgb[] = {1, 2, 3, 4, 5, 6};
    // The indices are in reverse order, so the second palette entry must come out first.
    const uint8_t indices[] = {1, 0};
    const uint8_t palette[] = {9, 8, 7, 200, 100, 50};  // two RGB entries
    // Only the high byte is expected to remain: 0x12FF becomes 0x12, where rounding to the nearest
    // 8-bit value would give 0x13.
    const uint16_t gray16[] = {0xAB00, 0x12FF};
    struct Case {
        const char* name;
        std::string bytes;
        int width;
        std::vector<uint8_t> rgba;
    };
    const Case cases[] = {
        {"grey", writeWithLibpng(3, 1, PNG_FORMAT_GRAY, gray), 3, {0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255}},
        {"grey and alpha", writeWithLibpng(2, 1, PNG_FORMAT_GA, grayAlpha), 2, {10, 10, 10, 20, 30, 30, 30, 40}},
        {"rgb", writeWithLibpng(2, 1, PNG_FORMAT_RGB, rgb), 2, {1, 2, 3, 255, 4, 5, 6, 255}},
        {"palette", writeWithLibpng(2, 1, PNG_FORMAT_RGB_COLORMAP, indices, palette, 2), 2, {200, 100, 50, 255, 9, 8, 7, 255}},
        {"16-bit grey", writeWithLibpng(2, 1, PNG_FORMAT_LINEAR_Y, gray16), 2, {0xAB, 0xAB, 0xAB, 255, 0x12, 0x12, 0x12, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        std::string error;
        auto decoded = decodePng(c.bytes, &error);
        ASSERT_TRUE(decoded.has_value()) << error;
        EXPECT_EQ(decoded->width, c.width);
        EXPECT_EQ(decoded->height, 1);
        EXPECT_EQ(decoded->rgba, c.rgba);
    }
}

}  // namespace
