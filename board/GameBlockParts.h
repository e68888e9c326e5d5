#pragma once

#include "platform/scene/Ref.h"

namespace platform {
class Animation;
class SceneObject;
class SortingGroup;
class SpriteRenderer;
class Transform;
}  // namespace platform

namespace tovanest {

class UIAgileObject;

// The parts of a piece's view that its view (GameBlockView) builds, looks up and hands back to the
// pool; the piece only holds them. All empty while the piece has no view.
struct GameBlockParts {
    // The view in use: the plain one or the one of another template.
    platform::Ref<platform::SceneObject> blockTransform;
    platform::Ref<platform::SceneObject> normalTrans;
    platform::Ref<platform::SceneObject> specialTrans;
    // The copy drawn at a portal's exit.
    platform::Ref<platform::SceneObject> mirrorTrans;
    platform::Ref<platform::SpriteRenderer> mainIcon;
    platform::Ref<platform::SpriteRenderer> outLine;
    platform::Ref<platform::Animation> outLineAnimation;
    platform::Ref<platform::SpriteRenderer> subIcon;
    platform::Ref<platform::SortingGroup> sort;
    platform::Ref<platform::Animation> animation;
    platform::Ref<UIAgileObject> animAgile;
    platform::Ref<UIAgileObject> agileBlock;
    platform::Ref<platform::Transform> picNode;
    platform::Ref<platform::Transform> effectNode;
};

}  // namespace tovanest
