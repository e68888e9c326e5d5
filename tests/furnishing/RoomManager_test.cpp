/*
 * Checks how RoomManager finds the depth layers of a room in the scene by object name, and how it
 * raises the sorting order of one layer and later puts it back.
 */
#include "furnishing/RoomManager.h"

#include <gtest/gtest.h>

#include "platform/render/SortingGroup.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"

namespace tovanest {
namespace {

// A tutorial lifts one depth layer of the room at a time; each lift first gives the one before
// its order back.
TEST(RoomManager, OneDepthLayerIsLiftedAtATime) {
    platform::TestHost host;
    platform::SceneGraph& scene = host.runtime().scene();
    platform::SceneObject& room = scene.createObject("Room");
    platform::SceneObject& one = scene.createObject("Depth1", &room.transform());
    platform::SceneObject& two = scene.createObject("Depth2", &room.transform());
    platform::SceneObject& custom = scene.createObject("DepthCustom", &room.transform());
    auto& first = one.addComponent<platform::SortingGroup>();
    auto& second = two.addComponent<platform::SortingGroup>();
    // The two orders differ, so giving a layer the other one's order back would show.
    first.setSortingOrder(3);
    second.setSortingOrder(5);

    EXPECT_EQ(RoomManager::GetDepthLayer(2, false), &two.transform());
    // With the flag set the custom layer is returned, although the room has no Depth7.
    EXPECT_EQ(RoomManager::GetDepthLayer(7, true), &custom.transform());
    EXPECT_EQ(RoomManager::GetDepthLayer(0, false), nullptr);
    EXPECT_EQ(RoomManager::GetDepthLayer(31, false), nullptr);

    EXPECT_EQ(RoomManager::ShowFTUELight(1), &one);
    EXPECT_EQ(first.sortingOrder(), RoomManager::kFtueLightOrder);
    EXPECT_EQ(RoomManager::ShowFTUELight(2), &two);
    EXPECT_EQ(first.sortingOrder(), 3);
    EXPECT_EQ(second.sortingOrder(), RoomManager::kFtueLightOrder);
    RoomManager::HideFTUELight();
    // The second call finds nothing lifted and must leave the restored order of 5 alone.
    RoomManager::HideFTUELight();
    EXPECT_EQ(second.sortingOrder(), 5);
    EXPECT_EQ(RoomManager::ShowFTUELight(9), nullptr) << "a layer the room lacks";
}

}  // namespace
}  // namespace tovanest
