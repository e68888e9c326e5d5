/*
 * Plays a furniture template's build particles. For each burst PlayEffect creates an effect, sizes
 * its emission shapes, places it at the anchor and hands it to the room's effect layer before
 * starting it.
 */
#include "furnishing/BuildEffectMaker.h"

#include "furnishing/RoomManager.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/ParticleEffect.h"
#include "ui/windows/UIWindow.h"

namespace tovanest {

void BuildEffectMaker::registerType() {
    platform::ComponentRegistry::registerComponent<BuildEffectMaker>("BuildEffectMaker", jsonFields);
}

// A size of (2, 1) with shapeTime 1 gives (2.4, 1.2) for "SmokeB" and (2, 1.5) for other systems.
void BuildEffectMaker::BuildEffect::SetShapeScale(platform::ParticleSystem& system, platform::Vector2 scale) {
    const bool smoke = system.gameObject().name() == "SmokeB";
    const float fx = smoke ? 1.2f : 1.0f;
    const float fy = smoke ? 1.2f : 1.5f;
    system.shape().scale = {scale.x * fx * shapeTime, scale.y * fy * shapeTime, 0.0f};
}

void BuildEffectMaker::BuildEffect::Refresh(platform::SceneObject& particle) const {
    for (platform::ParticleSystem* system : particle.getComponentsInChildren<platform::ParticleSystem>(true)) {
        if (system->shape().enabled) SetShapeScale(*system, size);
    }
}

void BuildEffectMaker::PlayEffect() {
    if (!EffectManager::Instance) return;
    for (const BuildEffect& burst : effectList) {
        auto effect = EffectManager::Instance->CreateEffect<ParticleEffect>("Effect_RoomBuild");
        platform::SceneObject* obj = effect->EffectObj();
        if (!obj) continue;
        burst.Refresh(*obj);
        platform::Transform* anchor = &transform();
        // The root needs no search, and a part that is not found leaves the burst at the root.
        if (!burst.parent.empty() && burst.parent != gameObject().name()) {
            if (platform::Transform* found = UIWindow::Find(burst.parent, &transform())) anchor = found;
        }
        effect->SetTarget(*anchor)
            .SetScale({burst.scale, burst.scale, 0.0f})
            .SetLocalPosition({burst.offset.x, burst.offset.y, 0.0f});
        // The move comes after placement, since scale and offset are set relative to the anchor;
        // passing true then keeps the world placement under the new parent.
        if (platform::Transform* layer = RoomManager::GetEffectDepthLayer()) obj->transform().setParent(layer, true);
        effect->Play();
    }
}

}  // namespace tovanest
