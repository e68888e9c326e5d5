#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

namespace tovanest {

// Sets the frame-rate target when it wakes and, while ShowFPS is on, shows the measured frame
// rate and the target in the label "TextFPS" ("60 FPS 60"), measured over half-second periods of
// real time. Kept across scene loads. Template type "FrameUpdate" (field FPS).
class FrameUpdate : public platform::Behaviour {
public:
    static inline bool ShowFPS = false;
    static constexpr float fpsMeasurePeriod = 0.5f;
    static constexpr const char* display = "{0} FPS {1}";

    int FPS = 60;  // the frame-rate target

    int m_FpsAccumulator = 0;
    float m_FpsNextPeriod = 0.0f;
    int m_CurrentFps = 0;
    platform::Ref<platform::Text> m_Text;

    void awake() override;
    void update() override;

    static void registerType();
};

}  // namespace tovanest
