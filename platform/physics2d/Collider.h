#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Vector2.h"

namespace platform {

// A 2D collision shape on a scene object. The shape is given in the object's local x/y plane
// (plus `offset`) and follows the object's full world transform (parents' rotation and scale
// included); world z is ignored. Colliders are only found by point queries (Physics2D); there
// is no simulation. Triggers are found like any other collider.
class Collider : public Behaviour {
public:
    ~Collider() override;

    Vector2 offset() const { return m_offset; }
    void setOffset(Vector2 offset) { m_offset = offset; }
    bool isTrigger() const { return m_isTrigger; }
    void setIsTrigger(bool trigger) { m_isTrigger = trigger; }

    // The shape's outline in world x/y, in order.
    std::vector<Vector2> worldOutline() const;
    // Whether the world point lies in the shape, edges included. False when the collider is
    // disabled or its object is not active.
    bool overlapPoint(Vector2 point) const;
    // Enabled, attached to an object active in the scene, and not destroyed.
    bool isQueryable() const;

protected:
    Collider();
    // The shape's outline in local x/y (the offset applied).
    virtual std::vector<Vector2> localOutline() const = 0;

    Vector2 m_offset;
    bool m_isTrigger = false;

private:
    friend class Physics2D;
    // Every collider that exists, by instance id: creation order.
    static const std::map<int32_t, Collider*>& all();
};

namespace detail {
// Whether `p` lies inside the polygon (even-odd rule) or within a small tolerance of an edge.
bool polygonContains(const std::vector<Vector2>& polygon, Vector2 p);
}  // namespace detail

}  // namespace platform
