#include "framework/TovanesteApp.h"

#include <memory>

#include "content/BundleRequestSettingData.h"
#include "content/GameBundleManager.h"
#include "framework/AppSkin.h"
#include "framework/CloudFlag.h"
#include "framework/DB.h"
#include "framework/FireBaseFlag.h"
#include "framework/GameDebug.h"
#include "framework/IpDetector.h"
#include "framework/Timer.h"
#include "home/StartState.h"
#include "platform/device/Application.h"
#include "player/GlobalVars.h"

namespace tovanest {

TovanesteApp::TovanesteApp() = default;
TovanesteApp::~TovanesteApp() = default;

TovanesteApp* TovanesteApp::RealInstance() { return dynamic_cast<TovanesteApp*>(App::Instance); }

void TovanesteApp::OnInit() {
    App::Instance = this;
    platform::Application::setTargetFrameRate(60);
    GameDebug::CloseLog = !App::DevelopMode();
    Timer::Reset();

    // Opens of this build, counted up to 10000.
    if (App::installState != InstallState::Normal) {
        GlobalVars::SetVersionOpenTimes(1);
    } else {
        const int opens = GlobalVars::VersionOpenTimes();
        if (opens <= 9999) GlobalVars::SetVersionOpenTimes(opens + 1);
    }

    CloudFlag::SetInstance(std::make_unique<FireBaseFlag>());
    if (const AppSkin* skin = App::Skin()) {
        App::Name = skin->Pruduct_Name;
        App::packageName = skin->Package_Name;
    }
    DB::InitCoreResourcesSyncField({"UserCoin", "UserMoney"});

    GlobalVars::initIp = false;
    m_ipDetector = std::make_unique<IpDetector>();
    m_ipDetector->GetUserIpInformation([](const auto&) { GlobalVars::initIp = true; },
                                       [] { return IpDetector::Instance != nullptr; });

    InitContent();
    StartGame();
}

void TovanesteApp::InitContent() {
    const auto cdn = BundleRequestSettingData::Instance().GetBestCDN(IpDetector::GetCountryCode());
    GameBundleManager::Init(App::BundleServerType(), cdn.bestCdnUrl, cdn.backupCdnUrls);
}

void TovanesteApp::OnConnectNet(NetState net, bool isFirst) {
    if (!isFirst) return;
    GameDebug::Log("TovanesteApp", std::string("Connect Net! ") + ToString(net));
    App::StartCoroutineWork(GameBundleManager::DetectVersion());
}

void TovanesteApp::StartGame() {
    // A pending forced content upgrade runs first when there is a network; either way the start
    // screen follows.
    if (GameBundleManager::DetectForceUpgrade() &&
        platform::Application::internetReachability() != platform::NetworkReachability::NotReachable) {
        GameBundleManager::StartForceUpgrade([this] { ChangeState(std::make_unique<StartState>()); },
                                             [this](const auto&) { ChangeState(std::make_unique<StartState>()); });
        return;
    }
    ChangeState(std::make_unique<StartState>());
}

}  // namespace tovanest
