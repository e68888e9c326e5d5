#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/BeginDragHandler.h"
#include "platform/ui/DragHandler.h"
#include "platform/ui/EndDragHandler.h"

namespace platform {

class ScrollRect;
class Transform;

// A long vertical list drawn with only as many cells as its viewport shows. It sits on the object
// of a vertical ScrollRect and fills that scroll rect's content from the top: row 0 first, rows
// `spacing` apart. Cells are copies of `cellTemplate` (a hidden child, used only as the original)
// and exist only for rows that overlap the viewport; a row that scrolls out hands its cell to a
// row that scrolls in, and every bind calls the cell callback with the cell and its row index.
//
// A row is as tall as its cell's LayoutElement preferred height after the callback, when that is
// positive, else as tall as the template; heights are remembered per row (rows never bound count
// as template height) and the content is resized to their sum plus the spacing between rows.
//
// With a pinned row set, one extra cell is bound to that row through the same callback and drawn
// above the others: over its real row while that row lies fully inside the viewport, held at the
// viewport's top edge while the row is above it and at the bottom edge while it is below.
//
// The content is expected to be anchored to the top of the viewport, aligned and unscaled against
// it (as a ScrollRect's content normally is). Cells are laid out in lateUpdate of every frame
// and immediately by refillCells / refreshCells.
class RecyclingVerticalList : public Behaviour, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    using CellCallback = std::function<void(Ref<SceneObject> cell, int index)>;

    RecyclingVerticalList() = default;
    ~RecyclingVerticalList() override = default;

    // Registers "RecyclingVerticalList" (fields cellTemplate, spacing, totalCount, pinnedIndex).
    static void registerType();

    Ref<SceneObject> cellTemplate() const { return m_cellTemplate; }
    void setCellTemplate(Ref<SceneObject> cell) { m_cellTemplate = std::move(cell); }
    float spacing() const { return m_spacing; }
    void setSpacing(float value) { m_spacing = value; }
    void setCellCallback(CellCallback fn) { m_callback = std::move(fn); }

    int totalCount() const { return m_totalCount; }
    // A negative count reads as 0. Takes effect with the next layout (refillCells to rebind).
    void setTotalCount(int count);

    // −1 for none; an index outside 0..totalCount−1 shows no pinned cell.
    int pinnedIndex() const { return m_pinnedIndex; }
    void setPinnedIndex(int index);

    // Rebinds every cell with row `start` at the top of the viewport, clamped so that the list
    // never scrolls past its end (nor before its start).
    void refillCells(int start = 0);
    // Rebinds the shown cells (and the pinned one) in place, without scrolling.
    void refreshCells();
    // Empties the list: totalCount becomes 0, every cell is hidden (kept for reuse) and the
    // remembered heights are forgotten.
    void clearCells();

    // The cell showing `index`, or null when that row has no cell now. The pinned cell is apart.
    SceneObject* cellForRow(int index) const;
    SceneObject* pinnedCell() const { return m_pinnedShown ? m_pinned.get() : nullptr; }
    size_t shownCellCount() const { return m_cells.size(); }
    // The remembered height of a row (the template height when never bound) and its top edge,
    // measured down from the content's top.
    float rowHeight(int index) const;
    float rowTop(int index) const;
    float contentHeight() const;

    // Passed on to the scroll rect, so that a parent handling drags can hand them to the list.
    void onBeginDrag(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;
    void onEndDrag(PointerEventData& data) override;

    void lateUpdate() override;

private:
    ScrollRect* scrollRect() const;
    float templateHeight() const;
    float viewHeight() const;
    // How far the content has scrolled: the distance from the content's top down to the view's.
    float scrollOffset() const;
    void setScrollOffset(float offset);
    void ensureHeights();
    void recomputeTops();
    void applyContentHeight();
    SceneObject* takeCell();
    void releaseCell(SceneObject* cell);
    void releaseAll();
    void bind(SceneObject& cell, int index);
    void placeCell(SceneObject& cell, float top, float height);
    void layout();
    void placePinned();

    Ref<SceneObject> m_cellTemplate;
    float m_spacing = 0.0f;
    int m_totalCount = 0;
    int m_pinnedIndex = -1;
    CellCallback m_callback;

    std::vector<float> m_heights;  // per row
    std::vector<float> m_tops;     // per row, from the content top
    std::map<int, Ref<SceneObject>> m_cells;
    std::vector<Ref<SceneObject>> m_pool;  // hidden cells ready for reuse
    Ref<SceneObject> m_pinned;
    bool m_pinnedShown = false;
    int m_pinnedBound = -1;
    bool m_reportedMissing = false;
};

}  // namespace platform
