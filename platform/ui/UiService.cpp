/*
 * Does the UI's work ahead of each frame's rendering and keeps the layout roots waiting for a
 * rebuild. The constructor registers the UI types and hooks updateBeforeRender into the render
 * phase; the destructor unhooks it, as the hook holds this object's address. Marks gather in
 * m_dirtyRoots between passes, from callers and from the check of the watched groups.
 */
#include "platform/ui/UiService.h"

#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiDrawing.h"
#include "platform/ui/UiTypes.h"

namespace platform {

UiService::UiService(Runtime& runtime) : m_runtime(runtime) {
    registerUiTypes();
    m_hook = m_runtime.registerPhaseHook(Phase::Render, [this] { updateBeforeRender(); }, kRenderOrder);
    runtime.service<UiDrawing>();  // the canvases' part in the renderer's frame
    runtime.service<EventSystem>();  // taps reach every handler on a canvas, not only widgets'
}

UiService::~UiService() { m_runtime.unregisterPhaseHook(m_hook); }

UiService* UiService::current() {
    Runtime* rt = Runtime::tryCurrent();
    return rt ? &rt->service<UiService>() : nullptr;
}

// The order matters: canvases are placed first, so a group resized by that is noticed in the same
// frame, and signatures are taken after the rebuild, so its own changes do not mark the groups
// again in the next one.
void UiService::updateBeforeRender() {
    updateCanvases();
    checkWatchedGroups();
    rebuildDirtyLayouts();
    rememberSignatures();
}

void UiService::watchGroup(LayoutGroup& group) {
    for (const Watched& w : m_groups) {
        if (w.group.get() == &group) return;
    }
    m_groups.push_back(Watched{Ref<LayoutGroup>(&group), 0, false});
}

void UiService::checkWatchedGroups() {
    // Groups that are gone leave the list first, which lets the loop below dereference every
    // handle.
    std::erase_if(m_groups, [](const Watched& w) { return w.group.get() == nullptr; });
    for (Watched& w : m_groups) {
        LayoutGroup& g = *w.group.get();
        if (!g.isActiveAndEnabled()) {
            // Forgetting the signature gets the group marked once it is active again, even if it
            // looks the same as before.
            w.known = false;
            continue;
        }
        if (!w.known || g.layoutSignature() != w.signature) Layout::markDirty(g.transform());
    }
}

void UiService::rememberSignatures() {
    for (Watched& w : m_groups) {
        // The rebuild ran since the list was cleared of dead groups, so the handle is tested
        // again.
        LayoutGroup* g = w.group.get();
        if (!g || !g->isActiveAndEnabled()) continue;
        w.signature = g->layoutSignature();
        w.known = true;
    }
}

void UiService::updateCanvases() {
    auto canvases = m_canvasLists.lease();
    m_runtime.scene().findObjectsOfType(*canvases);
    for (Canvas* canvas : *canvases) {
        if (!canvas->enabled() || !canvas->isRootCanvas()) continue;
        const auto& components = canvas->gameObject().components();
        for (size_t i = 0, n = components.size(); i < n; ++i) {
            auto* scaler = dynamic_cast<CanvasScaler*>(components[i].get());
            if (scaler != nullptr && !scaler->isDestroyed() && scaler->enabled()) scaler->apply();
        }
        // Comes after the scalers, so that the root rect takes up what they have just applied.
        canvas->updateRootRect();
    }
}

void UiService::rebuildDirtyLayouts() {
    // Rebuilding may mark roots again (a text resized by its group); those wait for the next frame.
    auto roots = m_rootLists.lease();
    roots->swap(m_dirtyRoots);  // the lease's empty buffer takes the new marks
    for (const Ref<Transform>& r : *roots) {
        Transform* t = r.get();
        // A root may have died or been deactivated since it was marked. An inactive one is skipped
        // and its mark is dropped, not kept for later.
        if (!t || !t->gameObject().activeInHierarchy()) continue;
        Layout::rebuildImmediate(*t);
    }
}

void UiService::markLayoutRootDirty(Transform& root) {
    if (isLayoutRootDirty(root)) return;
    m_dirtyRoots.emplace_back(&root);
}

bool UiService::isLayoutRootDirty(const Transform& root) const {
    for (const Ref<Transform>& r : m_dirtyRoots) {
        if (r.get() == &root) return true;
    }
    return false;
}

}  // namespace platform
