/*
 * Walks parsed JSON templates and tables and scans source text with regular expressions, and turns
 * each broken reference or bad layout into an entry of one findings list. Run drives it all: it
 * reads the packed names, then the font table, then the asset files, then the source files. The
 * font table has to come before templates and code, because their font checks are skipped until it
 * has been read. Asset names meet in Want, which looks them up in the packed content. Layout takes
 * a second path: WalkObject carries a screen frame down the object tree and gathers the controls,
 * which CheckWindow compares once the tree is done.
 */
#include "tools/content_lint/ContentLint.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

namespace tovanest::lint {

namespace fs = std::filesystem;

namespace {

// The cast to unsigned char matters: std::tolower is undefined for a negative char, which a byte
// of UTF-8 text can be.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Lowers the haystack but not the needle, so a needle has to be given in lower case.
bool Contains(const std::string& haystack, std::string_view needle) {
    return Lower(haystack).find(needle) != std::string::npos;
}

// A file that cannot be opened reads as an empty string, with no error raised here.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// An {"x":..,"y":..} member, or the fallback.
void VectorOf(const JsonNode* parent, std::string_view key, float& x, float& y) {
    // A missing vector or member leaves the caller's x and y as they were, so callers set their
    // defaults before the call.
    const JsonNode* v = parent ? parent->Find(key) : nullptr;
    if (!v || !v->IsObject()) return;
    x = static_cast<float>(v->NumberOr("x", x));
    y = static_cast<float>(v->NumberOr("y", y));
}

// Gives a shared empty object when the component has no fields, so the result is never null and
// callers dereference it unchecked.
const JsonNode* FieldsOf(const JsonNode& component) {
    static const JsonNode kNone = [] {
        JsonNode n;
        n.kind = JsonNode::Kind::Object;
        return n;
    }();
    const JsonNode* fields = component.Find("fields");
    return fields && fields->IsObject() ? fields : &kNone;
}

// The asset a reference names ({"asset": key}); empty for none.
std::string AssetOf(const JsonNode* ref) {
    if (!ref || !ref->IsObject()) return {};
    return ref->StringOr("asset", {});
}

// These types count for the off-screen check; of them, WalkObject marks just Button and Toggle for
// the overlap check.
bool IsInteractiveType(const std::string& type) {
    static const char* const kTypes[] = {"Button", "Toggle", "Slider", "InputField", "Dropdown", "Scrollbar", "EventTrigger"};
    return std::any_of(std::begin(kTypes), std::end(kTypes), [&](const char* t) { return type == t; });
}

bool IsLayoutGroup(const std::string& type) {
    return type == "HorizontalLayoutGroup" || type == "VerticalLayoutGroup" || type == "GridLayoutGroup" ||
           type == "RecyclingVerticalList";
}

int LineAt(std::string_view text, std::size_t pos) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
}

// Rounds to one decimal for the messages, so 12.34 prints as 12.3; the checks themselves use the
// unrounded values.
std::string Pixels(float v) {
    std::ostringstream out;
    out << std::round(v * 10.0f) / 10.0f;
    return out.str();
}

}  // namespace

// The alpha has to be written out: a colour without "a" does not count as transparent. An image
// with a sprite is no hit area even at alpha 0.
bool ContentLint::IsHitArea(const JsonNode& imageFields) {
    if (!AssetOf(imageFields.Find("sprite")).empty()) return false;
    const JsonNode* color = imageFields.Find("color");
    return color && color->IsObject() && color->Find("a") && color->NumberOr("a", 1.0) <= 0.0;
}

// A negative scale mirrors the rect and swaps its ends, hence the min and max. With tx 540, sx -1,
// x -50 and w 100 the ends come out as 590 and 490, and the box runs from 490 to 590.
ContentLint::Box ContentLint::BoxOf(const Frame& f) {
    Box b;
    const float ax = f.tx + f.sx * f.x, bx = f.tx + f.sx * (f.x + f.w);
    const float ay = f.ty + f.sy * f.y, by = f.ty + f.sy * (f.y + f.h);
    b.x0 = std::min(ax, bx);
    b.x1 = std::max(ax, bx);
    b.y0 = std::min(ay, by);
    b.y1 = std::max(ay, by);
    b.scale = std::min(std::fabs(f.sx), std::fabs(f.sy));
    return b;
}

void ContentLint::Fail(const std::string& file, int line, std::string message) {
    m_findings.push_back({file, line, std::move(message)});
}

// An empty name means that nothing is referenced and passes. An empty kind means that the caller
// could not tell the kind, so an asset of any kind will do.
void ContentLint::Want(const std::string& file, int line, const std::string& kind, const std::string& name,
                       const std::string& who) {
    if (name.empty()) return;
    const bool found = kind.empty() ? m_packed.HasAny(name) : m_packed.Has(kind, name);
    const std::string what = who + " names " + (kind.empty() ? std::string("asset") : kind) + " \"" + name + "\"";
    if (!found) {
        // The second check runs just while m_bundle is set, which Template does around WalkAssets.
        // Names from tables and code may therefore come from any bundle.
        Fail(file, line, what + ", which is not in the packed content");
    } else if (!m_bundle.empty() && !m_packed.Resolves(m_bundle, kind, name)) {
        const std::vector<std::string> holders = m_packed.Holders(kind, name);
        Fail(file, line, what + ", which is in bundle " + (holders.empty() ? std::string("?") : holders.front()) +
                             ", not in " + m_bundle + " nor a bundle it depends on");
    }
}

// ---- templates ----

void ContentLint::Template(const std::string& file, std::string_view text) {
    std::string error;
    std::optional<JsonNode> root = JsonNode::Parse(text, &error);
    if (!root) {
        Fail(file, 0, "not JSON: " + error);
        return;
    }
    // The bundle is set for the asset walk alone and cleared right after, so that a later Table or
    // Code call on the same object is not held to this template's bundle.
    m_bundle = m_packed.BundleOf(file);
    WalkAssets(file, *root, {});
    m_bundle.clear();
    std::vector<Interactive> interactive;
    if (const JsonNode* objects = root->Find("objects"); objects && objects->IsArray()) {  // a scene
        // Scene objects start without a frame, so their layout is checked only from a screen
        // canvas downwards. All roots share one list, so buttons under different roots are
        // compared too.
        for (const JsonNode& object : objects->items) WalkObject(file, object, {}, nullptr, true, interactive);
    } else {
        // A window's root lies on the screen when it has a rect; a prefab of the board has none.
        const Frame screen;
        WalkObject(file, *root, {}, root->Find("rect") ? &screen : nullptr, true, interactive);
    }
    CheckWindow(file, interactive);
}

// The key is the name of the member that holds the node. Items of an array take the array's key,
// so a reference in a list under "sprites" is still looked up as a sprite.
void ContentLint::WalkAssets(const std::string& file, const JsonNode& node, const std::string& key) {
    if (node.IsObject()) {
        if (const JsonNode* asset = node.Find("asset"); asset && asset->IsString()) {
            // The first match decides, and a key that matches none leaves the kind empty, which
            // lets Want accept any kind.
            std::string kind;
            if (Contains(key, "sprite")) kind = "sprite";
            else if (Contains(key, "clip")) kind = "clip";
            else if (Contains(key, "font")) kind = "font";
            Want(file, node.line, kind, asset->text, "\"" + key + "\"");
            if (kind == "font" && m_fontTableRead && !m_fonts.count(Lower(asset->text)))
                Fail(file, node.line, "font \"" + asset->text + "\" is not in the font table");
        }
        for (const auto& [name, child] : node.fields) WalkAssets(file, child, name);
    } else if (node.IsArray()) {
        for (const JsonNode& child : node.items) WalkAssets(file, child, key);
    }
}

// Works out the object's frame from its parent's, checks its components, then recurses. A null
// parent means that the place on the screen is unknown: text size and controls are then skipped,
// while images are still checked. An object counts as active only if its ancestors are too.
void ContentLint::WalkObject(const std::string& file, const JsonNode& object, const std::string& parentPath,
                             const Frame* parent, bool active, std::vector<Interactive>& interactive) {
    if (!object.IsObject()) return;
    const std::string path = parentPath + "/" + object.StringOr("name", "?");
    active = active && object.BoolOr("active", true);
    const JsonNode* components = object.Find("components");

    // A canvas of the screen (overlay or camera) puts what is under it on the screen; a canvas in
    // the world takes it off (its pixels depend on the camera, not on the screen).
    std::optional<Frame> frame;
    // A canvas without a renderMode counts as mode 0, a screen canvas. One nested under a known
    // frame does not start a new screen; it is laid out by its own rect like any other child.
    bool worldCanvas = false;
    if (components && components->IsArray()) {
        for (const JsonNode& c : components->items) {
            if (c.StringOr("type", {}) != "Canvas") continue;
            const double mode = FieldsOf(c)->NumberOr("renderMode", 0);
            if (mode >= 2) worldCanvas = true;
            else if (!parent) frame = Frame{};
        }
    }
    // A world canvas wins over a frame from above and over another canvas component on the same
    // object. Below it nothing has a frame until a further screen canvas starts one.
    if (worldCanvas) {
        parent = nullptr;
        frame.reset();
    }
    // An object that has just become the screen through its canvas skips this step, so its own
    // rect is not read.
    if (parent && !frame) {
        Frame f;
        f.laidOut = parent->laidOut;
        const JsonNode* rect = object.Find("rect");
        if (!rect || !rect->IsObject()) {
            f = *parent;  // a plain transform under the UI: its parent's rect
        } else {
            // These values stand for what the rect leaves out: a 100 x 100 box centred on its
            // parent.
            float minX = 0.5f, minY = 0.5f, maxX = 0.5f, maxY = 0.5f, pivotX = 0.5f, pivotY = 0.5f;
            float posX = 0, posY = 0, deltaX = 100, deltaY = 100;
            VectorOf(rect, "anchorMin", minX, minY);
            VectorOf(rect, "anchorMax", maxX, maxY);
            VectorOf(rect, "pivot", pivotX, pivotY);
            VectorOf(rect, "anchoredPosition", posX, posY);
            VectorOf(rect, "sizeDelta", deltaX, deltaY);
            float scaleX = 1, scaleY = 1;
            // Both axes must be near 0 to be reset; an object flattened on one axis keeps its
            // scale and ends up with a box of almost no extent.
            if (const JsonNode* t = object.Find("transform")) VectorOf(t, "scale", scaleX, scaleY);
            // A scale of 0 is where a pop-in starts; the object is seen at its full size.
            if (std::fabs(scaleX) < 0.01f && std::fabs(scaleY) < 0.01f) scaleX = scaleY = 1;
            // Anchors are fractions of the parent's rect, and sizeDelta is added to the span
            // between them. On the bare screen, anchors x 0 to 1 and y 0, pivot (0.5, 0), position
            // (0, 20) and delta (-40, 100) give w 1040, h 100 and the pivot at (540, 20). The box
            // then runs from 20 to 1060 across and from 20 to 120 up.
            const float a0x = parent->x + minX * parent->w, a1x = parent->x + maxX * parent->w;
            const float a0y = parent->y + minY * parent->h, a1y = parent->y + maxY * parent->h;
            const float w = a1x - a0x + deltaX, h = a1y - a0y + deltaY;
            const float px = a0x + (a1x - a0x) * pivotX + posX, py = a0y + (a1y - a0y) * pivotY + posY;
            // Scales multiply down the tree. The pivot's offset below takes the parent's scale
            // without the object's own, since the pivot is a point in the parent's space and the
            // object scales around it.
            f.sx = parent->sx * scaleX;
            f.sy = parent->sy * scaleY;
            f.tx = parent->tx + parent->sx * px;
            f.ty = parent->ty + parent->sy * py;
            f.x = -pivotX * w;
            f.y = -pivotY * h;
            f.w = w;
            f.h = h;
        }
        frame = f;
    }

    // Marks the children as laid out, not this object: a layout group moves what is under it,
    // while its own place is still known from its rect.
    bool groups = false;
    if (components && components->IsArray()) {
        const JsonNode* image = nullptr;
        for (const JsonNode& c : components->items) {
            const std::string type = c.StringOr("type", {});
            // Images and texts are checked on inactive objects as well, since a window may show
            // them later; controls are gathered below for active objects only.
            if (type == "Image" || type == "ImageForCollider") {  // the latter has the image's fields
                image = &c;
                CheckImage(file, path, c);
            }
            if (frame && (type == "Text" || type == "RichLabel")) CheckText(file, path, c, BoxOf(*frame));
            if (IsLayoutGroup(type)) groups = true;
        }
        // A second pass, because the hit-area test needs the object's image, which may stand after
        // the button in the component list.
        if (frame && active) {
            for (const JsonNode& c : components->items) {
                const std::string type = c.StringOr("type", {});
                if (!IsInteractiveType(type) || !c.BoolOr("enabled", true)) continue;
                Interactive i;
                i.path = path;
                i.type = type;
                // The finding points at the object, not at the component. An object with two
                // control components adds two entries with the same path, which CheckWindow does
                // not compare with each other.
                i.line = object.line;
                i.box = BoxOf(*frame);
                i.laidOut = frame->laidOut;
                i.button = type == "Button" || type == "Toggle";
                i.hitArea = image != nullptr && IsHitArea(*FieldsOf(*image));
                // Half a pixel of slack on each side keeps a full-screen control recognised in
                // spite of float rounding.
                i.wholeScreen = i.box.x0 <= 0.5f && i.box.y0 <= 0.5f && i.box.x1 >= kScreenWidth - 0.5f &&
                                i.box.y1 >= kScreenHeight - 0.5f;
                interactive.push_back(i);
            }
        }
    }
    if (const JsonNode* children = object.Find("children"); children && children->IsArray()) {
        // A copy, so that the laid-out mark reaches the children without changing this object's
        // frame. Once set, it holds for the whole subtree.
        Frame inside;
        if (frame) {
            inside = *frame;
            inside.laidOut = frame->laidOut || groups;
        }
        for (const JsonNode& child : children->items)
            WalkObject(file, child, path, frame ? &inside : nullptr, active, interactive);
    }
}

void ContentLint::CheckImage(const std::string& file, const std::string& path, const JsonNode& component) {
    const JsonNode& fields = *FieldsOf(component);
    const std::string sprite = AssetOf(fields.Find("sprite"));
    if (!sprite.empty()) return;  // its existence is checked with every other asset
    // Any colour passes here, whatever its alpha; the alpha matters later, when IsHitArea sorts
    // out the tap catchers.
    if (fields.Find("color")) return;  // a colour, or with alpha 0 the transparent hit area
    Fail(file, component.line,
         "Image " + path + " has neither a sprite nor a colour (it draws white); give it one, or mark a tap "
         "catcher as a transparent hit area with a colour of alpha 0");
}

// Takes the smallest size the text can shrink to, times the smaller world scale. The fallback
// sizes stand for fields the template leaves out: a Text without fontSize counts as 14, which
// fails at scale 1.
void ContentLint::CheckText(const std::string& file, const std::string& path, const JsonNode& component,
                            const Box& box) {
    const JsonNode& fields = *FieldsOf(component);
    const std::string type = component.StringOr("type", {});
    float size = 0;
    if (type == "Text") {
        size = static_cast<float>(fields.NumberOr("fontSize", 14));
        if (fields.BoolOr("resizeTextForBestFit", false))
            size = std::min(size, static_cast<float>(fields.NumberOr("resizeTextMinSize", 10)));
    } else {
        size = static_cast<float>(fields.NumberOr("fontSize", 36));
        if (fields.BoolOr("enableAutoSizing", false))
            size = std::min(size, static_cast<float>(fields.NumberOr("fontSizeMin", 18)));
    }
    const float pixels = size * box.scale;
    // The small term absorbs float error, so that size 20 under a scale of 0.8 passes as 16 even
    // if the product falls a hair short; 15.9 is still reported.
    if (pixels + 1e-3f < kMinTextPixels)
        Fail(file, component.line,
             type + " " + path + " is " + Pixels(pixels) + " px high at 1080 x 1920 (at least 16)");
}

void ContentLint::CheckWindow(const std::string& file, const std::vector<Interactive>& interactive) {
    constexpr float kSlack = 0.5f;  // rounding in the layout
    for (const Interactive& i : interactive) {
        const Box& b = i.box;
        // A control without width or height has no area to judge by, so it is not tested against
        // the screen's edges.
        if (b.x1 - b.x0 <= 0 || b.y1 - b.y0 <= 0) continue;
        if (i.laidOut) continue;  // where a layout group puts it is known only when the game runs
        if (b.x0 < -kSlack || b.y0 < -kSlack || b.x1 > kScreenWidth + kSlack || b.y1 > kScreenHeight + kSlack)
            Fail(file, i.line,
                 i.type + " " + i.path + " reaches outside the screen's safe area (" + Pixels(b.x0) + "," +
                     Pixels(b.y0) + " to " + Pixels(b.x1) + "," + Pixels(b.y1) + " of 1080 x 1920)");
    }
    // Each pair is compared once, since the inner loop starts after a. The finding is placed on
    // the later control and names the line of the earlier one.
    for (std::size_t a = 0; a < interactive.size(); ++a) {
        const Interactive& p = interactive[a];
        if (!p.button || p.hitArea || p.wholeScreen || p.laidOut) continue;
        for (std::size_t c = a + 1; c < interactive.size(); ++c) {
            const Interactive& q = interactive[c];
            if (!q.button || q.hitArea || q.wholeScreen || q.laidOut || q.path == p.path) continue;
            // The extent the boxes share on each axis, negative when they lie apart. Boxes from 0
            // to 100 and from 90 to 190 share 10 across; with both running from 0 to 50 up, the
            // overlap is 10 x 50.
            const float w = std::min(p.box.x1, q.box.x1) - std::max(p.box.x0, q.box.x0);
            const float h = std::min(p.box.y1, q.box.y1) - std::max(p.box.y0, q.box.y0);
            // One inside the other is a control on a control (a close button on a card) or a
            // state stacked on another: a finger sees which one it touches. A part of one under
            // a part of the other is not.
            auto inside = [&](const Box& a, const Box& b) {
                return a.x0 >= b.x0 - kSlack && a.y0 >= b.y0 - kSlack && a.x1 <= b.x1 + kSlack && a.y1 <= b.y1 + kSlack;
            };
            // Identical boxes count as one inside the other, so stacked states of the same size
            // pass.
            if (inside(p.box, q.box) || inside(q.box, p.box)) continue;
            // Both axes must overlap by more than the slack, so buttons that merely touch at an
            // edge or a corner are fine.
            if (w > kSlack && h > kSlack)
                Fail(file, q.line,
                     "button " + q.path + " overlaps button " + p.path + " (line " + std::to_string(p.line) + ") by " +
                         Pixels(w) + " x " + Pixels(h) + " px");
        }
    }
}

// ---- tables ----

void ContentLint::Table(const std::string& file, std::string_view text) {
    std::string error;
    std::optional<JsonNode> root = JsonNode::Parse(text, &error);
    if (!root) {
        Fail(file, 0, "not JSON: " + error);
        return;
    }
    const JsonNode* value = root->Find("value");
    const bool rooms = root->StringOr("type", {}) == "RoomSetting" && value;
    if (rooms) {
        const JsonNode* list = value->Find("rooms");
        // The conditional yields a copy of the list, or an empty one, that lives as long as the
        // loop; pointers into a room must not be kept beyond it.
        for (const JsonNode& room : list && list->IsArray() ? list->items : std::vector<JsonNode>{}) {
            if (const JsonNode* bg = room.Find("room_bg"))
                Want(file, bg->line, "template", bg->StringOr("resName", {}), "room background");
            const JsonNode* furnitures = room.Find("furnitures");
            if (!furnitures || !furnitures->IsArray()) continue;
            for (const JsonNode& f : furnitures->items) {
                if (const JsonNode* icon = f.Find("iconResName"); icon && icon->IsString())
                    Want(file, icon->line, "sprite", icon->text, "furniture icon");
                const JsonNode* styles = f.Find("iconDatas");
                // Skips the rest of this furniture only; its icon has been checked by then.
                if (!styles || !styles->IsArray()) continue;
                for (const JsonNode& style : styles->items) {
                    const JsonNode* view = style.Find("view");
                    const std::string name = view ? view->StringOr("resName", {}) : std::string();
                    if (name.empty()) continue;
                    Want(file, view->line, "template", name, "furniture style");
                    // A style needs two assets: one named "sofa" wants the template "sofa" and the
                    // sprite "sofa_mini".
                    Want(file, view->line, "sprite", name + "_mini", "the build list's mini of a style");
                }
            }
        }
    }
    // Any table: a named clip is a clip.
    std::vector<const JsonNode*> stack{&*root};
    // An explicit stack instead of recursion. The last child is taken first, so findings within
    // one table need not follow the order of its lines. The pointers stay valid because the tree
    // is not changed during the walk.
    while (!stack.empty()) {
        const JsonNode* n = stack.back();
        stack.pop_back();
        for (const auto& [key, child] : n->fields) {
            if (key == "clipName" && child.IsString()) Want(file, child.line, "clip", child.text, "\"clipName\"");
            stack.push_back(&child);
        }
        for (const JsonNode& child : n->items) stack.push_back(&child);
    }
}

// ---- fonts ----

void ContentLint::FontTable(const std::string& file, std::string_view text, const std::string& fontDirOverride) {
    std::string error;
    std::optional<JsonNode> root = JsonNode::Parse(text, &error);
    if (!root || !root->IsObject()) {
        Fail(file, 0, "not a font table: " + error);
        return;
    }
    // Set only once the table has parsed. If it does not parse, there is one finding for the
    // table, and the font checks in WalkAssets and Code stay off instead of failing for each font
    // named.
    m_fontTableRead = true;
    const std::string fontDir = fontDirOverride.empty() ? root->StringOr("fontDir", "/usr/share/fonts") : fontDirOverride;
    const JsonNode* families = root->Find("families");
    if (families && families->IsObject()) {
        for (const auto& [name, family] : families->fields) {
            for (const char* face : {"regular", "bold", "italic", "boldItalic"}) {
                const std::string path = family.StringOr(face, {});
                if (path.empty()) continue;
                // An absolute face path stands as it is; the font folder applies to relative ones.
                const fs::path full = fs::path(path).is_absolute() ? fs::path(path) : fs::path(fontDir) / path;
                // With the error code, a path that cannot be examined counts as missing instead of
                // throwing.
                std::error_code ec;
                if (!fs::is_regular_file(full, ec))
                    Fail(file, family.line, "face file " + full.string() + " of family " + name + " is not there");
            }
        }
    }
    const JsonNode* fonts = root->Find("fonts");
    if (!fonts || !fonts->IsObject()) {
        Fail(file, root->line, "the font table lists no fonts");
        return;
    }
    for (const auto& [name, chain] : fonts->fields) {
        // Stored in lower case, so lookups have to lower the name first, as WalkAssets and Code
        // do.
        m_fonts.insert(Lower(name));
        // Each entry of a font's chain must be a family of the table; without a "families" member,
        // every entry is reported.
        for (const JsonNode& family : chain.items)
            if (!families || !families->Find(family.text))
                Fail(file, family.line, "font " + name + " takes family \"" + family.text + "\", which the table has not");
    }
    if (!m_fonts.count("default")) Fail(file, fonts->line, "the font table has no \"default\" font");
    auto packedFonts = m_packed.byKind.find("font");
    // Checks the other direction too: a font that is packed must have an entry in the table.
    // Packed names are compared as they stand with the lower-case set.
    if (packedFonts != m_packed.byKind.end())
        for (const std::string& name : packedFonts->second)
            if (!m_fonts.count(name)) Fail(file, fonts->line, "the packed font \"" + name + "\" is not in the font table");
}

// ---- code ----

void ContentLint::Code(const std::string& file, std::string_view text) {
    // The clip pattern wants the closing bracket right after the literal, so PlayClip("run" + n)
    // is not taken for a clip "run". The expressions are static because building a std::regex is
    // costly and Code runs once per source file.
    struct Pattern {
        std::regex re;
        const char* kind;
    };
    // A name given whole as a literal; a name made up at run time is for the tests of its maker.
    static const Pattern kPatterns[] = {
        {std::regex(R"re(\w*Clip\(\s*"([^"]+)"\s*\))re"), "clip"},
        {std::regex(R"re(PlaySound\(\s*"([^"]+)")re"), "sound"},
        {std::regex(R"re("(Font_[A-Za-z0-9_]+)")re"), "font"},
    };
    // The regex iterators point into this string, so it has to outlive them. Its offsets equal
    // those of the text, which is why LineAt can count in the text.
    const std::string body(text);
    // The sprites a call sets or gets: every whole literal among its arguments (both sides of a
    // choice, "on" ? "a" : "b"); a literal that is glued to more with + is a part of a name.
    static const std::regex kSpriteCall(R"re(\b(GetSprite|SetSprite|SetSpriteOf)\()re");
    // Accepts backslash escapes, so an escaped quote does not end the literal.
    static const std::regex kLiteral(R"re("((?:[^"\\]|\\.)*)")re");
    for (std::sregex_iterator it(body.begin(), body.end(), kSpriteCall), end; it != end; ++it) {
        // The match ends with the opening bracket, so this is the first character of the arguments
        // and the depth below starts at 1.
        const std::size_t open = static_cast<std::size_t>(it->position(0) + it->length(0));
        std::size_t close = open;
        // Looks for the bracket that closes the call. For GetSprite("a") it jumps over the
        // literal, meets the bracket at depth 0 and stops one past it, so the arguments read "a"
        // with the closing bracket, which does no harm to the literal search.
        for (int depth = 1; close < body.size() && depth > 0; ++close) {
            // Jumping over the literal keeps brackets and semicolons inside it from being counted.
            if (body[close] == '"') close = body.find('"', close + 1);  // the literal's end
            if (close == std::string::npos) break;
            if (body[close] == '(') ++depth;
            if (body[close] == ')') --depth;
            if (body[close] == ';') break;
        }
        // A literal without an end stops the sprite scan for this file; the patterns below still
        // run.
        if (close == std::string::npos) break;
        const std::string args = body.substr(open, close - open);
        for (std::sregex_iterator lit(args.begin(), args.end(), kLiteral); lit != std::sregex_iterator(); ++lit) {
            const std::size_t from = static_cast<std::size_t>(lit->position(0));
            const std::size_t to = from + static_cast<std::size_t>(lit->length(0));
            // Looks at the nearest characters that are not blanks on both sides. In "icon_" + id
            // the next one is a plus, so the literal is skipped; in on ? "a" : "b" neither side
            // has one, so both names are checked.
            const std::size_t before = args.find_last_not_of(" \t\n", from == 0 ? std::string::npos : from - 1);
            const std::size_t after = args.find_first_not_of(" \t\n", to);
            const bool glued = (from > 0 && before != std::string::npos && args[before] == '+') ||
                               (after != std::string::npos && args[after] == '+');
            const std::string name = (*lit)[1].str();
            if (glued || name.empty()) continue;
            // Adding the two offsets gives the place of the literal itself, so in a call spread
            // over several lines the finding names the literal's line.
            Want(file, LineAt(text, open + from), "sprite", name, "the code");
        }
    }
    for (const Pattern& p : kPatterns) {
        for (std::sregex_iterator it(body.begin(), body.end(), p.re), end; it != end; ++it) {
            const std::string name = (*it)[1].str();
            const int line = LineAt(text, static_cast<std::size_t>(it->position(0)));
            // Fonts are looked up in the font table, without regard to case, and not in the packed
            // content.
            if (std::string_view(p.kind) == "font") {
                if (m_fontTableRead && !m_fonts.count(Lower(name)))
                    Fail(file, line, "the code names font \"" + name + "\", which is not in the font table");
            } else {
                Want(file, line, p.kind, name, "the code");
            }
        }
    }
}

// ---- the whole tree ----

std::vector<LintFinding> ContentLint::Run(const fs::path& assetsDir, const fs::path& contentDir,
                                          const fs::path& sourceDir, const std::string& fontDir) {
    // Reading the packed content can already report findings before a lint exists to hold them, so
    // they are gathered here and become the start of its list.
    std::vector<LintFinding> early;
    PackedNames packed = PackedNames::Read(contentDir, early);
    ContentLint lint(std::move(packed));
    lint.m_findings = std::move(early);

    // Files are named from the folder above assets/ ("assets/ui/windows/UIGameTop.template.json").
    const fs::path assets = fs::absolute(assetsDir).lexically_normal();
    const fs::path source = fs::absolute(sourceDir).lexically_normal();
    // A trailing slash leaves an empty last name, which takes one more step up: both /game/assets
    // and /game/assets/ give /game.
    const fs::path top = assets.has_filename() ? assets.parent_path() : assets.parent_path().parent_path();
    auto relative = [](const fs::path& p, const fs::path& base) { return p.lexically_relative(base).generic_string(); };
    const fs::path fontTable = assets / "resources/Config/FontFaces.json";
    lint.FontTable(relative(fontTable, top), ReadAll(fontTable), fontDir);

    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code, a missing or unreadable folder ends the walk quietly instead of
    // throwing.
    for (fs::recursive_directory_iterator it(assets, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) files.push_back(it->path());
    // Directory order is unspecified; sorting gives the findings the same order on each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        const std::string name = p.filename().string();
        const std::string rel = relative(p, top);
        auto ends = [&](std::string_view suffix) {
            return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
        };
        // The suffix decides first, so a template kept under a datas folder is read as a template
        // and not as a table.
        if (ends(".template.json") || ends(".scene.json")) lint.Template(rel, ReadAll(p));
        else if (ends(".json") && rel.find("/datas/") != std::string::npos) lint.Table(rel, ReadAll(p));
    }

    std::vector<std::string> folders;
    // Each line that is neither empty nor starts with # is taken whole as a folder name, so stray
    // blanks would become part of it. The folders are walked recursively; listing one inside
    // another would read its files twice.
    std::istringstream layers(ReadAll(source / "layers.txt"));
    for (std::string line; std::getline(layers, line);)
        if (!line.empty() && line[0] != '#') folders.push_back(line);
    files.clear();
    for (const std::string& folder : folders)
        for (fs::recursive_directory_iterator it(source / folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file() && (it->path().extension() == ".cpp" || it->path().extension() == ".h"))
                files.push_back(it->path());
    std::sort(files.begin(), files.end());
    // Source files are named from the source folder, unlike assets, which are named from the
    // folder above theirs.
    for (const fs::path& p : files) lint.Code(relative(p, source), ReadAll(p));
    return lint.m_findings;
}

}  // namespace tovanest::lint
