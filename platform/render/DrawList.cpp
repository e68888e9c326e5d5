#include "platform/render/DrawList.h"

#include <algorithm>

namespace platform {

bool drawKeyBefore(const DrawKey& a, const DrawKey& b) {
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.viewDistance != b.viewDistance) return a.viewDistance > b.viewDistance;  // farther first
    return a.creation < b.creation;
}

void sortDrawList(DrawList& list) {
    std::stable_sort(list.begin(), list.end(), [](const DrawItem& a, const DrawItem& b) {
        if (drawKeyBefore(a.outer, b.outer)) return true;
        if (drawKeyBefore(b.outer, a.outer)) return false;
        return drawKeyBefore(a.inner, b.inner);
    });
}

}  // namespace platform
