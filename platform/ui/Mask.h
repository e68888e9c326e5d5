#pragma once

#include "platform/scene/Behaviour.h"

namespace platform {

class Graphic;

// Clips everything below its object to the rect of the graphic on the same object (drawing and
// pointer hits); the graphic itself is drawn only with showMaskGraphic. Without an enabled
// graphic it clips nothing. Nested masks intersect. See UiClipping.
class Mask : public Behaviour {
public:
    Mask() = default;
    ~Mask() override = default;

    // Registers "Mask" (field showMaskGraphic).
    static void registerType();

    bool showMaskGraphic() const { return m_showMaskGraphic; }
    void setShowMaskGraphic(bool show) { m_showMaskGraphic = show; }

    // The enabled graphic this mask clips to, or nullptr.
    Graphic* graphic() const;

private:
    bool m_showMaskGraphic = true;
};

}  // namespace platform
