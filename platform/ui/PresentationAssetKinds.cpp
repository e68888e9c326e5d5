/*
 * Turns bundle entries into presentation objects, with one loader for each asset kind. A loader
 * receives the entry's payload and metadata and returns the objects it made; on failure it logs
 * the reason and returns an empty list. Sprites and atlases fetch their page textures through the
 * bundle, while materials and fonts resolve their keys through lookupKey. The small JSON readers
 * at the top let the loaders treat missing or mistyped members as defaults.
 */
#include "platform/ui/PresentationAssetKinds.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/bundles/AssetKinds.h"
#include "platform/bundles/Bundle.h"
#include "platform/bundles/BundleEntry.h"
#include "platform/device/Log.h"
#include "platform/json/Document.h"
#include "platform/render/AudioClip.h"
#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Texture.h"
#include "platform/render/VideoClip.h"
#include "platform/render/png.h"

namespace platform {

namespace {

using Json = nlohmann::ordered_json;
using Objects = std::vector<std::unique_ptr<Object>>;

void logFailure(const AssetLoadContext& ctx, const std::string& why) {
    Log::error("Bundle '" + ctx.bundle.name() + "': cannot read asset '" + ctx.entry.path + "': " + why);
}

// The member `key` of an object, or null (a const document must not be indexed with a missing key).
const Json& member(const Json& obj, const char* key) {
    // Static, because the function returns a reference and this shared null must outlive the call.
    // Callers can test its type straight away or pass it to another reader without checking for
    // absence first.
    static const Json none;
    if (!obj.is_object()) return none;
    auto it = obj.find(key);
    return it == obj.end() ? none : *it;
}

float number(const Json& obj, const char* key, float fallback) {
    if (!obj.is_object()) return fallback;
    auto it = obj.find(key);
    return it != obj.end() && it->is_number() ? it->get<float>() : fallback;
}

// Each coordinate falls back on its own: {"x": 0.2} with a fallback of (0.5, 0.5) gives (0.2,
// 0.5).
Vector2 vector2(const Json& obj, const char* key, Vector2 fallback) {
    auto it = obj.is_object() ? obj.find(key) : obj.end();
    if (it == obj.end() || !it->is_object()) return fallback;
    return {number(*it, "x", fallback.x), number(*it, "y", fallback.y)};
}

Vector4 border(const Json& obj) {
    auto it = obj.is_object() ? obj.find("border") : obj.end();
    if (it == obj.end() || !it->is_object()) return {};
    return {number(*it, "x", 0), number(*it, "y", 0), number(*it, "z", 0), number(*it, "w", 0)};
}

// A rectangle of an atlas page as packed (y from the top row), turned into texture pixels
// (y from the bottom row). False when it does not lie inside the page.
bool pageRect(const Json& rect, const Texture& page, Rect& out) {
    if (!rect.is_object()) return false;
    // The defaults are chosen to fail the check below, so a rectangle lacking any of its four
    // members is refused and not read as zero.
    const float x = number(rect, "x", -1), yTop = number(rect, "y", -1);
    const float w = number(rect, "width", 0), h = number(rect, "height", 0);
    const float pw = static_cast<float>(page.width()), ph = static_cast<float>(page.height());
    if (!(x >= 0 && yTop >= 0 && w > 0 && h > 0 && x + w <= pw && yTop + h <= ph)) return false;
    // The y axis is flipped: on a page 256 high, a rectangle with y 10 and height 50 gets the
    // bottom edge 256 - 10 - 50 = 196. The output is written only on success.
    out = Rect(x, ph - yTop - h, w, h);
    return true;
}

std::unique_ptr<Texture> decodeTexture(const AssetLoadContext& ctx) {
    std::string error;
    auto image = decodePng(ctx.payload, &error);
    if (!image) {
        logFailure(ctx, "not a readable PNG: " + error);
        return nullptr;
    }
    return std::make_unique<Texture>(std::move(*image), ctx.name);
}

Objects loadTexture(const AssetLoadContext& ctx) {
    Objects out;
    if (auto texture = decodeTexture(ctx)) out.push_back(std::move(texture));
    return out;
}

Objects loadSprite(const AssetLoadContext& ctx) {
    const Json& meta = ctx.entry.meta;
    const float ppu = number(meta, "pixelsPerUnit", 100.0f);
    const Vector2 pivot = vector2(meta, "pivot", {0.5f, 0.5f});
    Objects out;
    // Written as a negated comparison so that a NaN would be refused along with zero and negative
    // values.
    if (!(ppu > 0.0f)) {
        logFailure(ctx, "pixelsPerUnit must be above 0");
        return out;
    }

    // The "texture" member decides between the two forms. With a string here the payload is not
    // decoded at all; otherwise the payload must be the sprite's own PNG.
    auto pagePath = meta.find("texture");
    if (pagePath != meta.end() && pagePath->is_string()) {
        // Packed into an atlas: the pixels live on the page entry, which owns the texture.
        Ref<Texture> page = ctx.bundle.loadAsset<Texture>(pagePath->get<std::string>());
        if (page == nullptr) {
            logFailure(ctx, "its atlas page '" + pagePath->get<std::string>() + "' is missing");
            return out;
        }
        Rect rect;
        auto rectIt = meta.find("rect");
        if (rectIt == meta.end() || !pageRect(*rectIt, *page, rect)) {
            logFailure(ctx, "its rectangle lies outside the atlas page");
            return out;
        }
        // Only the sprite is returned, as the page texture belongs to its own entry and may serve
        // many sprites.
        out.push_back(std::make_unique<Sprite>(page, rect, pivot, ppu, border(meta), ctx.name));
        return out;
    }

    auto texture = decodeTexture(ctx);
    if (!texture) return out;
    const Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    // The sprite refers to the texture before the texture is handed over. Moving the unique_ptr
    // below leaves the texture at the same address, and both objects must be returned, or the
    // sprite would lose its pixels.
    auto sprite = std::make_unique<Sprite>(Ref<Texture>(texture.get()), whole, pivot, ppu, border(meta), ctx.name);
    out.push_back(std::move(sprite));
    out.push_back(std::move(texture));
    return out;
}

// Logs the parse failure itself, so callers only need to return their empty list.
std::optional<Json> parseJson(const AssetLoadContext& ctx) {
    std::string why;
    std::optional<Json> value = json::parse(ctx.payload, &why);
    if (!value) logFailure(ctx, "not valid JSON (" + why + ")");
    return value;
}

Objects loadAtlas(const AssetLoadContext& ctx) {
    Objects out;
    auto table = parseJson(ctx);
    if (!table) return out;
    if (!member(*table, "pages").is_array() || !member(*table, "sprites").is_array()) {
        logFailure(ctx, "an atlas needs \"pages\" and \"sprites\" lists");
        return out;
    }
    // Sprites name their page by its position in this list, so pages keep the order of the table.
    // One missing page fails the whole atlas, since skipping it would shift the indices after it.
    std::vector<Ref<Texture>> pages;
    for (const Json& p : member(*table, "pages")) {
        Ref<Texture> page = p.is_string() ? ctx.bundle.loadAsset<Texture>(p.get<std::string>()) : Ref<Texture>();
        if (page == nullptr) {
            logFailure(ctx, "atlas page " + (p.is_string() ? "'" + p.get<std::string>() + "'" : p.dump()) + " is missing");
            return out;
        }
        pages.push_back(page);
    }
    const Json& tableName = member(*table, "name");
    const std::string name = tableName.is_string() ? tableName.get<std::string>() : ctx.name;
    auto atlas = std::make_unique<SpriteAtlas>(name);
    for (const Json& s : member(*table, "sprites")) {
        const Json& page = member(s, "page");
        const Json& label = member(s, "name");
        // A page that is missing or not an integer becomes -1 and is caught by the range check
        // below.
        const int pageIndex = page.is_number_integer() ? page.get<int>() : -1;
        const std::string spriteName = label.is_string() ? label.get<std::string>() : "";
        Rect rect;
        if (pageIndex < 0 || pageIndex >= static_cast<int>(pages.size()) || spriteName.empty() ||
            !pageRect(member(s, "rect"), *pages[static_cast<size_t>(pageIndex)], rect)) {
            // A bad sprite costs only itself: it is reported as a warning and the rest of the
            // atlas still loads.
            Log::warning("Bundle '" + ctx.bundle.name() + "': atlas '" + ctx.entry.path + "' skips a malformed sprite " + s.dump());
            continue;
        }
        float ppu = number(s, "pixelsPerUnit", 100.0f);
        // An unusable value is replaced by the default here, whereas loadSprite refuses the entry.
        if (!(ppu > 0.0f)) ppu = 100.0f;
        atlas->addSprite(std::make_unique<Sprite>(pages[static_cast<size_t>(pageIndex)], rect,
                                                  vector2(s, "pivot", {0.5f, 0.5f}), ppu, border(s), spriteName));
    }
    out.push_back(std::move(atlas));
    return out;
}

// An asset key inside a material or font: this bundle, then its loaded dependencies.
Ref<Object> lookupKey(Bundle& bundle, const std::string& key) { return bundle.lookupTemplateAsset(key); }

// The one object `read(json, &error)` makes of a JSON entry; when it makes none, its error text
// is logged and nothing is loaded.
template <class Read>
Objects loadFromJson(const AssetLoadContext& ctx, Read read) {
    // Shared by materials and fonts. The reader returns an owning pointer, and a null one means
    // failure with the reason left in the error string.
    Objects out;
    auto value = parseJson(ctx);
    if (!value) return out;
    std::string error;
    auto object = read(*value, &error);
    if (!object) {
        logFailure(ctx, error);
        return out;
    }
    out.push_back(std::move(object));
    return out;
}

Objects loadMaterial(const AssetLoadContext& ctx) {
    Bundle& bundle = ctx.bundle;
    // A material may name a sprite where a texture is wanted; the sprite is tried first and its
    // texture used. Any other key has to lead to a texture, or the reference comes out null.
    auto textures = [&bundle](const std::string& key) -> Ref<Texture> {
        Ref<Object> found = lookupKey(bundle, key);
        if (auto sprite = found.as<Sprite>(); sprite != nullptr) return sprite->texture();
        return found.as<Texture>();
    };
    return loadFromJson(ctx, [&](const Json& value, std::string* error) {
        return Material::fromJson(value, ctx.name, textures, error);
    });
}

Objects loadFont(const AssetLoadContext& ctx) {
    Bundle& bundle = ctx.bundle;
    // A key that finds nothing, or finds something other than a material, yields a null reference,
    // and Font::fromJson receives it as such.
    auto materials = [&bundle](const std::string& key) { return lookupKey(bundle, key).as<Material>(); };
    return loadFromJson(ctx, [&](const Json& value, std::string* error) {
        return Font::fromJson(value, ctx.name, materials, error);
    });
}

Objects loadAudio(const AssetLoadContext& ctx) {
    Objects out;
    auto value = parseJson(ctx);
    if (!value) return out;
    double length = 0.0;
    if (!value->is_object()) {
        logFailure(ctx, "an audio entry must be a JSON object");
        return out;
    }
    // A missing length is allowed and leaves 0, but one that is present must be a valid number.
    if (auto it = value->find("length"); it != value->end()) {
        if (!it->is_number() || !(it->get<double>() >= 0.0)) {
            logFailure(ctx, "\"length\" must be a number of seconds, 0 or more");
            return out;
        }
        length = it->get<double>();
    }
    out.push_back(std::make_unique<AudioClip>(ctx.name, length));
    return out;
}

// {"duration": seconds, "width": pixels, "height": pixels}; each member is optional (0).
Objects loadVideo(const AssetLoadContext& ctx) {
    Objects out;
    auto value = parseJson(ctx);
    if (!value) return out;
    if (!value->is_object()) {
        logFailure(ctx, "a video entry must be a JSON object");
        return out;
    }
    double duration = 0.0;
    if (auto it = value->find("duration"); it != value->end()) {
        // The comparison refuses negative values and NaN, and the finiteness test refuses
        // infinity, which would pass the comparison.
        if (!it->is_number() || !(it->get<double>() >= 0.0) || !std::isfinite(it->get<double>())) {
            logFailure(ctx, "\"duration\" must be a number of seconds, 0 or more");
            return out;
        }
        duration = it->get<double>();
    }
    int size[2] = {0, 0};
    const char* keys[2] = {"width", "height"};
    for (int i = 0; i < 2; ++i) {
        auto it = value->find(keys[i]);
        if (it == value->end()) continue;
        // The upper bound keeps the cast to int below in range. A number written with a fraction,
        // such as 640.0, is refused as well, because the parser stores it as floating point.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 1'000'000) {
            logFailure(ctx, "\"" + std::string(keys[i]) + "\" must be a whole number of pixels, 0 or more");
            return out;
        }
        size[i] = static_cast<int>(it->get<int64_t>());
    }
    out.push_back(std::make_unique<VideoClip>(ctx.name, duration, size[0], size[1]));
    return out;
}

}  // namespace

void registerPresentationAssetKinds() {
    // These strings are the keys the loaders are registered under, so a renamed kind would no
    // longer reach its loader.
    AssetKinds::registerKind("texture", loadTexture);
    AssetKinds::registerKind("sprite", loadSprite);
    AssetKinds::registerKind("atlas", loadAtlas);
    AssetKinds::registerKind("material", loadMaterial);
    AssetKinds::registerKind("font", loadFont);
    AssetKinds::registerKind("audio", loadAudio);
    AssetKinds::registerKind("video", loadVideo);
}

}  // namespace platform
