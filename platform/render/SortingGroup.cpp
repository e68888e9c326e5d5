/*
 * Registers the group's two template fields and answers sorting queries: the layer name is
 * resolved to an index at each call, and the outermost group is found by walking up the parents.
 */
#include "platform/render/SortingGroup.h"


#include "platform/json/Record.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ComponentScan.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneObject.h"

namespace platform {

void SortingGroup::registerType() {
    ComponentRegistry::registerComponent<SortingGroup>(
        "SortingGroup", json::Fields{json::Field{"sortingLayerName", [](auto& c) -> auto& { return c.m_sortingLayerName; }},
                                   json::Field{"sortingOrder", [](auto& c) -> auto& { return c.m_sortingOrder; }}});
}

int SortingGroup::sortingLayerIndex() const { return Layers::sortingLayerOrDefault(m_sortingLayerName); }

SortingGroup* SortingGroup::outermost(const SceneObject& object) {
    SortingGroup* found = nullptr;
    for (const SceneObject* node = &object; node; node = node->parent())
        forEachComponent<SortingGroup>(*node, [&found](SortingGroup& group) {
            // Later hits overwrite earlier ones, so the walk must run to the root: with enabled
            // groups on an object and its grandparent, the grandparent's is returned.
            if (group.enabled()) found = &group;
        });
    return found;
}

}  // namespace platform
