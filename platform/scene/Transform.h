#pragma once

#include <array>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Quaternion.h"
#include "platform/scene/Rect.h"
#include "platform/scene/Vector2.h"
#include "platform/scene/Vector3.h"

namespace platform {

enum class RectAxis { Horizontal = 0, Vertical = 1 };

// Position, rotation and scale of a scene object, and its place in the tree. Every object has
// exactly one. A rect transform (isRect()) places a rectangle relative to its parent's rectangle
// with anchors, a pivot, an anchored position and a size delta; its local position follows from
// them (a plain parent counts as a zero rectangle at its origin).
class Transform final : public Component {
public:
    Transform() = default;
    ~Transform() override = default;

    // --- hierarchy -------------------------------------------------------------------------
    Transform* parent() const;
    // Moves this object under `parent` (nullptr: to the scene's roots, at the end). With
    // worldPositionStays the world position, rotation and scale are kept (skew is ignored).
    // Moving under one's own descendant is refused with an error.
    void setParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const;
    Transform& getChild(size_t index) const;
    Transform& root();
    bool isChildOf(const Transform& ancestor) const;  // true for itself too
    int siblingIndex() const;
    void setSiblingIndex(int index);  // clamped to the valid range
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    // A direct child by name, or a "A/B/C" path of them; inactive children included. Every child
    // matching a segment is tried, in sibling order; the first complete match wins.
    Transform* find(std::string_view nameOrPath) const;

    // --- local values ------------------------------------------------------------------------
    Vector3 localPosition() const;
    void setLocalPosition(Vector3 p);
    Quaternion localRotation() const { return m_localRotation; }
    void setLocalRotation(Quaternion q) { m_localRotation = q.normalized(); }
    // Degrees, read back in Z-X-Y order within [0, 360).
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void setLocalEulerAngles(Vector3 degrees) { m_localRotation = Quaternion::euler(degrees); }
    Vector3 localScale() const { return m_localScale; }
    void setLocalScale(Vector3 s) { m_localScale = s; }

    // --- world values ------------------------------------------------------------------------
    Vector3 position() const;
    void setPosition(Vector3 p);
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::euler(degrees)); }
    // World scale as a per-axis product (rotation between levels is not taken into account).
    Vector3 lossyScale() const;
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }

    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;
    Vector3 transformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 inverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }
    Vector3 transformVector(Vector3 local) const;
    Vector3 inverseTransformVector(Vector3 world) const;
    void translate(Vector3 delta) { setPosition(position() + delta); }

    // --- rect transform ------------------------------------------------------------------------
    bool isRect() const { return m_isRect; }
    // Turns a plain transform into a rect transform (anchors and pivot at the centre, size
    // 100x100), keeping its world position. Does nothing when already one.
    void makeRect();

    Vector2 anchorMin() const { return m_anchorMin; }
    void setAnchorMin(Vector2 v) { m_anchorMin = v; }
    Vector2 anchorMax() const { return m_anchorMax; }
    void setAnchorMax(Vector2 v) { m_anchorMax = v; }
    Vector2 pivot() const { return m_pivot; }
    void setPivot(Vector2 v) { m_pivot = v; }
    // z is the local z.
    Vector3 anchoredPosition3D() const { return m_anchoredPosition; }
    void setAnchoredPosition3D(Vector3 v) { m_anchoredPosition = v; }
    Vector2 anchoredPosition() const { return {m_anchoredPosition.x, m_anchoredPosition.y}; }
    void setAnchoredPosition(Vector2 v) {
        m_anchoredPosition.x = v.x;
        m_anchoredPosition.y = v.y;
    }
    Vector2 sizeDelta() const { return m_sizeDelta; }
    void setSizeDelta(Vector2 v) { m_sizeDelta = v; }
    Vector2 offsetMin() const;
    void setOffsetMin(Vector2 v);  // keeps offsetMax
    Vector2 offsetMax() const;
    void setOffsetMax(Vector2 v);  // keeps offsetMin

    // The rectangle in local space: (-pivot * size, size). A plain transform gives a zero rect.
    Rect rect() const;
    // Resizes along one axis around the pivot, keeping the anchors.
    void setSizeWithCurrentAnchors(RectAxis axis, float size);
    // The rectangle's corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> getWorldCorners() const;

    // Copies the local values (position, rotation, scale and the rect values) of another transform.
    void copyLocalValues(const Transform& other);

private:
    // The parent's rectangle in parent space (a zero rect at the origin for a plain parent or none).
    Rect parentRect() const;
    Vector2 rectSize() const;

    Vector3 m_localPosition;  // plain transforms; rect transforms derive it
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::one();

    bool m_isRect = false;
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector3 m_anchoredPosition;
    Vector2 m_sizeDelta{100.0f, 100.0f};
};

}  // namespace platform
