#pragma once

#include <memory>

#include "platform/render/Material.h"
#include "platform/scene/Ref.h"

namespace platform {

// The material of one renderer or graphic: a shared asset, or this owner's own copy.
//
// material() on first use copies the shared material into a copy owned here, named
// "<name> (Instance)", and the owner uses that copy from then on (shared() returns it too), so
// changing it affects no other renderer. Setting a shared material drops the copy.
class MaterialSlot {
public:
    MaterialSlot() = default;
    MaterialSlot(const MaterialSlot&) = delete;
    MaterialSlot& operator=(const MaterialSlot&) = delete;

    // The material in use (the owner's copy once one was made); none when unset.
    Ref<Material> shared() const { return m_shared; }
    void setShared(Ref<Material> material);

    // The owner's own copy, made from the shared material on first use. None when no material
    // is set. A copy already owned is returned as is.
    Ref<Material> material();
    // Uses `material` directly as this owner's material, without copying.
    void setMaterial(Ref<Material> material) { setShared(std::move(material)); }

    bool hasInstance() const { return m_instance != nullptr && m_shared.get() == m_instance.get(); }

    // Shared-material field access for template tables and component copies.
    Ref<Material>& sharedField() { return m_shared; }
    const Ref<Material>& sharedField() const { return m_shared; }

private:
    Ref<Material> m_shared;
    std::unique_ptr<Material> m_instance;
};

}  // namespace platform
