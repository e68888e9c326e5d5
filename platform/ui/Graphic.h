#pragma once

#include <optional>

#include "platform/json/Record.h"
#include "platform/render/Material.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Color.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Vector2.h"
#include "platform/ui/LayoutSizes.h"

namespace platform {

class Camera;
class Canvas;

// Something drawn on a UI canvas: a tint colour, an optional material, and whether pointer hits
// land on it. A graphic turns its object's transform into a rect transform when it comes to life
// (and whenever its rect is first asked for). Graphics draw in hierarchy pre-order.
class Graphic : public Behaviour {
public:
    Graphic() = default;
    ~Graphic() override = default;

    Color color() const { return m_color; }
    virtual void setColor(Color color) { m_color = color; }
    Ref<Material> material() const { return m_material; }
    void setMaterial(Ref<Material> material) { m_material = std::move(material); }
    bool raycastTarget() const { return m_raycastTarget; }
    void setRaycastTarget(bool target) { m_raycastTarget = target; }

    // The object's transform, made a rect transform first when it is not one yet.
    Transform& rectTransform() const;
    // The nearest enabled canvas on this object or above it; nullptr when there is none.
    Canvas* canvas() const;

    // Whether a pointer at `screenPoint` that lies inside the rect really hits this graphic;
    // subclasses refine the hit shape. `eventCamera` is the canvas camera (nullptr for overlay).
    virtual bool isRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const;

    // The sizes this graphic asks of a layout along one axis (0 horizontal, 1 vertical), when
    // its content gives it any (a text's preferred size, a simple image's native size).
    virtual std::optional<LayoutSizes> layoutSizes(RectAxis axis) const;

    void awake() override;

protected:
    // The template fields every graphic has: color, material, raycastTarget.
    static auto graphicFields() {
        return json::Fields{json::Field{"color", [](auto& g) -> auto& { return g.m_color; }},
                          json::Field{"material", [](auto& g) -> auto& { return g.m_material; }},
                          json::Field{"raycastTarget", [](auto& g) -> auto& { return g.m_raycastTarget; }}};
    }

    // Tells the layout around this object that its size wishes changed.
    void markLayoutDirty() const;

    Color m_color = Color::white();
    Ref<Material> m_material;
    bool m_raycastTarget = true;
};

}  // namespace platform
