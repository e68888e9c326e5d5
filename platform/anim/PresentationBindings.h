#pragma once

namespace platform {

// The clip-animatable properties of what is drawn: color (.r .g .b .a) of sprite renderers,
// images and both rich-text labels, and a canvas group's alpha. Safe to call more than once;
// Animation::registerType() and the animation service call it, so clips always see them.
class PresentationBindings {
public:
    static void registerAll();
};

}  // namespace platform
