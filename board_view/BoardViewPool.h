#pragma once

#include <string_view>

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

namespace tovanest {

// The board's views come from the current screen state's object pool, always at the cache level
// that the pool never reclaims (a piece keeps its hidden views).
class BoardViewPool {
public:
    // A copy of the named template under `parent` (none: the scene's root), keeping the
    // template's local values; none without a current state, or when the template is missing (the
    // pool logs that).
    static platform::SceneObject* Create(std::string_view name, platform::Transform* parent);
    // A copy of a live object (a board template's part) under `parent`, keeping its local values.
    static platform::SceneObject* Copy(platform::SceneObject& source, platform::Transform* parent);
    // Hands a copy back hidden; `reset` restores the template's transform at the next hand-out.
    static void Free(platform::SceneObject& object, bool reset);
    // Hands a copy back for good: the pool destroys it and forgets it.
    static void Dispose(platform::SceneObject& object);
    // There is a state to take views from.
    static bool Available();
};

}  // namespace tovanest
