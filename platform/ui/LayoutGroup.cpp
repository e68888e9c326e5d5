/*
 * Measures and places the children of a row or column, one axis at a time. calculateSizes folds
 * the children's sizes into m_totals; setChildrenAlong reads the group's current rect and writes
 * positions and sizes into the children. Both passes use the same filtered child list and the same
 * per-child size helper, so what is measured matches what is placed. Setters only mark the layout
 * dirty, and the passes run when a rebuild calls them.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <functional>

#include "platform/ui/Layout.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/UiService.h"

namespace platform {

namespace {

size_t index(RectAxis axis) { return static_cast<size_t>(axis); }

float rectSizeAlong(const Transform& t, RectAxis axis) {
    Rect r = t.rect();
    return axis == RectAxis::Horizontal ? r.width : r.height;
}

bool ignoresLayout(const SceneObject& o) {
    // A disabled element does not count, and one enabled element with the flag set is enough,
    // whatever the others on the object say.
    for (LayoutElement* e : o.getComponents<LayoutElement>()) {
        if (e->enabled() && e->ignoreLayout()) return true;
    }
    return false;
}

}  // namespace

void LayoutGroup::markDirty() {
    // A setter may run before the component is attached, when there is no transform to mark.
    if (isAttached()) Layout::markDirty(transform());
}

void LayoutGroup::awake() { transform().makeRect(); }

void LayoutGroup::onEnable() {
    if (UiService* ui = UiService::current()) ui->watchGroup(*this);
    markDirty();
}

void LayoutGroup::onDisable() {
    // The layout around this object changes too.
    if (Transform* parent = transform().parent()) Layout::markDirty(*parent);
}

bool LayoutGroup::controls(RectAxis axis) const {
    return axis == RectAxis::Horizontal ? m_childControlWidth : m_childControlHeight;
}

bool LayoutGroup::forceExpands(RectAxis axis) const {
    return axis == RectAxis::Horizontal ? m_childForceExpandWidth : m_childForceExpandHeight;
}

std::vector<Transform*> LayoutGroup::layoutChildren() const {
    std::vector<Transform*> out;
    const Transform& t = transform();
    for (size_t i = 0; i < t.childCount(); ++i) {
        Transform& child = t.getChild(i);
        const SceneObject& o = child.gameObject();
        if (o.isDestroyed() || !o.activeSelf() || !child.isRect() || ignoresLayout(o)) continue;
        out.push_back(&child);
    }
    if (m_reverseArrangement) std::reverse(out.begin(), out.end());
    return out;
}

LayoutSizes LayoutGroup::childSizes(Transform& child, RectAxis axis) const {
    // An uncontrolled child reports its current size as both minimum and preferred, with flexible
    // 0, so it never asks for spare room.
    if (!controls(axis)) {
        float size = rectSizeAlong(child, axis);
        return LayoutSizes{size, size, 0.0f};
    }
    LayoutSizes s = Layout::sizesOf(child, axis);
    if (forceExpands(axis)) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void LayoutGroup::calculateSizes(RectAxis axis) {
    // True when the axis is the one the children follow each other on: vertical in a column,
    // horizontal in a row. Sizes add up along it, while across it the largest child decides.
    bool main = (axis == RectAxis::Vertical) == isVertical();
    float pad = static_cast<float>(axis == RectAxis::Horizontal ? m_padding.horizontal() : m_padding.vertical());
    LayoutSizes total;
    auto children = layoutChildren();
    for (Transform* child : children) {
        LayoutSizes s = childSizes(*child, axis);
        if (main) {
            total.min += s.min;
            total.preferred += s.preferred;
            total.flexible += s.flexible;
        } else {
            total.min = std::max(total.min, s.min);
            total.preferred = std::max(total.preferred, s.preferred);
            total.flexible = std::max(total.flexible, s.flexible);
        }
    }
    // Gaps lie only between children: three children with spacing 10 add 20. The check also keeps
    // size() - 1 from wrapping around for an empty list.
    if (main && children.size() > 1) {
        float gaps = m_spacing * static_cast<float>(children.size() - 1);
        total.min += gaps;
        total.preferred += gaps;
    }
    total.min += pad;
    total.preferred += pad;
    m_totals[index(axis)] = total;
}

void LayoutGroup::setChildrenAlong(RectAxis axis) {
    bool horizontal = axis == RectAxis::Horizontal;
    bool main = (axis == RectAxis::Vertical) == isVertical();
    bool control = controls(axis);
    float padStart = static_cast<float>(horizontal ? m_padding.left : m_padding.top);
    float pad = static_cast<float>(horizontal ? m_padding.horizontal() : m_padding.vertical());
    // The room is taken from the group's rect as it stands, so its own size on this axis must be
    // settled before this pass.
    float available = rectSizeAlong(transform(), axis) - pad;
    Vector2 alignment = textAnchorFraction(m_childAlignment);
    float align = horizontal ? alignment.x : alignment.y;

    // Places a child `offset` from the start edge (left, or top) with the given size.
    auto place = [&](Transform& child, float offset, float size) {
        Vector2 pivot = child.pivot();
        Vector2 pos = child.anchoredPosition();
        Vector2 delta = child.sizeDelta();
        if (horizontal) {
            if (control) delta.x = size;
            // The position is that of the pivot, not of the edge: offset 10, size 40 and pivot 0.5
            // give 30. Vertically the offset runs down while y runs up, hence the minus sign and 1
            // - pivot.y.
            pos.x = offset + pivot.x * size;
        } else {
            if (control) delta.y = size;
            pos.y = -(offset + (1.0f - pivot.y) * size);
        }
        child.setSizeDelta(delta);
        child.setAnchoredPosition(pos);
    };

    auto children = layoutChildren();
    if (!main) {
        for (Transform* child : children) {
            LayoutSizes s = childSizes(*child, axis);
            float size = control ? (forceExpands(axis) ? available : s.preferred) : rectSizeAlong(*child, axis);
            place(*child, padStart + (available - size) * align, size);
        }
        return;
    }

    std::vector<float> sizes;
    std::vector<float> flexible;
    float block = 0.0f;
    float totalFlexible = 0.0f;
    for (Transform* child : children) {
        LayoutSizes s = childSizes(*child, axis);
        sizes.push_back(control ? std::max(s.preferred, s.min) : rectSizeAlong(*child, axis));
        flexible.push_back(control ? s.flexible : 0.0f);
        block += sizes.back();
        totalFlexible += flexible.back();
    }
    if (children.size() > 1) block += m_spacing * static_cast<float>(children.size() - 1);
    float spare = available - block;
    // Spare room is shared by flexible weight. With 100 available, sizes 20 and 30 and spacing 10,
    // the block is 60 and 40 is spare; weights 1 and 3 make the sizes 30 and 60, which fill the
    // room exactly.
    if (spare > 0.0f && totalFlexible > 0.0f) {
        for (size_t i = 0; i < sizes.size(); ++i) sizes[i] += spare * flexible[i] / totalFlexible;
        block = available;
    }
    // Alignment applies only to a block smaller than the room; a larger one starts at the padding
    // and runs over the far edge.
    float offset = padStart + (block < available ? (available - block) * align : 0.0f);
    for (size_t i = 0; i < children.size(); ++i) {
        place(*children[i], offset, sizes[i]);
        offset += sizes[i] + m_spacing;
    }
}

// Folds the group's size and each child's id and active flag into one hash, in sibling order, so
// reordering children normally changes it too. Inactive children are included, but a child's own
// size is not.
size_t LayoutGroup::layoutSignature() const {
    size_t h = 0;
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    const Transform& t = transform();
    Rect r = t.rect();
    mix(std::hash<float>{}(r.width));
    mix(std::hash<float>{}(r.height));
    for (size_t i = 0; i < t.childCount(); ++i) {
        const SceneObject& o = t.getChild(i).gameObject();
        mix(static_cast<size_t>(o.instanceId()));
        mix(o.activeSelf() ? 1u : 2u);
    }
    return h;
}

}  // namespace platform
