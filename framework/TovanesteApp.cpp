#include "framework/TovanesteApp.h"

#include <memory>

#include "framework/AppSkin.h"
#include "framework/DB.h"
#include "framework/GameDebug.h"
#include "framework/Timer.h"
#include "home/StartState.h"
#include "platform/device/Application.h"

namespace tovanest {

TovanesteApp* TovanesteApp::RealInstance() { return dynamic_cast<TovanesteApp*>(App::Instance); }

void TovanesteApp::OnInit() {
    App::Instance = this;
    platform::Application::setTargetFrameRate(60);
    GameDebug::CloseLog = !App::DevelopMode();
    if (const AppSkin* skin = App::Skin()) {
        App::Name = skin->Pruduct_Name;
        App::packageName = skin->Package_Name;
    }
    Timer::Reset();
    DB::InitCoreResourcesSyncField({"UserCoin", "UserMoney"});
    StartGame();
}

void TovanesteApp::StartGame() { ChangeState(std::make_unique<StartState>()); }

}  // namespace tovanest
