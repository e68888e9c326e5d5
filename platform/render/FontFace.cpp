/*
 * Opens a font file in two libraries: HarfBuzz supplies line metrics, glyph lookup, advances and
 * shaping, and FreeType draws the glyph bitmaps. The HarfBuzz results are in font units, while
 * rasterize() works in pixels. Shaping and drawing reuse a buffer and a current size held in the
 * handles, so even the const methods change shared state, and calls on one face must not overlap.
 */
#include "platform/render/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstring>

namespace platform {

namespace {

// One FreeType library for the process; faces are opened and drawn on the frame's thread.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        // A failed start is remembered as null, so every later open() fails with a message as
        // well.
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

}  // namespace

struct FontFace::Handles {
    FT_Face ft = nullptr;
    hb_blob_t* blob = nullptr;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    hb_buffer_t* buffer = nullptr;
    int pixelSize = 0;  // FreeType's current size

    // Releases in reverse order of creation. The null checks let a half-filled set be destroyed
    // when open() gives up midway.
    ~Handles() {
        if (buffer) hb_buffer_destroy(buffer);
        if (font) hb_font_destroy(font);
        if (face) hb_face_destroy(face);
        if (blob) hb_blob_destroy(blob);
        if (ft) FT_Done_Face(ft);
    }
};

std::shared_ptr<FontFace> FontFace::open(const std::string& path, int index, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<FontFace> {
        if (error) *error = why;
        return nullptr;
    };
    if (index < 0) return fail("a face index below 0");
    FT_Library lib = library();
    if (lib == nullptr) return fail("FreeType could not start");
    // Owned here until the last step, so each failure below frees whatever was opened so far.
    auto handles = std::make_unique<Handles>();
    if (FT_New_Face(lib, path.c_str(), index, &handles->ft) != 0) {
        // Kept null so that the destructor does not close a face that never opened.
        handles->ft = nullptr;
        return fail("no font file at " + path);
    }
    if (!FT_IS_SCALABLE(handles->ft)) return fail(path + " is not a scalable font");
    handles->blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (handles->blob == nullptr) return fail("cannot read " + path);
    handles->face = hb_face_create(handles->blob, static_cast<unsigned>(index));
    handles->font = hb_font_create(handles->face);
    handles->buffer = hb_buffer_create();
    if (!hb_buffer_allocation_successful(handles->buffer)) return fail("out of memory shaping " + path);

    std::shared_ptr<FontFace> face(new FontFace());
    face->m_path = path;
    const FT_Face ft = handles->ft;
    // The fallback keeps the scale from being zero.
    face->m_unitsPerEm = ft->units_per_EM > 0 ? ft->units_per_EM : 1000;
    // With the scale equal to the em, positions come out in font units: an advance of 500 in an em
    // of 1000 is half the font size, or 10 pixels at size 20.
    hb_font_set_scale(handles->font, face->m_unitsPerEm, face->m_unitsPerEm);
    hb_font_extents_t extents{};
    if (hb_font_get_h_extents(handles->font, &extents)) {
        face->m_ascender = extents.ascender;
        face->m_descender = extents.descender;
        face->m_lineGap = extents.line_gap;
    } else {
        face->m_ascender = ft->ascender;
        face->m_descender = ft->descender;
        // The descender is negative below the baseline: height 1200, ascender 800 and descender
        // -200 leave a gap of 1200 - 1000 = 200.
        face->m_lineGap = ft->height - (ft->ascender - ft->descender);
    }
    if (face->m_ascender <= face->m_descender) return fail(path + " has no usable line metrics");
    face->m_handles = std::move(handles);
    return face;
}

FontFace::~FontFace() = default;

uint32_t FontFace::glyphFor(char32_t codePoint) const {
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the font's missing-glyph shape, so 0 means the font lacks this character.
    if (!hb_font_get_nominal_glyph(m_handles->font, codePoint, &glyph)) return 0;
    return glyph;
}

int32_t FontFace::advanceOf(uint32_t glyph) const { return hb_font_get_glyph_h_advance(m_handles->font, glyph); }

void FontFace::shape(const char32_t* codePoints, size_t count, std::vector<FaceGlyph>& out) const {
    out.clear();
    if (count == 0) return;
    hb_buffer_t* buffer = m_handles->buffer;
    hb_buffer_reset(buffer);
    // Set after the reset, which restores the default level. This level does not merge characters
    // into grapheme clusters up front, so a combining mark starts with its own index.
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    static_assert(sizeof(char32_t) == sizeof(uint32_t));
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(codePoints), static_cast<int>(count), 0,
                        static_cast<int>(count));
    // The script is guessed from the text, so the text must be added first. The direction is
    // forced afterwards because the guess may choose right to left.
    hb_buffer_guess_segment_properties(buffer);
    // Text is laid out one code point per glyph (wrapping, ellipses and caret positions count
    // code points), so no ligatures; the text runs left to right as the layout does.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    static const hb_feature_t kFeatures[] = {
        {HB_TAG('l', 'i', 'g', 'a'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('c', 'l', 'i', 'g'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
        {HB_TAG('k', 'e', 'r', 'n'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END},
    };
    hb_shape(m_handles->font, buffer, kFeatures, sizeof(kFeatures) / sizeof(kFeatures[0]));
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &n);
    out.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
        // After shaping, `codepoint` holds a glyph index, and `cluster` the index of the source
        // code point. The values are copied because the arrays belong to the buffer, which the
        // next call reuses.
        out.push_back({info[i].codepoint, info[i].cluster, pos[i].x_advance, pos[i].x_offset, pos[i].y_offset});
    }
}

bool FontFace::rasterize(uint32_t glyph, int pixelSize, GlyphBitmap& out) const {
    out = GlyphBitmap{};
    if (pixelSize <= 0) return false;
    FT_Face ft = m_handles->ft;
    // The size is set only when it changes. The initial 0 matches no valid request, so the first
    // call sets it.
    if (m_handles->pixelSize != pixelSize) {
        if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        m_handles->pixelSize = pixelSize;
    }
    // Light hinting moves outlines only vertically, so the unhinted advances still fit.
    if (FT_Load_Glyph(ft, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return false;
    if (FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = ft->glyph->bitmap;
    // A glyph without ink, such as a space, has width 0 and passes with empty coverage.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.width > 0) return false;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = ft->glyph->bitmap_left;
    out.top = ft->glyph->bitmap_top;
    out.coverage.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        // FreeType's rows may be padded, for example 8 bytes apart for 5 pixels, so each row is
        // copied by itself into the tightly packed coverage.
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        std::memcpy(out.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width), row,
                    static_cast<size_t>(out.width));
    }
    return true;
}

}  // namespace platform
