#pragma once

#include "content/BundleEvent.h"
#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class Text;
class UiImage;
}  // namespace platform

namespace tovanest {

class IBundleRequestState;

// A small progress window of the background pre-download of bundles: the current bundle's fill,
// the fill of them all and a text; "100% Finished!" once the pre-download queue is done. Its OK
// button closes the current pop-up. Only pre-download progress counts.
class UIPreloadInfo : public UIWindow {
public:
    ~UIPreloadInfo() override { Unsubscribe(); }

    platform::Ref<platform::Button> buttonOk;
    platform::Ref<platform::UiImage> imageProcessCurrent;
    platform::Ref<platform::UiImage> imageProcessTotal;
    platform::Ref<platform::Text> textProcess;

    // The content manager's progress event (public for the event's subscription).
    void OnProgress(IBundleRequestState& request, float totalProgress);

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnDestroy() override { Unsubscribe(); }

private:
    void Unsubscribe();

    BundleEvent<IBundleRequestState&, float>::Id m_progressId = 0;
};

}  // namespace tovanest
