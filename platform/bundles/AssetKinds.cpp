/*
 * Turns the bytes of one bundle entry into objects, picking the loader by the entry's kind.
 * Bundle::loadObjects finds the loader here, calls it with the entry's context and keeps the
 * objects it returns. Data entries go through a second table, which maps the type name in their
 * meta to the factory that builds the record. Sprites and templates call back into the bundle, so
 * loading one entry may load others. A loader here that cannot read its entry logs the reason and
 * returns an empty list. Both tables are shared by the whole process and have no lock of their
 * own.
 */
#include "platform/bundles/AssetKinds.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/bundles/Bundle.h"
#include "platform/bundles/BundleEntry.h"
#include "platform/bundles/BundleManifest.h"
#include "platform/bundles/BytesAsset.h"
#include "platform/bundles/ImageAsset.h"
#include "platform/bundles/TextAsset.h"
#include "platform/device/Log.h"
#include "platform/json/Document.h"
#include "platform/render/png.h"
#include "platform/scene/Template.h"

namespace platform {

namespace {

using Objects = std::vector<std::unique_ptr<Object>>;

// Built with push_back because a braced initializer list would copy its element, and a unique_ptr
// cannot be copied.
Objects one(std::unique_ptr<Object> object) {
    Objects out;
    out.push_back(std::move(object));
    return out;
}

// Callers return an empty list right after this. The bundle's slot then stays empty, so the next
// request for the asset runs the loader, and logs, again.
void logFailure(const AssetLoadContext& ctx, const std::string& why) {
    Log::error("Bundle '" + ctx.bundle.name() + "': cannot read asset '" + ctx.entry.path + "': " + why);
}

Objects loadText(const AssetLoadContext& ctx) {
    return one(std::make_unique<TextAsset>(ctx.name, std::string(ctx.payload)));
}

Objects loadBytes(const AssetLoadContext& ctx) {
    return one(std::make_unique<BytesAsset>(ctx.name, std::string(ctx.payload)));
}

Objects loadImage(const AssetLoadContext& ctx) {
    std::string error;
    auto image = decodePng(ctx.payload, &error);
    if (!image) {
        logFailure(ctx, error);
        return {};
    }
    return one(std::make_unique<ImageAsset>(ctx.name, std::move(*image)));
}

// -1 stands for a missing or non-integer value (16.0 counts as one), which the range check in
// loadSpriteImage then rejects.
int metaInt(const nlohmann::ordered_json& obj, const char* key) {
    auto it = obj.find(key);
    return it != obj.end() && it->is_number_integer() ? it->get<int>() : -1;
}

// A sprite packed into an atlas page carries no pixels of its own: its meta names the page entry
// ("texture") and its rectangle there ("rect", page pixels, y from the top row).
Objects loadSpriteImage(const AssetLoadContext& ctx) {
    auto texture = ctx.entry.meta.find("texture");
    // Without a texture name the sprite's payload is itself a PNG.
    if (texture == ctx.entry.meta.end() || !texture->is_string()) return loadImage(ctx);
    auto rect = ctx.entry.meta.find("rect");
    // Loading through the bundle lets the sprites of one page share a single decoded image. A
    // sprite that names itself as its page gets none here, because its slot is still marked as
    // loading.
    Ref<ImageAsset> page = ctx.bundle.loadAsset<ImageAsset>(texture->get<std::string>());
    if (page == nullptr || rect == ctx.entry.meta.end() || !rect->is_object()) {
        logFailure(ctx, "its atlas page is missing");
        return {};
    }
    const int x = metaInt(*rect, "x"), y = metaInt(*rect, "y");
    const int w = metaInt(*rect, "width"), h = metaInt(*rect, "height");
    const Image& src = page->image();
    // Written as a subtraction so that x + w cannot overflow. On a page 256 wide with w = 64, x =
    // 192 still fits and 193 is refused; a w above 256 makes the right side negative, so every x
    // fails.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x > src.width - w || y > src.height - h) {
        logFailure(ctx, "its rectangle lies outside the atlas page");
        return {};
    }
    Image out;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int row = 0; row < h; ++row) {
        // Four bytes per pixel, rows stored without padding. On a page 10 wide, a rectangle at x =
        // 3, y = 2 starts at byte (2 * 10 + 3) * 4 = 92. Widening to size_t comes before the
        // multiplication, so it is not done in int.
        const auto* from = src.rgba.data() + (static_cast<size_t>(y + row) * static_cast<size_t>(src.width) + static_cast<size_t>(x)) * 4;
        std::copy(from, from + static_cast<size_t>(w) * 4, out.rgba.data() + static_cast<size_t>(row) * static_cast<size_t>(w) * 4);
    }
    return one(std::make_unique<ImageAsset>(ctx.name, std::move(out)));
}

Objects loadData(const AssetLoadContext& ctx) {
    auto type = ctx.entry.meta.find("type");
    if (type == ctx.entry.meta.end() || !type->is_string()) {
        logFailure(ctx, "no data type in its meta");
        return {};
    }
    const std::string typeName = type->get<std::string>();
    const AssetKinds::DataFactory* factory = AssetKinds::findDataType(typeName);
    if (!factory) {
        logFailure(ctx, "data type '" + typeName + "' is not registered");
        return {};
    }
    std::string why;
    const std::optional<json::Value> value = json::parse(ctx.payload, &why);
    if (!value) {
        logFailure(ctx, "not valid JSON (" + why + ")");
        return {};
    }
    std::string error;
    std::unique_ptr<DataAsset> asset = (*factory)(*value, &error);
    if (!asset) {
        // A factory may fail without giving a reason; the type name then serves as the message.
        logFailure(ctx, error.empty() ? "not a " + typeName + " record" : error);
        return {};
    }
    // Name and type are set here for every record, so a factory only has to fill in the data.
    asset->setName(ctx.name);
    asset->setTypeName(typeName);
    return one(std::move(asset));
}

Objects loadTemplate(const AssetLoadContext& ctx) {
    // The lookup captures a handle, not a plain reference: if it is called after the bundle has
    // been unloaded, the handle reads none and the lookup finds nothing.
    Ref<Bundle> owner(&ctx.bundle);
    auto lookup = [owner](const std::string& key) -> Ref<Object> {
        Bundle* bundle = owner.get();
        return bundle ? bundle->lookupTemplateAsset(key) : Ref<Object>();
    };
    std::string error;
    std::unique_ptr<Template> tpl = Template::parse(ctx.payload, ctx.name, lookup, &error);
    if (!tpl) {
        logFailure(ctx, error);
        return {};
    }
    return one(std::move(tpl));
}

Objects loadManifest(const AssetLoadContext& ctx) {
    std::string error;
    auto items = BundleManifest::parseItems(ctx.payload, &error);
    if (!items) {
        logFailure(ctx, error);
        return {};
    }
    return one(std::make_unique<BundleManifest>(ctx.name, std::move(*items)));
}

// std::less<> lets find take a string_view without building a temporary string.
struct Tables {
    std::map<std::string, AssetFactory, std::less<>> kinds;
    std::map<std::string, AssetKinds::DataFactory, std::less<>> dataTypes;

    // The built-in loaders are entered while the table is being constructed, before any
    // registerKind call can reach it, so they never overwrite a registered loader.
    Tables() {
        kinds["text"] = loadText;
        kinds["bytes"] = loadBytes;
        kinds["data"] = loadData;
        kinds["template"] = loadTemplate;
        kinds["image"] = loadImage;
        kinds["manifest"] = loadManifest;
        kinds["sprite"] = loadSpriteImage;
        kinds["texture"] = loadImage;
        kinds["atlas"] = loadText;
    }
};

// Constructed on first use, so code that registers during static initialisation finds the table
// ready.
Tables& tables() {
    static Tables t;
    return t;
}

}  // namespace

void AssetKinds::registerKind(std::string kind, AssetFactory factory) {
    // An empty std::function would otherwise throw only when an entry of this kind is loaded, far
    // from the faulty registration.
    if (!factory) throw std::invalid_argument("AssetKinds::registerKind: empty loader for '" + kind + "'");
    tables().kinds[std::move(kind)] = std::move(factory);
}

// Kinds match case-sensitively. The pointer leads into the map and stays valid when other kinds
// are added; registering the same kind again changes the loader it points to.
const AssetFactory* AssetKinds::find(std::string_view kind) {
    auto& t = tables().kinds;
    auto it = t.find(kind);
    return it == t.end() ? nullptr : &it->second;
}

void AssetKinds::registerDataType(std::string typeName, DataFactory factory) {
    if (!factory) throw std::invalid_argument("AssetKinds::registerDataType: empty factory for '" + typeName + "'");
    tables().dataTypes[std::move(typeName)] = std::move(factory);
}

// Null for an unknown type, which loadData reports as not registered.
const AssetKinds::DataFactory* AssetKinds::findDataType(std::string_view typeName) {
    auto& t = tables().dataTypes;
    auto it = t.find(typeName);
    return it == t.end() ? nullptr : &it->second;
}

}  // namespace platform
