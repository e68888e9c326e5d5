/*
 * Registers the mask for loading by name and picks the first enabled graphic on its object,
 * looking it up anew on each call without caching.
 */
#include "platform/ui/Mask.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ComponentScan.h"
#include "platform/ui/Graphic.h"

namespace platform {

void Mask::registerType() {
    ComponentRegistry::registerComponent<Mask>(
        "Mask", json::Fields{json::Field{"showMaskGraphic", [](auto& c) -> auto& { return c.m_showMaskGraphic; }}});
}

Graphic* Mask::graphic() const {
    return firstComponent<Graphic>(gameObject(), [](const Graphic& g) { return g.enabled(); });
}

}  // namespace platform
