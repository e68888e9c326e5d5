#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/RichLabelBase.h"

namespace platform {

// The rich-text label of a UI canvas: a graphic whose text settings are those of
// RichLabelBase. Its shared material is the graphic's material.
class RichLabel : public Graphic, public RichLabelBase {
public:
    RichLabel() = default;
    ~RichLabel() override = default;

    // Registers "RichLabel" (the graphic fields, the label fields and sharedMaterial).
    static void registerType();

    Ref<Material> sharedMaterial() const { return material(); }
    void setSharedMaterial(Ref<Material> material) { setMaterial(std::move(material)); }

    std::optional<LayoutSizes> layoutSizes(RectAxis axis) const override;

protected:
    Color labelColor() const override { return m_color; }
    Vector2 labelBoxSize() const override;
    void labelChanged() override { markLayoutDirty(); }
};

}  // namespace platform
