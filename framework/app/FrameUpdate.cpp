/*
 * Sets the application's target frame rate once, then counts frames and turns the count into a
 * rate for an on-screen label. awake starts the first measuring period and looks up the label;
 * update first makes the label's visibility follow ShowFPS and counts frames only while that is
 * on.
 */
#include "framework/app/FrameUpdate.h"

#include <string>

#include "framework/services/GameDebug.h"
#include "platform/device/Application.h"
#include "platform/json/Record.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/text/Format.h"
#include "platform/time/Time.h"

namespace tovanest {

void FrameUpdate::awake() {
    platform::Application::setTargetFrameRate(FPS);
    m_FpsNextPeriod = platform::Time::realTimeSinceStart() + fpsMeasurePeriod;
    platform::Scene::keepAcrossLoads(gameObject());
    platform::SceneObject* label = platform::Scene::find("TextFPS");
    m_Text = label ? label->getComponent<platform::Text>() : nullptr;
    if (m_Text == nullptr) {
        GameDebug::LogError("FrameUpdate", "no text \"TextFPS\" in the scene; the frame rate is not shown");
        // The target and the first period are already set here, and update checks m_Text before
        // each use, so a missing label stops only the display.
        return;
    }
    m_Text->gameObject().setActive(false);
}

void FrameUpdate::update() {
    if (!ShowFPS) {
        if (m_Text != nullptr && m_Text->gameObject().activeSelf()) m_Text->gameObject().setActive(false);
        return;
    }
    if (m_Text != nullptr && !m_Text->gameObject().activeSelf()) m_Text->gameObject().setActive(true);
    ++m_FpsAccumulator;
    if (platform::Time::realTimeSinceStartAsDouble() > m_FpsNextPeriod) {
        // 30 frames counted in half a second give 30 / 0.5 = 60; the cast drops any fraction.
        m_CurrentFps = static_cast<int>(static_cast<float>(m_FpsAccumulator) / fpsMeasurePeriod);
        m_FpsAccumulator = 0;
        m_FpsNextPeriod += fpsMeasurePeriod;
        if (m_Text != nullptr) {
            m_Text->setText(platform::format(platform::Culture::invariant(), display, m_CurrentFps,
                                             platform::Application::targetFrameRate()));
        }
    }
}

void FrameUpdate::registerType() {
    platform::ComponentRegistry::registerComponent<FrameUpdate>("FrameUpdate", platform::json::Fields{PJ_FIELD(FPS)});
}

}  // namespace tovanest
