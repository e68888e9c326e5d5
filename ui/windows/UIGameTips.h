#pragma once

#include <string>

#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Text;
class Transform;
}  // namespace platform

namespace tovanest {

// A short toast text that hides itself after a number of seconds of frame time (it stays for the
// duration plus up to one frame; the countdown already runs while it shows). Showing it again
// while shown replaces the text and restarts the countdown. It never takes the modal mask.
class UIGameTips : public UIWindow {
public:
    void ShowTextTips(const std::string& content, float duration = 2.0f);
    void ShowLocalizationTips(const std::string& localizationKey, float duration = 2.0f);
    // Keeps a text and its duration for PopOnMap, showing nothing.
    void SetMapPopTips(const std::string& content, float duration = 2.0f);
    // Shows the kept text (and forgets it); nothing without one.
    void PopOnMap();
    bool ShowMask() override { return false; }

    platform::Ref<platform::Transform> imageBG;  // laid out again whenever the text changes
    platform::Ref<platform::Text> textTips;
    bool showing = false;      // a countdown runs
    float m_duration = 0.0f;   // seconds left
    std::string m_content;     // kept for PopOnMap
    float m_contentDuration = 2.0f;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Start(const std::string& content, float duration);
};

}  // namespace tovanest
