#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/ValueFwd.h"
#include "platform/render/Texture.h"
#include "platform/scene/Color.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

namespace platform {

// How a renderer colours what it draws: the shader's name, a tint multiplied into every texel,
// an optional main texture and further named float, colour and texture properties.
class Material : public Object {
public:
    static constexpr std::string_view kDefaultShader = "Sprites/Default";

    explicit Material(std::string name = {}, std::string shaderName = std::string(kDefaultShader));
    ~Material() override = default;

    // Reads a material file:
    //   {"shader":"Sprites/Default", "color":{"r","g","b","a"}, "mainTexture":"key",
    //    "properties":{"_Glow":0.5, "_Tint":{"r",..}, "_Mask":"key"}}
    // Every member is optional. Texture keys resolve through `textureLookup` (an unknown key
    // logs a warning and leaves the texture none). Anything but an object, or a member of the
    // wrong kind, gives nullptr and *error.
    using TextureLookup = std::function<Ref<Texture>(const std::string& key)>;
    static std::unique_ptr<Material> fromJson(const nlohmann::ordered_json& value, std::string name,
                                              const TextureLookup& textureLookup, std::string* error);

    // A copy with every property; its name is `name`.
    std::unique_ptr<Material> copy(std::string name) const;

    const std::string& shaderName() const { return m_shaderName; }
    void setShaderName(std::string name) { m_shaderName = std::move(name); }
    Color color() const { return m_color; }
    void setColor(Color color) { m_color = color; }
    Ref<Texture> mainTexture() const { return m_mainTexture; }
    void setMainTexture(Ref<Texture> texture) { m_mainTexture = std::move(texture); }

    bool hasProperty(std::string_view name) const;
    // Unset properties read 0, clear and none.
    float getFloat(std::string_view name) const;
    void setFloat(std::string name, float value) { m_floats[std::move(name)] = value; }
    Color getColor(std::string_view name) const;
    void setColor(std::string name, Color value) { m_colors[std::move(name)] = value; }
    Ref<Texture> getTexture(std::string_view name) const;
    void setTexture(std::string name, Ref<Texture> value) { m_textures[std::move(name)] = std::move(value); }

private:
    std::string m_shaderName;
    Color m_color = Color::white();
    Ref<Texture> m_mainTexture;
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, Color, std::less<>> m_colors;
    std::map<std::string, Ref<Texture>, std::less<>> m_textures;
};

}  // namespace platform
