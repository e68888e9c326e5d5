/*
 * Combines the settings of the enabled canvas groups on an object and its ancestors. The three
 * static queries share one upward walk, forEachInChain, and differ in what they fold over the
 * groups: a product for alpha, a logical and for the two flags. Nothing is cached, so a changed
 * group counts from the next query on.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ComponentScan.h"
#include "platform/scene/Mathf.h"

namespace platform {

void CanvasGroup::registerType() {
    ComponentRegistry::registerComponent<CanvasGroup>(
        "CanvasGroup",
        json::Fields{json::Field{"alpha", [](auto& c) -> auto& { return c.m_alpha; }},
                   json::Field{"interactable", [](auto& c) -> auto& { return c.m_interactable; }},
                   json::Field{"blocksRaycasts", [](auto& c) -> auto& { return c.m_blocksRaycasts; }},
                   json::Field{"ignoreParentGroups", [](auto& c) -> auto& { return c.m_ignoreParentGroups; }}});
}

void CanvasGroup::setAlpha(float alpha) { m_alpha = Mathf::clamp01(alpha); }

template <class F>
void CanvasGroup::forEachInChain(const SceneObject& object, F&& fn) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        forEachComponent<CanvasGroup>(*o, [&](CanvasGroup& g) {
            if (!g.enabled()) return;
            fn(g);
            // The group that stops the walk has already been counted, and other groups on the same
            // object still are; its parents are not.
            stop = stop || g.m_ignoreParentGroups;
        });
        if (stop) return;
    }
}

// Alphas of 0.5 on the object and 0.5 on its parent give 0.25; no group at all gives 1.
float CanvasGroup::effectiveAlpha(const SceneObject& object) {
    float a = 1.0f;
    forEachInChain(object, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

bool CanvasGroup::raycastsAllowed(const SceneObject& object) {
    bool allowed = true;
    forEachInChain(object, [&](const CanvasGroup& g) { allowed = allowed && g.m_blocksRaycasts; });
    return allowed;
}

bool CanvasGroup::interactionAllowed(const SceneObject& object) {
    bool allowed = true;
    forEachInChain(object, [&](const CanvasGroup& g) { allowed = allowed && g.m_interactable; });
    return allowed;
}

}  // namespace platform
