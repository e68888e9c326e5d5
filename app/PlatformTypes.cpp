/*
 * Two start-up steps for the platform layer, put together by the preprocessor: one takes no
 * runtime, the other works on an existing one. A TOVANEST_WITH_ switch that is undefined or 0
 * drops a part's includes and calls together, so both must stay under the same switch.
 */
#include "app/PlatformTypes.h"

// Each part is in when its library is linked (a partial build may leave some out).
#if TOVANEST_WITH_RENDER
#include "platform/render/RenderComponents.h"
#include "platform/render/Renderer.h"
#endif
#if TOVANEST_WITH_UI
#include "platform/ui/PresentationAssetKinds.h"
#include "platform/ui/UiService.h"
#include "platform/ui/UiTypes.h"
#endif
#include "platform/scene/Runtime.h"
#if TOVANEST_WITH_ANIM
#include "platform/anim/Animation.h"
#endif
#if TOVANEST_WITH_AUDIO
#include "platform/audio/AudioCatalogue.h"
#include "platform/audio/VideoPlayer.h"
#endif
#if TOVANEST_WITH_PARTICLES
#include "platform/particles/ParticleRenderer.h"
#include "platform/particles/ParticleSystem.h"
#endif
#if TOVANEST_WITH_PHYSICS2D
#include "platform/physics2d/BoxCollider.h"
#include "platform/physics2d/PolygonCollider.h"
#endif

namespace tovanest {

// With every switch off the body is empty, yet callers still compile and link unchanged.
void registerPlatformTypes() {
#if TOVANEST_WITH_RENDER
    platform::registerRenderComponents();
#endif
#if TOVANEST_WITH_UI
    platform::registerPresentationAssetKinds();
    platform::registerUiTypes();
#endif
#if TOVANEST_WITH_ANIM
    platform::Animation::registerType();  // and the clip asset kind and clip bindings
#endif
#if TOVANEST_WITH_AUDIO
    platform::AudioCatalogue::registerType();
    platform::VideoPlayer::registerType();
#endif
#if TOVANEST_WITH_PARTICLES
    platform::ParticleSystem::registerType();
    platform::ParticleRenderer::registerType();
#endif
#if TOVANEST_WITH_PHYSICS2D
    platform::BoxCollider::registerType();
    platform::PolygonCollider::registerType();
#endif
}

// Only the render and UI parts use the parameter; the attribute prevents an unused-parameter
// warning when both are off.
void startPlatformServices([[maybe_unused]] platform::Runtime& runtime) {
#if TOVANEST_WITH_RENDER
    platform::Renderer::install(runtime);
#endif
#if TOVANEST_WITH_UI
    // The result is dropped, as asking for the service is itself the start step.
    runtime.service<platform::UiService>();
#endif
}

}  // namespace tovanest
