#pragma once

#include "platform/scene/Behaviour.h"

namespace platform {
class SceneObject;
}

namespace tovanest {

// Marks an object as a tap target of the running tutorial: the tutorial engine's tap routing
// takes the first object hit (or one of its parents) that carries an enabled receiver. No data.
class FtuePressReceiver : public platform::Behaviour {
public:
    // Registers "FtuePressReceiver".
    static void registerType();

    // Gets or adds the receiver on the object, with a 2D box collider to be hit: an object on the
    // render layer "UI" gets (or keeps) a box twice its rectangle's size, shifted by
    // (0, (0.5 - pivot.y) x box height); any other object gets a default box when it has no 2D
    // collider at all.
    static FtuePressReceiver* Add(platform::SceneObject& object);
    // Removes the receiver from its object; the collider Add attached stays.
    static void Release(FtuePressReceiver* receiver);
};

}  // namespace tovanest
