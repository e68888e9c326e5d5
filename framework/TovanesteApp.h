#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/App.h"
#include "platform/scene/Ref.h"

namespace tovanest {

class CountDownManager;
class FireBaseDimension;
class EffectManager;
class FtueManager;
class IpDetector;
class TovanestSettingData;
class UIWindowManager;

// The game's application object: starts the game's services in their order and runs the game's
// per-frame work.
class TovanesteApp : public App {
public:
    TovanesteApp();
    ~TovanesteApp() override;

    // App::Instance as the game's application; none when there is no application object.
    static TovanesteApp* RealInstance();

    // The settings data object; none until the game data has loaded (InitApp).
    static platform::Ref<TovanestSettingData> SettingData;
    // A background content upgrade replaced the level or game-data bundle: the home screen
    // reloads them at its next start.
    bool NeedReloadStageBundle = false;

    std::string ClassName() const override { return "TovanesteApp"; }

    // The second start-up step, once the game-data bundle has loaded.
    void InitApp();
    // The managers the start screen creates once it has loaded.
    void CreateStartManagers();

    // Deferred unexpected-flow actions: pushed by late events, run one at a time (newest first)
    // when the home screen next unlocks.
    void AddUnExpectFlow(std::function<void()> action);
    void ExecUpExceptFlow();

    IpDetector* Detector() const { return m_ipDetector.get(); }

    // A file of remote flags in the data folder, read by the local remote-configuration kit.
    static constexpr const char* kRemoteFlagFile = "remote_flags.json";

protected:
    void OnInit() override;
    // Counts an open of the installed build (GlobalVars::CountVersionOpen).
    void OnCountOpen() override;
    void OnUpdate() override;
    void OnResume(int resumeCount) override;
    void OnConnectNet(NetState net, bool isFirst) override;

private:
    void StartGame();
    void InitContent();
    void InitWindows();
    // Window-manager hooks.
    bool OnShowWindowBackKey();

    std::unique_ptr<IpDetector> m_ipDetector;
    std::unique_ptr<CountDownManager> m_countDown;
    std::unique_ptr<EffectManager> m_effects;
    std::unique_ptr<UIWindowManager> m_windows;
    std::unique_ptr<FtueManager> m_ftue;
    std::unique_ptr<FireBaseDimension> m_firebase;
    std::vector<std::function<void()>> m_unExceptFlow;
};

}  // namespace tovanest
