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

bool DrawOn(const SpriteSpec& spec, Pen& pen) {
    if (SpriteName::Starts(spec.folder, "board/")) return BoardArt::Draw(spec.name, pen);
    if (SpriteName::Starts(spec.folder, "bundles/room/")) return RoomArt::Draw(spec.name, pen);
    if (SpriteName::Starts(spec.folder, "ui/")) return UiArt::Draw(spec.name, pen);
    return false;
}

std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

ArtBook::Picture ArtBook::Draw(const SpriteSpec& spec) {
    Picture out;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, spec.width, spec.height);
    cairo_t* cr = cairo_create(surface);
    Pen pen(cr, spec.width, spec.height);
    out.ok = DrawOn(spec, pen);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (out.ok) {
        out.width = spec.width;
        out.height = spec.height;
        out.rgba.resize(static_cast<std::size_t>(spec.width) * static_cast<std::size_t>(spec.height) * 4);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < spec.height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < spec.width; ++x) {
                const std::uint32_t px = row[x];
                const unsigned a = px >> 24;
                auto un = [a](unsigned c) { return a == 0 ? 0u : (c * 255u + a / 2) / a; };
                std::uint8_t* o = &out.rgba[(static_cast<std::size_t>(y) * spec.width + x) * 4];
                o[0] = static_cast<std::uint8_t>(un((px >> 16) & 255));
                o[1] = static_cast<std::uint8_t>(un((px >> 8) & 255));
                o[2] = static_cast<std::uint8_t>(un(px & 255));
                o[3] = static_cast<std::uint8_t>(a);
            }
        }
    }
    cairo_surface_destroy(surface);
    return out;
}

std::vector<std::string> ArtBook::DrawAll(const std::vector<SpriteSpec>& sprites, const std::string& out) {
    std::vector<std::string> errors;
    std::ostringstream listing;
    for (const SpriteSpec& spec : sprites) {
        const std::string rel = spec.folder + "/" + spec.name;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, spec.width, spec.height);
        cairo_t* cr = cairo_create(surface);
        Pen pen(cr, spec.width, spec.height);
        const bool drawn = DrawOn(spec, pen);
        cairo_destroy(cr);
        if (!drawn) {
            cairo_surface_destroy(surface);
            errors.push_back(rel + ": no drawing of this name");
            continue;
        }
        const fs::path png = fs::path(out) / (rel + ".png");
        std::error_code ec;
        fs::create_directories(png.parent_path(), ec);
        const bool written = cairo_surface_write_to_png(surface, png.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(surface);
        std::ofstream meta(png.string() + ".meta.json", std::ios::binary | std::ios::trunc);
        meta << "{\"kind\": \"sprite\", \"pixelsPerUnit\": " << Number(spec.pixelsPerUnit);
        if (spec.sliced)
            meta << ", \"border\": {\"x\": " << Number(spec.border[0]) << ", \"y\": " << Number(spec.border[1])
                 << ", \"z\": " << Number(spec.border[2]) << ", \"w\": " << Number(spec.border[3]) << "}";
        meta << "}\n";
        meta.close();
        if (!written || !meta) {
            errors.push_back(rel + ": cannot write " + png.string());
            continue;
        }
        listing << rel << "\n";
    }
    std::ofstream list(fs::path(out) / "art.txt", std::ios::binary | std::ios::trunc);
    list << listing.str();
    if (!list) errors.push_back(out + "/art.txt: cannot write the listing");
    return errors;
}

}  // namespace tovanest::art
