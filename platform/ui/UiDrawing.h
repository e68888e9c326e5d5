#pragma once

#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/RasterAffine.h"
#include "platform/scene/ScratchBuffers.h"

namespace platform {

class Camera;
class Canvas;
class Graphic;
class Rasterizer;
class Runtime;
class WorldRichLabel;

// Puts the UI into the renderer's frame (a runtime service made by UiService):
//  - every world-space root canvas is one draw item of each camera that sees its layer, and a
//    camera-space root canvas one item of its camera, sorted by the canvas's sorting layer,
//    order, view distance and creation; a nested canvas with overrideSorting is an item of its
//    own with its own keys;
//  - overlay canvases draw onto the screen after every camera, by sorting layer and order;
//  - a world label is an item of its own, sorted like a sprite renderer.
// Inside a canvas the graphics draw in hierarchy pre-order, each clipped by the masks above it,
// tinted by its colour, its material's colour and the alpha of its canvas groups.
class UiDrawing {
public:
    explicit UiDrawing(Runtime& runtime);
    ~UiDrawing();
    UiDrawing(const UiDrawing&) = delete;
    UiDrawing& operator=(const UiDrawing&) = delete;

    // Draws `graphics` (of one canvas) with `toTarget` mapping the root canvas's world space
    // onto the target's pixels.
    using WorldToTarget = RasterAffine;
    static void drawGraphics(Rasterizer& raster, const std::vector<Graphic*>& graphics, const Camera* camera);
    // One graphic: its quad, text or image, through the map from its local space to target pixels.
    static void drawGraphic(Rasterizer& raster, Graphic& graphic, const RasterAffine& localToTarget);
    static void drawWorldLabel(Rasterizer& raster, WorldRichLabel& label, const RasterAffine& localToTarget);

private:
    void addItems(const Camera& camera, DrawList& out);
    void drawOverlays(Rasterizer& screen);
    void drawCanvas(Rasterizer& raster, const Canvas& canvas, const Camera* camera);

    Runtime& m_runtime;
    int m_itemSource = 0;
    int m_overlayPass = 0;
    // Kept from frame to frame: the canvases, world labels and graphics walked.
    ScratchBuffers<Canvas*> m_canvasLists;
    ScratchBuffers<WorldRichLabel*> m_labelLists;
    ScratchBuffers<Graphic*> m_graphicLists;
};

}  // namespace platform
