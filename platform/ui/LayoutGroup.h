#pragma once

#include <cstddef>
#include <vector>

#include "platform/json/Record.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Transform.h"
#include "platform/ui/LayoutSizes.h"
#include "platform/ui/RectOffset.h"
#include "platform/ui/TextAnchor.h"

namespace platform {

// Lays its children out in a row (HorizontalLayoutGroup) or a column (VerticalLayoutGroup).
// The children are the active rect children that do not ignore layout, in sibling order
// (reversed with reverseArrangement).
//  - Main axis: a child whose size the group controls gets its preferred size plus a share of
//    any spare room in proportion to its flexible size (force-expand counts as flexible >= 1);
//    other children keep their size. Children follow each other from the padding start with
//    `spacing` between them; a block smaller than the room is placed by childAlignment.
//  - Cross axis: a controlled child gets its preferred size, or all the room under
//    force-expand; others keep theirs. Each child is placed by childAlignment.
//  - Each child's anchors become (0, 1)-(0, 1) (its size kept); its pivot is kept, its
//    anchoredPosition set, and its sizeDelta set on controlled axes only.
// The group's own sizes: padding + the children's sizes + the spacing along the main axis, and
// padding + the largest child across it.
class LayoutGroup : public Behaviour {
public:
    LayoutGroup() = default;
    ~LayoutGroup() override = default;

    virtual bool isVertical() const = 0;

    RectOffset padding() const { return m_padding; }
    void setPadding(RectOffset padding) { set(m_padding, padding); }
    float spacing() const { return m_spacing; }
    void setSpacing(float spacing) { set(m_spacing, spacing); }
    TextAnchor childAlignment() const { return m_childAlignment; }
    void setChildAlignment(TextAnchor anchor) { set(m_childAlignment, anchor); }
    bool childControlWidth() const { return m_childControlWidth; }
    void setChildControlWidth(bool value) { set(m_childControlWidth, value); }
    bool childControlHeight() const { return m_childControlHeight; }
    void setChildControlHeight(bool value) { set(m_childControlHeight, value); }
    bool childForceExpandWidth() const { return m_childForceExpandWidth; }
    void setChildForceExpandWidth(bool value) { set(m_childForceExpandWidth, value); }
    bool childForceExpandHeight() const { return m_childForceExpandHeight; }
    void setChildForceExpandHeight(bool value) { set(m_childForceExpandHeight, value); }
    bool reverseArrangement() const { return m_reverseArrangement; }
    void setReverseArrangement(bool value) { set(m_reverseArrangement, value); }

    // The sizes computed by the last size pass along an axis.
    LayoutSizes totalSizes(RectAxis axis) const { return m_totals[static_cast<size_t>(axis)]; }
    float preferredWidth() const { return m_totals[0].preferred; }
    float preferredHeight() const { return m_totals[1].preferred; }

    // The children this group lays out, in placement order.
    std::vector<Transform*> layoutChildren() const;

    // One axis of a rebuild (Layout::rebuildImmediate drives them).
    void calculateSizes(RectAxis axis);
    void setChildrenAlong(RectAxis axis);

    // What the group last laid out (children, their active flags, its own size), to notice
    // changes made behind its back.
    size_t layoutSignature() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

protected:
    static auto groupFields() {
        return json::Fields{
            json::Field{"padding", [](auto& c) -> auto& { return c.m_padding; }},
            json::Field{"spacing", [](auto& c) -> auto& { return c.m_spacing; }},
            json::Field{"childAlignment", [](auto& c) -> auto& { return c.m_childAlignment; }},
            json::Field{"childControlWidth", [](auto& c) -> auto& { return c.m_childControlWidth; }},
            json::Field{"childControlHeight", [](auto& c) -> auto& { return c.m_childControlHeight; }},
            json::Field{"childForceExpandWidth", [](auto& c) -> auto& { return c.m_childForceExpandWidth; }},
            json::Field{"childForceExpandHeight", [](auto& c) -> auto& { return c.m_childForceExpandHeight; }},
            json::Field{"reverseArrangement", [](auto& c) -> auto& { return c.m_reverseArrangement; }}};
    }

private:
    template <class T>
    void set(T& field, T value) {
        field = value;
        markDirty();
    }
    void markDirty();
    // The sizes of one child as this group reads them along an axis.
    LayoutSizes childSizes(Transform& child, RectAxis axis) const;
    bool controls(RectAxis axis) const;
    bool forceExpands(RectAxis axis) const;

    RectOffset m_padding;
    float m_spacing = 0.0f;
    TextAnchor m_childAlignment = TextAnchor::UpperLeft;
    bool m_childControlWidth = false;
    bool m_childControlHeight = false;
    bool m_childForceExpandWidth = false;
    bool m_childForceExpandHeight = false;
    bool m_reverseArrangement = false;
    LayoutSizes m_totals[2];
};

}  // namespace platform
