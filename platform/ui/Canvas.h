#pragma once

#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Vector2.h"

namespace platform {

class Graphic;

enum class CanvasRenderMode { Overlay = 0, CameraSpace = 1, WorldSpace = 2 };

// The root of a UI tree. A root canvas (one with no canvas above it) sizes and places its rect:
//  - Overlay: screen ÷ scaleFactor units, scaled by scaleFactor, so its world space is screen
//    pixels with the origin at the bottom-left corner;
//  - CameraSpace: the camera's pixel size ÷ scaleFactor units, planeDistance in front of
//    worldCamera, turned like it, scaled by scaleFactor·2·orthographicSize ÷ pixelHeight so it
//    fills the camera's view (with no camera it behaves as an overlay);
//  - WorldSpace: as authored.
// Nested canvases keep their authored rect and take the root's mode and scale; with
// overrideSorting they sort by their own sorting layer and order.
class Canvas : public Behaviour {
public:
    Canvas() = default;
    ~Canvas() override = default;

    // Registers "Canvas" (fields renderMode, worldCamera, planeDistance, sortingLayerName,
    // sortingOrder, overrideSorting, scaleFactor, referencePixelsPerUnit).
    static void registerType();

    CanvasRenderMode renderMode() const { return m_renderMode; }
    void setRenderMode(CanvasRenderMode mode) { m_renderMode = mode; }
    Ref<Camera> worldCamera() const { return m_worldCamera; }
    void setWorldCamera(Ref<Camera> camera) { m_worldCamera = std::move(camera); }
    float planeDistance() const { return m_planeDistance; }
    void setPlaneDistance(float distance) { m_planeDistance = distance; }
    const std::string& sortingLayerName() const { return m_sortingLayerName; }
    void setSortingLayerName(std::string name) { m_sortingLayerName = std::move(name); }
    int sortingOrder() const { return m_sortingOrder; }
    void setSortingOrder(int order) { m_sortingOrder = order; }
    bool overrideSorting() const { return m_overrideSorting; }
    void setOverrideSorting(bool value) { m_overrideSorting = value; }
    // Canvas units to screen pixels. Values not above 0 are refused with an error (and read
    // as 1 when a template gives one).
    float scaleFactor() const { return m_scaleFactor > 0.0f ? m_scaleFactor : 1.0f; }
    void setScaleFactor(float factor);
    // Sprite pixels per canvas unit at native size: 100 means one sprite pixel is one unit.
    float referencePixelsPerUnit() const { return m_referencePixelsPerUnit > 0.0f ? m_referencePixelsPerUnit : 100.0f; }
    void setReferencePixelsPerUnit(float ppu);

    // No enabled canvas above this one.
    bool isRootCanvas() const;
    // The outermost enabled canvas of this tree (this one when it is the root).
    Canvas& rootCanvas();
    const Canvas& rootCanvas() const;
    // The root's mode in effect: CameraSpace without a live camera counts as Overlay.
    CanvasRenderMode effectiveRenderMode() const;
    // The camera the root canvas is seen through: its worldCamera in CameraSpace or WorldSpace
    // (when set), nullptr for overlays.
    Camera* eventCamera() const;
    // The pixel size the root canvas fills: the camera's pixel rect in CameraSpace, else the
    // screen.
    Vector2 targetPixelSize() const;

    // The graphics this canvas draws, in hierarchy pre-order: the enabled graphics on active
    // objects below it, nested canvases included unless they sort on their own
    // (overrideSorting: they are drawn as items of their own). A mask graphic hidden by its
    // Mask (showMaskGraphic false) is left out.
    std::vector<Graphic*> graphicsInDrawOrder() const;
    // The same into `out` (cleared first), for a walk that keeps its buffer from frame to frame.
    void graphicsInDrawOrder(std::vector<Graphic*>& out) const;

    // Applies the root rect rules now (nothing for nested and world-space canvases).
    void updateRootRect();
    // Runs what the frame does before drawing at once: canvas scalers, root rects and dirty
    // layouts of every active canvas.
    static void forceUpdateCanvases();

    void awake() override;
    void onEnable() override;

private:
    const Canvas* rootCanvasPtr() const;

    CanvasRenderMode m_renderMode = CanvasRenderMode::Overlay;
    Ref<Camera> m_worldCamera;
    float m_planeDistance = 100.0f;
    std::string m_sortingLayerName = "Default";
    int m_sortingOrder = 0;
    bool m_overrideSorting = false;
    float m_scaleFactor = 1.0f;
    float m_referencePixelsPerUnit = 100.0f;
};

}  // namespace platform
