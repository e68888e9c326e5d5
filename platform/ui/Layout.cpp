/*
 * Finds which layout a rect belongs to, queues it for rebuilding, and does the rebuild over a tree
 * of nested groups. markDirty() climbs to the layout root and hands it to the UI service;
 * rebuildImmediate() prepares the children, then for each axis gathers sizes from the leaves up
 * and places children from the top down. sizesOf() supplies what one child asks for, reading the
 * totals of a nested group, so those must have been calculated first.
 */
#include "platform/ui/Layout.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiService.h"

namespace platform {

namespace {

// The enabled group on an object active in the hierarchy, or nullptr.
LayoutGroup* groupOn(const Transform& t) {
    const SceneObject& o = t.gameObject();
    if (o.isDestroyed() || !o.activeInHierarchy()) return nullptr;
    for (LayoutGroup* g : o.getComponents<LayoutGroup>()) {
        if (g->enabled()) return g;
    }
    return nullptr;
}

// Prepares every child of `group` (and of the groups nested in it) for placement: anchors at
// the parent's top-left corner, the child's size kept.
void prepareChildren(LayoutGroup& group) {
    for (Transform* child : group.layoutChildren()) {
        const Vector2 topLeft{0.0f, 1.0f};
        // Size and local position are read before the anchors move and written back after, so the
        // child stays put; children already anchored there are skipped.
        if (child->anchorMin() != topLeft || child->anchorMax() != topLeft) {
            Vector2 size = child->rect().size();
            Vector3 local = child->localPosition();
            child->setAnchorMin(topLeft);
            child->setAnchorMax(topLeft);
            child->setSizeDelta(size);
            child->setLocalPosition(local);
        }
        if (LayoutGroup* nested = groupOn(*child)) prepareChildren(*nested);
    }
}

void calculateTree(LayoutGroup& group, RectAxis axis) {
    for (Transform* child : group.layoutChildren()) {
        if (LayoutGroup* nested = groupOn(*child)) calculateTree(*nested, axis);
    }
    // Runs after the nested groups, because this group's sizes build on their totals.
    group.calculateSizes(axis);
}

void setTree(LayoutGroup& group, RectAxis axis) {
    // Runs before the nested groups, which share out the room their parent has just given them.
    group.setChildrenAlong(axis);
    for (Transform* child : group.layoutChildren()) {
        if (LayoutGroup* nested = groupOn(*child)) setTree(*nested, axis);
    }
}

}  // namespace

void Layout::markDirty(Transform& rect) {
    UiService* ui = UiService::current();
    if (!ui) return;
    if (Transform* root = layoutRootFor(rect)) ui->markLayoutRootDirty(*root);
}

Transform* Layout::layoutRootFor(Transform& rect) {
    Transform* root = groupOn(rect) ? &rect : nullptr;
    // Stops at the first parent without a group: with group A over plain B over group C, a child
    // of C has root C, not A.
    for (Transform* p = rect.parent(); p && groupOn(*p); p = p->parent()) root = p;
    return root;
}

void Layout::rebuildImmediate(Transform& rect) {
    LayoutGroup* group = groupOn(rect);
    if (!group) return;
    prepareChildren(*group);
    // The horizontal pass is finished first, so vertical sizes can depend on the widths it has
    // set.
    for (RectAxis axis : {RectAxis::Horizontal, RectAxis::Vertical}) {
        calculateTree(*group, axis);  // sizes bottom-up
        setTree(*group, axis);        // then positions top-down
    }
}

LayoutSizes Layout::sizesOf(Transform& child, RectAxis axis) {
    bool horizontal = axis == RectAxis::Horizontal;
    LayoutSizes s;
    bool fromContent = false;
    if (LayoutGroup* group = groupOn(child)) {
        s = group->totalSizes(axis);
        fromContent = true;
    } else {
        for (Graphic* g : child.gameObject().getComponents<Graphic>()) {
            if (!g->enabled()) continue;
            // The first enabled graphic that gives sizes wins; nullopt passes the question on to
            // the next one.
            if (auto sizes = g->layoutSizes(axis)) {
                s = *sizes;
                fromContent = true;
                break;
            }
        }
    }
    if (!fromContent) {
        Rect r = child.rect();
        s = LayoutSizes{0.0f, horizontal ? r.width : r.height, 0.0f};
    }
    for (LayoutElement* e : child.gameObject().getComponents<LayoutElement>()) {
        if (!e->enabled()) continue;
        float min = horizontal ? e->minWidth() : e->minHeight();
        float preferred = horizontal ? e->preferredWidth() : e->preferredHeight();
        float flexible = horizontal ? e->flexibleWidth() : e->flexibleHeight();
        // A negative value means unset, so each setting overrides on its own and the others keep
        // the content's size. The first enabled element decides alone.
        if (min >= 0.0f) s.min = min;
        if (preferred >= 0.0f) s.preferred = preferred;
        if (flexible >= 0.0f) s.flexible = flexible;
        break;
    }
    // A minimum of 50 on a rect 30 wide would leave preferred at 30; it is raised to 50.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

}  // namespace platform
