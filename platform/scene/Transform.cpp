/*
 * Computes positions, rotations, scales and rectangles for a tree of scene objects. Only local
 * values are stored; world values are worked out on each call by walking up the parents, so moving
 * a parent needs no update of its children. A rect transform stores an anchored position instead
 * of a local one and derives the latter from its parent's rectangle on demand. The tree itself
 * lives in the scene objects and, for roots, in the scene graph, whose lists the hierarchy calls
 * read and reorder.
 */
#include "platform/scene/Transform.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/device/Log.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"

namespace platform {

namespace {

// A zero divisor gives 0 instead of infinity or NaN, so an axis with zero scale maps back to 0.
float safeDiv(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

Vector3 divide(Vector3 a, Vector3 b) { return {safeDiv(a.x, b.x), safeDiv(a.y, b.y), safeDiv(a.z, b.z)}; }

// Empty segments are kept: "A//B" gives "A", "" and "B". The views point into path, which must
// outlive them.
std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        out.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return out;
}

// Depth-first with backtracking: for "A/B" with two children named A, the second is searched when
// the first has no B. index must be below segments.size(), which holds for find() because
// splitPath() returns at least one segment. Destroyed children are skipped together with their
// subtrees.
Transform* findSegments(const SceneObject& from, const std::vector<std::string_view>& segments, size_t index) {
    for (size_t i = 0; i < from.childCount(); ++i) {
        SceneObject& child = from.child(i);
        if (child.isDestroyed() || child.name() != segments[index]) continue;
        if (index + 1 == segments.size()) return &child.transform();
        if (Transform* found = findSegments(child, segments, index + 1)) return found;
    }
    return nullptr;
}

}  // namespace

// --- hierarchy ------------------------------------------------------------------------------

Transform* Transform::parent() const {
    SceneObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

size_t Transform::childCount() const { return gameObject().childCount(); }

Transform& Transform::getChild(size_t index) const { return gameObject().child(index).transform(); }

Transform& Transform::root() { return gameObject().root().transform(); }

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == &ancestor) return true;
    }
    return false;
}

int Transform::siblingIndex() const {
    SceneObject& me = gameObject();
    if (SceneObject* p = me.parent()) {
        for (size_t i = 0; i < p->m_children.size(); ++i) {
            if (p->m_children[i].get() == &me) return int(i);
        }
        return 0;
    }
    if (SceneGraph* g = me.graph()) {
        const auto& roots = g->roots();
        for (size_t i = 0; i < roots.size(); ++i) {
            if (roots[i].get() == &me) return int(i);
        }
    }
    return 0;
}

// The index is the place in the finished list, since the object is taken out before it is put
// back: moving A to 2 in A, B, C first leaves B, C and then gives B, C, A. Without a parent or a
// scene there is no list, and nothing happens.
void Transform::setSiblingIndex(int index) {
    SceneObject& me = gameObject();
    std::vector<std::unique_ptr<SceneObject>>* list = nullptr;
    if (SceneObject* p = me.parent()) {
        list = &p->m_children;
    } else if (SceneGraph* g = me.graph()) {
        list = &g->m_roots;
    }
    if (!list) return;
    int current = siblingIndex();
    int last = int(list->size()) - 1;
    if (index < 0) index = 0;
    if (index > last) index = last;
    if (index == current) return;
    auto owned = std::move((*list)[size_t(current)]);
    list->erase(list->begin() + current);
    list->insert(list->begin() + index, std::move(owned));
}

void Transform::setAsLastSibling() { setSiblingIndex(1 << 30); }

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    SceneObject& me = gameObject();
    SceneGraph* graph = me.graph();
    if (!graph) {
        Log::error("setParent: '" + me.name() + "' is not in a scene");
        return;
    }
    // A new parent that is in no scene also ends here, as its graph is null.
    if (newParent && newParent->gameObject().graph() != graph) {
        throw std::logic_error("setParent: the new parent belongs to another scene");
    }
    if (newParent == parent()) return;
    if (newParent && newParent->isDestroyed()) {
        Log::error("setParent: the new parent of '" + me.path() + "' was destroyed");
        return;
    }
    if (newParent && newParent->isChildOf(*this)) {
        Log::error("setParent: '" + me.path() + "' cannot become a child of its own descendant '" +
                   newParent->gameObject().path() + "'");
        return;
    }
    // The world values depend on the old chain of parents, so they must be read before detach().
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = me.activeInHierarchy();

    auto owned = graph->detach(me);
    graph->attach(std::move(owned), newParent ? &newParent->gameObject() : nullptr);

    if (worldPositionStays) {
        setRotation(worldRot);
        // World scale 2 under a parent of world scale 4 gives a local scale of 0.5; where the
        // parent's scale is zero, the axis becomes 0.
        m_localScale = newParent ? divide(worldScale, newParent->lossyScale()) : worldScale;
        setPosition(worldPos);
    }
    // The new ancestors can change whether the object is active. The callbacks run only on such a
    // change, and last, so that they find the object already placed.
    bool nowActive = me.activeInHierarchy();
    if (wasActive && !nowActive) graph->onDeactivated(me);
    if (!wasActive && nowActive) graph->onActivated(me);
}

Transform* Transform::find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    auto segments = splitPath(nameOrPath);
    return findSegments(gameObject(), segments, 0);
}

// --- local and world values ---------------------------------------------------------------

Vector3 Transform::localPosition() const {
    if (!m_isRect) return m_localPosition;
    // The anchors are fractions of the parent's rect, the pivot picks a point between them, and
    // the anchored position is the offset from that point. On x, a parent rect from -100 with
    // width 200, anchors 0 and 1, pivot 0.25 and anchored 10 give -100 + 50 + 10 = -40.
    Rect p = parentRect();
    Vector2 refMin{p.x + m_anchorMin.x * p.width, p.y + m_anchorMin.y * p.height};
    Vector2 refMax{p.x + m_anchorMax.x * p.width, p.y + m_anchorMax.y * p.height};
    Vector2 xy = refMin + (refMax - refMin) * m_pivot + anchoredPosition();
    return {xy.x, xy.y, m_anchoredPosition.z};
}

void Transform::setLocalPosition(Vector3 p) {
    if (!m_isRect) {
        m_localPosition = p;
        return;
    }
    // Solves localPosition() for the anchored position: with a base of -50, a position of -40 is
    // stored as 10. The result fits the present anchors, pivot and parent rect; changing those
    // later moves the object.
    Rect r = parentRect();
    Vector2 refMin{r.x + m_anchorMin.x * r.width, r.y + m_anchorMin.y * r.height};
    Vector2 refMax{r.x + m_anchorMax.x * r.width, r.y + m_anchorMax.y * r.height};
    Vector2 base = refMin + (refMax - refMin) * m_pivot;
    m_anchoredPosition = {p.x - base.x, p.y - base.y, p.z};
}

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->transformPoint(localPosition()) : localPosition();
}

void Transform::setPosition(Vector3 world) {
    Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * m_localRotation : m_localRotation;
}

// Takes the parent's rotation out, so that rotation() gives q again when it multiplies it back in.
void Transform::setRotation(Quaternion q) {
    Transform* p = parent();
    m_localRotation = (p ? p->rotation().inverse() * q : q).normalized();
}

Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vector3::scale(p->lossyScale(), m_localScale) : m_localScale;
}

// Scales, rotates, then offsets, and repeats this in each ancestor. With scale 2, position 10 and
// no rotation, x 1 becomes 12.
Vector3 Transform::transformPoint(Vector3 local) const {
    Vector3 inParent = m_localRotation * Vector3::scale(m_localScale, local) + localPosition();
    Transform* p = parent();
    return p ? p->transformPoint(inParent) : inParent;
}

// Undoes transformPoint() in reverse, outermost ancestor first: x 12 becomes (12 - 10) / 2 = 1.
Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    Transform* p = parent();
    Vector3 inParent = p ? p->inverseTransformPoint(world) : world;
    return divide(m_localRotation.inverse() * (inParent - localPosition()), m_localScale);
}

// Leaves out the position, so only rotation and scale affect the result.
Vector3 Transform::transformVector(Vector3 local) const {
    Vector3 inParent = m_localRotation * Vector3::scale(m_localScale, local);
    Transform* p = parent();
    return p ? p->transformVector(inParent) : inParent;
}

Vector3 Transform::inverseTransformVector(Vector3 world) const {
    Transform* p = parent();
    Vector3 inParent = p ? p->inverseTransformVector(world) : world;
    return divide(m_localRotation.inverse() * inParent, m_localScale);
}

// --- rect transform -------------------------------------------------------------------------

void Transform::makeRect() {
    if (m_isRect) return;
    // Fed back once the flag is set, the plain position is stored as an anchored position and the
    // object stays where it was.
    Vector3 local = m_localPosition;
    m_isRect = true;
    setLocalPosition(local);
}

// Recursive through rect() and rectSize(), up to the nearest ancestor that is not a rect.
Rect Transform::parentRect() const {
    Transform* p = parent();
    if (!p || !p->m_isRect) return Rect{};
    return p->rect();
}

// With a parent width of 200, anchors 0 and 1 and a size delta of -20, the width is 180. Equal
// anchors have no span, so the size delta is then the size itself.
Vector2 Transform::rectSize() const {
    Rect p = parentRect();
    Vector2 anchorSpan = m_anchorMax - m_anchorMin;
    return Vector2{anchorSpan.x * p.width, anchorSpan.y * p.height} + m_sizeDelta;
}

Rect Transform::rect() const {
    if (!m_isRect) return Rect{};
    Vector2 size = rectSize();
    return Rect{-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Vector2 Transform::offsetMin() const { return anchoredPosition() - m_sizeDelta * m_pivot; }

Vector2 Transform::offsetMax() const { return anchoredPosition() + m_sizeDelta * (Vector2::one() - m_pivot); }

// offsetMax() must be read before the size delta changes. With size delta 100, pivot 0.5 and
// anchored 0 the offsets are -50 and 50; setting the minimum to -30 gives size delta 80 and
// anchored 10, and the maximum is still 10 + 40 = 50.
void Transform::setOffsetMin(Vector2 v) {
    Vector2 keepMax = offsetMax();
    m_sizeDelta = keepMax - v;
    setAnchoredPosition(v + m_sizeDelta * m_pivot);
}

void Transform::setOffsetMax(Vector2 v) {
    Vector2 keepMin = offsetMin();
    m_sizeDelta = v - keepMin;
    setAnchoredPosition(keepMin + m_sizeDelta * m_pivot);
}

// Subtracts what the anchors already contribute: for size 150 in a parent 200 wide with anchors 0
// and 1, the size delta becomes -50.
void Transform::setSizeWithCurrentAnchors(RectAxis axis, float size) {
    Rect p = parentRect();
    if (axis == RectAxis::Horizontal) {
        m_sizeDelta.x = size - (m_anchorMax.x - m_anchorMin.x) * p.width;
    } else {
        m_sizeDelta.y = size - (m_anchorMax.y - m_anchorMin.y) * p.height;
    }
}

std::array<Vector3, 4> Transform::getWorldCorners() const {
    Rect r = rect();
    return {transformPoint({r.x, r.y, 0.0f}), transformPoint({r.x, r.y + r.height, 0.0f}),
            transformPoint({r.x + r.width, r.y + r.height, 0.0f}), transformPoint({r.x + r.width, r.y, 0.0f})};
}

// Copies the stored fields, not derived positions, so a rect can end up at another local position
// under a parent of another size. A field added to the class has to be added here too.
void Transform::copyLocalValues(const Transform& o) {
    m_localPosition = o.m_localPosition;
    m_localRotation = o.m_localRotation;
    m_localScale = o.m_localScale;
    m_isRect = o.m_isRect;
    m_anchorMin = o.m_anchorMin;
    m_anchorMax = o.m_anchorMax;
    m_pivot = o.m_pivot;
    m_anchoredPosition = o.m_anchoredPosition;
    m_sizeDelta = o.m_sizeDelta;
}

}  // namespace platform
