#pragma once

#include <string>

#include "platform/render/MaterialSlot.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RichLabelBase.h"

namespace platform {

// The rich-text label placed in the world rather than on a canvas. It sorts like a renderer
// (sortingLayerName, sortingOrder) and has a renderer's sharedMaterial / material pair. Its
// box is its rect transform (made one when it comes to life), in world units.
class WorldRichLabel : public Behaviour, public RichLabelBase {
public:
    WorldRichLabel() = default;
    ~WorldRichLabel() override = default;

    // Registers "WorldRichLabel" (the label fields, color, sharedMaterial, sortingLayerName,
    // sortingOrder).
    static void registerType();

    Color color() const { return m_color; }
    void setColor(Color color) { m_color = color; }
    const std::string& sortingLayerName() const { return m_sortingLayerName; }
    void setSortingLayerName(std::string name) { m_sortingLayerName = std::move(name); }
    int sortingOrder() const { return m_sortingOrder; }
    void setSortingOrder(int order) { m_sortingOrder = order; }

    Ref<Material> sharedMaterial() const { return m_material.shared(); }
    void setSharedMaterial(Ref<Material> material) { m_material.setShared(std::move(material)); }
    // This label's own copy of the material, made on first use.
    Ref<Material> material() { return m_material.material(); }

    Transform& rectTransform() const;

    void awake() override;

protected:
    Color labelColor() const override { return m_color; }
    Vector2 labelBoxSize() const override;

private:
    Color m_color = Color::white();
    std::string m_sortingLayerName = "Default";
    int m_sortingOrder = 0;
    MaterialSlot m_material;
};

}  // namespace platform
