/*
 * Plugs the shared label measures into a canvas graphic, supplying the rect's size to them and
 * passing the preferred sizes on to layout.
 */
#include "platform/ui/RichLabel.h"

#include "platform/scene/ComponentRegistry.h"

namespace platform {

void RichLabel::registerType() {
    ComponentRegistry::registerComponent<RichLabel>(
        "RichLabel",
        json::concatFields(graphicFields(), labelFields(),
                       json::Fields{json::Field{"sharedMaterial", [](auto& c) -> auto& { return c.m_material; }}}));
}

// An unattached label measures against a zero box instead of asking for a rect.
Vector2 RichLabel::labelBoxSize() const { return isAttached() ? rectTransform().rect().size() : Vector2::zero(); }

std::optional<LayoutSizes> RichLabel::layoutSizes(RectAxis axis) const {
    return LayoutSizes{0.0f, axis == RectAxis::Horizontal ? preferredWidth() : preferredHeight(), 0.0f};
}

}  // namespace platform
