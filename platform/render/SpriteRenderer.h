#pragma once

#include <string>

#include "platform/render/Material.h"
#include "platform/render/MaterialSlot.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Bounds.h"
#include "platform/scene/Color.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Vector2.h"

namespace platform {

// How a sprite fills its renderer: once at its own size, or stretched to `size` keeping its
// border (9-slice), or repeated to fill `size`.
enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };
// How a renderer reacts to the sprite masks of its camera.
enum class SpriteMaskInteraction { None = 0, VisibleInside = 1, VisibleOutside = 2 };

// Draws a sprite at its object's transform, tinted by `color`, in the order its sorting keys
// give (sorting layer index, then sortingOrder).
class SpriteRenderer : public Behaviour {
public:
    SpriteRenderer() = default;
    ~SpriteRenderer() override = default;

    // Registers the component type "SpriteRenderer" (template fields sprite, color, flipX,
    // flipY, drawMode, size, sortingLayerName, sortingOrder, maskInteraction, sharedMaterial).
    static void registerType();

    Ref<Sprite> sprite() const { return m_sprite; }
    void setSprite(Ref<Sprite> sprite) { m_sprite = std::move(sprite); }
    Color color() const { return m_color; }
    void setColor(Color color) { m_color = color; }
    bool flipX() const { return m_flipX; }
    void setFlipX(bool flip) { m_flipX = flip; }
    bool flipY() const { return m_flipY; }
    void setFlipY(bool flip) { m_flipY = flip; }

    SpriteDrawMode drawMode() const { return m_drawMode; }
    // Leaving Simple while no size was set takes the sprite's size in units.
    void setDrawMode(SpriteDrawMode mode);
    // The drawn size in local units: the sprite's own size in Simple mode, else the set size.
    Vector2 size() const;
    void setSize(Vector2 size) { m_size = size; }

    const std::string& sortingLayerName() const { return m_sortingLayerName; }
    void setSortingLayerName(std::string name) { m_sortingLayerName = std::move(name); }
    // Index in the project's sorting layers; an unknown name sorts as "Default" (0).
    int sortingLayerIndex() const;
    int sortingOrder() const { return m_sortingOrder; }
    void setSortingOrder(int order) { m_sortingOrder = order; }

    SpriteMaskInteraction maskInteraction() const { return m_maskInteraction; }
    void setMaskInteraction(SpriteMaskInteraction interaction) { m_maskInteraction = interaction; }

    // The material asset in use; after material() was read, this renderer's own copy.
    Ref<Material> sharedMaterial() const { return m_material.shared(); }
    void setSharedMaterial(Ref<Material> material) { m_material.setShared(std::move(material)); }
    // This renderer's own copy of the material ("<name> (Instance)"), made on first use.
    Ref<Material> material() { return m_material.material(); }
    void setMaterial(Ref<Material> material) { m_material.setMaterial(std::move(material)); }

    // The drawn rectangle in local units: centred at (0.5 - pivot)·size, mirrored by the flips.
    // Without a sprite (in Simple mode) it is empty, at the origin.
    Bounds localBounds() const;
    // The local rectangle through the object's full world transform, as an axis-aligned box.
    Bounds bounds() const;

private:
    Ref<Sprite> m_sprite;
    Color m_color = Color::white();
    bool m_flipX = false;
    bool m_flipY = false;
    SpriteDrawMode m_drawMode = SpriteDrawMode::Simple;
    Vector2 m_size{0.0f, 0.0f};
    std::string m_sortingLayerName = "Default";
    int m_sortingOrder = 0;
    SpriteMaskInteraction m_maskInteraction = SpriteMaskInteraction::None;
    MaterialSlot m_material;
};

}  // namespace platform
