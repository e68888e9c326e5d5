/*
 * Shows a long list with only as many cells as the view needs, moving cells between rows as the
 * content scrolls. layout runs on every late update: it finds the rows in view, returns other
 * cells to m_pool, binds new rows and places the cells. m_heights holds the last known height of
 * each row and m_tops the positions derived from it, so tops must be recomputed after any height
 * change. The pinned row has a separate cell, held within the view. refillCells jumps to a row,
 * and refreshCells rebinds without jumping.
 */
#include "platform/ui/RecyclingVerticalList.h"

#include <algorithm>
#include <limits>

#include "platform/device/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollRect.h"

namespace platform {

void RecyclingVerticalList::registerType() {
    ComponentRegistry::registerComponent<RecyclingVerticalList>(
        "RecyclingVerticalList",
        json::Fields{json::Field{"cellTemplate", [](auto& c) -> auto& { return c.m_cellTemplate; }},
                   json::Field{"spacing", [](auto& c) -> auto& { return c.m_spacing; }},
                   json::Field{"totalCount", [](auto& c) -> auto& { return c.m_totalCount; }},
                   json::Field{"pinnedIndex", [](auto& c) -> auto& { return c.m_pinnedIndex; }}});
}

ScrollRect* RecyclingVerticalList::scrollRect() const { return gameObject().getComponent<ScrollRect>(); }

// Only stores the count; the heights and cells follow with the next layout. Negative counts become
// 0.
void RecyclingVerticalList::setTotalCount(int count) { m_totalCount = std::max(0, count); }

void RecyclingVerticalList::setPinnedIndex(int index) {
    if (index == m_pinnedIndex) return;
    m_pinnedIndex = index;
    m_pinnedBound = -1;  // rebinds with the next layout
}

float RecyclingVerticalList::templateHeight() const {
    SceneObject* t = m_cellTemplate.get();
    return t ? t->transform().rect().height : 0.0f;
}

float RecyclingVerticalList::viewHeight() const {
    ScrollRect* scroll = scrollRect();
    return scroll ? scroll->viewRect().rect().height : 0.0f;
}

float RecyclingVerticalList::scrollOffset() const {
    ScrollRect* scroll = scrollRect();
    Transform* content = scroll ? scroll->content().get() : nullptr;
    if (!content) return 0.0f;
    Transform& view = scroll->viewRect();
    // Measures how far the content's top edge lies above the view's top edge, in the view's own
    // space: content top at 150 and view top at 0 give an offset of 150. Taking the highest corner
    // avoids relying on corner order.
    float top = -std::numeric_limits<float>::infinity();
    for (const Vector3& corner : content->getWorldCorners()) top = std::max(top, view.inverseTransformPoint(corner).y);
    return top - view.rect().max().y;
}

void RecyclingVerticalList::setScrollOffset(float offset) {
    ScrollRect* scroll = scrollRect();
    Transform* content = scroll ? scroll->content().get() : nullptr;
    if (!content) return;
    Vector2 p = content->anchoredPosition();
    // Moves by the difference, so the content's anchors and pivot need not be known. Going from
    // offset 100 to 250 raises the content by 150.
    p.y += offset - scrollOffset();
    content->setAnchoredPosition(p);
    scroll->stopMovement();
}

void RecyclingVerticalList::ensureHeights() {
    const size_t n = static_cast<size_t>(m_totalCount);
    // Rows that remain keep their measured heights; only added rows start from the template's
    // height, until they are bound.
    if (m_heights.size() != n) m_heights.resize(n, templateHeight());
}

void RecyclingVerticalList::recomputeTops() {
    m_tops.resize(m_heights.size());
    // Heights 40, 60 and 40 with spacing 10 give tops 0, 50 and 120.
    float y = 0.0f;
    for (size_t i = 0; i < m_heights.size(); ++i) {
        m_tops[i] = y;
        y += m_heights[i] + m_spacing;
    }
}

float RecyclingVerticalList::rowHeight(int index) const {
    if (index >= 0 && static_cast<size_t>(index) < m_heights.size()) return m_heights[static_cast<size_t>(index)];
    return templateHeight();
}

float RecyclingVerticalList::rowTop(int index) const {
    if (index < 0 || m_heights.empty()) return 0.0f;
    // An index past the end gives the top of the last row. The sum is taken from the heights
    // directly, so the result does not depend on m_tops being current.
    const size_t i = std::min(static_cast<size_t>(index), m_heights.size() - 1);
    float y = 0.0f;
    for (size_t k = 0; k < i; ++k) y += m_heights[k] + m_spacing;
    return y;
}

float RecyclingVerticalList::contentHeight() const {
    if (m_heights.empty()) return 0.0f;
    float sum = 0.0f;
    for (float h : m_heights) sum += h;
    return sum + m_spacing * static_cast<float>(m_heights.size() - 1);
}

void RecyclingVerticalList::applyContentHeight() {
    ScrollRect* scroll = scrollRect();
    Transform* content = scroll ? scroll->content().get() : nullptr;
    if (!content) return;
    // The content's height follows the rows; with stretched vertical anchors the size delta is
    // what is left over after the parent's share.
    const float current = content->rect().height;
    const float wanted = contentHeight();
    if (current == wanted) return;
    Vector2 size = content->sizeDelta();
    // With the anchors unchanged, the rect grows by as much as the delta: from height 300 to 340,
    // a delta of 100 becomes 140.
    size.y += wanted - current;
    content->setSizeDelta(size);
}

SceneObject* RecyclingVerticalList::cellForRow(int index) const {
    auto it = m_cells.find(index);
    return it == m_cells.end() ? nullptr : it->second.get();
}

SceneObject* RecyclingVerticalList::takeCell() {
    // Pool entries whose object no longer exists come back null and are dropped on the way to a
    // usable cell.
    while (!m_pool.empty()) {
        SceneObject* cell = m_pool.back().get();
        m_pool.pop_back();
        if (cell) {
            cell->setActive(true);
            return cell;
        }
    }
    SceneObject* original = m_cellTemplate.get();
    ScrollRect* scroll = scrollRect();
    Transform* content = scroll ? scroll->content().get() : nullptr;
    if (!original || !content) {
        // Said once per list; the list then simply shows no cells.
        if (!m_reportedMissing) {
            Log::error("RecyclingVerticalList '" + gameObject().name() + "': " +
                       (original ? "no scroll rect with content on its object" : "no cellTemplate"));
            m_reportedMissing = true;
        }
        return nullptr;
    }
    SceneObject& cell = Scene::instantiate(*original, content);
    cell.setActive(true);
    return &cell;
}

// Hides the cell and keeps it for reuse. Removing it from m_cells is up to the caller, or one cell
// could serve two rows.
void RecyclingVerticalList::releaseCell(SceneObject* cell) {
    if (!cell) return;
    cell->setActive(false);
    m_pool.emplace_back(cell);
}

void RecyclingVerticalList::releaseAll() {
    for (auto& [row, cell] : m_cells) releaseCell(cell.get());
    m_cells.clear();
}

void RecyclingVerticalList::bind(SceneObject& cell, int index) {
    // The callback runs before the height is read, since it may set the preferred height for this
    // row. A reused cell still carries the values of its former row, so a callback that varies
    // heights has to set one each time.
    if (m_callback) m_callback(Ref<SceneObject>(&cell), index);
    float height = templateHeight();
    if (LayoutElement* e = cell.getComponent<LayoutElement>(); e && e->preferredHeight() > 0.0f) {
        height = e->preferredHeight();
    }
    if (index >= 0 && static_cast<size_t>(index) < m_heights.size()) m_heights[static_cast<size_t>(index)] = height;
}

void RecyclingVerticalList::placeCell(SceneObject& cell, float top, float height) {
    Transform& t = cell.transform();
    t.makeRect();
    Vector2 anchorMin = t.anchorMin();
    Vector2 anchorMax = t.anchorMax();
    Vector2 pivot = t.pivot();
    // With anchors and pivot at the top, -top is the distance down from the content's top edge and
    // the vertical size delta is the height itself. The horizontal settings stay as the template
    // has them.
    anchorMin.y = anchorMax.y = pivot.y = 1.0f;
    t.setAnchorMin(anchorMin);
    t.setAnchorMax(anchorMax);
    t.setPivot(pivot);
    t.setAnchoredPosition({t.anchoredPosition().x, -top});
    t.setSizeDelta({t.sizeDelta().x, height});
}

void RecyclingVerticalList::layout() {
    ensureHeights();
    // Rows past the end lose their cells.
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (it->first >= m_totalCount || !it->second.get()) {
            releaseCell(it->second.get());
            it = m_cells.erase(it);
        } else {
            ++it;
        }
    }
    recomputeTops();
    applyContentHeight();
    const float view = viewHeight();
    // Binding can change row heights and so which rows are in view; a few passes settle it.
    for (int pass = 0; pass < 4; ++pass) {
        const float offset = scrollOffset();
        // The rows overlapping [offset, offset + view): first whose bottom is below the view's
        // top, up to the last whose top is above the view's bottom.
        int first = 0;
        while (first < m_totalCount && m_tops[first] + m_heights[first] <= offset) ++first;
        // Starting one before first leaves an empty range when no row is in view. With rows of 40,
        // spacing 10, offset 95 and a view of 100, the range is rows 2 to 3.
        int last = first - 1;
        while (last + 1 < m_totalCount && m_tops[last + 1] < offset + view) ++last;
        // Cells that left the range are released before new ones are taken, so scrolling reuses
        // them and does not create more.
        for (auto it = m_cells.begin(); it != m_cells.end();) {
            if (it->first < first || it->first > last) {
                releaseCell(it->second.get());
                it = m_cells.erase(it);
            } else {
                ++it;
            }
        }
        bool changed = false;
        for (int row = first; row <= last; ++row) {
            // A row that already has a cell is not bound again, so changed data shows only after
            // refreshCells or refillCells.
            if (m_cells.count(row)) continue;
            SceneObject* cell = takeCell();
            if (!cell) break;
            m_cells[row] = Ref<SceneObject>(cell);
            const float before = m_heights[row];
            bind(*cell, row);
            changed = changed || m_heights[row] != before;
        }
        // Unchanged heights mean the range found above still holds.
        if (!changed) break;
        recomputeTops();
        applyContentHeight();
    }
    for (auto& [row, cell] : m_cells) {
        if (SceneObject* c = cell.get()) placeCell(*c, m_tops[row], m_heights[row]);
    }
    placePinned();
}

void RecyclingVerticalList::placePinned() {
    const bool wanted = m_pinnedIndex >= 0 && m_pinnedIndex < m_totalCount;
    SceneObject* cell = m_pinned.get();
    if (!wanted) {
        if (cell && m_pinnedShown) cell->setActive(false);
        m_pinnedShown = false;
        m_pinnedBound = -1;
        return;
    }
    if (!cell) {
        cell = takeCell();
        if (!cell) return;
        m_pinned = Ref<SceneObject>(cell);
        // A new or pooled cell shows no row yet, or some other row, so binding is forced.
        m_pinnedBound = -1;
    }
    cell->setActive(true);
    m_pinnedShown = true;
    if (m_pinnedBound != m_pinnedIndex) {
        bind(*cell, m_pinnedIndex);
        m_pinnedBound = m_pinnedIndex;
        recomputeTops();
        applyContentHeight();
    }
    const float top = m_tops[m_pinnedIndex];
    const float height = m_heights[m_pinnedIndex];
    const float offset = scrollOffset();
    const float view = viewHeight();
    float y = top;
    if (top < offset) {
        y = offset;  // row above the view (wholly or partly): held at the top edge
    } else if (top + height > offset + view) {
        // With offset 50 and a view of 100, a row of height 40 at top 200 is drawn at 110, so its
        // bottom meets the view's bottom at 150.
        y = offset + view - height;  // row below the view: held at the bottom edge
    }
    placeCell(*cell, y, height);
    cell->transform().setAsLastSibling();  // drawn above the row cells
}

void RecyclingVerticalList::refillCells(int start) {
    ensureHeights();
    releaseAll();
    m_pinnedBound = -1;
    // Handled apart because the clamp below needs at least one row; its upper bound would
    // otherwise be -1.
    if (m_totalCount == 0) {
        recomputeTops();
        applyContentHeight();
        setScrollOffset(0.0f);
        placePinned();
        return;
    }
    start = std::clamp(start, 0, m_totalCount - 1);
    // Twice: the rows bound by the first pass may change heights, and so the end clamp.
    for (int pass = 0; pass < 2; ++pass) {
        recomputeTops();
        applyContentHeight();
        // Keeps the end of the content from rising above the view's bottom: content 500 in a view
        // of 300 allows 200 at most, so a start row at 450 still gives 200.
        const float maxOffset = std::max(0.0f, contentHeight() - viewHeight());
        setScrollOffset(std::clamp(m_tops[start], 0.0f, maxOffset));
        layout();
    }
}

void RecyclingVerticalList::refreshCells() {
    ensureHeights();
    for (auto& [row, cell] : m_cells) {
        // Rows past a reduced count are left alone here, as layout releases them.
        if (SceneObject* c = cell.get(); c && row < m_totalCount) bind(*c, row);
    }
    m_pinnedBound = -1;
    layout();
}

void RecyclingVerticalList::clearCells() {
    releaseAll();
    // The pinned cell is hidden but kept outside the pool, and m_pinnedIndex is untouched, so the
    // row can return once the count covers it again.
    if (SceneObject* cell = m_pinned.get()) cell->setActive(false);
    m_pinnedShown = false;
    m_pinnedBound = -1;
    m_totalCount = 0;
    m_heights.clear();
    m_tops.clear();
    applyContentHeight();
}

// The drag events are passed on to the scroll rect of the same object, which does the scrolling;
// without one they have no effect.
void RecyclingVerticalList::onBeginDrag(PointerEventData& data) {
    if (ScrollRect* scroll = scrollRect()) scroll->onBeginDrag(data);
}

void RecyclingVerticalList::onDrag(PointerEventData& data) {
    if (ScrollRect* scroll = scrollRect()) scroll->onDrag(data);
}

void RecyclingVerticalList::onEndDrag(PointerEventData& data) {
    if (ScrollRect* scroll = scrollRect()) scroll->onEndDrag(data);
}

// Applies what the setters only stored, and follows any scrolling since the last frame.
void RecyclingVerticalList::lateUpdate() { layout(); }

}  // namespace platform
