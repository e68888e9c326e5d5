#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/json/ValueFwd.h"
#include "platform/render/Material.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

namespace platform {

// A font as text components use it, drawn with `material`. Its name picks its faces in the font
// table (platform/ui/FontTable); where it has none, the built-in bitmap glyphs draw it, measured
// by two metrics relative to the font size: every glyph advances advance·size and a line is
// lineHeight·size high.
class Font : public Object {
public:
    static constexpr float kDefaultAdvance = 0.6f;
    static constexpr float kDefaultLineHeight = 1.2f;

    explicit Font(std::string name = {}) : Object(std::move(name)) {}
    ~Font() override = default;

    // Reads a font file: {"material":"key", "advance":0.6, "lineHeight":1.2}, every member
    // optional. The material key resolves through `materialLookup` (unknown: a warning, none).
    // Anything but an object, a member of the wrong kind or a metric not above 0 gives nullptr
    // and *error.
    using MaterialLookup = std::function<Ref<Material>(const std::string& key)>;
    static std::unique_ptr<Font> fromJson(const nlohmann::ordered_json& value, std::string name,
                                          const MaterialLookup& materialLookup, std::string* error);

    Ref<Material> material() const { return m_material; }
    void setMaterial(Ref<Material> material) { m_material = std::move(material); }
    float advance() const { return m_advance; }
    float lineHeight() const { return m_lineHeight; }

private:
    Ref<Material> m_material;
    float m_advance = kDefaultAdvance;
    float m_lineHeight = kDefaultLineHeight;
};

}  // namespace platform
