#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/render/Image.h"
#include "platform/render/RasterAffine.h"
#include "platform/render/RasterFrame.h"
#include "platform/render/RasterMask.h"
#include "platform/scene/ScratchBuffers.h"

namespace platform {

class Camera;
class Component;
class GpuBatcher;
class Rasterizer;
class SpriteMask;
class SpriteRenderer;
class Runtime;
class Transform;

// The per-runtime renderer (a runtime service: Runtime::service<Renderer>(), or
// Renderer::install). In the render phase, for each camera of Camera::allCameras():
//   1. it rasterises the camera only when the camera has a target texture, a screen capture is
//      pending this frame or the back end wants the screen: clear as the clear flags say, then
//      the camera's draw items in draw order (DrawList.h);
//   2. it calls onPostRender on the enabled PostRenderReceiver behaviours of the camera's
//      object, every frame, whether or not pixels were drawn.
// Then, when the screen was drawn, the overlay passes draw onto it and the back end gets it.
// In the frame-start phase the back end passes the input it received to the input injector.
// In the end-of-frame phase the screen captures of the frame are delivered (ScreenCapture).
//
// A back end that draws on the GPU (RenderBackend::beginGpuFrame) gets the screen's draws as
// batched triangles instead of pixels; cameras with a target texture are still rasterised, and a
// frame with a screen capture is drawn both ways (the capture rasterised, the back end's on the
// GPU).
//
// The screen is rasterised in tiles on the row pool's threads (RasterFrame): the frame's draws are
// recorded, and only the tiles whose draws changed since the last rasterised screen are drawn
// again; the picture is the very one a full redraw gives. ScreenDrawing chooses another way. The
// screen's pixels are drawn after the overlays: onPostRender does not see them yet (a camera with
// a target texture is drawn into it at once, as before).
//
// Sprite renderers are a built-in item source. Libraries above (the UI) add their own through
// addItemSource / addOverlayPass.
class Renderer {
public:
    explicit Renderer(Runtime& runtime);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer of the current runtime, made on first use.
    static Renderer& current();
    // Makes sure the runtime has a renderer (its hooks registered).
    static Renderer& install(Runtime& runtime);
    // Pixels blended by all cameras and overlays in the last render phase (clears not counted;
    // on the screen, only those of the tiles drawn again).
    static int64_t pixelsThisFrame();

    // The frame-start hook's order, which polls the back end's input.
    static constexpr int kInputOrder = 0;
    // The render phase hook's order: after the layout rebuild (-1000).
    static constexpr int kRenderOrder = 0;
    // The capture hook's order in the end-of-frame phase: after end-of-frame routines.
    static constexpr int kCaptureOrder = 1000;

    // Adds the items `source` wants drawn by a camera; called once per rasterised camera.
    using ItemSource = std::function<void(const Camera& camera, DrawList& out)>;
    int addItemSource(ItemSource source);
    void removeItemSource(int id);
    // Draws onto the screen after every camera (overlay canvases), in registration order.
    using OverlayPass = std::function<void(Rasterizer& screen)>;
    int addOverlayPass(OverlayPass pass);
    void removeOverlayPass(int id);

    // The back end frames go to; none: a headless back end of the renderer's own. Not owned.
    void setBackend(RenderBackend* backend) { m_backend = backend; }
    RenderBackend& backend() { return m_backend != nullptr ? *m_backend : m_headless; }

    // Screen captures: a request made before this frame's render phase is filled this frame
    // (the screen is then rasterised); one made later is filled the next frame.
    using ImageCallback = std::function<void(const Image& screen)>;
    void requestCapture(std::string pngPath, ImageCallback callback);
    bool capturePending() const { return !m_pendingCaptures.empty(); }

    // The screen as last rasterised (rows top to bottom); empty before the first. Frames drawn
    // only on the GPU leave it as it was.
    const Image& screen() const { return m_screen; }
    int64_t pixels() const { return m_pixels; }
    // Frames whose screen was rasterised.
    int64_t screenFrames() const { return m_screenFrames; }

    // How the screen is rasterised: every draw straight onto it, large quads shared over the row
    // pool (Direct); recorded and drawn tile by tile on the pool, every tile (AllTiles) or only
    // the tiles whose draws changed since the last rasterised screen (ChangedTiles, the default).
    // All three give the same pixels.
    enum class ScreenDrawing { Direct, AllTiles, ChangedTiles };
    void setScreenDrawing(ScreenDrawing drawing) { m_screenDrawing = drawing; }
    ScreenDrawing screenDrawing() const { return m_screenDrawing; }
    // The screen's tiles (RasterFrame::kTileSize pixels square), and how many the last rasterised
    // screen drew (all of them when drawn Direct).
    int screenTiles() const { return m_frame.tileCount(); }
    int screenTilesDrawn() const { return m_screenDrawing == ScreenDrawing::Direct ? m_frame.tileCount() : m_frame.tilesDrawn(); }

    // The map from `transform`'s local x/y plane to the camera's target pixels.
    static RasterAffine localToTarget(const Camera& camera, const Transform& transform);

private:
    struct Capture {
        std::string path;
        ImageCallback callback;
    };
    void renderPhase();
    void capturePhase();
    void rasteriseCamera(Camera& camera, bool toScreen);
    void postRender(Camera& camera);
    void addSpriteItems(const Camera& camera, DrawList& out);
    // The mask of the frame's n-th rasterised camera: each keeps its own until the frame is drawn.
    RasterMask& cameraMask(size_t n);

    Runtime& m_runtime;
    std::vector<int> m_hooks;
    std::vector<std::pair<int, std::shared_ptr<const ItemSource>>> m_sources;
    std::vector<std::pair<int, std::shared_ptr<const OverlayPass>>> m_overlays;
    int m_nextId = 1;
    HeadlessBackend m_headless;
    RenderBackend* m_backend = nullptr;
    Image m_screen;
    GpuBatcher* m_gpu = nullptr;  // this frame's, when the back end draws it on the GPU
    bool m_rasterScreen = false;  // this frame's screen is rasterised into m_screen
    Image m_gpuLayer;             // all clear: what the GPU cannot draw is rasterised here
    int64_t m_pixels = 0;
    int64_t m_screenFrames = 0;
    // Kept from frame to frame, so a frame's walks allocate nothing once they have run.
    ScratchBuffers<Camera*> m_cameraLists;        // the frame's cameras, and the live check
    ScratchBuffers<Component*> m_componentLists;  // a camera's components for onPostRender
    ScratchBuffers<SpriteMask*> m_spriteMaskLists;
    ScratchBuffers<SpriteRenderer*> m_spriteRendererLists;
    ScratchBuffers<DrawItem> m_drawLists;         // a camera's items, and the sort's scratch
    ScratchBuffers<std::shared_ptr<const ItemSource>> m_sourceLists;
    ScratchBuffers<std::shared_ptr<const OverlayPass>> m_overlayLists;
    std::vector<std::unique_ptr<RasterMask>> m_masks;  // the sprite-mask coverage of each camera
    size_t m_camerasMasked = 0;                        // this frame's cameras that took a mask
    ScreenDrawing m_screenDrawing = ScreenDrawing::ChangedTiles;
    RasterFrame m_frame;  // the screen's draws, while this frame records them
    std::vector<Capture> m_pendingCaptures;  // wait for the next render phase
    std::vector<Capture> m_frameCaptures;    // rendered this frame, delivered in end of frame
};

}  // namespace platform
