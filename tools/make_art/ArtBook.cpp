/*
 * Draws ordered sprites with cairo, either into a buffer of pixels or into PNG files. Draw and
 * DrawAll both go through DrawOn, which picks the art class by the folder's prefix, so a sprite
 * gets the same drawing either way. DrawAll also writes a .meta.json beside each picture and
 * finishes with art.txt, the list of sprites that were written without error.
 */
#include "tools/make_art/ArtBook.h"

#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/make_art/BoardArt.h"
#include "tools/make_art/Pen.h"
#include "tools/make_art/RoomArt.h"
#include "tools/make_art/SpriteName.h"
#include "tools/make_art/UiArt.h"

namespace tovanest::art {

namespace fs = std::filesystem;

namespace {

bool DrawOn(const SpriteOrder& order, Pen& pen) {
    if (SpriteName::Starts(order.folder, "board/")) return BoardArt::Draw(order.name, pen);
    if (SpriteName::Starts(order.folder, "bundles/room/")) return RoomArt::Draw(order.name, pen);
    if (SpriteName::Starts(order.folder, "ui/") || SpriteName::Starts(order.folder, "bundles/ui/")) return UiArt::Draw(order.name, pen);
    // A folder with none of these prefixes counts as not drawn, just like a false from an art
    // class.
    return false;
}

std::string Number(double v) {
    char buf[32];
    // "%g" drops trailing zeros and keeps six significant digits: 100.0 gives "100" and 0.5 gives
    // "0.5".
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

ArtBook::Picture ArtBook::Draw(const SpriteOrder& order) {
    Picture out;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, order.width, order.height);
    cairo_t* cr = cairo_create(surface);
    Pen pen(cr, order.width, order.height);
    out.ok = DrawOn(order, pen);
    cairo_destroy(cr);
    // Cairo requires a flush before its pixels are read directly.
    cairo_surface_flush(surface);
    if (out.ok) {
        out.width = order.width;
        out.height = order.height;
        // The casts come before the multiplication, so a large picture does not overflow int.
        out.rgba.resize(static_cast<std::size_t>(order.width) * static_cast<std::size_t>(order.height) * 4);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // Cairo may pad its rows, so they are found by stride and not by width times 4.
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < order.height; ++y) {
            // ARGB32 pixels are 32-bit words in native byte order with alpha on top, so the shifts
            // below hold on any machine.
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < order.width; ++x) {
                const std::uint32_t px = row[x];
                const unsigned a = px >> 24;
                // Cairo stores colours multiplied by alpha; this divides it out again, rounding to
                // nearest. With a = 128 and c = 64 it gives (16320 + 64) / 128 = 128. Alpha 0 is
                // handled apart to avoid dividing by zero.
                auto un = [a](unsigned c) { return a == 0 ? 0u : (c * 255u + a / 2) / a; };
                std::uint8_t* o = &out.rgba[(static_cast<std::size_t>(y) * order.width + x) * 4];
                o[0] = static_cast<std::uint8_t>(un((px >> 16) & 255));
                o[1] = static_cast<std::uint8_t>(un((px >> 8) & 255));
                o[2] = static_cast<std::uint8_t>(un(px & 255));
                o[3] = static_cast<std::uint8_t>(a);
            }
        }
    }
    // Stands outside the branch so that the surface is released when nothing was drawn, too.
    cairo_surface_destroy(surface);
    return out;
}

std::vector<std::string> ArtBook::DrawAll(const std::vector<SpriteOrder>& sprites, const std::string& out) {
    std::vector<std::string> errors;
    std::ostringstream listing;
    for (const SpriteOrder& order : sprites) {
        const std::string rel = order.folder + "/" + order.name;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, order.width, order.height);
        cairo_t* cr = cairo_create(surface);
        Pen pen(cr, order.width, order.height);
        const bool drawn = DrawOn(order, pen);
        cairo_destroy(cr);
        if (!drawn) {
            cairo_surface_destroy(surface);
            errors.push_back(rel + ": no drawing of this name");
            continue;
        }
        const fs::path png = fs::path(out) / (rel + ".png");
        std::error_code ec;
        // The error code is not read: if the folder is missing, the PNG write fails and is
        // reported below.
        fs::create_directories(png.parent_path(), ec);
        const bool written = cairo_surface_write_to_png(surface, png.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(surface);
        std::ofstream meta(png.string() + ".meta.json", std::ios::binary | std::ios::trunc);
        meta << "{\"kind\": \"sprite\", \"pixelsPerUnit\": " << Number(order.pixelsPerUnit);
        if (order.sliced)
            meta << ", \"border\": {\"x\": " << Number(order.border[0]) << ", \"y\": " << Number(order.border[1])
                 << ", \"z\": " << Number(order.border[2]) << ", \"w\": " << Number(order.border[3]) << "}";
        meta << "}\n";
        // Closing flushes the buffer, so a late write error shows in the stream's state before it
        // is tested.
        meta.close();
        if (!written || !meta) {
            errors.push_back(rel + ": cannot write " + png.string());
            continue;
        }
        // Reached only when both files were written, so failed sprites stay out of art.txt.
        listing << rel << "\n";
    }
    std::ofstream list(fs::path(out) / "art.txt", std::ios::binary | std::ios::trunc);
    list << listing.str();
    if (!list) errors.push_back(out + "/art.txt: cannot write the listing");
    return errors;
}

}  // namespace tovanest::art
