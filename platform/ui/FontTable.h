#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/TextDecoration.h"

namespace platform {

class FaceChain;

// Which font files draw which font, read from the content's table
// (<read-only>/resources/Config/FontFaces.json):
//   {"fontDir": "/usr/share/fonts",
//    "families": {"Sans": {"regular": "truetype/dejavu/DejaVuSans.ttf", "bold": "...", "italic": "...",
//                          "boldItalic": "...", "index": 0}, ...},
//    "fonts": {"default": ["Sans", "CJK"], "Font_Normal": ["Sans", "CJK"], ...},
//    "materials": {"-shadow_blue": {"shadow": {"color": "#RRGGBBAA", "offset": {"x": 0.04, "y": -0.06}}},
//                  "-glow": {"outline": {"color": "#RRGGBB", "width": 0.08}}}}
// A font is looked up by its name, a text without a font (or with one the table does not
// list) takes "default". File paths that are not absolute are under the font folder: the
// environment's TOVANEST_FONT_DIR when set, else "fontDir", else /usr/share/fonts. A material
// entry applies to every material whose name ends with its key.
//
// Where no file of a font can be opened (or there is no table) the built-in dot-matrix font
// draws it; that is logged once per font.
class FontTable {
public:
    static constexpr const char* kResource = "Config/FontFaces";
    static constexpr const char* kDirVariable = "TOVANEST_FONT_DIR";

    struct Family {
        std::string regular, bold, italic, boldItalic;
        int index = 0;
    };

    // False and *error for anything but the shape above.
    static bool parse(std::string_view text, FontTable& out, std::string* error);

    // The table in force: the one set for tests, else the read-only folder's (read again when
    // that folder changes; a broken table is logged and reads as none).
    static const FontTable& current();
    // Puts `table` in force instead of the content's (nullopt: the content's again).
    static void set(std::optional<FontTable> table);

    // The faces of `fontName` (empty: "default"); nullptr where the built-in font draws it.
    std::shared_ptr<const FaceChain> chainFor(std::string_view fontName) const;
    // What the material named `materialName` draws around its text (nothing for most).
    TextDecoration decorationFor(std::string_view materialName) const;
    // The folder relative file paths are read from.
    std::string fontDir() const;

    FontTable();
    ~FontTable();
    FontTable(const FontTable& other);
    FontTable& operator=(const FontTable& other);

private:
    std::string resolve(const std::string& file) const;
    std::shared_ptr<const FaceChain> build(const std::string& fontName) const;

    std::string m_fontDir;
    std::map<std::string, Family, std::less<>> m_families;
    std::map<std::string, std::vector<std::string>, std::less<>> m_fonts;
    std::vector<std::pair<std::string, TextDecoration>> m_materials;
    // Chains already built (null: the built-in font, logged when first asked).
    mutable std::map<std::string, std::shared_ptr<const FaceChain>, std::less<>> m_chains;
};

}  // namespace platform
