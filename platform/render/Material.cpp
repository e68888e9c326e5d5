/*
 * Builds materials from JSON, copies them and answers lookups by property name. fromJson fills a
 * fresh material member by member and hands it over only when every member it reads had the right
 * shape, so a failure leaves no half-read material behind. Floats, colours and textures sit in
 * three separate maps, and each getter searches only its own.
 */
#include "platform/render/Material.h"

#include "platform/device/Log.h"
#include "platform/json/Converter.h"
#include "platform/json/Value.h"

namespace platform {

namespace {

// The constant false lets a reader report and leave in one statement; with a null `error` the text
// is dropped.
bool fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// A texture reference: "key" or {"asset":"key"}; null is none.
bool readTextureRef(const nlohmann::ordered_json& v, const std::string& what, const Material::TextureLookup& lookup,
                    Ref<Texture>& out, std::string* error) {
    std::string key;
    if (v.is_null()) {
        out.reset();
        return true;
    }
    if (v.is_string()) {
        key = v.get<std::string>();
    } else if (v.is_object() && v.size() == 1 && v.contains("asset") && v["asset"].is_string()) {
        // Here the object must hold "asset" and nothing else; one further member makes the whole
        // reference an error.
        key = v["asset"].get<std::string>();
    } else {
        return fail(error, what + " must name a texture");
    }
    // An empty lookup counts as an unknown key: the texture becomes none with a warning, and the
    // read still succeeds.
    out = lookup ? lookup(key) : Ref<Texture>();
    if (out == nullptr) Log::warning("Material: texture '" + key + "' for " + what + " was not found");
    return true;
}

}  // namespace

Material::Material(std::string name, std::string shaderName)
    : Object(std::move(name)), m_shaderName(std::move(shaderName)) {}

std::unique_ptr<Material> Material::fromJson(const nlohmann::ordered_json& value, std::string name,
                                             const TextureLookup& textureLookup, std::string* error) {
    if (!value.is_object()) {
        fail(error, "a material must be a JSON object");
        return nullptr;
    }
    auto material = std::make_unique<Material>(std::move(name));
    if (auto it = value.find("shader"); it != value.end()) {
        if (!it->is_string()) {
            fail(error, "\"shader\" must be text");
            return nullptr;
        }
        material->m_shaderName = it->get<std::string>();
    }
    if (auto it = value.find("color"); it != value.end()) {
        if (!json::Converter<Color>::read(*it, material->m_color)) {
            fail(error, "\"color\" must be a colour {r, g, b, a}");
            return nullptr;
        }
    }
    if (auto it = value.find("mainTexture"); it != value.end()) {
        if (!readTextureRef(*it, "mainTexture", textureLookup, material->m_mainTexture, error)) return nullptr;
    }
    if (auto it = value.find("properties"); it != value.end()) {
        if (!it->is_object()) {
            fail(error, "\"properties\" must be an object");
            return nullptr;
        }
        for (const auto& [key, v] : it->items()) {
            // The value's shape picks the map: 0.5 goes to the floats, {"r":1, ..} to the colours,
            // and {"asset":"key"}, having no "r", falls through to the textures. True or false
            // fits none of them and fails as a texture reference.
            if (v.is_number()) {
                material->m_floats[key] = v.get<float>();
            } else if (v.is_object() && v.contains("r")) {
                Color c;
                if (!json::Converter<Color>::read(v, c)) {
                    fail(error, "property \"" + key + "\" is not a valid colour");
                    return nullptr;
                }
                material->m_colors[key] = c;
            } else {
                Ref<Texture> tex;
                if (!readTextureRef(v, "property \"" + key + "\"", textureLookup, tex, error)) return nullptr;
                // A null or unknown key is stored too, so hasProperty is true for it while
                // getTexture gives none.
                material->m_textures[key] = tex;
            }
        }
    }
    return material;
}

// The maps are duplicated, so setting a property on the copy leaves this material alone. A field
// added to the class must be copied here as well.
std::unique_ptr<Material> Material::copy(std::string name) const {
    auto out = std::make_unique<Material>(std::move(name), m_shaderName);
    out->m_color = m_color;
    out->m_mainTexture = m_mainTexture;
    out->m_floats = m_floats;
    out->m_colors = m_colors;
    out->m_textures = m_textures;
    return out;
}

bool Material::hasProperty(std::string_view name) const {
    // One name can be in several maps at once, since setFloat and setColor do not clear each
    // other's entry.
    return m_floats.count(name) || m_colors.count(name) || m_textures.count(name);
}

float Material::getFloat(std::string_view name) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? 0.0f : it->second;
}

Color Material::getColor(std::string_view name) const {
    auto it = m_colors.find(name);
    return it == m_colors.end() ? Color::clear() : it->second;
}

Ref<Texture> Material::getTexture(std::string_view name) const {
    auto it = m_textures.find(name);
    return it == m_textures.end() ? Ref<Texture>() : it->second;
}

}  // namespace platform
