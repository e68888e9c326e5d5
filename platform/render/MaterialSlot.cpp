/*
 * Tracks the material in use in m_shared, while m_instance owns the private copy and marks it
 * destroyed before letting it go.
 */
#include "platform/render/MaterialSlot.h"

namespace platform {

void MaterialSlot::setShared(Ref<Material> material) {
    // Setting the owned copy again must keep it, as nothing else owns it.
    if (m_instance && material.get() != m_instance.get()) {
        m_instance->markDestroyed();
        m_instance.reset();
    }
    m_shared = std::move(material);
}

Ref<Material> MaterialSlot::material() {
    Material* current = m_shared.get();
    if (!current) return {};
    if (m_instance && current == m_instance.get()) return m_shared;
    auto copy = current->copy(current->name() + " (Instance)");
    // An older copy is still here when sharedField() was reassigned directly.
    if (m_instance) m_instance->markDestroyed();
    m_instance = std::move(copy);
    m_shared = Ref<Material>(m_instance.get());
    return m_shared;
}

}  // namespace platform
