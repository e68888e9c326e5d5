/*
 * Builds a font from parsed JSON, checking each member as it goes. A wrong member ends the reading
 * with an error text, while a material that cannot be found only costs the font its material.
 */
#include "platform/render/Font.h"

#include "platform/device/Log.h"
#include "platform/json/Value.h"

namespace platform {

namespace {

bool readMetric(const nlohmann::ordered_json& value, const char* key, float& out, std::string* error) {
    auto it = value.find(key);
    // An absent metric leaves `out` alone, so the font's default stands.
    if (it == value.end()) return true;
    // The negated comparison also turns away NaN.
    if (!it->is_number() || !(it->get<float>() > 0.0f)) {
        if (error) *error = std::string("\"") + key + "\" must be a number above 0";
        return false;
    }
    out = it->get<float>();
    return true;
}

}  // namespace

std::unique_ptr<Font> Font::fromJson(const nlohmann::ordered_json& value, std::string name,
                                     const MaterialLookup& materialLookup, std::string* error) {
    if (!value.is_object()) {
        if (error) *error = "a font must be a JSON object";
        return nullptr;
    }
    auto font = std::make_unique<Font>(std::move(name));
    if (!readMetric(value, "advance", font->m_advance, error)) return nullptr;
    if (!readMetric(value, "lineHeight", font->m_lineHeight, error)) return nullptr;
    // A null material counts as absent; otherwise the key is a plain string or the "asset" string
    // of an object.
    if (auto it = value.find("material"); it != value.end() && !it->is_null()) {
        std::string key;
        if (it->is_string()) {
            key = it->get<std::string>();
        } else if (it->is_object() && it->contains("asset") && (*it)["asset"].is_string()) {
            key = (*it)["asset"].get<std::string>();
        } else {
            if (error) *error = "\"material\" must name a material";
            return nullptr;
        }
        // Without a lookup function, every key counts as not found.
        font->m_material = materialLookup ? materialLookup(key) : Ref<Material>();
        if (font->m_material == nullptr)
            Log::warning("Font '" + font->name() + "': material '" + key + "' was not found");
    }
    return font;
}

}  // namespace platform
