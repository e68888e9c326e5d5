/*
 * Packs a folder of source assets, described by its content.json, into bundle files plus a
 * manifest, a layout file and copied loose files. Packer runs its stages in order: read the
 * configuration, list the files, plan the bundles' assets and atlases, link bundles through
 * template references, check the JSON that is copied as is, and write. The stages share the member
 * lists, later ones relying on what earlier ones filled, and report through m_result. An error
 * keeps the next stage from starting, so the output folder stays untouched until planning has
 * succeeded.
 */
#include "tools/pack_content/ContentPacker.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "platform/bundles/Bundle.h"
#include "platform/bundles/BundleEntry.h"
#include "platform/bundles/BundleFile.h"
#include "platform/bundles/BundleManifest.h"
#include "platform/json/Document.h"
#include "platform/render/png.h"
#include "platform/text/Md5.h"
#include "tools/pack_content/AtlasPacker.h"
#include "tools/pack_content/Glob.h"

namespace platform::pack {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

std::string lower(std::string s) {
    // The cast to unsigned char matters for non-ASCII bytes: std::tolower is undefined for
    // negative values other than EOF.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// An empty file gives an empty string; only a file that cannot be opened or read gives no value.
std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// How a source file is packed, by its (lower-case) suffix. Compound suffixes collapse to their
// kind's extension in the bundle path, so the asset's name is the file name before the suffix
// ("box.template.json" packs as "box.template", named "box").
struct SuffixRule {
    std::string_view suffix;
    std::string_view kind;
    std::string_view packedSuffix;
    // The file must parse as JSON. Its payload is then written compactly, except for the "text"
    // kind, which keeps its own bytes.
    bool json;
};
// The first matching rule wins, so the compound suffixes have to stand before ".json":
// "box.data.json" ends with both, and with ".json" first it would be packed as plain text.
constexpr SuffixRule kRules[] = {
    {".data.json", "data", ".data", true},          {".template.json", "template", ".template", true},
    {".mat.json", "material", ".mat", true},        {".font.json", "font", ".font", true},
    {".clip.json", "clip", ".clip", true},          {".audio.json", "audio", ".audio", true},
    {".video.json", "video", ".video", true},       {".json", "text", ".json", true},
    {".txt", "text", ".txt", false},                {".bytes", "bytes", ".bytes", false},
    {".png", "sprite", ".png", false},             {".wav", "sound", ".wav", false},
    {".ogg", "sound", ".ogg", false},
};
// A sprite's sidecar with its import settings. planSprite reads it together with the PNG, and
// packable keeps it from becoming an asset of its own.
constexpr std::string_view kMetaSuffix = ".png.meta.json";

// An atlas of a bundle and the patterns that pick its sprites. The order within the bundle counts,
// since a sprite goes to the first atlas that matches it.
struct AtlasConfig {
    std::string name;
    std::vector<Glob> sprites;
};

// One entry of "bundles" in content.json. A file belongs to the bundle when an include pattern or
// a sprite pattern of one of its atlases matches, so atlas sprites need not be listed twice.
struct BundleConfig {
    std::string name;
    // A local bundle is written to "packaged" as well as to "server".
    bool local = false;
    std::vector<Glob> include;
    std::vector<AtlasConfig> atlases;
};

// An asset on its way into a bundle: the entry to be written, plus working data that only the
// planning stages use and that does not reach the bundle file.
struct Planned {
    BundleFile::Asset asset;
    std::string source;       // relative source path ("" for generated entries)
    Image image;              // sprites only
    // Stays -1 for textures, for sprites no atlas claims and for generated entries, so packAtlases
    // passes over them.
    int atlas = -1;           // index into the bundle's atlases
    std::vector<std::string> assetKeys;  // template {"asset":key} references
};

// A bundle as it grows through the stages: planBundles fills the assets and keys,
// resolveDependencies the dependencies, and write the bytes.
struct PlannedBundle {
    // Points into m_bundles, which must not change once planning has begun.
    const BundleConfig* config = nullptr;
    std::vector<Planned> assets;
    // The names the bundle's assets are looked up by; resolveDependencies matches template
    // references against them.
    std::set<std::string> keys;
    std::vector<std::string> dependencies;
    std::string bytes;
};

// Holds the state of a single packing run. Helpers record their own errors in m_result, so a
// caller that gets a false or empty return only has to stop or skip.
class Packer {
public:
    Packer(fs::path assets, std::vector<fs::path> extra, fs::path out)
        : m_assets(std::move(assets)), m_extra(std::move(extra)), m_out(std::move(out)) {}

    ContentPacker::Result run() {
        readConfig();
        if (m_result.errors.empty()) listFiles();
        if (m_result.errors.empty()) planBundles();
        if (m_result.errors.empty()) resolveDependencies();
        if (m_result.errors.empty()) checkCopiedJson();
        if (m_result.errors.empty()) write();
        // Settled last, because write can add errors too. The result is then moved out, which
        // makes a Packer good for one run.
        m_result.ok = m_result.errors.empty();
        return std::move(m_result);
    }

private:
    // Where a file of the assets lives: the assets folder, or the extra folder that holds it.
    fs::path at(const std::string& rel) const {
        // Only files of the extra folders are in m_roots, so a path that is not found there
        // belongs to the main assets folder.
        auto it = m_roots.find(rel);
        return (it == m_roots.end() ? m_assets : it->second) / rel;
    }
    std::string shown(const std::string& rel) const { return at(rel).generic_string(); }
    void error(const std::string& rel, const std::string& what) { m_result.errors.push_back(shown(rel) + ": " + what); }
    void warning(const std::string& rel, const std::string& what) { m_result.warnings.push_back(shown(rel) + ": " + what); }

    // Records the reason for a failure itself, whether the file is unreadable or the JSON is bad.
    std::optional<Json> readJson(const std::string& rel) {
        auto text = readFile(at(rel));
        if (!text) {
            error(rel, "cannot read the file");
            return std::nullopt;
        }
        std::string why;
        auto value = json::parse(*text, &why);
        if (!value) error(rel, "bad JSON: " + why);
        return value;
    }

    // Accepts one or more segments of letters, digits, '_', '-' and '.', parted by single slashes,
    // such as "ui/main". These names become paths, so "." and ".." are refused along with empty
    // segments: "a//b" fails on its middle part.
    static bool validBundleName(const std::string& name) {
        if (name.empty() || name.front() == '/' || name.back() == '/') return false;
        size_t start = 0;
        while (start <= name.size()) {
            size_t end = name.find('/', start);
            if (end == std::string::npos) end = name.size();
            std::string_view seg(name.data() + start, end - start);
            if (seg.empty() || seg == "." || seg == "..") return false;
            for (char c : seg)
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
            // Steps over the slash. After the last segment start is one past the name's size,
            // which ends the loop: for "a/b" it runs 0, 2, 4.
            start = end + 1;
        }
        return true;
    }

    // Turns a JSON array into patterns. A wrong entry is recorded and skipped, so the rest of the
    // list is still checked; `what` names the list in the message.
    std::vector<Glob> globs(const Json& list, const std::string& what) {
        std::vector<Glob> out;
        if (!list.is_array()) {
            error("content.json", what + " must be an array of patterns");
            return out;
        }
        for (const auto& p : list) {
            if (!p.is_string()) error("content.json", what + " holds a pattern that is not a string");
            else out.emplace_back(p.get<std::string>());
        }
        return out;
    }

    // Reads content.json into the members. Most mistakes are recorded without stopping, so one run
    // shows several of them; a faulty entry may still land in m_bundles, but the recorded error
    // keeps the later stages from using it.
    void readConfig() {
        auto config = readJson("content.json");
        if (!config) return;
        if (!config->is_object()) return error("content.json", "the top level must be an object");
        m_platform = json::getString(*config, "platform", "Android");
        m_layoutVersion = json::getInt(*config, "layoutVersion", 1);
        m_resources = json::getString(*config, "resources", "resources");
        m_scenes = json::getString(*config, "scenes", "scenes");
        // The platform name is the manifest's file name directly inside "packaged" and "server",
        // so it must be a single segment.
        if (!validBundleName(m_platform) || m_platform.find('/') != std::string::npos)
            error("content.json", "invalid platform name '" + m_platform + "'");
        for (const std::string* dir : {&m_resources, &m_scenes})
            if (!validBundleName(*dir)) error("content.json", "invalid folder name '" + *dir + "'");
        auto bundles = config->find("bundles");
        if (bundles == config->end() || !bundles->is_array()) return error("content.json", "\"bundles\" must be an array");
        std::set<std::string> names;
        for (const auto& b : *bundles) {
            if (!b.is_object()) {
                error("content.json", "a bundle entry is not an object");
                continue;
            }
            BundleConfig bc;
            bc.name = json::getString(b, "name");
            bc.local = json::getBool(b, "local", false);
            // Bundles and the manifest are written side by side under their own names, so a
            // repeated name, or one equal to the platform, would overwrite another file.
            if (!validBundleName(bc.name)) error("content.json", "invalid bundle name '" + bc.name + "'");
            else if (bc.name == m_platform) error("content.json", "bundle name '" + bc.name + "' is the manifest's name");
            else if (!names.insert(bc.name).second) error("content.json", "bundle '" + bc.name + "' is listed twice");
            if (auto inc = b.find("include"); inc != b.end()) bc.include = globs(*inc, "\"include\" of " + bc.name);
            if (auto atl = b.find("atlases"); atl != b.end()) {
                if (!atl->is_array()) error("content.json", "\"atlases\" of " + bc.name + " must be an array");
                else
                    for (const auto& a : *atl) {
                        AtlasConfig ac;
                        ac.name = a.is_object() ? json::getString(a, "name") : std::string();
                        if (!validBundleName(ac.name) || ac.name.find('/') != std::string::npos) {
                            error("content.json", "invalid atlas name '" + ac.name + "' in " + bc.name);
                            continue;
                        }
                        if (auto sp = a.find("sprites"); sp != a.end()) ac.sprites = globs(*sp, "\"sprites\" of atlas " + ac.name);
                        bc.atlases.push_back(std::move(ac));
                    }
            }
            m_bundles.push_back(std::move(bc));
        }
    }

    void listFiles() {
        std::error_code ec;
        if (!fs::is_directory(m_assets, ec)) return error("", "the assets folder does not exist");
        listFolder(m_assets, false);
        // Extra folders (generated assets) add files as if they were in the assets folder.
        for (const fs::path& extra : m_extra) {
            if (!fs::is_directory(extra, ec)) {
                m_result.errors.push_back(extra.generic_string() + ": the extra assets folder does not exist");
                continue;
            }
            listFolder(extra, true);
        }
        // Directory order is up to the file system. Sorting makes the planning order, and with it
        // the choice of the first of two duplicates, the same on each run.
        std::sort(m_files.begin(), m_files.end());
    }

    // Adds the files below root to m_files by their path relative to root. A path from an extra
    // folder that is already listed is an error and not an override, because a relative path must
    // lead to just one source.
    void listFolder(const fs::path& root, bool extra) {
        std::error_code ec;
        // Opening the folder and moving on report through ec, which ends the loop on a failure;
        // the check below the loop then turns it into an error.
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string file = it->path().filename().string();
            if (!file.empty() && file.front() == '.') {  // hidden files and folders
                // Without this the walk would still go into a hidden folder, whose files may have
                // ordinary names.
                if (it->is_directory()) it.disable_recursion_pending();
                continue;
            }
            if (!it->is_regular_file()) continue;
            const std::string rel = fs::relative(it->path(), root).generic_string();
            if (extra && (m_roots.count(rel) || std::find(m_files.begin(), m_files.end(), rel) != m_files.end())) {
                m_result.errors.push_back(it->path().generic_string() + ": '" + rel + "' is already in the assets");
                continue;
            }
            // Remembered so that at() finds the file in this folder and not in the main one.
            if (extra) m_roots.emplace(rel, root);
            m_files.push_back(rel);
        }
        if (ec) m_result.errors.push_back(root.generic_string() + ": cannot list the folder: " + ec.message());
    }

    // Files that are content of a bundle (not the project files, resources, scenes or sidecars).
    bool packable(const std::string& rel) const {
        if (rel == "content.json" || rel == "project_settings.json") return false;
        // The slash is part of the prefix, so with the folder "scenes" a file "scenes/a.json" is
        // left out while "scenes_old/a.json" can still be packed. Files in both folders are copied
        // loose by write instead.
        if (rel.rfind(m_resources + "/", 0) == 0 || rel.rfind(m_scenes + "/", 0) == 0) return false;
        return !endsWith(lower(rel), kMetaSuffix);
    }

    static Json vec(double x, double y) { return Json{{"x", x}, {"y", y}}; }

    // Fills a sprite or texture asset from a PNG and its optional sidecar. The original PNG bytes
    // become the payload, and the decoded image is kept beside them in case packAtlases has to
    // copy the pixels to a page.
    bool planSprite(const std::string& rel, Planned& p, const BundleConfig& bc) {
        auto bytes = readFile(at(rel));
        std::string why;
        std::optional<Image> image = bytes ? decodePng(*bytes, &why) : std::nullopt;
        if (!image) {
            error(rel, bytes ? "not a readable PNG: " + why : "cannot read the file");
            return false;
        }
        std::string kind = "sprite";
        double ppu = 100.0;
        Json pivot = vec(0.5, 0.5);
        Json border = Json{{"x", 0.0}, {"y", 0.0}, {"z", 0.0}, {"w", 0.0}};
        const std::string metaRel = rel + ".meta.json";
        // The sidecar is found by the PNG's exact path: "ui/Coin.png" looks for
        // "ui/Coin.png.meta.json". Without one, the defaults above apply.
        if (std::find(m_files.begin(), m_files.end(), metaRel) != m_files.end()) {
            auto meta = readJson(metaRel);
            if (!meta) return false;
            if (!meta->is_object()) {
                error(metaRel, "must be a JSON object");
                return false;
            }
            kind = json::getString(*meta, "kind", "sprite");
            if (kind != "sprite" && kind != "texture") {
                error(metaRel, "unknown kind '" + kind + "' (sprite or texture)");
                return false;
            }
            ppu = json::getDouble(*meta, "pixelsPerUnit", 100.0);
            // Written as a negation so that NaN is refused as well as zero and negative values.
            if (!(ppu > 0.0)) {
                error(metaRel, "pixelsPerUnit must be above 0");
                return false;
            }
            if (auto pv = meta->find("pivot"); pv != meta->end())
                pivot = vec(json::getDouble(*pv, "x", 0.5), json::getDouble(*pv, "y", 0.5));
            if (auto bd = meta->find("border"); bd != meta->end())
                border = Json{{"x", json::getDouble(*bd, "x", 0)}, {"y", json::getDouble(*bd, "y", 0)},
                              {"z", json::getDouble(*bd, "z", 0)}, {"w", json::getDouble(*bd, "w", 0)}};
        }
        p.asset.kind = kind;
        p.asset.meta["width"] = image->width;
        p.asset.meta["height"] = image->height;
        // A texture carries only its size and never joins an atlas, even when a sprite pattern
        // matches it.
        if (kind == "sprite") {
            p.asset.meta["pixelsPerUnit"] = ppu;
            p.asset.meta["pivot"] = pivot;
            p.asset.meta["border"] = border;
            // The test on p.atlas ends the search after the first atlas that matches, so a sprite
            // has one home within a bundle.
            for (size_t a = 0; a < bc.atlases.size() && p.atlas < 0; ++a)
                for (const auto& g : bc.atlases[a].sprites)
                    if (g.matches(rel)) p.atlas = static_cast<int>(a);
        }
        p.asset.payload = std::move(*bytes);
        p.image = std::move(*image);
        return true;
    }

    // Walks the whole template and gathers its references. Only an object whose single member is a
    // string "asset" counts: {"asset":"Box"} yields "box", while {"asset":"Box","size":2} is
    // searched as an ordinary object.
    static void collectAssetKeys(const Json& v, std::vector<std::string>& out) {
        if (v.is_object()) {
            if (v.size() == 1 && v.contains("asset") && v["asset"].is_string()) {
                // Packed paths are lower-case, so the reference is lowered too and its letter case
                // in the template does not matter.
                out.push_back(lower(v["asset"].get<std::string>()));
                return;
            }
            for (const auto& [k, child] : v.items()) collectAssetKeys(child, out);
        } else if (v.is_array()) {
            for (const auto& child : v) collectAssetKeys(child, out);
        }
    }

    // Builds the asset for one source file by the first rule that fits its suffix. Returns false
    // with an error recorded when the file has no kind, cannot be read or has the wrong shape; the
    // caller then leaves it out and goes on, so further bad files are reported in the same run.
    bool planFile(const std::string& rel, Planned& p, const BundleConfig& bc) {
        const std::string low = lower(rel);
        const SuffixRule* rule = nullptr;
        for (const auto& r : kRules)
            if (endsWith(low, r.suffix) && low.size() > r.suffix.size()) {
                rule = &r;
                break;
            }
        if (!rule) {
            error(rel, "unknown suffix (no asset kind for this file)");
            return false;
        }
        p.source = rel;
        // Swaps the source suffix for the packed one: "UI/Box.Template.json" becomes
        // "ui/box.template", and "notes.txt" stays "notes.txt".
        p.asset.path = low.substr(0, low.size() - rule->suffix.size()) + std::string(rule->packedSuffix);
        p.asset.kind = std::string(rule->kind);
        if (rule->kind == "sprite") return planSprite(rel, p, bc);
        auto bytes = readFile(at(rel));
        if (!bytes) {
            error(rel, "cannot read the file");
            return false;
        }
        if (!rule->json) {
            p.asset.payload = std::move(*bytes);
            return true;
        }
        // Text files ending in .json are parsed here too, so broken JSON fails the packing even
        // though their bytes are kept as they are.
        std::string why;
        auto value = json::parse(*bytes, &why);
        if (!value) {
            error(rel, "bad JSON: " + why);
            return false;
        }
        if (rule->kind == "text") {
            p.asset.payload = std::move(*bytes);  // a text asset keeps its bytes
        } else if (rule->kind == "data") {
            if (!value->is_object() || !value->contains("type") || !(*value)["type"].is_string() ||
                (*value)["type"].get<std::string>().empty() || !value->contains("value") || !(*value)["value"].is_object()) {
                error(rel, "a data file must be {\"type\":name,\"value\":{...}}");
                return false;
            }
            // The type goes to the entry's metadata and only the inner value is the payload:
            // {"type":"T","value":{"n":3}} gives the type "T" and the payload {"n":3}.
            p.asset.meta["type"] = (*value)["type"];
            p.asset.payload = json::dumpCompact((*value)["value"]);
        } else {
            if (rule->kind == "template") {
                if (!value->is_object()) {
                    error(rel, "a template must be a JSON object");
                    return false;
                }
                collectAssetKeys(*value, p.assetKeys);
            }
            p.asset.payload = json::dumpCompact(*value);
        }
        return true;
    }

    // Moves the sprites planned for an atlas onto shared pages and adds the atlas table and its
    // page textures to the bundle. It works with positions in pb.assets, so it has to run before
    // planBundles sorts them; new entries are only appended, which keeps the earlier positions
    // valid.
    void packAtlases(PlannedBundle& pb) {
        const BundleConfig& bc = *pb.config;
        for (size_t a = 0; a < bc.atlases.size(); ++a) {
            const std::string& atlasName = bc.atlases[a].name;
            // Runs parallel to items: a placement's item index looks up members, which gives the
            // position in pb.assets.
            std::vector<size_t> members;
            std::vector<AtlasPacker::Item> items;
            for (size_t i = 0; i < pb.assets.size(); ++i)
                if (pb.assets[i].atlas == static_cast<int>(a)) {
                    members.push_back(i);
                    const Planned& p = pb.assets[i];
                    items.push_back({p.asset.path, p.image.width, p.image.height});
                }
            // An empty atlas is still written, as a table without pages or sprites.
            if (members.empty()) m_result.warnings.push_back("content.json: atlas '" + atlasName + "' of " + bc.name + " has no sprites");
            AtlasPacker::Result packed = AtlasPacker::pack(items);
            if (!packed.ok) {
                error("content.json", "atlas '" + atlasName + "': " + packed.error);
                // Goes on with the next atlas, so its errors show up in the same run; the recorded
                // error still prevents writing.
                continue;
            }
            const std::string base = "atlases/" + lower(atlasName);
            std::vector<Image> pages;
            std::vector<std::string> pagePaths;
            for (size_t pg = 0; pg < packed.pageSizes.size(); ++pg) {
                Image page;
                page.width = page.height = packed.pageSizes[pg];
                // Four bytes per pixel, all zero: the padding and unused space stay fully
                // transparent.
                page.rgba.assign(static_cast<size_t>(page.width) * static_cast<size_t>(page.height) * 4, 0);
                pages.push_back(std::move(page));
                pagePaths.push_back(base + "_page" + std::to_string(pg) + ".png");
            }
            Json table = Json::object();
            table["name"] = atlasName;
            table["pages"] = pagePaths;
            Json sprites = Json::array();
            for (const auto& pl : packed.placements) {
                Planned& p = pb.assets[members[static_cast<size_t>(pl.item)]];
                Image& page = pages[static_cast<size_t>(pl.page)];
                for (int row = 0; row < p.image.height; ++row) {
                    const auto* from = p.image.rgba.data() + static_cast<size_t>(row) * static_cast<size_t>(p.image.width) * 4;
                    // Byte offset of the sprite's row on the page. With x = 2, y = 2 and a page 64
                    // wide, row 0 starts at (2 * 64 + 2) * 4 = 520.
                    auto* to = page.rgba.data() + (static_cast<size_t>(pl.y + row) * static_cast<size_t>(page.width) + static_cast<size_t>(pl.x)) * 4;
                    std::copy(from, from + static_cast<size_t>(p.image.width) * 4, to);
                }
                Json rect = Json{{"x", pl.x}, {"y", pl.y}, {"width", p.image.width}, {"height", p.image.height}};
                // The sprite stays an asset of its own, but now points to its page texture and the
                // rectangle it fills there.
                p.asset.meta["atlas"] = atlasName;
                p.asset.meta["texture"] = pagePaths[static_cast<size_t>(pl.page)];
                p.asset.meta["rect"] = rect;
                p.asset.payload.clear();  // the pixels live on the atlas page
                Json s = Json::object();
                // Taken from the source path, so it keeps its letter case: "UI/Coin.png" gives
                // "Coin", while the path beside it is "ui/coin.png".
                s["name"] = fs::path(p.source).stem().string();
                s["path"] = p.asset.path;
                s["page"] = pl.page;
                s["rect"] = rect;
                s["pixelsPerUnit"] = p.asset.meta["pixelsPerUnit"];
                s["pivot"] = p.asset.meta["pivot"];
                s["border"] = p.asset.meta["border"];
                sprites.push_back(std::move(s));
            }
            // Placements come in packing order, by height; sorting by path keeps the table's order
            // independent of the sprite sizes.
            std::stable_sort(sprites.begin(), sprites.end(),
                             [](const Json& x, const Json& y) { return x["path"].get<std::string>() < y["path"].get<std::string>(); });
            table["sprites"] = std::move(sprites);
            // The generated entries leave source empty and atlas at -1, so a later round of this
            // loop does not take a page for a sprite.
            Planned atlas;
            atlas.asset.path = base + ".atlas";
            atlas.asset.kind = "atlas";
            atlas.asset.payload = json::dumpCompact(table);
            atlas.asset.meta["pages"] = pagePaths;
            pb.assets.push_back(std::move(atlas));
            for (size_t pg = 0; pg < pages.size(); ++pg) {
                Planned pageAsset;
                pageAsset.asset.path = pagePaths[pg];
                pageAsset.asset.kind = "texture";
                pageAsset.asset.payload = encodePng(pages[pg]);
                pageAsset.asset.meta["width"] = pages[pg].width;
                pageAsset.asset.meta["height"] = pages[pg].height;
                pageAsset.asset.meta["atlas"] = atlasName;
                pb.assets.push_back(std::move(pageAsset));
            }
        }
    }

    // Plans the bundles one by one. A file that matches several bundles is read and packed into
    // each of them.
    void planBundles() {
        for (const auto& bc : m_bundles) {
            PlannedBundle pb;
            pb.config = &bc;
            for (const auto& rel : m_files) {
                if (!packable(rel)) continue;
                bool wanted = false;
                for (const auto& g : bc.include) wanted = wanted || g.matches(rel);
                for (const auto& a : bc.atlases)
                    for (const auto& g : a.sprites) wanted = wanted || g.matches(rel);
                if (!wanted) continue;
                Planned p;
                if (planFile(rel, p, bc)) pb.assets.push_back(std::move(p));
            }
            // Must come before the sort, which would upset the positions packAtlases uses, and
            // before the key check, so that generated entries are checked as well.
            packAtlases(pb);
            std::stable_sort(pb.assets.begin(), pb.assets.end(),
                             [](const Planned& a, const Planned& b) { return a.asset.path < b.asset.path; });
            // Holds pointers into pb.assets. They stay valid because the vector is no longer
            // changed from here until pb is moved away at the end of the round.
            std::map<std::string, const Planned*> byKey;
            std::set<std::string> paths;
            for (const auto& p : pb.assets) {
                const std::string where = p.source.empty() ? p.asset.path : p.source;
                // Duplicate paths and keys are only warnings: both assets stay in the bundle and
                // packing goes on.
                if (!paths.insert(p.asset.path).second)
                    m_result.warnings.push_back(shown(where) + ": duplicate asset path '" + p.asset.path + "' in bundle " + bc.name);
                const std::string key = Bundle::assetName(p.asset.path);
                auto [it, fresh] = byKey.emplace(key, &p);
                if (!fresh) {
                    const std::string first = it->second->source.empty() ? it->second->asset.path : it->second->source;
                    m_result.warnings.push_back(shown(where) + ": duplicate asset key '" + key + "' in bundle " + bc.name +
                                                " (first: " + first + ")");
                }
                pb.keys.insert(key);
            }
            m_planned.push_back(std::move(pb));
        }
    }

    // A template that refers to an asset another bundle holds makes that bundle a dependency.
    void resolveDependencies() {
        for (auto& pb : m_planned) {
            // Holds positions in m_planned, so a bundle needed by many templates is listed once
            // and the dependencies follow the order of content.json.
            std::set<size_t> deps;
            for (const auto& p : pb.assets)
                for (const auto& key : p.assetKeys) {
                    // The bundle's own asset comes first: a key it holds itself needs no other
                    // bundle, even if one has the same key.
                    if (pb.keys.count(key)) continue;
                    bool found = false;
                    // With the key in several other bundles, the first in content.json's order
                    // becomes the dependency. Only direct references count here; what that bundle
                    // needs in turn is in its own list.
                    for (size_t o = 0; o < m_planned.size() && !found; ++o)
                        if (&m_planned[o] != &pb && m_planned[o].keys.count(key)) {
                            deps.insert(o);
                            found = true;
                        }
                    // Only a warning, so a template with an unresolved reference is still packed.
                    if (!found) warning(p.source, "asset '" + key + "' is in no bundle");
                }
            for (size_t o : deps) pb.dependencies.push_back(m_planned[o].config->name);
        }
    }

    // Scene files and the project settings are copied byte for byte, so nothing else would parse
    // them. readJson is called just for the errors it records, while the output is still
    // untouched; its value is dropped.
    void checkCopiedJson() {
        for (const auto& rel : m_files) {
            if (rel == "project_settings.json" || (rel.rfind(m_scenes + "/", 0) == 0 && endsWith(lower(rel), ".json")))
                readJson(rel);
        }
        if (std::find(m_files.begin(), m_files.end(), "project_settings.json") == m_files.end())
            warning("project_settings.json", "missing; the engine defaults apply");
    }

    bool writeFile(const fs::path& path, std::string_view bytes) {
        std::error_code ec;
        // ec is not looked at: if the folder could not be made, opening the file fails and is
        // reported below.
        fs::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing before the test flushes the buffer, so a write that fails only at that point, as
        // on a full disk, is noticed.
        out.close();
        if (!out) {
            m_result.errors.push_back(path.generic_string() + ": cannot write the file");
            return false;
        }
        return true;
    }

    // Copies the listed files below one source folder to a folder of the output, through at(), so
    // files of the extra folders come along. The source folder's own name is dropped: with from
    // "data/res" and to "resources", "data/res/a.txt" becomes "resources/a.txt".
    void copyTree(const std::string& from, const std::string& to) {
        for (const auto& rel : m_files) {
            if (rel.rfind(from + "/", 0) != 0) continue;
            if (auto bytes = readFile(at(rel))) writeFile(m_out / to / rel.substr(from.size() + 1), *bytes);
            else error(rel, "cannot read the file");
        }
    }

    // Writes the whole output: first the bundles, then the manifest made from their hashes, then
    // the loose files. Failures are added to m_result, which run looks at afterwards.
    void write() {
        std::error_code ec;
        // Earlier output is removed so that bundles and files no longer in the assets do not
        // linger. Only these names are cleared, and a failure here stops before anything new is
        // written.
        for (const char* part : {"packaged", "server", "resources", "scenes", "project_settings.json"}) {
            fs::remove_all(m_out / part, ec);
            if (ec) return m_result.errors.push_back((m_out / part).generic_string() + ": cannot clear: " + ec.message());
        }
        std::vector<BundleManifest::Item> items;
        Json layout = Json::object();
        layout["Bunldes"] = Json::array();
        for (auto& pb : m_planned) {
            std::vector<BundleFile::Asset> assets;
            for (const auto& p : pb.assets) assets.push_back(p.asset);
            pb.bytes = BundleFile::write(pb.config->name, assets);
            // The hash is taken over the finished bundle bytes, so a change in the packed content
            // also changes the manifest.
            items.push_back({pb.config->name, Md5::hex(pb.bytes), pb.dependencies});
            if (pb.config->local) writeFile(m_out / "packaged" / pb.config->name, pb.bytes);
            writeFile(m_out / "server" / pb.config->name, pb.bytes);
            Json entry = Json::object();
            entry["name"] = pb.config->name;
            entry["fileSize"] = static_cast<uint64_t>(pb.bytes.size());
            entry["atlas"] = Json::array();
            for (const auto& a : pb.config->atlases) entry["atlas"].push_back(Json{{"name", a.name}});
            entry["local"] = pb.config->local;
            layout["Bunldes"].push_back(std::move(entry));
        }
        // An ordered_json object keeps its insertion order, so the version follows the bundle list
        // in the text.
        layout["Version"] = m_layoutVersion;
        BundleFile::Asset manifest;
        manifest.path = "manifest.json";
        manifest.kind = "manifest";
        manifest.payload = BundleManifest::toText(items);
        // The manifest is itself a bundle file with a single asset, named after the platform. Both
        // folders get the same one, so "packaged" also lists bundles that are only on the server.
        const std::string manifestBytes = BundleFile::write(m_platform, {manifest});
        writeFile(m_out / "packaged" / m_platform, manifestBytes);
        writeFile(m_out / "server" / m_platform, manifestBytes);

        // The copy has to come before the generated layout is written, so that the generated file
        // replaces a BundleStructure.json from the assets.
        copyTree(m_resources, "resources");
        const std::string layoutRel = m_resources + "/Data/BundleStructure.json";
        if (std::find(m_files.begin(), m_files.end(), layoutRel) != m_files.end())
            warning(layoutRel, "replaced by the generated bundle layout");
        writeFile(m_out / "resources" / "Data" / "BundleStructure.json", json::dumpCompact(layout));
        copyTree(m_scenes, "scenes");
        // Without this file nothing is written; checkCopiedJson has already warned that it is
        // missing.
        if (auto settings = readFile(at("project_settings.json"))) writeFile(m_out / "project_settings.json", *settings);
    }

    fs::path m_assets;
    std::vector<fs::path> m_extra;
    std::map<std::string, fs::path> m_roots;  // files of the extra folders, by path
    fs::path m_out;
    ContentPacker::Result m_result;
    std::string m_platform = "Android";
    int m_layoutVersion = 1;
    std::string m_resources = "resources";
    std::string m_scenes = "scenes";
    std::vector<BundleConfig> m_bundles;
    // Relative paths with forward slashes, from all the folders together; sorted once listFiles is
    // done.
    std::vector<std::string> m_files;
    std::vector<PlannedBundle> m_planned;
};

}  // namespace

ContentPacker::Result ContentPacker::run(const std::string& assetsDir, const std::string& outDir,
                                         const std::vector<std::string>& extraDirs) {
    return Packer(assetsDir, std::vector<fs::path>(extraDirs.begin(), extraDirs.end()), outDir).run();
}

}  // namespace platform::pack
