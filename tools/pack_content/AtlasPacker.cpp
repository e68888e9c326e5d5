/*
 * Arranges sprite rectangles on square pages, row by row. pack sorts indices rather than the
 * items, so a placement still refers to the caller's list, checks that the sprites can fit on the
 * largest page, then tries place with growing page sizes until everything goes on one page. If no
 * smaller size is enough, a last call at the largest size may open more pages.
 */
#include "tools/pack_content/AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace platform::pack {

namespace {

// Places the ordered items on pages of `size`; with `singlePage`, fails instead of opening a
// second page.
bool place(const std::vector<AtlasPacker::Item>& items, const std::vector<int>& order, int size, bool singlePage,
           AtlasPacker::Result& out) {
    const int pad = AtlasPacker::Padding;
    // Clears what a failed try at a smaller size left in the result.
    out.pageSizes.assign(1, size);
    out.placements.clear();
    int page = 0, x = pad, y = pad, shelf = 0;
    for (int index : order) {
        const auto& item = items[static_cast<size_t>(index)];
        // The extra pad keeps the right margin free: on a 64 page with x = 40, a sprite 22 wide
        // just fits (40 + 22 + 2 = 64) and one 23 wide starts a new shelf.
        if (x + item.width + pad > size) {  // next shelf
            y += shelf + pad;
            x = pad;
            shelf = 0;
        }
        // Tested after the shelf step, because that step moves y down. pack has made sure a sprite
        // and both its margins fit an empty page, so the new page needs no second test.
        if (y + item.height + pad > size) {  // next page
            if (singlePage) return false;
            ++page;
            out.pageSizes.push_back(size);
            x = pad;
            y = pad;
            shelf = 0;
        }
        out.placements.push_back({index, page, x, y});
        x += item.width + pad;
        shelf = std::max(shelf, item.height);
    }
    return true;
}

}  // namespace

AtlasPacker::Result AtlasPacker::pack(const std::vector<Item>& items) {
    Result result;
    std::vector<int> order(items.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const auto& ia = items[static_cast<size_t>(a)];
        const auto& ib = items[static_cast<size_t>(b)];
        if (ia.height != ib.height) return ia.height > ib.height;
        return ia.name < ib.name;
    });
    int largest = 1;
    for (const auto& item : items) {
        if (item.width <= 0 || item.height <= 0 || item.width + 2 * Padding > MaxPageSize ||
            item.height + 2 * Padding > MaxPageSize) {
            result.error = "sprite '" + item.name + "' (" + std::to_string(item.width) + "x" +
                           std::to_string(item.height) + ") does not fit on a " + std::to_string(MaxPageSize) + " page";
            return result;
        }
        largest = std::max({largest, item.width + 2 * Padding, item.height + 2 * Padding});
    }
    if (items.empty()) {
        result.ok = true;
        return result;
    }
    // The search starts at the first power of two that holds the largest sprite with its margins:
    // a 100x60 sprite needs 104, so it starts at 128.
    int size = 1;
    while (size < largest) size *= 2;
    for (; size < MaxPageSize; size *= 2) {
        if (place(items, order, size, true, result)) {
            result.ok = true;
            return result;
        }
    }
    place(items, order, MaxPageSize, false, result);
    result.ok = true;
    return result;
}

}  // namespace platform::pack
