/*
 * Registers the renderer's sorting and material fields with the component registry and resolves
 * its sorting layer name to an index.
 */
#include "platform/particles/ParticleRenderer.h"


#include "platform/json/Record.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"

namespace platform {

void ParticleRenderer::registerType() {
    ComponentRegistry::registerComponent<ParticleRenderer>(
        "ParticleRenderer",
        json::Fields{json::Field{"sortingLayerName", [](auto& r) -> auto& { return r.m_sortingLayerName; }},
                   json::Field{"sortingOrder", [](auto& r) -> auto& { return r.m_sortingOrder; }},
                   json::Field{"sharedMaterial", [](auto& r) -> auto& { return r.m_sharedMaterial; }}});
}

int ParticleRenderer::sortingLayerIndex() const { return Layers::sortingLayerOrDefault(m_sortingLayerName); }

}  // namespace platform
