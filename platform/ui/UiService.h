#pragma once

#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/ScratchBuffers.h"

namespace platform {

class Canvas;
class LayoutGroup;
class Transform;

// The UI's per-runtime state and its frame work. At the start of the render phase (before any
// renderer, hook order kRenderOrder) it applies the canvas scalers, places the root canvases
// and rebuilds the layouts marked dirty. Made on first use by any UI component.
class UiService {
public:
    static constexpr int kRenderOrder = -1000;

    explicit UiService(Runtime& runtime);
    ~UiService();
    UiService(const UiService&) = delete;
    UiService& operator=(const UiService&) = delete;

    // The current runtime's service (made now when needed); nullptr without a runtime.
    static UiService* current();

    // Scalers, root canvas rects, then the dirty layouts.
    void updateBeforeRender();
    void updateCanvases();
    void rebuildDirtyLayouts();

    // A layout root to rebuild in the next render phase (once, however often it is marked).
    void markLayoutRootDirty(Transform& root);
    bool isLayoutRootDirty(const Transform& root) const;
    // Groups are watched for changes their setters do not see (children added, removed,
    // reordered or (de)activated, their own size changed): such a group's layout is marked dirty
    // in the next render phase.
    void watchGroup(LayoutGroup& group);

private:
    Runtime& m_runtime;
    Runtime::HookId m_hook = 0;
    void checkWatchedGroups();
    void rememberSignatures();

    struct Watched {
        Ref<LayoutGroup> group;
        size_t signature = 0;
        bool known = false;
    };
    std::vector<Ref<Transform>> m_dirtyRoots;
    std::vector<Watched> m_groups;
    // Kept from frame to frame: the canvases walked, the roots being rebuilt.
    ScratchBuffers<Canvas*> m_canvasLists;
    ScratchBuffers<Ref<Transform>> m_rootLists;
};

}  // namespace platform
