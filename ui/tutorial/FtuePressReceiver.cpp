/*
 * Turns a scene object into something the tutorial can be tapped on, by pairing a receiver
 * component with a 2D collider.
 */
#include "ui/tutorial/FtuePressReceiver.h"

#include "platform/physics2d/BoxCollider.h"
#include "platform/physics2d/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace tovanest {

void FtuePressReceiver::registerType() {
    platform::ComponentRegistry::registerComponent<FtuePressReceiver>("FtuePressReceiver");
}

FtuePressReceiver* FtuePressReceiver::Add(platform::SceneObject& object) {
    FtuePressReceiver* receiver = object.getComponent<FtuePressReceiver>();
    if (!receiver) receiver = &object.addComponent<FtuePressReceiver>();
    if (object.layer() != platform::Layers::byName("UI")) {
        // A collider of whatever kind already on the object is enough here; its shape is left
        // alone.
        if (!object.getComponent<platform::Collider>()) object.addComponent<platform::BoxCollider>();
        return receiver;
    }
    platform::BoxCollider* box = object.getComponent<platform::BoxCollider>();
    if (!box) box = &object.addComponent<platform::BoxCollider>();
    const platform::Transform& rect = object.transform();
    const platform::Rect area = rect.rect();
    box->setSize({area.width * 2.0f, area.height * 2.0f});
    // With a 100 x 40 rectangle and pivot.y 0, the box is 200 x 80 and moves up by 0.5 x 80 = 40;
    // a pivot of 0.5 gives no shift.
    box->setOffset({0.0f, (0.5f - rect.pivot().y) * box->size().y});
    return receiver;
}

void FtuePressReceiver::Release(FtuePressReceiver* receiver) {
    if (receiver && !receiver->isDestroyed()) platform::destroy(*receiver);
}

}  // namespace tovanest
