#pragma once

#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

namespace platform {

// How a particle system on the same object would be drawn: its sorting keys and material.
// Particles are not drawn yet, so this is data the draw order and game code read.
class ParticleRenderer final : public Behaviour {
public:
    ParticleRenderer() = default;
    ~ParticleRenderer() override = default;

    // Registers the component type "ParticleRenderer" (template fields "sortingLayerName",
    // "sortingOrder", "sharedMaterial"; "enabled" as for every behaviour).
    static void registerType();

    const std::string& sortingLayerName() const { return m_sortingLayerName; }
    void setSortingLayerName(std::string name) { m_sortingLayerName = std::move(name); }
    // Index of the sorting layer in the project settings; an unknown name sorts as "Default" (0).
    int sortingLayerIndex() const;
    int sortingOrder() const { return m_sortingOrder; }
    void setSortingOrder(int order) { m_sortingOrder = order; }

    // The material asset shared with every renderer that uses it (any asset object for now).
    const Ref<Object>& sharedMaterial() const { return m_sharedMaterial; }
    void setSharedMaterial(Ref<Object> material) { m_sharedMaterial = std::move(material); }

private:
    std::string m_sortingLayerName = "Default";
    int m_sortingOrder = 0;
    Ref<Object> m_sharedMaterial;
};

}  // namespace platform
