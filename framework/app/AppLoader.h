#pragma once

#include <memory>
#include <string>

#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/app/RemoteServerType.h"
#include "platform/json/Record.h"
#include "platform/scene/Behaviour.h"

namespace tovanest {

// The scene's entry component: when the scene starts it creates the application object, hands
// it the launch settings edited in the scene and then forwards the engine's per-frame, pause and
// quit calls to it. It also runs the application's resumable routines.
class AppLoader : public platform::Behaviour {
public:
    AppLoader();
    ~AppLoader() override;

    // ---- set in the scene ----
    bool IsEditorMode = false;
    bool DevelopPackage = false;
    RemoteServerType BundleServerType = RemoteServerType::Release;
    bool DebugLowDevice = false;
    bool DisableGameObjectPoolFlag = false;
    std::string Version;
    int BuildVersionNum = 1;
    AppSkin Skin;  // Index -1 when the scene names none: the game then takes its edition's record

    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(IsEditorMode),   PJ_FIELD(DevelopPackage),           PJ_FIELD(BundleServerType),
                   PJ_FIELD(DebugLowDevice), PJ_FIELD(DisableGameObjectPoolFlag), PJ_FIELD(Version),
                   PJ_FIELD(BuildVersionNum), PJ_FIELD(Skin)};

    App* app() const { return m_app.get(); }

    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

protected:
    // The application object of this program; none makes start-up fail.
    virtual std::unique_ptr<App> CreateApp() { return nullptr; }

private:
    std::unique_ptr<App> m_app;
    bool m_firestLoad = true;  // the first pause notification after start is swallowed
};

}  // namespace tovanest
