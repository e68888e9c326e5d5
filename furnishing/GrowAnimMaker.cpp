/*
 * Turns the growing parts of one furniture object into a timed sequence. PlayOrder only computes
 * the schedule; PlayGrowAgile hides the parts and hands each turn to its selector, which does the
 * waiting itself. The caller's callbacks travel with the first and last turns, and the end effect
 * is chained behind the completion.
 */
#include "furnishing/GrowAnimMaker.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "furnishing/GrowAnimSelector.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/ParticleEffect.h"

namespace tovanest {

void GrowAnimMaker::registerType() { platform::ComponentRegistry::registerComponent<GrowAnimMaker>("GrowAnimMaker"); }

namespace {
// A part without a sprite renderer counts as order 0, so it grows after parts of negative order.
int SortingOrderOf(const GrowAnimSelector& selector) {
    const auto* renderer = selector.gameObject().getComponent<platform::SpriteRenderer>();
    return renderer ? renderer->sortingOrder() : 0;
}
}  // namespace

std::vector<GrowAnimMaker::Turn> GrowAnimMaker::PlayOrder(const platform::SceneObject& root, float delay) {
    std::vector<GrowAnimSelector*> parts = root.getComponentsInChildren<GrowAnimSelector>(true);
    std::stable_sort(parts.begin(), parts.end(),
                     [](const GrowAnimSelector* a, const GrowAnimSelector* b) { return SortingOrderOf(*a) < SortingOrderOf(*b); });
    std::vector<Turn> turns;
    turns.reserve(parts.size());
    for (size_t k = 0; k < parts.size(); ++k) {
        // With three parts and a delay of 1, the starts are 1.0, 1.25 and 1.5 s; a single part
        // carries both the start and the completion.
        turns.push_back({parts[k], delay + kPartGap * static_cast<float>(k), k == 0, k + 1 == parts.size()});
    }
    return turns;
}

void GrowAnimMaker::PlayGrowAgile(float delay, Callback onStart, Callback onComplete, bool needEndEffect) {
    Callback completion = std::move(onComplete);
    if (needEndEffect) {
        // The completion runs later, when the object may be gone, so it holds a Ref and looks the
        // maker up again instead of capturing `this`.
        platform::Ref<platform::SceneObject> self(&gameObject());
        completion = [then = std::move(completion), self] {
            if (then) then();
            if (platform::SceneObject* obj = self.get()) {
                if (auto* maker = obj->getComponent<GrowAnimMaker>()) maker->PlayEndEffect();
            }
        };
    }
    std::vector<Turn> turns = PlayOrder(gameObject(), delay);
    // Hiding is a pass of its own, finished before the first Play, so a part that has already been
    // shown is not hidden again.
    for (const Turn& turn : turns) turn.selector->gameObject().setActive(false);
    for (const Turn& turn : turns) {
        // Just one turn has `start` set and one has `complete` set, so neither callback is moved
        // from twice.
        turn.selector->Play(turn.delay, turn.start ? std::move(onStart) : Callback{},
                            turn.complete ? std::move(completion) : Callback{});
    }
}

void GrowAnimMaker::PlayEndEffect() {
    if (!EffectManager::Instance) return;
    auto effect = EffectManager::Instance->CreateEffect<ParticleEffect>("Effect_RoomBuildEnd");
    effect->SetTarget(transform()).SetScale({1.0f, 1.0f, 1.0f}).SetLocalPosition({0.0f, 0.0f, 0.0f});
    effect->Play();
}

}  // namespace tovanest
