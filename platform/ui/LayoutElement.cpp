/*
 * Registers the per-child layout settings and queues a rebuild of the surrounding layout when the
 * element is switched on or off. The values themselves are read later by Layout::sizesOf().
 */
#include "platform/ui/LayoutElement.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Layout.h"

namespace platform {

void LayoutElement::registerType() {
    ComponentRegistry::registerComponent<LayoutElement>(
        "LayoutElement",
        json::Fields{json::Field{"ignoreLayout", [](auto& c) -> auto& { return c.m_ignoreLayout; }},
                   json::Field{"minWidth", [](auto& c) -> auto& { return c.m_minWidth; }},
                   json::Field{"minHeight", [](auto& c) -> auto& { return c.m_minHeight; }},
                   json::Field{"preferredWidth", [](auto& c) -> auto& { return c.m_preferredWidth; }},
                   json::Field{"preferredHeight", [](auto& c) -> auto& { return c.m_preferredHeight; }},
                   json::Field{"flexibleWidth", [](auto& c) -> auto& { return c.m_flexibleWidth; }},
                   json::Field{"flexibleHeight", [](auto& c) -> auto& { return c.m_flexibleHeight; }}});
}

void LayoutElement::markDirty() {
    // Without an object there is no transform to start the search for a layout root from.
    if (isAttached()) Layout::markDirty(transform());
}

// Both switches matter, because sizesOf() skips a disabled element and the child's sizes fall back
// to its content or rect.
void LayoutElement::onEnable() { markDirty(); }
void LayoutElement::onDisable() { markDirty(); }

}  // namespace platform
