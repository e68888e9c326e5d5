/*
 * Puts a camera's draw items in order. The item comparison applies the key comparison to the outer
 * keys, then to the inner ones, and both sorts use it, so they give the same order.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

namespace platform {

bool drawKeyBefore(const DrawKey& a, const DrawKey& b) {
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.viewDistance != b.viewDistance) return a.viewDistance > b.viewDistance;  // farther first
    return a.creation < b.creation;
}

namespace {

bool drawsBefore(const DrawItem& a, const DrawItem& b) {
    if (drawKeyBefore(a.outer, b.outer)) return true;
    // Neither outer key before the other means they are equal, and only then does `inner` count.
    if (drawKeyBefore(b.outer, a.outer)) return false;
    return drawKeyBefore(a.inner, b.inner);
}

}  // namespace

void sortDrawList(DrawList& list) { std::stable_sort(list.begin(), list.end(), drawsBefore); }

void sortDrawList(DrawList& list, DrawList& scratch) {
    const size_t n = list.size();
    if (n < 2) return;
    scratch.clear();
    // std::merge assigns to existing items, so the scratch list needs n of them.
    scratch.resize(n);
    // Bottom-up: runs of `width` merged pairwise from one list into the other; std::merge takes
    // from the left run on ties, so equal items keep their order.
    DrawList* from = &list;
    DrawList* to = &scratch;
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const auto first = from->begin() + static_cast<std::ptrdiff_t>(lo);
            // The limits handle a short tail: with n 5, width 2 and lo 4 the right run is empty.
            const auto mid = from->begin() + static_cast<std::ptrdiff_t>(std::min(lo + width, n));
            const auto last = from->begin() + static_cast<std::ptrdiff_t>(std::min(lo + 2 * width, n));
            std::merge(std::make_move_iterator(first), std::make_move_iterator(mid), std::make_move_iterator(mid),
                       std::make_move_iterator(last), to->begin() + static_cast<std::ptrdiff_t>(lo), drawsBefore);
        }
        std::swap(from, to);
    }
    // Five items take three passes (widths 1, 2, 4), which leaves the result in scratch.
    if (from != &list) list.swap(scratch);
    scratch.clear();
}

}  // namespace platform
