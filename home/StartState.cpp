#include "home/StartState.h"

#include "framework/App.h"
#include "framework/GameAudioManager.h"
#include "framework/GameObjectPool.h"
#include "framework/LocalizationManager.h"
#include "framework/Timer.h"
#include "framework/TovanesteApp.h"
#include "player/LocalUser.h"
#include "ui/UIWindowManager.h"

namespace tovanest {

namespace {
constexpr const char* kGameDataBundle = "datas/gamedatas";
constexpr const char* kWindowBundle = "ui/windows";
}  // namespace

void StartState::OnFirstLoadStart() {
    m_languageBundle = LocalizationManager::GetLanguageBundle(LocalizationManager::CurLanguage());
    SubscribeBundle(m_languageBundle);
    SubscribeBundle(kGameDataBundle);
    SubscribeBundle(kWindowBundle);
    LoadSubscribeBundles();
}

void StartState::OnSubscribeBundleLoaded(const std::string& bundle, int, int) {
    if (bundle == m_languageBundle) LocalizationManager::Load();
    if (bundle == kGameDataBundle) {
        if (TovanesteApp* app = TovanesteApp::RealInstance()) app->InitApp();
    }
}

void StartState::OnLoadComplete() {
    // The shared mask under the pop-up windows.
    if (UIWindowManager* windows = UIWindowManager::Instance) {
        if (platform::SceneObject* mask = GameObjectPool::Instance().CreatePrefab(
                "UIMask", windows->layerPopUp(), GameObjectPool::CacheLevel::NoRelease)) {
            windows->InitUIMask(*mask);
        }
    }
    if (TovanesteApp* app = TovanesteApp::RealInstance()) app->CreateStartManagers();
    if (App::Instance) App::Instance->RefreshAppLanuchInfo();
    // Once the login day is known: the daily stage-band event.
    LocalUser::Current().LogStageSection();
    GameAudioManager::AutoPlayMusic();
    Timer::AddDelayFunc(0.01f, [this] { UnLoadAfterChangeState(); });
}

}  // namespace tovanest
