/*
 * Draws each frame from three phase hooks: input is polled at frame start, the render phase draws
 * the cameras and then the overlay passes, and the end-of-frame phase delivers captures. For each
 * camera the sprites and the registered item sources fill one draw list, which is sorted once and
 * then drawn into one or two targets. The screen may be rasterised, sent to the GPU, or both when
 * a capture is wanted. Capture requests wait until the next render phase takes them over, so the
 * picture delivered is the one drawn in that same frame.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "platform/device/Log.h"
#include "platform/device/Screen.h"
#include "platform/input/InputState.h"
#include "platform/render/Camera.h"
#include "platform/render/PixelVersion.h"
#include "platform/render/PostRenderReceiver.h"
#include "platform/render/RasterMask.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/png.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {

// Layers outside 0..31 count as culled before the shift, since a mask has 32 bits and a larger or
// negative shift is undefined. Layer 3, for example, tests bit value 8.
bool culled(const Camera& camera, const SceneObject& object) {
    int layer = object.layer();
    return layer < 0 || layer > 31 || (camera.cullingMask() & (1 << layer)) == 0;
}

double viewDistance(const Camera& camera, const Transform& transform) {
    return camera.worldToViewportPoint(transform.position()).z;
}

// The quad of a sprite drawn at `size` local units around its pivot, texture and all.
struct SpriteQuad {
    RasterQuad quad;
    RasterSource source;
};

// Gives none when the sprite has no texture or the source is empty. The pivot is a fraction of the
// size: pivot (0.5, 0.5) with size 2 x 1 puts the local corner at (-1, -0.5). The uv rectangle is
// the sprite's pixels divided by the texture size, so 64 pixels from x = 32 in a texture 256 wide
// give x 0.125 and width 0.25.
std::optional<SpriteQuad> spriteQuad(const Sprite& sprite, Vector2 size, const RasterAffine& toTarget) {
    Ref<Texture> texture = sprite.texture();
    if (!texture) return std::nullopt;
    SpriteQuad out;
    out.source = RasterSource::of(*texture);
    if (out.source.empty()) return std::nullopt;
    Rect r = sprite.rect();
    Vector2 pivot = sprite.pivot();
    out.quad.local = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    float tw = static_cast<float>(texture->width());
    float th = static_cast<float>(texture->height());
    out.quad.uv = Rect(r.x / tw, r.y / th, r.width / tw, r.height / th);
    out.quad.toTarget = toTarget;
    return out;
}

}  // namespace

Renderer::Renderer(Runtime& runtime) : m_runtime(runtime) {
    // What the user did since the last frame reaches the input phase of this one.
    m_hooks.push_back(runtime.registerPhaseHook(Phase::FrameStart, [this] { backend().pollInput(m_runtime.input()); },
                                                kInputOrder));
    m_hooks.push_back(runtime.registerPhaseHook(Phase::Render, [this] { renderPhase(); }, kRenderOrder));
    m_hooks.push_back(runtime.registerPhaseHook(Phase::EndOfFrame, [this] { capturePhase(); }, kCaptureOrder));
    // The null callback marks a request that just writes a file; capturePhase tests for it.
    runtime.setFrameCaptureHandler([this](const std::string& path) { requestCapture(path, nullptr); });
}

// The hooks and the capture handler hold this object's address, so they must be gone before it is.
Renderer::~Renderer() {
    for (int id : m_hooks) m_runtime.unregisterPhaseHook(id);
    m_runtime.setFrameCaptureHandler(nullptr);
}

Renderer& Renderer::current() { return Runtime::current().service<Renderer>(); }
Renderer& Renderer::install(Runtime& runtime) { return runtime.service<Renderer>(); }

// Answers 0 when there is no current runtime or it has no renderer, so callers need no check of
// their own.
int64_t Renderer::pixelsThisFrame() {
    Runtime* runtime = Runtime::tryCurrent();
    if (runtime == nullptr) return 0;
    Renderer* renderer = runtime->findService<Renderer>();
    return renderer != nullptr ? renderer->m_pixels : 0;
}

// Sources and overlay passes draw their ids from the same counter, so an id names one entry across
// both lists. The shared_ptr lets a running walk keep a source alive after it has been removed.
int Renderer::addItemSource(ItemSource source) {
    int id = m_nextId++;
    m_sources.emplace_back(id, std::make_shared<const ItemSource>(std::move(source)));
    return id;
}

void Renderer::removeItemSource(int id) {
    std::erase_if(m_sources, [id](const auto& s) { return s.first == id; });
}

int Renderer::addOverlayPass(OverlayPass pass) {
    int id = m_nextId++;
    m_overlays.emplace_back(id, std::make_shared<const OverlayPass>(std::move(pass)));
    return id;
}

void Renderer::removeOverlayPass(int id) {
    std::erase_if(m_overlays, [id](const auto& s) { return s.first == id; });
}

// A request made while a frame is already rendering is served by the next render phase, because
// the pending list is emptied at the start of that phase.
void Renderer::requestCapture(std::string pngPath, ImageCallback callback) {
    m_pendingCaptures.push_back({std::move(pngPath), std::move(callback)});
}

// Finds the matrix from three mapped points: the origin gives the translation, and the offsets of
// the two unit points give the columns. With the origin at (100, 50) and local (1, 0) at (132,
// 50), a is 32 and b is 0. This assumes the camera maps the sprite's plane without perspective, as
// three points cannot describe any.
RasterAffine Renderer::localToTarget(const Camera& camera, const Transform& transform) {
    Vector3 o = camera.worldToScreenPoint(transform.transformPoint(Vector3(0.0f, 0.0f, 0.0f)));
    Vector3 x = camera.worldToScreenPoint(transform.transformPoint(Vector3(1.0f, 0.0f, 0.0f)));
    Vector3 y = camera.worldToScreenPoint(transform.transformPoint(Vector3(0.0f, 1.0f, 0.0f)));
    RasterAffine m;
    m.a = static_cast<double>(x.x) - o.x;
    m.b = static_cast<double>(x.y) - o.y;
    m.c = static_cast<double>(y.x) - o.x;
    m.d = static_cast<double>(y.y) - o.y;
    m.tx = o.x;
    m.ty = o.y;
    return m;
}

// The masks sit behind unique_ptr, so a reference given out stays valid when the list grows.
RasterMask& Renderer::cameraMask(size_t n) {
    while (m_masks.size() <= n) m_masks.push_back(std::make_unique<RasterMask>());
    return *m_masks[n];
}

void Renderer::renderPhase() {
    m_pixels = 0;
    // Restarting the count gives the n-th camera drawn the same mask as in the last frame, which
    // is what lets its marks be reused.
    m_camerasMasked = 0;
    // While the screen's draws are recorded, a picture they read must not change under them:
    // before one does, what was recorded is drawn (PixelVersion). The recording ends with the
    // phase, whatever happens in it.
    struct Recording {
        Renderer& renderer;
        // On the normal path the recording is finished after the overlays; this covers leaving the
        // phase early, such as by an exception.
        ~Recording() {
            PixelVersion::watch(nullptr, nullptr);
            if (renderer.m_frame.recording()) renderer.m_pixels += renderer.m_frame.finish();
        }
    } recording{*this};
    // Appended rather than assigned, so captures not yet delivered are kept.
    m_frameCaptures.insert(m_frameCaptures.end(), std::make_move_iterator(m_pendingCaptures.begin()),
                           std::make_move_iterator(m_pendingCaptures.end()));
    m_pendingCaptures.clear();
    // A waiting capture forces the screen to be drawn even when the back end does not want it.
    bool toScreen = !m_frameCaptures.empty() || backend().wantsScreen();
    m_gpu = nullptr;
    m_rasterScreen = toScreen;
    if (toScreen) {
        // A screen size of zero still gives a picture of one pixel, so the buffers are not empty.
        int w = std::max(1, Screen::width());
        int h = std::max(1, Screen::height());
        m_gpu = backend().beginGpuFrame(w, h);
        // The screen is rasterised when nobody draws it on the GPU, and for a capture: a captured
        // frame is drawn both ways, the capture being the very picture of a run without a window.
        m_rasterScreen = m_gpu == nullptr || !m_frameCaptures.empty();
        if (m_rasterScreen) {
            m_screen.width = w;
            m_screen.height = h;
            // Four bytes per pixel; the casts come first so the product is not formed in int. A
            // 1920 x 1080 screen needs 8,294,400 bytes.
            m_screen.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
            const Color black(0.0f, 0.0f, 0.0f, 1.0f);  // opaque
            if (m_screenDrawing == ScreenDrawing::Direct) {
                // Direct drawing clears the picture at once; the other modes hand the black to the
                // recording as its starting colour.
                Rasterizer(RasterTarget::of(m_screen)).clear(black);
                m_frame.forget();
            } else {
                m_frame.begin(RasterTarget::of(m_screen), black, m_screenDrawing == ScreenDrawing::AllTiles);
                PixelVersion::watch([](void* frame) { static_cast<RasterFrame*>(frame)->flush(); }, &m_frame);
            }
        }
        if (m_gpu != nullptr) {
            // What the GPU cannot draw is rasterised into this picture, which stays clear.
            if (m_gpuLayer.width != w || m_gpuLayer.height != h) {
                m_gpuLayer.width = w;
                m_gpuLayer.height = h;
                // A new size needs assign, not resize, because resize would keep old bytes and
                // this picture must start transparent.
                m_gpuLayer.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
            }
            Rasterizer screen(RasterTarget::of(m_gpuLayer));
            screen.setGpu(m_gpu);
            // With the GPU set this becomes a GPU fill, so the layer itself stays transparent.
            screen.clear(Color(0.0f, 0.0f, 0.0f, 1.0f));
        }
    }

    auto cameras = m_cameraLists.lease();
    Camera::allCameras(*cameras);
    for (Camera* camera : *cameras) {
        {
            // A post-render callback may have destroyed or disabled a later camera.
            auto live = m_cameraLists.lease();
            Camera::allCameras(*live);
            // Compares addresses and does not touch the camera, which may no longer exist. A
            // camera enabled during the walk waits for the next frame.
            if (std::find(live->begin(), live->end(), camera) == live->end()) continue;
        }
        rasteriseCamera(*camera, toScreen);
        // Runs even when rasteriseCamera returned early with nothing to draw into.
        postRender(*camera);
    }

    if (toScreen) {
        // Passes may come and go while these run: the walk holds the ones there were.
        auto overlays = m_overlayLists.lease();
        for (const auto& overlay : m_overlays) overlays->push_back(overlay.second);
        if (m_rasterScreen) {
            Rasterizer screen(RasterTarget::of(m_screen));
            if (m_frame.recording()) screen.setRecorder(&m_frame);
            for (const auto& overlay : *overlays) (*overlay)(screen);
            m_pixels += screen.pixelsWritten();
            PixelVersion::watch(nullptr, nullptr);
            // The overlays were the last draws to record, so the picture is completed here, before
            // present() or a capture reads it.
            if (m_frame.recording()) m_pixels += m_frame.finish();
        }
        if (m_gpu != nullptr) {
            Rasterizer screen(RasterTarget::of(m_gpuLayer));
            screen.setGpu(m_gpu);
            // When the screen is drawn both ways each pass runs a second time in the frame, so a
            // pass must give the same drawing on both calls.
            for (const auto& overlay : *overlays) (*overlay)(screen);
            // Counted here only if the rasterised screen was not, so a captured frame does not
            // count its overlays twice.
            if (!m_rasterScreen) m_pixels += screen.pixelsWritten();
        }
        ++m_screenFrames;
        if (m_gpu != nullptr)
            backend().presentGpuFrame();
        else
            backend().present(m_screen);
        // The batcher was obtained for this frame alone; the next one asks the back end again.
        m_gpu = nullptr;
    }
}

void Renderer::rasteriseCamera(Camera& camera, bool toScreen) {
    Ref<RenderTexture> target = camera.targetTexture();
    // Where the camera draws: its texture (rasterised: its pixels are read as a texture's, and
    // drawn from there on the GPU too), or the screen, rasterised, on the GPU or both.
    RasterTarget pixels[2];
    // The three arrays run in parallel: entry i of each describes one place to draw. A capture on
    // a GPU frame fills entry 0 with the rasterised screen and entry 1 with the GPU layer.
    GpuBatcher* gpu[2] = {nullptr, nullptr};
    RasterFrame* recorder[2] = {nullptr, nullptr};
    int paths = 0;
    // A camera with a texture draws whether or not the screen is wanted, and never to the screen
    // as well.
    if (target) {
        pixels[paths++] = RasterTarget::of(*target);
    } else if (toScreen) {
        if (m_rasterScreen) {
            if (m_frame.recording()) recorder[paths] = &m_frame;
            pixels[paths++] = RasterTarget::of(m_screen);
        }
        if (m_gpu != nullptr) {
            gpu[paths] = m_gpu;
            pixels[paths++] = RasterTarget::of(m_gpuLayer);
        }
    }
    // Returns before a mask is taken, so a camera that draws nothing does not shift the mask
    // numbers of those after it.
    if (paths == 0 || pixels[0].empty()) return;

    Rect viewport = camera.pixelRect();
    RasterMask& masks = cameraMask(m_camerasMasked++);
    auto spriteMasks = m_spriteMaskLists.lease();
    m_runtime.scene().findObjectsOfType(*spriteMasks);
    {
        // The camera's mask keeps the marks of the last frame when the same draws would make
        // them again (its signature tells).
        Rasterizer raster(pixels[0]);
        // Pass 0 only folds the hashes of the mask draws into a signature; pass 1 makes the marks.
        // Sharing one loop keeps the skip rules and order alike in both, which the comparison
        // depends on. If size and signature match, the break leaves the old marks in place.
        for (int pass = 0; pass < 2; ++pass) {
            uint64_t signature = 0;
            for (SpriteMask* mask : *spriteMasks) {
                if (!mask->isActiveAndEnabled() || culled(camera, mask->gameObject())) continue;
                Ref<Sprite> sprite = mask->sprite();
                if (!sprite) continue;
                // A mask is drawn at the size of its sprite's bounds, unlike a renderer, which
                // supplies its own size.
                Bounds b = sprite->bounds();
                auto sq = spriteQuad(*sprite, Vector2(b.size().x, b.size().y), localToTarget(camera, mask->transform()));
                if (!sq) continue;
                if (pass == 0)
                    signature = RasterMask::fold(signature, Rasterizer::maskDrawHash(sq->quad, sq->source, mask->alphaCutoff()));
                else
                    raster.drawIntoMask(masks, sq->quad, sq->source, mask->alphaCutoff());
            }
            if (pass == 0) {
                if (masks.width() == pixels[0].width && masks.height() == pixels[0].height &&
                    masks.signature() == signature)
                    break;
                // Done between the passes, so marking starts on a mask that fits the target.
                masks.resize(pixels[0].width, pixels[0].height);
            }
        }
    }

    auto items = m_drawLists.lease();
    addSpriteItems(camera, *items);
    {
        // Sources may come and go while these run: the walk holds the ones there were.
        auto sources = m_sourceLists.lease();
        for (const auto& source : m_sources) sources->push_back(source.second);
        for (const auto& source : *sources) (*source)(camera, *items);
    }
    {
        auto scratch = m_drawLists.lease();
        // The second leased list is working space for the sort.
        sortDrawList(*items, *scratch);
    }

    // Both paths draw the same sorted items and share the one mask, so the rasterised and the GPU
    // picture get the same draws in the same order.
    for (int path = 0; path < paths; ++path) {
        Rasterizer raster(pixels[path]);
        raster.setGpu(gpu[path]);
        raster.setRecorder(recorder[path]);
        switch (camera.clearFlags()) {
            case CameraClearFlags::SolidColor: raster.clear(camera.backgroundColor(), viewport); break;
            case CameraClearFlags::DepthOnly:  // no depth buffer: nothing to clear
            case CameraClearFlags::Nothing: break;
        }
        DrawContext context{raster, camera, masks};
        for (DrawItem& item : *items) {
            // Clip and mask are set again for every item because an item may change them;
            // otherwise a sprite drawn inside a mask would pass that mask on to the next item.
            raster.setClip(viewport);
            raster.setMask(nullptr, RasterMaskMode::None);
            item.draw(context);
        }
        // Only the first path counts, so a frame drawn both ways is not counted twice. Recorded
        // draws are added when the recording is finished.
        if (path == 0) m_pixels += raster.pixelsWritten();
    }
}

// Appends one item for each enabled, visible sprite renderer that has a textured sprite. Keys are
// worked out now, but the quad is built when the item is drawn.
void Renderer::addSpriteItems(const Camera& camera, DrawList& out) {
    auto renderers = m_spriteRendererLists.lease();
    m_runtime.scene().findObjectsOfType(*renderers);
    for (SpriteRenderer* renderer : *renderers) {
        if (!renderer->isActiveAndEnabled() || culled(camera, renderer->gameObject())) continue;
        Ref<Sprite> sprite = renderer->sprite();
        if (!sprite || !sprite->texture()) continue;

        DrawKey own{renderer->sortingLayerIndex(), renderer->sortingOrder(), viewDistance(camera, renderer->transform()),
                    renderer->instanceId()};
        DrawItem item;
        // Everything under one outermost group gets the group's key as its outer key, and the
        // renderer's own key moves to the inner one to order it within the group. Without a group
        // the renderer's key is the outer key and the inner one keeps its default.
        if (SortingGroup* group = SortingGroup::outermost(renderer->gameObject())) {
            item.outer = {group->sortingLayerIndex(), group->sortingOrder(), viewDistance(camera, group->transform()),
                          group->instanceId()};
            item.inner = own;
        } else {
            item.outer = own;
        }
        SpriteRenderer* r = renderer;
        // Holds a plain pointer, so the renderer must still exist when the list is drawn. Its
        // state is read at that moment, hence the second check for a sprite, and the item may be
        // drawn once per path.
        item.draw = [r](DrawContext& context) {
            Ref<Sprite> sprite = r->sprite();
            if (!sprite) return;
            auto sq = spriteQuad(*sprite, r->size(), localToTarget(context.camera, r->transform()));
            if (!sq) return;
            Color tint = r->color();
            if (Ref<Material> material = r->sharedMaterial()) tint = tint * material->color();
            sq->quad.tint = tint;
            sq->quad.flipX = r->flipX();
            sq->quad.flipY = r->flipY();
            switch (r->maskInteraction()) {
                // Nothing to set: the item loop has already removed the mask.
                case SpriteMaskInteraction::None: break;
                case SpriteMaskInteraction::VisibleInside:
                    context.raster.setMask(&context.masks, RasterMaskMode::VisibleInside);
                    break;
                case SpriteMaskInteraction::VisibleOutside:
                    context.raster.setMask(&context.masks, RasterMaskMode::VisibleOutside);
                    break;
            }
            // At 100 pixels per unit a texel is 0.01 units, so a border of 16 texels keeps a width
            // of 0.16.
            float unitsPerTexel = 1.0f / sprite->pixelsPerUnit();
            Vector4 border = sprite->border();
            switch (r->drawMode()) {
                case SpriteDrawMode::Simple: context.raster.drawQuad(sq->quad, sq->source); break;
                case SpriteDrawMode::Sliced:
                    // The border's x, y, z and w stand for left, bottom, right and top, in the
                    // order RasterBorder declares them.
                    context.raster.drawSliced(sq->quad, sq->source, {border.x, border.y, border.z, border.w}, unitsPerTexel);
                    break;
                case SpriteDrawMode::Tiled: context.raster.drawTiled(sq->quad, sq->source, unitsPerTexel); break;
            }
        };
        out.push_back(std::move(item));
    }
}

void Renderer::postRender(Camera& camera) {
    auto components = m_componentLists.lease();
    // The pointers are copied first, since a callback that adds or removes components would change
    // the list being walked.
    for (const auto& c : camera.gameObject().components()) components->push_back(c.get());
    for (Component* component : *components) {
        auto* behaviour = dynamic_cast<Behaviour*>(component);
        auto* receiver = dynamic_cast<PostRenderReceiver*>(component);
        // A receiver must also be a Behaviour, which supplies the enabled state. That state is
        // read just before the call, so a component disabled by an earlier callback is skipped.
        if (behaviour == nullptr || receiver == nullptr || !behaviour->isActiveAndEnabled()) continue;
        receiver->onPostRender(camera);
    }
}

void Renderer::capturePhase() {
    std::vector<Capture> captures = std::move(m_frameCaptures);
    // A moved-from vector has no promised content, so it is emptied explicitly; captures left in
    // it would be served again.
    m_frameCaptures.clear();
    for (Capture& capture : captures) {
        // The callback gets a reference to the screen picture, which the next rasterised frame
        // overwrites, so it must copy what it wants to keep.
        if (capture.callback) capture.callback(m_screen);
        if (capture.path.empty()) continue;
        std::string error;
        std::string bytes = encodePng(m_screen, &error);
        // Empty output means the encoding failed; the remaining captures still go ahead.
        if (bytes.empty()) {
            Log::error("screen capture " + capture.path + ": " + error);
            continue;
        }
        std::ofstream file(capture.path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A failed open leaves the stream in a failed state, so this one test after the write
        // reports that as well.
        if (!file) Log::error("screen capture: cannot write " + capture.path);
    }
}

}  // namespace platform
