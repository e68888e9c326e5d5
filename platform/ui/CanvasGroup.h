#pragma once

#include "platform/scene/Behaviour.h"

namespace platform {

class SceneObject;

// Fades and gates a UI subtree: every graphic below draws with the product of the alphas of the
// enabled groups on its chain of ancestors (itself included), and pointer hits and interaction
// are off when any of them turns them off. A group with ignoreParentGroups ends the chain.
class CanvasGroup : public Behaviour {
public:
    CanvasGroup() = default;
    ~CanvasGroup() override = default;

    // Registers "CanvasGroup" (fields alpha, interactable, blocksRaycasts, ignoreParentGroups).
    static void registerType();

    float alpha() const { return m_alpha < 0.0f ? 0.0f : (m_alpha > 1.0f ? 1.0f : m_alpha); }
    void setAlpha(float alpha);  // clamped to 0..1
    bool interactable() const { return m_interactable; }
    void setInteractable(bool value) { m_interactable = value; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void setBlocksRaycasts(bool value) { m_blocksRaycasts = value; }
    bool ignoreParentGroups() const { return m_ignoreParentGroups; }
    void setIgnoreParentGroups(bool value) { m_ignoreParentGroups = value; }

    // Over the enabled groups from `object` up to the first that ignores its parents.
    static float effectiveAlpha(const SceneObject& object);
    static bool raycastsAllowed(const SceneObject& object);
    static bool interactionAllowed(const SceneObject& object);

private:
    template <class F>
    static void forEachInChain(const SceneObject& object, F&& fn);

    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

}  // namespace platform
