#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/app/App.h"
#include "platform/scene/Ref.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

class BundleRequest;
class CloudLoginManager;
class CloudStore;
class CloudHeadImages;
class SocialLoginManager;
class CountDownManager;
class FlowManager;
class IBundleRequestState;
class IpDetector;
class TovanestSettingData;
class UIMainLoading;
class VedidEdadedovAnalytics;
enum class UpgradeResult;

// The game's application object: starts the game's services in their order, runs the game's
// per-frame work in its order, reacts to pause, resume and quit, keeps the login-day resets,
// reports connectivity and content upgrades to analytics and answers the window manager's hooks.
// The start-up, its second step and the per-frame work are each one table of named steps.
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

    // Told the name of every step of the start-up, of its second step and of the per-frame work
    // as soon as the step has run (none: nothing is told).
    static inline std::function<void(std::string_view step)> StepTrace;

    std::string ClassName() const override { return "TovanesteApp"; }

    // The second start-up step, once the game-data bundle has loaded.
    void InitApp();

    // Deferred unexpected-flow actions: pushed by late events, run one at a time (newest first)
    // when the home screen next unlocks.
    void AddUnExpectFlow(std::function<void()> action);
    void ExecUpExceptFlow();

    IpDetector* Detector() const { return m_ipDetector.get(); }

    // A file of remote flags in the data folder, read by the local remote-configuration kit.
    static constexpr const char* kRemoteFlagFile = "remote_flags.json";

    // ---- window-manager hooks ----
    // Tutorial requests and show reports by the window's new state.
    void OnWindowStageChange(UIWindow* window);
    // Whether the back key may reach the current pop window.
    bool OnShowWindowBackKey();
    // The last pop window of a screen state closed.
    void OnClosePopWindow(const std::string& closeState);
    // A pop window opened.
    void OnPopWindow();
    // Whether a button click of the window may run.
    bool OnClickValidate(UIWindow* window);

    // ---- content-manager events ----
    void OnBundleComplete(IBundleRequestState& request);
    // Requests failed for good while the queues are idle.
    void OnErrorHappen(const std::vector<std::shared_ptr<BundleRequest>>& requests);
    void OnBeforeDownload(IBundleRequestState& request, std::function<void()> agree);
    void OnGetUpgradeResult(UpgradeResult result);
    void OnForceUpgradeDownLoadProgress(IBundleRequestState& request, float progress);
    void GameBundleManager_OnHotUpgradeComplete();
    void GameBundleManager_OnForceUpgradeComplete();

protected:
    void OnInit() override;
    // Counts an open of the installed build (GlobalVars::CountVersionOpen).
    void OnCountOpen() override;
    void OnUpdate() override;
    void OnPause(int pauseCount) override;
    void OnResume(int resumeCount) override;
    void OnQuit() override;
    void OnConnectNet(NetState net, bool isFirst) override;
    void OnPing(NetState net, const std::string& pingTag, float pingDuration) override;
    void OnLoginDayChange(int sapceDays) override;

private:
    struct Step {
        const char* name;
        void (*run)(TovanesteApp&);
    };
    static const Step kInitSteps[];
    static const Step kInitAppSteps[];
    static const Step kFrameSteps[];
    void RunStep(const Step& step);

    void InitSDK();
    void StartGame();
    void InitRemoteFlags();
    void InitLanguage();
    void InitIpLookup();
    void InitContent();
    void InitWindows();
    // An event to the first and to the second analytics service.
    static void LogFirst(const std::string& event);
    static void LogSecond(const std::string& event);
    void ReportShow(State& state, const UIWindow& window);
    // A content load failed for good: the connection-failure box, whose button quits the game.
    void ShowConnectionFailure();
    // The extra values of a crash report.
    std::map<std::string, std::string> CrashExtras() const;

    std::unique_ptr<IpDetector> m_ipDetector;
    std::unique_ptr<UIMainLoading> m_mainLoading;
    std::unique_ptr<CountDownManager> m_countDown;
    std::unique_ptr<UIWindowManager> m_windows;
    std::unique_ptr<FlowManager> m_flows;
    std::unique_ptr<CloudStore> m_cloudStore;
    std::unique_ptr<CloudLoginManager> m_cloudLogin;
    // Gone before the cloud login, which the social sign-in listens to.
    std::unique_ptr<CloudHeadImages> m_cloudHeads;
    std::unique_ptr<SocialLoginManager> m_social;
    std::unique_ptr<VedidEdadedovAnalytics> m_thirdAnalytics;
    // A deque: an action may push another while it runs without moving the one running.
    std::deque<std::function<void()>> m_unExceptFlow;
    std::vector<std::function<void()>> m_unsubscribe;  // the content-manager subscriptions
};

}  // namespace tovanest
