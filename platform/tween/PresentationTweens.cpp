// The tween factories for what is drawn: graphics, canvas groups, sprite renderers, materials,
// images, cameras and rich-text labels. Each is a straight value tween whose target is the
// component (or material), so destroying it kills the tween silently; the accessors also check
// the target, so nothing is read or written once it is gone.
#include <string>
#include <utility>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/RichTextReveal.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/WorldRichLabel.h"

namespace platform {

namespace {

// A tween of one value of `target`, read and written through get(T&) and set(T&, value).
template <class V, class T, class Get, class Set>
Tween targetTween(T& target, Get get, Set set, V end, float duration) {
    Ref<T> ref(&target);
    Tween tween = Tweens::to<V>([ref, get]() -> V { return ref ? get(*ref) : V{}; },
                                [ref, set](V v) {
                                    if (T* t = ref.get()) set(*t, v);
                                },
                                end, duration);
    tween.setTarget(Ref<Object>(ref));
    return tween;
}

// The alpha of anything with color() / setColor(Color).
template <class T>
Tween alphaTween(T& target, float endAlpha, float duration) {
    return targetTween<float>(
        target, [](T& t) { return t.color().a; },
        [](T& t, float a) {
            Color c = t.color();
            c.a = a;
            t.setColor(c);
        },
        endAlpha, duration);
}

template <class T>
Tween colorTween(T& target, Color end, float duration) {
    return targetTween<Color>(
        target, [](T& t) { return t.color(); }, [](T& t, Color c) { t.setColor(c); }, end, duration);
}

// A 0..1 progress whose setter shows the matching cut of `value`.
template <class T>
Tween textTween(T& label, std::string value, float duration, bool richText) {
    return targetTween<float>(
        label, [](T&) { return 0.0f; },
        [value = std::move(value), richText](T& t, float progress) {
            t.setText(RichTextReveal::cut(value, progress, richText));
        },
        1.0f, duration);
}

}  // namespace

Tween Tweens::fade(Graphic& graphic, float endAlpha, float duration) { return alphaTween(graphic, endAlpha, duration); }

Tween Tweens::fade(CanvasGroup& group, float endAlpha, float duration) {
    return targetTween<float>(
        group, [](CanvasGroup& g) { return g.alpha(); }, [](CanvasGroup& g, float a) { g.setAlpha(a); }, endAlpha,
        duration);
}

Tween Tweens::fade(SpriteRenderer& renderer, float endAlpha, float duration) {
    return alphaTween(renderer, endAlpha, duration);
}

Tween Tweens::color(Graphic& graphic, Color end, float duration) { return colorTween(graphic, end, duration); }

Tween Tweens::color(SpriteRenderer& renderer, Color end, float duration) { return colorTween(renderer, end, duration); }

Tween Tweens::color(Material& material, Color end, float duration) { return colorTween(material, end, duration); }

Tween Tweens::fillAmount(UiImage& image, float end, float duration) {
    return targetTween<float>(
        image, [](UiImage& i) { return i.fillAmount(); }, [](UiImage& i, float v) { i.setFillAmount(v); }, end,
        duration);
}

Tween Tweens::orthoSize(Camera& camera, float end, float duration) {
    return targetTween<float>(
        camera, [](Camera& c) { return c.orthographicSize(); },
        [](Camera& c, float v) { c.setOrthographicSize(v); }, end, duration);
}

Tween Tweens::text(RichLabel& label, std::string value, float duration, bool richText) {
    return textTween(label, std::move(value), duration, richText);
}

Tween Tweens::text(WorldRichLabel& label, std::string value, float duration, bool richText) {
    return textTween(label, std::move(value), duration, richText);
}

}  // namespace platform
