#pragma once

#include <string>

#include "platform/scene/Behaviour.h"

namespace platform {

class SceneObject;

// Makes its object's subtree sort as one item: seen from outside, every renderer in it sorts by
// the outermost enabled group's keys; inside, members sort by their own keys.
class SortingGroup : public Behaviour {
public:
    SortingGroup() = default;
    ~SortingGroup() override = default;

    // Registers the component type "SortingGroup" (template fields sortingLayerName, sortingOrder).
    static void registerType();

    const std::string& sortingLayerName() const { return m_sortingLayerName; }
    void setSortingLayerName(std::string name) { m_sortingLayerName = std::move(name); }
    // Index in the project's sorting layers; an unknown name sorts as "Default" (0).
    int sortingLayerIndex() const;
    int sortingOrder() const { return m_sortingOrder; }
    void setSortingOrder(int order) { m_sortingOrder = order; }

    // The enabled group nearest the root among `object` and its ancestors, or nullptr: the one
    // whose keys place the object among items outside it.
    static SortingGroup* outermost(const SceneObject& object);

private:
    std::string m_sortingLayerName = "Default";
    int m_sortingOrder = 0;
};

}  // namespace platform
