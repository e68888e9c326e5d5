/*
 * Converts an item index to a scroll position in three stages: check the set-up, compute the ratio
 * for the one enabled axis, then clamp it. Sizes are read from the live rects, so the layout must
 * be up to date when this is called.
 */
#include "ui/windows/UIUtils.h"

#include <algorithm>
#include <cmath>

#include "platform/device/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace tovanest {

float UIUtils::GetScrollViewNormalizedPosition(platform::ScrollRect* scrollRect, int currentIndex, bool inverse,
                                               float pixelOffset) {
    const float neutral = inverse ? 1.0f : 0.0f;
    auto fail = [neutral](const char* message) {
        platform::Log::error(message);
        return neutral;
    };
    // A null scroll view ends up as a null viewport and content, so one check covers all three.
    platform::Transform* viewport = scrollRect ? scrollRect->viewport().get() : nullptr;
    platform::Transform* content = scrollRect ? scrollRect->content().get() : nullptr;
    if (!viewport || !content) return fail("ScrollView的viewport或content为空");
    if (content->childCount() == 0 || !content->getChild(0).isRect()) {
        return fail("ScrollView的Content下没有物体或者物体没有RectTransform");
    }
    const platform::Rect item = content->getChild(0).rect();
    const platform::Rect view = viewport->rect();
    const platform::Rect all = content->rect();
    const bool vertical = scrollRect->vertical();
    const bool horizontal = scrollRect->horizontal();
    if (vertical && horizontal) return fail("暂不支持vertical和horizontal同时勾选的情况");

    float q = 0.0f;
    if (vertical) {
        const auto* group = content->gameObject().getComponent<platform::VerticalLayoutGroup>();
        if (!group) return fail("获取VerticalLayoutGroup失败");
        // Negative when the content is larger than the viewport. Example with inverse and no
        // offset: view 400, content 1000, items 100 with spacing 10, index 3 give range -600, p
        // 330 and q = (1 - 330) / -600, about 0.55.
        const float range = view.height - all.height;
        const float p = (item.height + group->spacing()) * static_cast<float>(currentIndex);
        q = inverse ? (1.0f - p - pixelOffset) / range : (p - pixelOffset) / range;
    } else if (horizontal) {
        const auto* group = content->gameObject().getComponent<platform::HorizontalLayoutGroup>();
        if (!group) return fail("获取HorizontalLayoutGroup失败");
        const float range = view.width - all.width;
        const float p = (item.width + group->spacing()) * static_cast<float>(currentIndex);
        q = inverse ? (1.0f - p + pixelOffset) / range : (p + pixelOffset) / range;
    } else {
        return neutral;
    }
    // Has to precede the clamp: an infinity would be cut to 0 or 1, and NaN, which fails both
    // comparisons, would be returned.
    if (!std::isfinite(q)) return neutral;  // range 0: the content fits the viewport exactly
    if (q < 0.0f) return 0.0f;
    return std::min(q, 1.0f);
}

}  // namespace tovanest
