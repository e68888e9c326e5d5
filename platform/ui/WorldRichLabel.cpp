/*
 * Registers the world label's template fields and supplies the box its text is laid out in. The
 * box is the size of the rect transform, which rectTransform makes on demand; awake calls it just
 * for that effect.
 */
#include "platform/ui/WorldRichLabel.h"

#include "platform/scene/ComponentRegistry.h"

namespace platform {

void WorldRichLabel::registerType() {
    ComponentRegistry::registerComponent<WorldRichLabel>(
        "WorldRichLabel",
        json::concatFields(labelFields(),
                       json::Fields{json::Field{"color", [](auto& c) -> auto& { return c.m_color; }},
                                  json::Field{"sharedMaterial", [](auto& c) -> auto& { return c.m_material.sharedField(); }},
                                  json::Field{"sortingLayerName", [](auto& c) -> auto& { return c.m_sortingLayerName; }},
                                  json::Field{"sortingOrder", [](auto& c) -> auto& { return c.m_sortingOrder; }}}));
}

// Although const, this may change the transform: the first call turns a plain one into a rect.
Transform& WorldRichLabel::rectTransform() const {
    Transform& t = transform();
    if (!t.isRect()) t.makeRect();
    return t;
}

void WorldRichLabel::awake() { rectTransform(); }

Vector2 WorldRichLabel::labelBoxSize() const {
    // A label not yet attached has no transform to ask, so its box is zero.
    return isAttached() ? rectTransform().rect().size() : Vector2::zero();
}

}  // namespace platform
