#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "events_fixture.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RecyclingVerticalList.h"
#include "platform/ui/ScrollRect.h"

namespace platform {
namespace {

// A 400 × 500 vertical scroll view centred at (540, 960) on an overlay canvas (screen y 710..1210),
// with content hung from its top edge, a hidden 100-high cell template inside the content and a
// recycling list of 300 rows on the scroll view. At anchoredPosition.y = s the list has scrolled
// s units down.
class RecyclingListTest : public UiPointerTest {
protected:
    RecyclingListTest() {
        Canvas& canvas = overlayCanvas();
        UiImage& background = image("Scroll", canvas.transform(), {540.0f, 960.0f}, {400.0f, 500.0f});
        scroll = &background.gameObject().addComponent<ScrollRect>();
        scroll->setHorizontal(false);
        scroll->setInertia(false);
        SceneObject& c = make("Content", &background.transform());
        Transform& t = c.transform();
        t.makeRect();
        t.setAnchorMin({0.0f, 1.0f});
        t.setAnchorMax({1.0f, 1.0f});
        t.setPivot({0.5f, 1.0f});
        t.setAnchoredPosition({0.0f, 0.0f});
        t.setSizeDelta({0.0f, 0.0f});
        content = &t;
        scroll->setContent(Ref<Transform>(content));
        SceneObject& cell = make("Cell", content);
        place(cell, {200.0f, -50.0f}, {400.0f, 100.0f});
        cell.setActive(false);
        list = &background.gameObject().addComponent<RecyclingVerticalList>();
        list->setCellTemplate(Ref<SceneObject>(&cell));
        list->setCellCallback([this](Ref<SceneObject> bound, int index) {
            binds.push_back({bound.get(), index});
            if (heightOf) {
                LayoutElement* e = bound->getComponent<LayoutElement>();
                if (!e) e = &bound->addComponent<LayoutElement>();
                e->setPreferredHeight(heightOf(index));
            }
        });
        list->setTotalCount(300);
        ready();
    }

    void scrollTo(float offset) {
        content->setAnchoredPosition({0.0f, offset});
        host.step(1);
    }
    float offset() const { return content->anchoredPosition().y; }
    // Top edge of a cell, measured down from the content's top.
    static float topOf(const SceneObject& cell) { return -cell.transform().anchoredPosition().y; }
    std::vector<int> shownRows() const {
        std::vector<int> rows;
        for (int i = 0; i < list->totalCount(); ++i) {
            if (list->cellForRow(i)) rows.push_back(i);
        }
        return rows;
    }

    struct Bind {
        SceneObject* cell;
        int index;
    };
    ScrollRect* scroll = nullptr;
    Transform* content = nullptr;
    RecyclingVerticalList* list = nullptr;
    std::vector<Bind> binds;
    std::function<float(int)> heightOf;
};

std::vector<int> range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
}

TEST_F(RecyclingListTest, OnlyRowsInViewHaveCellsAndLeavingRowsHandThemOn) {
    binds.clear();
    list->refillCells();
    EXPECT_FLOAT_EQ(content->rect().height, 30000.0f);
    EXPECT_EQ(binds.size(), 5u);

    struct Case {
        float offset;
        int first, last;
    };
    const Case cases[] = {{0.0f, 0, 4}, {50.0f, 0, 5}, {100.0f, 1, 5}, {150.0f, 1, 6}, {29500.0f, 295, 299}};
    std::set<SceneObject*> everyCell;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        scrollTo(c.offset);
        EXPECT_EQ(shownRows(), range(c.first, c.last));
        EXPECT_EQ(list->shownCellCount(), static_cast<size_t>(c.last - c.first + 1));
        for (int row = c.first; row <= c.last; ++row) {
            SceneObject* cell = list->cellForRow(row);
            ASSERT_NE(cell, nullptr);
            EXPECT_TRUE(cell->activeInHierarchy());
            EXPECT_FLOAT_EQ(topOf(*cell), 100.0f * static_cast<float>(row));
            EXPECT_FLOAT_EQ(cell->transform().rect().height, 100.0f);
            everyCell.insert(cell);
        }
    }
    // Never more cells than the most rows in view at once: the others were handed on.
    EXPECT_EQ(everyCell.size(), 6u);
    EXPECT_EQ(content->childCount(), 7u);  // the template and six cells
    // Every bind went through the callback with the row it now shows.
    for (int row = 295; row <= 299; ++row) {
        const auto it = std::find_if(binds.rbegin(), binds.rend(), [row](const Bind& b) { return b.index == row; });
        ASSERT_NE(it, binds.rend());
        EXPECT_EQ(it->cell, list->cellForRow(row));
    }
}

TEST_F(RecyclingListTest, ARowEnteringTakesTheCellOfTheRowThatLeft) {
    list->refillCells();
    scrollTo(50.0f);
    SceneObject* row0 = list->cellForRow(0);
    scrollTo(100.0f);  // row 0 leaves
    EXPECT_EQ(list->cellForRow(0), nullptr);
    EXPECT_FALSE(row0->activeSelf());
    binds.clear();
    scrollTo(150.0f);  // row 6 enters
    EXPECT_EQ(list->cellForRow(6), row0);
    ASSERT_EQ(binds.size(), 1u);
    EXPECT_EQ(binds[0].cell, row0);
    EXPECT_EQ(binds[0].index, 6);
    EXPECT_TRUE(row0->activeSelf());
}

TEST_F(RecyclingListTest, RefillPutsTheStartRowAtTheTopClampedToTheEnds) {
    struct Case {
        int start;
        float offset;
        int top;
    };
    const Case cases[] = {{0, 0.0f, 0}, {120, 12000.0f, 120}, {295, 29500.0f, 295},
                          {299, 29500.0f, 295}, {5000, 29500.0f, 295}, {-3, 0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        binds.clear();
        list->refillCells(c.start);
        EXPECT_FLOAT_EQ(offset(), c.offset);
        EXPECT_EQ(shownRows(), range(c.top, c.top + 4));
        EXPECT_EQ(binds.size(), 5u);  // every shown cell is bound afresh
        host.step(2);                 // and the scroll rect leaves it there
        EXPECT_FLOAT_EQ(offset(), c.offset);
        EXPECT_EQ(shownRows(), range(c.top, c.top + 4));
    }
}

TEST_F(RecyclingListTest, AShortListRestsAtTheTop) {
    list->setTotalCount(3);
    list->refillCells(2);
    EXPECT_FLOAT_EQ(offset(), 0.0f);
    EXPECT_EQ(shownRows(), range(0, 2));
    list->setTotalCount(0);
    list->refillCells(0);
    EXPECT_EQ(list->shownCellCount(), 0u);
    EXPECT_FLOAT_EQ(content->rect().height, 0.0f);
}

TEST_F(RecyclingListTest, WithoutATemplateTheListShowsNothing) {
    list->clearCells();
    list->setCellTemplate({});
    list->setTotalCount(300);
    binds.clear();
    list->refillCells(10);
    host.step(1);
    EXPECT_EQ(list->shownCellCount(), 0u);
    EXPECT_TRUE(binds.empty());
}

TEST_F(RecyclingListTest, RowHeightsComeFromTheBoundCellAndAreRemembered) {
    // Odd rows ask for 150; even rows ask for nothing and keep the template's 100.
    heightOf = [](int index) { return index % 2 ? 150.0f : -1.0f; };
    list->setSpacing(10.0f);
    list->setTotalCount(4);
    list->refillCells();
    const float tops[] = {0.0f, 110.0f, 270.0f, 380.0f};
    const float heights[] = {100.0f, 150.0f, 100.0f, 150.0f};
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        SceneObject* cell = list->cellForRow(row);
        ASSERT_NE(cell, nullptr);
        EXPECT_FLOAT_EQ(list->rowHeight(row), heights[row]);
        EXPECT_FLOAT_EQ(topOf(*cell), tops[row]);
        EXPECT_FLOAT_EQ(cell->transform().rect().height, heights[row]);
    }
    EXPECT_FLOAT_EQ(list->contentHeight(), 530.0f);
    EXPECT_FLOAT_EQ(content->rect().height, 530.0f);
    // The end clamp uses the measured heights.
    list->refillCells(3);
    EXPECT_FLOAT_EQ(offset(), 30.0f);
}

TEST_F(RecyclingListTest, RefreshRebindsInPlaceAndClearEmpties) {
    list->refillCells(10);
    std::vector<SceneObject*> before;
    for (int row = 10; row <= 14; ++row) before.push_back(list->cellForRow(row));
    binds.clear();
    list->refreshCells();
    ASSERT_EQ(binds.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list->cellForRow(10 + i), before[static_cast<size_t>(i)]);
        EXPECT_EQ(binds[static_cast<size_t>(i)].cell, before[static_cast<size_t>(i)]);
        EXPECT_EQ(binds[static_cast<size_t>(i)].index, 10 + i);
    }
    EXPECT_FLOAT_EQ(offset(), 1000.0f);

    list->clearCells();
    EXPECT_EQ(list->totalCount(), 0);
    EXPECT_EQ(list->shownCellCount(), 0u);
    for (SceneObject* cell : before) EXPECT_FALSE(cell->activeSelf());
    host.step(1);
    EXPECT_EQ(list->shownCellCount(), 0u);
}

TEST_F(RecyclingListTest, APinnedRowLiesOverItsRowOrSticksToAnEdge) {
    list->setPinnedIndex(10);  // row 10 spans 1000..1100
    list->refillCells();
    SceneObject* pinned = list->pinnedCell();
    ASSERT_NE(pinned, nullptr);
    ASSERT_FALSE(binds.empty());
    const auto pinBind = std::find_if(binds.begin(), binds.end(), [pinned](const Bind& b) { return b.cell == pinned; });
    ASSERT_NE(pinBind, binds.end());
    EXPECT_EQ(pinBind->index, 10);

    struct Case {
        float offset;
        float top;  // of the pinned cell, from the content top
    };
    const Case cases[] = {
        {900.0f, 1000.0f},   // wholly inside: over its row
        {600.0f, 1000.0f},   // its bottom on the view's bottom edge: still inside
        {1000.0f, 1000.0f},  // its top on the view's top edge: still inside
        {1050.0f, 1050.0f},  // partly above: held at the top edge
        {5000.0f, 5000.0f},  // far above
        {550.0f, 950.0f},    // partly below: held at the bottom edge
        {0.0f, 400.0f},      // far below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        scrollTo(c.offset);
        ASSERT_EQ(list->pinnedCell(), pinned);
        EXPECT_FLOAT_EQ(topOf(*pinned), c.top);
        EXPECT_TRUE(pinned->activeInHierarchy());
        // Drawn above the row cells.
        EXPECT_EQ(&content->gameObject().child(content->childCount() - 1), pinned);
    }
    // The row keeps its own cell too, and the pinned cell is not one of the row cells.
    scrollTo(900.0f);
    ASSERT_NE(list->cellForRow(10), nullptr);
    EXPECT_NE(list->cellForRow(10), pinned);

    list->setPinnedIndex(-1);
    host.step(1);
    EXPECT_EQ(list->pinnedCell(), nullptr);
    EXPECT_FALSE(pinned->activeSelf());
}

TEST_F(RecyclingListTest, DragsScrollTheListOnce) {
    list->refillCells();
    // The drag starts 10 px from the press; the content then follows the finger one for one,
    // whether the event system reaches the scroll rect directly or through the list as well.
    drag({{540.0f, 800.0f}, {540.0f, 850.0f}, {545.0f, 1000.0f}, {550.0f, 1100.0f}});
    EXPECT_FLOAT_EQ(offset(), 250.0f);
    host.step(1);
    EXPECT_EQ(shownRows(), range(2, 7));
}

}  // namespace
}  // namespace platform
