/*
 * Converts between PNG bytes in memory and RGBA pictures with libpng. decodePng() and encodePng()
 * check their input, create the libpng structs, let readPng() or writePng() do the work, and free
 * the structs before they look at the outcome. A PngContext on their stack is the shared state:
 * libpng hands it back to the callbacks as their error or I/O pointer. A libpng error leaves
 * through onError(), which stores the text and jumps back to the setjmp of readPng() or
 * writePng().
 */
#include "platform/render/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {

namespace {

constexpr png_uint_32 kMaxSide = 16384;

// Everything the libpng calls touch lives here, outside the functions that call setjmp, so a
// longjmp out of libpng never skips a destructor.
struct PngContext {
    // A fixed buffer, so storing the text allocates nothing on the way to the longjmp; longer
    // messages are cut off.
    char message[256] = {0};
    std::string_view input;
    size_t readOffset = 0;
    std::string output;
    // Pointers to the start of each row: into image.rgba when decoding, into the caller's picture
    // when encoding. The pixel buffer must not be reallocated while they are in use.
    std::vector<png_bytep> rows;
    Image image;
};

void onError(png_structp png, png_const_charp text) {
    auto* ctx = static_cast<PngContext*>(png_get_error_ptr(png));
    std::snprintf(ctx->message, sizeof ctx->message, "%s", text ? text : "unknown error");
    // libpng requires that an error handler does not return. The value 1 makes setjmp return a
    // second time, now nonzero, and the caller then answers false.
    png_longjmp(png, 1);
}

// Drops warnings, which libpng would otherwise print to stderr.
void onWarning(png_structp, png_const_charp) {}

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
    // Compares what is left instead of readOffset + length, a sum that could wrap. With 100 bytes,
    // offset 90 and length 20, 10 < 20 stops the decode before memcpy reads past the input.
    if (ctx->input.size() - ctx->readOffset < length) png_error(png, "unexpected end of data");
    std::memcpy(out, ctx->input.data() + ctx->readOffset, length);
    ctx->readOffset += length;
}

void writeToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* ctx = static_cast<PngContext*>(png_get_io_ptr(png));
    ctx->output.append(reinterpret_cast<const char*>(data), length);
}

// The output is a string, so there is nothing to flush. Passing null instead would select libpng's
// default flush, which expects a FILE.
void flushNothing(png_structp) {}

// Returns false with ctx.message set on failure.
bool readPng(png_structp png, png_infop info, PngContext& ctx) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &ctx, &readFromMemory);
    // Set before the header is read, so that an oversized picture fails before pixel memory is
    // allocated for it.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
        png_error(png, "picture size out of range");
    }

    png_set_expand(png);  // palette to RGB, low grey depths to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);  // only acts on pictures without alpha
    png_set_interlace_handling(png);
    // Transforms must be requested before this call, which works out the row layout they lead to;
    // the check below depends on it.
    png_read_update_info(png, info);
    // A picture 100 wide must give 400 bytes a row. With longer rows, png_read_image would write
    // past the buffer laid out below.
    if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unsupported pixel layout");

    ctx.image.width = static_cast<int>(width);
    ctx.image.height = static_cast<int>(height);
    ctx.image.rgba.assign(size_t(width) * height * 4, 0);
    ctx.rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) ctx.rows[y] = ctx.image.rgba.data() + size_t(y) * width * 4;
    png_read_image(png, ctx.rows.data());
    png_read_end(png, nullptr);
    return true;
}

bool writePng(png_structp png, png_infop info, PngContext& ctx) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &ctx, &writeToMemory, &flushNothing);
    png_set_compression_level(png, 9);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, static_cast<png_uint_32>(ctx.image.width), static_cast<png_uint_32>(ctx.image.height),
                 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, ctx.rows.data());
    png_write_end(png, nullptr);
    return true;
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

std::optional<Image> decodePng(std::string_view bytes, std::string* error) {
    // The length is tested first because png_sig_cmp reads eight bytes.
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
        setError(error, "Not a PNG file");
        return std::nullopt;
    }
    PngContext ctx;
    ctx.input = bytes;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &ctx, &onError, &onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        // Also reached when only the info struct failed; png exists then and still has to be
        // freed.
        png_destroy_read_struct(png ? &png : nullptr, nullptr, nullptr);
        setError(error, "Out of memory while decoding PNG");
        return std::nullopt;
    }
    bool ok = readPng(png, info, ctx);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        // The message lives in ctx, not in the libpng structs, so it outlasts their destruction.
        setError(error, std::string("Broken PNG data: ") + ctx.message);
        return std::nullopt;
    }
    setError(error, {});
    return std::move(ctx.image);
}

std::string encodePng(const Image& image, std::string* error) {
    if (image.width <= 0 || image.height <= 0 || image.width > int(kMaxSide) || image.height > int(kMaxSide)) {
        setError(error, "Cannot encode a picture of " + std::to_string(image.width) + "x" +
                            std::to_string(image.height) + " pixels");
        return {};
    }
    // Rows are read through raw pointers, so a short buffer would be overrun. A 2 x 3 picture
    // needs exactly 24 bytes.
    if (image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        setError(error, "Pixel data does not match the picture size");
        return {};
    }
    PngContext ctx;
    ctx.rows.resize(size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        // libpng only reads the rows while writing.
        ctx.rows[size_t(y)] = const_cast<png_bytep>(image.rgba.data() + size_t(y) * size_t(image.width) * 4);
    }
    // Only the size is filled in, for the header; image.rgba stays empty, as the rows point at the
    // caller's pixels.
    ctx.image.width = image.width;
    ctx.image.height = image.height;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &ctx, &onError, &onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(png ? &png : nullptr, nullptr);
        setError(error, "Out of memory while encoding PNG");
        return {};
    }
    bool ok = writePng(png, info, ctx);
    png_destroy_write_struct(&png, &info);
    if (!ok) {
        setError(error, std::string("PNG encoding failed: ") + ctx.message);
        return {};
    }
    setError(error, {});
    return std::move(ctx.output);
}

}  // namespace platform
