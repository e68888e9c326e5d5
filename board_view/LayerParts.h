#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/anim/Animation.h"
#include "platform/scene/Vector3.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace platform {
class AnimationClip;
class Transform;
}

namespace tovanest {

// What the obstacle views of several cells share: their named template parts, found once below
// the view's root, shown and hidden only when that changes anything, their clips played only
// when the template holds them, the placement of a 2 x 2 view, and a life token that a delayed
// callback checks before it touches a view that may be gone by then.
class LayerParts {
public:
    LayerParts() = delete;

    // The part named so anywhere below the root (the root itself excluded), or none.
    static platform::SceneObject* Node(const platform::SceneObject* root, std::string_view name);
    template <class T>
    static T* Part(const platform::SceneObject* root, std::string_view name) {
        platform::SceneObject* node = Node(root, name);
        return node != nullptr ? node->getComponent<T>() : nullptr;
    }

    // Shows or hides the part; none does nothing.
    static void Show(platform::SceneObject* node, bool active);
    static void Show(const platform::Ref<platform::SceneObject>& node, bool active) { Show(node.get(), active); }
    static void Show(platform::Component* part, bool active);
    static bool Shown(const platform::Ref<platform::SceneObject>& node);
    static void SetSprite(platform::SpriteRenderer* sprite, std::string_view name);

    // The clip the player holds under that name (or its lower-case form, as content packs it).
    static platform::AnimationClip* Clip(platform::Animation* player, std::string_view name);
    // The length of the held clip in seconds; 0 without the player or the clip.
    static float ClipLength(platform::Animation* player, std::string_view name);
    // Plays the held clip from where it stands; false (and nothing played) without it.
    static bool Play(platform::Animation* player, std::string_view name);
    // Rewinds the held clip to its start and plays it.
    static bool Replay(platform::Animation* player, std::string_view name);

    // The board-local centre of the 2 x 2 square whose top-left cell is (x, y).
    static platform::Vector3 SquareCentre(int x, int y);
    // The board-local centre of the cell.
    static platform::Vector3 CellCentre(int x, int y);

    // Plays the named effect as a child of `parent` at that local position and scale; nothing
    // without the effects layer or the parent.
    static void PlayEffect(std::string_view name, platform::Transform* parent, platform::Vector3 localPosition,
                           platform::Vector3 scale);

    // One colour slot of a flower or colour machine: the slot shows its colour's sprite; a shown
    // slot whose colour is hit plays the feedback clip and sound once and hides; a hidden slot
    // whose colour is open again shows.
    static void ColourFeedback(platform::SpriteRenderer* slot, std::string_view sprite, bool hit, platform::Animation* anim,
                               std::string_view sound);

    // A view asked to show a record the running level does not hold at its cell (a stale view
    // after a retry, a cell naming an obstacle its list lost): logged; the caller shows nothing.
    static void MissingRecord(std::string_view kind, int x, int y);

    // A callback that runs `action` only while the token it was made from lives.
    using Life = std::shared_ptr<int>;
    static Life NewLife() { return std::make_shared<int>(0); }
    static std::function<void()> WhileAlive(const Life& life, std::function<void()> action);
};

}  // namespace tovanest
