/*
 * Turns a JSON font table into the face chains and decorations that texts draw with. parse checks
 * a whole document and fills a FontTable; current picks the table in force from one shared state,
 * loading the content's table on demand. From that table chainFor maps a font name to a cached
 * chain, and on a miss build opens the files of each listed family, skipping a family whose
 * regular file does not open. A table that does not parse, or a font without a usable file, ends
 * in a log entry and a null chain.
 */
#include "platform/ui/FontTable.h"

#include <cstdlib>

#include "platform/device/Files.h"
#include "platform/device/Log.h"
#include "platform/json/Document.h"
#include "platform/json/Value.h"
#include "platform/render/FontLibrary.h"
#include "platform/scene/Resources.h"
#include "platform/ui/FaceChain.h"
#include "platform/ui/RichText.h"

namespace platform {

namespace {

using Json = json::Value;

constexpr const char* kDefaultDir = "/usr/share/fonts";

bool readColor(const Json& value, Color& out) {
    return value.is_string() && RichText::parseColor(value.get<std::string>(), out);
}

// An absent key counts as success and leaves `out` at its value, so an offset of {"x": 0.04} keeps
// the default y. Only a value that is not a number fails.
bool readNumber(const Json& obj, const char* key, float& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_number()) return false;
    out = it->get<float>();
    return true;
}

bool readDecoration(const Json& value, TextDecoration& out, std::string& why) {
    if (!value.is_object()) {
        why = "must be an object";
        return false;
    }
    if (auto it = value.find("outline"); it != value.end()) {
        // The width is tested even when the key is absent, and then it is the default of
        // TextDecoration. Writing the test as !(width >= 0) also turns away NaN, which `width < 0`
        // would let through.
        if (!it->is_object() || !readNumber(*it, "width", out.outlineWidth) || !(out.outlineWidth >= 0.0f)) {
            why = "\"outline\" needs a \"width\" of at least 0";
            return false;
        }
        if (auto c = it->find("color"); c != it->end() && !readColor(*c, out.outlineColor)) {
            why = "\"outline\" has an unreadable \"color\"";
            return false;
        }
        // A width of 0 is valid input and leaves the outline off.
        out.outline = out.outlineWidth > 0.0f;
    }
    if (auto it = value.find("shadow"); it != value.end()) {
        if (!it->is_object()) {
            why = "\"shadow\" must be an object";
            return false;
        }
        if (auto c = it->find("color"); c != it->end() && !readColor(*c, out.shadowColor)) {
            why = "\"shadow\" has an unreadable \"color\"";
            return false;
        }
        if (auto o = it->find("offset"); o != it->end()) {
            if (!o->is_object() || !readNumber(*o, "x", out.shadowOffset.x) || !readNumber(*o, "y", out.shadowOffset.y)) {
                why = "\"shadow\" has an unreadable \"offset\"";
                return false;
            }
        }
        // The presence of the object is enough to switch the shadow on; an empty one draws with
        // the default color and offset.
        out.shadow = true;
    }
    return true;
}

// `set` overrides `content` while it holds a table. `loaded` and `loadedFrom` tell whether
// `content` still belongs to the present read-only folder.
struct CurrentState {
    std::optional<FontTable> set;
    bool loaded = false;
    std::string loadedFrom;
    FontTable content;
};

CurrentState& tableState() {
    static CurrentState s;
    return s;
}

}  // namespace

FontTable::FontTable() = default;
FontTable::~FontTable() = default;
// m_chains is left out: it is only a cache, and the copy builds its own chains on demand.
// Declaring the copy operations also means there are no implicit moves, so std::move on a
// FontTable ends up here or in the assignment below.
FontTable::FontTable(const FontTable& other)
    : m_fontDir(other.m_fontDir), m_families(other.m_families), m_fonts(other.m_fonts), m_materials(other.m_materials) {}
FontTable& FontTable::operator=(const FontTable& other) {
    if (this == &other) return *this;
    m_fontDir = other.m_fontDir;
    m_families = other.m_families;
    m_fonts = other.m_fonts;
    m_materials = other.m_materials;
    // The cached chains were built from the families and fonts just replaced, so keeping them
    // would go on drawing with the old files.
    m_chains.clear();
    return *this;
}

bool FontTable::parse(std::string_view text, FontTable& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::string why;
    std::optional<Json> doc = json::parse(text, &why);
    if (!doc) return fail("not JSON (" + why + ")");
    if (!doc->is_object()) return fail("the font table must be a JSON object");
    // Everything is read into a local table, so a failure at any later step leaves `out` as it
    // was.
    FontTable table;
    if (auto it = doc->find("fontDir"); it != doc->end()) {
        if (!it->is_string()) return fail("\"fontDir\" must be a string");
        table.m_fontDir = it->get<std::string>();
    }
    if (auto it = doc->find("families"); it != doc->end()) {
        if (!it->is_object()) return fail("\"families\" must be an object");
        for (auto f = it->begin(); f != it->end(); ++f) {
            const Json& v = f.value();
            const std::string where = "family '" + f.key() + "'";
            if (!v.is_object()) return fail(where + " must be an object");
            Family family;
            for (auto [key, field] : {std::pair{"regular", &family.regular}, std::pair{"bold", &family.bold},
                                      std::pair{"italic", &family.italic}, std::pair{"boldItalic", &family.boldItalic}}) {
                auto m = v.find(key);
                if (m == v.end()) continue;
                if (!m->is_string()) return fail(where + ": \"" + key + "\" must be a file path");
                *field = m->get<std::string>();
            }
            if (family.regular.empty()) return fail(where + " needs a \"regular\" file");
            if (auto m = v.find("index"); m != v.end()) {
                if (!m->is_number_integer() || m->get<int>() < 0) return fail(where + ": \"index\" must be a whole number of at least 0");
                family.index = m->get<int>();
            }
            table.m_families.emplace(f.key(), std::move(family));
        }
    }
    if (auto it = doc->find("fonts"); it != doc->end()) {
        if (!it->is_object()) return fail("\"fonts\" must be an object");
        for (auto f = it->begin(); f != it->end(); ++f) {
            const std::string where = "font '" + f.key() + "'";
            if (!f.value().is_array() || f.value().empty()) return fail(where + " must list its families");
            std::vector<std::string> names;
            for (const Json& n : f.value()) {
                if (!n.is_string()) return fail(where + " must list family names");
                // Families are read before fonts so that this check can run. build relies on it
                // when it dereferences the family lookup without testing for end().
                if (!table.m_families.contains(n.get<std::string>()))
                    return fail(where + " names the unknown family '" + n.get<std::string>() + "'");
                names.push_back(n.get<std::string>());
            }
            table.m_fonts.emplace(f.key(), std::move(names));
        }
    }
    if (auto it = doc->find("materials"); it != doc->end()) {
        if (!it->is_object()) return fail("\"materials\" must be an object");
        for (auto m = it->begin(); m != it->end(); ++m) {
            TextDecoration decoration;
            if (!readDecoration(m.value(), decoration, why)) return fail("material '" + m.key() + "': " + why);
            table.m_materials.emplace_back(m.key(), decoration);
        }
    }
    out = std::move(table);
    return true;
}

const FontTable& FontTable::current() {
    CurrentState& s = tableState();
    if (s.set) return *s.set;
    const std::string& dir = Files::readOnlyPath();
    if (!s.loaded || s.loadedFrom != dir) {
        // Marked as loaded before the attempt, so a missing or broken table is not read, and
        // logged, again on every call.
        s.loaded = true;
        s.loadedFrom = dir;
        // Emptied first, so that a folder without a valid table does not keep the fonts of the
        // previous folder.
        s.content = FontTable();
        if (std::optional<std::string> text = Resources::loadText(kResource)) {
            std::string error;
            FontTable parsed;
            if (parse(*text, parsed, &error))
                s.content = std::move(parsed);
            else
                Log::error(std::string("Font table resources/") + kResource + ".json: " + error +
                           "; the built-in font draws every text");
        }
    }
    return s.content;
}

void FontTable::set(std::optional<FontTable> table) {
    CurrentState& s = tableState();
    s.set = std::move(table);
    // Makes the next current() without an override read the content's table afresh, even if the
    // folder is the same. Replacing the override also ends the use of references that current()
    // returned to it.
    s.loaded = false;
}

std::string FontTable::fontDir() const {
    // An empty variable counts as unset. The variable is read on each call, but chains already in
    // m_chains keep the files they were built with.
    if (const char* env = std::getenv(kDirVariable); env != nullptr && *env != '\0') return env;
    return m_fontDir.empty() ? std::string(kDefaultDir) : m_fontDir;
}

std::string FontTable::resolve(const std::string& file) const {
    // With neither the variable nor fontDir set, "truetype/a.ttf" becomes
    // "/usr/share/fonts/truetype/a.ttf".
    if (file.empty() || file.front() == '/') return file;
    return fontDir() + "/" + file;
}

std::shared_ptr<const FaceChain> FontTable::chainFor(std::string_view fontName) const {
    std::string_view name = fontName;
    // The name is replaced before the cache lookup, so all unlisted fonts share the one "default"
    // chain instead of building and logging their own.
    if (name.empty() || !m_fonts.contains(name)) name = "default";
    if (auto it = m_chains.find(name); it != m_chains.end()) return it->second;
    std::shared_ptr<const FaceChain> chain = build(std::string(name));
    // A null result is stored too, which is what keeps build from searching the files and warning
    // again for the same font.
    m_chains.emplace(std::string(name), chain);
    return chain;
}

std::shared_ptr<const FaceChain> FontTable::build(const std::string& fontName) const {
    auto it = m_fonts.find(fontName);
    if (it == m_fonts.end()) return nullptr;  // no table, or no default: the built-in font, as always
    std::array<std::vector<ChainFace>, 4> styles;
    std::vector<std::string> looked;
    for (const std::string& familyName : it->second) {
        const Family& family = m_families.find(familyName)->second;
        std::shared_ptr<FontFace> regular = FontLibrary::face(resolve(family.regular), family.index);
        looked.push_back(resolve(family.regular));
        if (!regular) continue;
        const std::string* files[4] = {&family.regular, &family.bold, &family.italic, &family.boldItalic};
        // Bit 0 of s is bold and bit 1 is italic, matching the index FaceChain::faces computes; s
        // = 3 is both.
        for (int s = 0; s < 4; ++s) {
            const bool bold = (s & 1) != 0, italic = (s & 2) != 0;
            // Starts from the regular file with the missing traits synthesized. A style file that
            // is named but does not open therefore still leaves a face for this style.
            ChainFace chosen{regular, bold, italic};
            if (s > 0 && !files[s]->empty()) {
                if (std::shared_ptr<FontFace> own = FontLibrary::face(resolve(*files[s]), family.index))
                    chosen = ChainFace{own, false, false};
            }
            // A bold italic without its own file slants the bold one when there is one.
            if (s == 3 && files[3]->empty() && !family.bold.empty()) {
                if (std::shared_ptr<FontFace> bold = FontLibrary::face(resolve(family.bold), family.index))
                    chosen = ChainFace{bold, false, true};
            }
            styles[static_cast<size_t>(s)].push_back(chosen);
        }
    }
    // Each family that opens adds one face to all four styles, so checking the first list covers
    // the others. Returning here also keeps empty lists from FaceChain, whose constructor throws
    // on them.
    if (styles[0].empty()) {
        std::string files;
        for (const std::string& f : looked) files += (files.empty() ? "" : ", ") + f;
        Log::warning("Font '" + fontName + "': no font file was found (" + files +
                     "); the built-in dot-matrix font draws its texts");
        return nullptr;
    }
    return std::make_shared<FaceChain>(std::move(styles));
}

TextDecoration FontTable::decorationFor(std::string_view materialName) const {
    // The first entry in stored order whose key ends the name wins, even if a later key is longer.
    // For "Font_Normal-glow" and "-glow" the sizes are 16 and 5, so the text from position 11 is
    // compared. The size test comes first because a longer key would make the subtraction wrap
    // around.
    for (const auto& [key, decoration] : m_materials) {
        if (materialName.size() >= key.size() && materialName.substr(materialName.size() - key.size()) == key)
            return decoration;
    }
    return {};
}

}  // namespace platform
