#include "platform/ui/Mask.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Graphic.h"

namespace platform {

void Mask::registerType() {
    ComponentRegistry::registerComponent<Mask>(
        "Mask", std::tuple{json::Field{"showMaskGraphic", [](auto& c) -> auto& { return c.m_showMaskGraphic; }}});
}

Graphic* Mask::graphic() const {
    for (Graphic* g : getComponents<Graphic>()) {
        if (g->enabled()) return g;
    }
    return nullptr;
}

}  // namespace platform
