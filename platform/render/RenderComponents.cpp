/*
 * Passes each component class to its own registration call, so the code that sets up templates
 * needs a single entry point.
 */
#include "platform/render/RenderComponents.h"

#include "platform/render/Camera.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"

namespace platform {

void registerRenderComponents() {
    Camera::registerType();
    SpriteRenderer::registerType();
    SortingGroup::registerType();
    SpriteMask::registerType();
}

}  // namespace platform
