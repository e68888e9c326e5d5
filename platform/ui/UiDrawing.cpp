/*
 * Feeds canvases and world labels to the renderer through two callbacks registered for the
 * lifetime of the object. For each camera, addItems queues draw items whose closures run later;
 * drawOverlays paints overlay canvases directly. Both routes reach drawCanvas, which collects a
 * canvas's graphics, and drawGraphics, which sets the clip for each one before drawGraphic picks
 * the image, raw image, text or label path. A null camera passed down this chain marks an overlay,
 * whose world units are taken as pixels.
 */
#include "platform/ui/UiDrawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/render/Camera.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FontTable.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextDrawing.h"
#include "platform/ui/UiClipping.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/WorldRichLabel.h"

namespace platform {

namespace {

// Local space of `t` to target pixels: through the camera, or, for overlays (no camera), world
// space being screen pixels already.
RasterAffine affineFor(const Camera* camera, const Transform& t) {
    if (camera != nullptr) return Renderer::localToTarget(*camera, t);
    // The images of the origin and of the two unit points give the whole map: the differences are
    // the axes, the origin is the offset. A transform that scales by 2 and moves to (100, 50)
    // yields 2, 0, 0, 2, 100, 50.
    Vector3 o = t.transformPoint(Vector3(0.0f, 0.0f, 0.0f));
    Vector3 x = t.transformPoint(Vector3(1.0f, 0.0f, 0.0f));
    Vector3 y = t.transformPoint(Vector3(0.0f, 1.0f, 0.0f));
    return {static_cast<double>(x.x) - o.x, static_cast<double>(x.y) - o.y, static_cast<double>(y.x) - o.x,
            static_cast<double>(y.y) - o.y, o.x, o.y};
}

// The box around `r` mapped through `m`.
Rect boxOf(const Rect& r, const RasterAffine& m) {
    std::array<Vector2, 4> corners{Vector2(r.x, r.y), Vector2(r.x + r.width, r.y), Vector2(r.x, r.y + r.height),
                                   Vector2(r.x + r.width, r.y + r.height)};
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    // All four corners are mapped because a rotation can make any of them the extreme one. The
    // first corner seeds the bounds, so the zeros above never count.
    for (size_t i = 0; i < corners.size(); ++i) {
        Vector2 p = m.apply(corners[i]);
        if (i == 0 || p.x < xMin) xMin = p.x;
        if (i == 0 || p.y < yMin) yMin = p.y;
        if (i == 0 || p.x > xMax) xMax = p.x;
        if (i == 0 || p.y > yMax) yMax = p.y;
    }
    return Rect::minMaxRect(xMin, yMin, xMax, yMax);
}

bool culled(const Camera& camera, const SceneObject& object) {
    int layer = object.layer();
    // The range test comes first so that the shift stays within the 32 bits of the mask. Layer 3,
    // for example, tests the bit of value 8.
    return layer < 0 || layer > 31 || (camera.cullingMask() & (1 << layer)) == 0;
}

Color withAlpha(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Converts by number, so both enums must give the same value to the same method; a change to one
// needs the same change in the other.
RasterFillMethod fillMethodOf(FillMethod m) { return static_cast<RasterFillMethod>(static_cast<int>(m)); }

// What the text's material draws around it, from the font table.
TextDecoration decorationOf(const Ref<Material>& material) {
    if (material == nullptr) return {};
    return FontTable::current().decorationFor(material->name());
}

void drawText(Rasterizer& raster, const std::vector<StyledGlyph>& glyphs, const std::vector<TextLine>& lines,
              const TextMetrics& metrics, const Rect& box, TextAnchor anchor, const RasterAffine& toTarget, Color tint,
              const VertexGradient* gradient, const Ref<Material>& material) {
    // The block only points to the glyphs, lines and metrics, so the caller must keep them alive
    // until this function returns. Without a gradient, top and bottom keep the defaults of
    // TextBlock.
    TextBlock block;
    block.glyphs = &glyphs;
    block.lines = &lines;
    block.metrics = &metrics;
    block.box = box;
    block.anchor = anchor;
    block.tint = tint;
    if (gradient != nullptr) {
        block.top = gradient->topLeft;
        block.bottom = gradient->bottomLeft;
    }
    block.decoration = decorationOf(material);
    TextDrawing::draw(raster, block, toTarget);
}

void drawImage(Rasterizer& raster, UiImage& image, const Rect& rect, const RasterAffine& toTarget, Color tint) {
    RasterQuad quad;
    quad.local = rect;
    quad.toTarget = toTarget;
    quad.tint = tint;
    Ref<Sprite> sprite = image.sprite();
    Ref<Texture> texture = sprite ? sprite->texture() : Ref<Texture>();
    // A sprite that has no texture takes this path too.
    if (!texture) {
        // No sprite: a plain rectangle of the colour, filled as the image says.
        static const uint8_t kWhite[4] = {255, 255, 255, 255};
        // One white texel leaves the tint as the only colour, so a partly filled shape needs no
        // real texture.
        RasterSource white{1, 1, kWhite, FilterMode::Point, TextureWrapMode::Clamp};
        if (image.type() == ImageType::Filled)
            raster.drawFilled(quad, white, {fillMethodOf(image.fillMethod()), image.fillOrigin(), image.fillAmount(),
                                            image.fillClockwise()});
        else
            raster.drawSolid(quad);
        return;
    }
    RasterSource source = RasterSource::of(*texture);
    // A texture that yields no pixels draws nothing, unlike a missing texture, which gives the
    // coloured rectangle above.
    if (source.empty()) return;
    Rect r = sprite->rect();
    float tw = static_cast<float>(texture->width());
    float th = static_cast<float>(texture->height());
    // Turns the sprite's texel rect into fractions of its texture: a sprite at (64, 0) of 32 by 32
    // texels in a 256 by 128 texture gets (0.25, 0, 0.125, 0.25).
    quad.uv = Rect(r.x / tw, r.y / th, r.width / tw, r.height / th);
    Canvas* canvas = image.canvas();
    float refPpu = canvas != nullptr ? canvas->referencePixelsPerUnit() : 100.0f;
    // Local units covered by one texel when slicing or tiling. With 100 reference pixels per unit
    // and a sprite of 50, each texel takes 2 units; an image outside a canvas uses 100 as its
    // reference.
    float unitsPerTexel = refPpu / sprite->pixelsPerUnit();
    Vector4 border = sprite->border();
    switch (image.type()) {
        case ImageType::Simple:
            // Fits the sprite inside the rect and centres it. A 200 by 100 sprite has aspect 2: in
            // a 300 by 100 rect it becomes 200 wide with 50 free on either side, in a 100 by 100
            // rect 50 high with 25 above and below. The size tests prevent divisions by zero; when
            // one fails, the quad keeps the full rect.
            if (image.preserveAspect() && r.width > 0 && r.height > 0 && rect.width > 0 && rect.height > 0) {
                float aspect = r.width / r.height;
                if (rect.width / rect.height > aspect) {
                    float w = rect.height * aspect;
                    quad.local = Rect(rect.x + (rect.width - w) * 0.5f, rect.y, w, rect.height);
                } else {
                    float h = rect.width / aspect;
                    quad.local = Rect(rect.x, rect.y + (rect.height - h) * 0.5f, rect.width, h);
                }
            }
            raster.drawQuad(quad, source);
            break;
        case ImageType::Sliced:
            raster.drawSliced(quad, source, {border.x, border.y, border.z, border.w}, unitsPerTexel);
            break;
        case ImageType::Tiled: raster.drawTiled(quad, source, unitsPerTexel); break;
        case ImageType::Filled: {
            RasterFill fill{fillMethodOf(image.fillMethod()), image.fillOrigin(), image.fillAmount(),
                            image.fillClockwise()};
            raster.drawFilled(quad, source, fill);
            break;
        }
    }
}

}  // namespace

// Both callbacks capture this, so the object must stay at one address while registered. The
// returned ids are kept because the destructor needs them to unregister.
UiDrawing::UiDrawing(Runtime& runtime) : m_runtime(runtime) {
    Renderer& renderer = Renderer::install(runtime);
    m_itemSource = renderer.addItemSource([this](const Camera& camera, DrawList& out) { addItems(camera, out); });
    m_overlayPass = renderer.addOverlayPass([this](Rasterizer& screen) { drawOverlays(screen); });
}

UiDrawing::~UiDrawing() {
    // The renderer is an older service of the same runtime, so it outlives this one.
    if (Renderer* renderer = m_runtime.findService<Renderer>()) {
        // Without this the renderer would keep callbacks that point to a destroyed object.
        renderer->removeItemSource(m_itemSource);
        renderer->removeOverlayPass(m_overlayPass);
    }
}

void UiDrawing::drawGraphic(Rasterizer& raster, Graphic& graphic, const RasterAffine& toTarget) {
    // This tint serves the image paths: graphic colour times material colour, with the alpha then
    // scaled by the canvas groups. The text and label branches build their own.
    Color tint = graphic.color();
    if (Ref<Material> material = graphic.material()) tint = tint * material->color();
    tint = withAlpha(tint, CanvasGroup::effectiveAlpha(graphic.gameObject()));
    Rect rect = graphic.rectTransform().rect();

    if (auto* image = dynamic_cast<UiImage*>(&graphic)) {
        if (image->isTransparentHitArea()) return;  // a tap catcher: nothing to draw
        drawImage(raster, *image, rect, toTarget, tint);
    } else if (auto* raw = dynamic_cast<RawImage*>(&graphic)) {
        RasterQuad quad;
        quad.local = rect;
        quad.toTarget = toTarget;
        quad.tint = tint;
        quad.uv = raw->uvRect();
        Ref<Texture> texture = raw->texture();
        RasterSource source = texture ? RasterSource::of(*texture) : RasterSource{};
        // A raw image without usable pixels still shows as a rectangle of its tint.
        if (source.empty())
            raster.drawSolid(quad);
        else
            raster.drawQuad(quad, source);
    } else if (auto* text = dynamic_cast<Text*>(&graphic)) {
        // The glyphs carry the text colour already: tint by the rest only.
        Color rest = withAlpha(Color::white(), CanvasGroup::effectiveAlpha(graphic.gameObject()));
        if (Ref<Material> material = graphic.material()) rest = rest * material->color();
        // Any temporaries returned by these calls last until drawText returns, which is as long as
        // the block needs its pointers.
        drawText(raster, text->glyphsAt(static_cast<float>(text->effectiveFontSize())), text->visibleLines(),
                 text->metrics(), rect, text->alignment(), toTarget, rest, nullptr, graphic.material());
    } else if (auto* label = dynamic_cast<RichLabelBase*>(&graphic)) {
        // As for Text, the graphic's own colour is left out here, so that it is not multiplied in
        // twice.
        Color rest = withAlpha(Color::white(), CanvasGroup::effectiveAlpha(graphic.gameObject()));
        if (Ref<Material> material = graphic.material()) rest = rest * material->color();
        // The layout and the gradient are held in locals because drawText takes them by reference
        // or pointer.
        LabelLayout layout = label->visibleLayout();
        VertexGradient gradient = label->colorGradient();
        drawText(raster, layout.glyphs, layout.lines, label->metrics(), rect, label->alignment(), toTarget, rest,
                 label->enableVertexGradient() ? &gradient : nullptr, graphic.material());
    }
}

void UiDrawing::drawWorldLabel(Rasterizer& raster, WorldRichLabel& label, const RasterAffine& toTarget) {
    // Only the material tints a world label here; canvas group alpha plays no part, unlike in
    // drawGraphic.
    Color rest = Color::white();
    if (Ref<Material> material = label.sharedMaterial()) rest = rest * material->color();
    LabelLayout layout = label.visibleLayout();
    VertexGradient gradient = label.colorGradient();
    drawText(raster, layout.glyphs, layout.lines, label.metrics(), label.rectTransform().rect(), label.alignment(),
             toTarget, rest, label.enableVertexGradient() ? &gradient : nullptr, label.sharedMaterial());
}

void UiDrawing::drawGraphics(Rasterizer& raster, const std::vector<Graphic*>& graphics, const Camera* camera) {
    // The clip set by the caller bounds every graphic and is put back at the end.
    const std::optional<Rect> base = raster.clip();
    for (Graphic* graphic : graphics) {
        if (graphic == nullptr || !graphic->isActiveAndEnabled()) continue;
        Canvas* canvas = graphic->canvas();
        // Each graphic starts again from the caller's clip, so the masks of one never carry over
        // to the next.
        std::optional<Rect> clip = base;
        if (canvas != nullptr) {
            if (std::optional<Rect> masked = UiClipping::clipRectFor(graphic->transform())) {
                // The mask area is in root canvas space, so it is mapped with the root canvas's
                // transform, not the graphic's. Under a rotated view the clip is the box around
                // the mapped area and can be larger than the mask itself.
                Rect box = boxOf(*masked, affineFor(camera, canvas->rootCanvas().transform()));
                clip = base ? UiClipping::intersect(*base, box) : box;
            }
        }
        // Masks that do not overlap give a zero-sized clip, and nothing could show through it. An
        // unset clip means unclipped and must not be skipped.
        if (clip && (clip->width <= 0.0f || clip->height <= 0.0f)) continue;
        raster.setClip(clip);
        drawGraphic(raster, *graphic, affineFor(camera, graphic->transform()));
    }
    raster.setClip(base);
}

void UiDrawing::addItems(const Camera& camera, DrawList& out) {
    SceneGraph& scene = m_runtime.scene();
    auto canvases = m_canvasLists.lease();
    scene.findObjectsOfType(*canvases);
    for (Canvas* canvas : *canvases) {
        if (!canvas->isActiveAndEnabled()) continue;
        if (!canvas->isRootCanvas() && !canvas->overrideSorting()) continue;  // drawn with its root
        CanvasRenderMode mode = canvas->effectiveRenderMode();
        // Overlay canvases belong to drawOverlays; queueing them here as well would draw them
        // twice.
        if (mode == CanvasRenderMode::Overlay) continue;
        // World-space canvases pass this test for any camera, while a camera-space canvas is
        // queued only for its own.
        if (mode == CanvasRenderMode::CameraSpace && canvas->eventCamera() != &camera) continue;
        if (culled(camera, canvas->gameObject())) continue;
        DrawItem item;
        // The keys stand in order of weight: sorting layer, order in the layer, depth from this
        // camera, then the instance id to settle ties.
        item.outer = {Layers::sortingLayerOrDefault(canvas->sortingLayerName()), canvas->sortingOrder(),
                      camera.worldToViewportPoint(canvas->transform().position()).z, canvas->instanceId()};
        Canvas* c = canvas;
        // The closure runs after this function has returned, so it captures the canvas pointer
        // itself and not the leased list. The canvas must therefore stay alive until the draw list
        // has been drawn.
        item.draw = [this, c](DrawContext& context) { drawCanvas(context.raster, *c, &context.camera); };
        out.push_back(std::move(item));
    }
    auto labels = m_labelLists.lease();
    scene.findObjectsOfType(*labels);
    for (WorldRichLabel* label : *labels) {
        if (!label->isActiveAndEnabled() || culled(camera, label->gameObject())) continue;
        DrawItem item;
        item.outer = {Layers::sortingLayerOrDefault(label->sortingLayerName()), label->sortingOrder(),
                      camera.worldToViewportPoint(label->transform().position()).z, label->instanceId()};
        WorldRichLabel* l = label;
        // The map to pixels is computed when the item is drawn, from the camera in the context, so
        // nothing from this call needs to be kept except the label pointer.
        item.draw = [l](DrawContext& context) {
            drawWorldLabel(context.raster, *l, Renderer::localToTarget(context.camera, l->rectTransform()));
        };
        out.push_back(std::move(item));
    }
}

void UiDrawing::drawCanvas(Rasterizer& raster, const Canvas& canvas, const Camera* camera) {
    // The list of graphics comes from its own pool, separate from the canvas list that
    // drawOverlays still holds during this call.
    auto graphics = m_graphicLists.lease();
    canvas.graphicsInDrawOrder(*graphics);
    drawGraphics(raster, *graphics, camera);
}

void UiDrawing::drawOverlays(Rasterizer& screen) {
    auto canvases = m_canvasLists.lease();
    m_runtime.scene().findObjectsOfType(*canvases);
    // Uses the same active and nesting tests as addItems with the opposite render mode test, so a
    // canvas is not drawn by both. A nested canvas without its own sorting is left out because its
    // root draws it.
    std::erase_if(*canvases, [](const Canvas* canvas) {
        return !canvas->isActiveAndEnabled() || (!canvas->isRootCanvas() && !canvas->overrideSorting()) ||
               canvas->effectiveRenderMode() != CanvasRenderMode::Overlay;
    });
    // By sorting layer, order and creation: a stable insertion sort, which needs no sort buffer.
    auto before = [](const Canvas* a, const Canvas* b) {
        int la = Layers::sortingLayerOrDefault(a->sortingLayerName());
        int lb = Layers::sortingLayerOrDefault(b->sortingLayerName());
        // The layer outweighs the order: a canvas with order 10 in a lower layer still comes
        // before one with order 0 in a higher layer.
        if (la != lb) return la < lb;
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return a->instanceId() < b->instanceId();
    };
    std::vector<Canvas*>& overlays = *canvases;
    for (size_t i = 1; i < overlays.size(); ++i) {
        Canvas* c = overlays[i];
        size_t j = i;
        // Shifts later canvases one place up until the slot for c is found. Orders 5, 1, 3 in one
        // layer become 1, 5, 3 and then 1, 3, 5. The test j > 0 must come first, as it guards the
        // access to j - 1.
        for (; j > 0 && before(c, overlays[j - 1]); --j) overlays[j] = overlays[j - 1];
        overlays[j] = c;
    }
    // Drawn in ascending order, so later canvases paint over earlier ones.
    for (Canvas* canvas : overlays) drawCanvas(screen, *canvas, nullptr);
}

}  // namespace platform
