/*
 * Gives clips access to four component types' colors and a canvas group's alpha by adding
 * accessors to the animation bindings, once per process.
 */
#include "platform/anim/PresentationBindings.h"

#include "platform/anim/AnimationBindings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/WorldRichLabel.h"

namespace platform {

void PresentationBindings::registerAll() {
    // The static's initializer runs at the first call alone, so repeated calls do not add the
    // bindings twice.
    static const bool registered = [] {
        AnimationBindings::addColor<SpriteRenderer>("SpriteRenderer");
        AnimationBindings::addColor<UiImage>("Image");
        AnimationBindings::addColor<RichLabel>("RichLabel");
        AnimationBindings::addColor<WorldRichLabel>("WorldRichLabel");
        // Alpha is a single number, so it travels in channel 0; the other three are filled with
        // zeros and ignored on writing.
        AnimationBindings::add<CanvasGroup>(
            "CanvasGroup", "alpha", "",
            [](const CanvasGroup& g) { return AnimationBindings::Channels{g.alpha(), 0.0f, 0.0f, 0.0f}; },
            [](CanvasGroup& g, const AnimationBindings::Channels& c) { g.setAlpha(c[0]); });
        return true;
    }();
    (void)registered;
}

}  // namespace platform
