#pragma once

#include <vector>

#include "platform/render/RenderTexture.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Color.h"
#include "platform/scene/Rect.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Vector3.h"

namespace platform {

// What a camera does to its target before drawing.
enum class CameraClearFlags { SolidColor = 0, DepthOnly = 1, Nothing = 2 };

// An orthographic 2D camera. It looks along its transform's +z (it may be rotated about z) and
// sees a box 2·orthographicSize high and 2·orthographicSize·aspect wide around its position,
// drawn into `pixelRect` of its target texture, or of the screen when it has none.
//
// Conversions, with L the point in camera space (the transform's position and rotation, not
// its scale):
//   viewport = (L.x / (2·size·aspect) + 0.5, L.y / (2·size) + 0.5, L.z)
//   screen   = pixelRect.min + viewport.xy · pixelRect.size, z kept
// Screen pixels start at the bottom left; the reverse maps read z as the distance along the view.
class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    // Registers the component type "Camera" (template fields orthographicSize, depth,
    // cullingMask, clearFlags, backgroundColor, rect, nearClipPlane, farClipPlane, targetTexture).
    static void registerType();

    // Always true; perspective cameras are not supported, so setting false logs an error.
    bool orthographic() const { return true; }
    void setOrthographic(bool orthographic);

    float orthographicSize() const { return m_orthographicSize; }
    void setOrthographicSize(float size) { m_orthographicSize = size; }
    // Pixel width ÷ height of pixelRect (1 when it has no height).
    float aspect() const;
    // Cameras draw in ascending depth.
    float depth() const { return m_depth; }
    void setDepth(float depth) { m_depth = depth; }
    // Bit i set: objects on layer i are drawn.
    int cullingMask() const { return m_cullingMask; }
    void setCullingMask(int mask) { m_cullingMask = mask; }
    CameraClearFlags clearFlags() const { return m_clearFlags; }
    void setClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
    Color backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(Color color) { m_backgroundColor = color; }
    // The normalised viewport within the target; read back limited to the unit square.
    Rect rect() const;
    void setRect(Rect viewport) { m_rect = viewport; }
    float nearClipPlane() const { return m_nearClipPlane; }
    void setNearClipPlane(float d) { m_nearClipPlane = d; }
    float farClipPlane() const { return m_farClipPlane; }
    void setFarClipPlane(float d) { m_farClipPlane = d; }
    // The render texture it draws into; none: the screen.
    Ref<RenderTexture> targetTexture() const { return m_targetTexture; }
    void setTargetTexture(Ref<RenderTexture> texture) { m_targetTexture = std::move(texture); }

    // rect() applied to the target's (or the screen's) pixel size.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 worldToViewportPoint(Vector3 world) const;
    Vector3 viewportToWorldPoint(Vector3 viewport) const;
    Vector3 worldToScreenPoint(Vector3 world) const;
    Vector3 screenToWorldPoint(Vector3 screen) const;
    Vector3 screenToViewportPoint(Vector3 screen) const;
    Vector3 viewportToScreenPoint(Vector3 viewport) const;

    // The enabled cameras on objects active in the hierarchy, by ascending depth, cameras of
    // equal depth in creation order.
    static std::vector<Camera*> allCameras();
    // The same into `out` (cleared first), for the renderer's buffer kept from frame to frame.
    static void allCameras(std::vector<Camera*>& out);

private:
    Vector3 toCameraSpace(Vector3 world) const;
    Vector3 fromCameraSpace(Vector3 local) const;

    float m_orthographicSize = 5.0f;
    float m_depth = 0.0f;
    int m_cullingMask = -1;
    CameraClearFlags m_clearFlags = CameraClearFlags::SolidColor;
    Color m_backgroundColor = Color::black();
    Rect m_rect{0.0f, 0.0f, 1.0f, 1.0f};
    float m_nearClipPlane = 0.3f;
    float m_farClipPlane = 1000.0f;
    Ref<RenderTexture> m_targetTexture;
};

}  // namespace platform
