#include "home/GameState.h"

#include <exception>
#include <string>

#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/TGameFlow.h"
#include "board/hits/GameUitil.h"
#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "framework/util/Timer.h"
#include "home/app/TovanestSettingData.h"
#include "home/app/TovanesteApp.h"
#include "home/HudManager.h"
#include "home/UILoading.h"
#include "board/stage/StageData.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "play/UIGameTop.h"
#include "player/GlobalVars.h"
#include "player/ScreenStates.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {
constexpr const char* kElementBundle = "ui/ui_element";
}  // namespace

GameState::GameState() {
    ScreenStates::isLevel = [](const State* state) { return dynamic_cast<const GameState*>(state) != nullptr; };
}

GameState::~GameState() {
    if (m_logic) m_logic->UnloadGame();
}

void GameState::SubscribeBundles() {
    SubscribeBundle("ui/ui_game");
    SubscribeBundle(kElementBundle, false);
    SubscribeBundle("ui/ui_addstepdraw");
    // The board's views: its template, pieces, floors and obstacle layers.
    SubscribeBundle("board/views");
}

void GameState::OnFirstLoadStart() {
    SubscribeBundles();
    LoadStart(true);
}

void GameState::OnSecondLoadStart() { LoadStart(false); }

void GameState::LoadStart(bool first) {
    GameAudioManager::UnPause(0.5f);
    UILoading* loading = UIWindowManager::Instance ? UIWindowManager::Instance->Get<UILoading>() : nullptr;
    m_covered = loading != nullptr;
    if (!loading) {
        // Nothing to cover the change with: it runs uncovered, and the level starts with the mark.
        EnterAction(first);
        return;
    }
    loading->SetDuration(1)
        .OnShowOver([this, first] { EnterAction(first); })
        .OnHideOver([this] { StartGame(); })
        .AutoHideCondition([this] { return GetFlow() == StateFlow::WaittingUnLoad; });
    loading->ShowLoading();
    SetLoadingFinishedCondition([loading] { return loading->EndShow(); });
}

void GameState::EnterAction(bool first) {
    if (App::Instance) App::Instance->UnloadUnusedState();
    if (first) {
        HudManager::Hide();
        LoadSubscribeBundles();
    } else {
        LoadSubscribeBundles();
        HudManager::Hide();
    }
}

// The unload mark is scheduled once the board is built: setting the board up clears the game
// clock's delayed actions, and a mark scheduled before would be lost with the level never started.
void GameState::OnLoadComplete() {
    LoadGame();
    Trace("board");
    Timer::AddDelayFunc(0.01f, [this] {
        UnLoadAfterChangeState();
        if (!m_covered) StartGame();
    });
    Trace("unload mark scheduled");
    GameAudioManager::AutoPlayMusic();
    Trace("music");
    LoadTimeEvent();
    Trace("load time");
}

void GameState::LoadGame() {
    GameBundleManager::LoadBundleSpriteAtlas(kElementBundle, "common_atlas");
    if (!GlobalVars::CurStageData || GlobalVars::CurStageData->StageNum != GlobalVars::CurStageNum) {
        GlobalVars::CurStageData = StageData::LoadStage(GlobalVars::CurStageNum);
    }
    if (GlobalVars::CurStageData) {
        for (int layer : GlobalVars::CurStageData->GetUseLayers()) {
            const std::string atlas = GameUitil::GetElementLayerAtlasStr(layer);
            if (!atlas.empty()) GameBundleManager::LoadBundleSpriteAtlas(kElementBundle, atlas);
        }
    }
    if (platform::SceneObject* mask = platform::Scene::find("Scene/Room/RoomMask")) mask->setActive(true);
    // Not there yet: the flying-icon camera's board adaptation.
    if (m_logic) m_logic->UnloadGame();
    m_logic.reset();
    m_logic = std::make_unique<GameLogic>();
    // Touches on the board are read through the level camera.
    m_logic->m_gameCamera = GlobalVars::cameraGame;
    if (static bool remoteTried = false; !remoteTried) {
        // The win screen's timing-game factors take their remote override once per run.
        remoteTried = true;
        TovanestSettingData* settings = TovanesteApp::SettingData.get();
        if (settings != nullptr && settings->gameWinLittleGameConfig) settings->gameWinLittleGameConfig->TryGetRemoteConfig();
    }
    // The set-up board shows its top bar (the bar's show holds the board's first moves until it
    // has played); the bar is the level's own window, which goes when the level unloads.
    if (m_logic->Init(-1)) {
        m_logic->ShowUI({});
        AdoptTopBar();
        return;
    }
    // A level that cannot be set up (logged by the board) leaves the state without a board.
    m_logic->UnloadGame();
    m_logic.reset();
}

void GameState::AdoptTopBar() {
    if (UIWindowManager::Instance == nullptr) return;
    try {
        UI.Create<UIGameTop>();
    } catch (const std::exception& error) {
        GameDebug::LogError("GameState", std::string("the top bar: ") + error.what());
    }
}

void GameState::LoadTimeEvent() {
    const std::string key = "VersionFirstLoadGameState" + std::to_string(App::BuildVersionNum());
    std::string event = "LoadTime:GameState:";
    if (!DB::HasKey(key)) {
        DB::SetInt(key, 1);
        event = "FirstLoadTime:GameState:";
    }
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(event + std::to_string(TotalLoadTime()));
}

void GameState::StartGame() {
    if (!m_logic) return;
    ++m_startCount;
    m_logic->PlayStartEffect();
}

void GameState::OnUpdate() {
    if (!m_logic || !m_logic->m_bAvailable) return;
    const TGameFlow before = m_logic->GetGameFlow();
    m_logic->Update();
    // The frame the win is booked (the end state gives way to the wait for the player): the home
    // screen learns the win's diamonds and coin for its arrival, before the win screen's double
    // buttons may replace them.
    if (before == TGameFlow::EGameState_End && m_logic->GetGameFlow() == TGameFlow::EGameState_WaittingUserAction &&
        m_logic->gameArea) {
        const bool timeReward = m_logic->gameArea->StageType == StageData::StageType::TimeReward;
        HudManager::SetGameWinReward(timeReward ? m_logic->GetStageRewardCoin() : m_logic->GetFinishRewardCoin(), 1);
    }
}

void GameState::OnUnLoad() {
    if (m_logic) m_logic->UnloadGame();
    m_logic.reset();
    UI.Dispose();
    Pool.Dispose();
    platform::Resources::unloadUnusedAssets();
}

}  // namespace tovanest
