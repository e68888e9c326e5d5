#include "app/StageEntry.h"

#include <memory>
#include <string>

#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "home/GameState.h"
#include "home/MapState.h"
#include "platform/bundles/TextAsset.h"
#include "platform/device/Log.h"
#include "platform/scene/Phase.h"
#include "platform/scene/Runtime.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"

namespace tovanest {

namespace {

constexpr const char* kStageBundle = "datas/stage";

int s_stage = 0;
bool s_opened = false;
bool s_clamped = false;

bool LevelExists(int stage) {
    return GameBundleManager::GetAsset<platform::TextAsset>(kStageBundle, "Stage" + std::to_string(stage) + "_1") != nullptr;
}

// The stage asked for, brought down to the nearest stage below it that has a level file (a
// level number past the last one, or in a gap between the sample levels, has none); 0 when no
// level exists at all.
int ExistingStage(int stage) {
    while (stage > 0 && !LevelExists(stage)) --stage;
    return stage;
}

void Watch() {
    if (s_opened) return;
    App* app = App::Instance;
    const auto* home = app != nullptr ? dynamic_cast<const MapState*>(app->CurentState()) : nullptr;
    if (home == nullptr) return;
    if (!App::DeveloperBuild()) {
        platform::Log::error("--stage " + std::to_string(s_stage) + " is only for developer builds");
        s_opened = true;
        return;
    }
    // Which levels exist is known once the level bundle is in; nothing is stored before.
    if (!GameBundleManager::HasLoaded(kStageBundle)) return;
    if (!s_clamped) {
        s_clamped = true;
        const int existing = ExistingStage(s_stage);
        if (existing == 0) {
            platform::Log::error("--stage " + std::to_string(s_stage) + ": the content has no level file at all");
            s_opened = true;
            return;
        }
        if (existing != s_stage) {
            platform::Log::warning("--stage " + std::to_string(s_stage) + " has no level file; level " +
                                   std::to_string(existing) + " opens instead");
            s_stage = existing;
        }
    }
    // The sample levels of single obstacle kinds lie past the campaign's last stage, which the
    // level loader would otherwise open in their place: this run counts the stage as released.
    StageToRoom& release = GlobalVars::CurrentStageToRoomConfig;
    if (s_stage > release.MaxStageCount) {
        platform::Log::info("--stage " + std::to_string(s_stage) + " lies past the campaign's " +
                            std::to_string(release.MaxStageCount) + " stages; this run counts it as released");
        release.MaxStageCount = s_stage;
    }
    // While the home loads, the level asked for becomes the player's next one, so that the home
    // loads that level (and does not enter another one by itself).
    LocalUser& user = LocalUser::Current();
    if (user.AvailabeStage != s_stage) user.SetAvailabeStage(s_stage);
    if (!home->IsLoadComplete() || app->TargetState() != nullptr) return;
    s_opened = true;
    app->ChangeState(std::make_unique<GameState>());
}

}  // namespace

void StageEntry::Install(platform::Runtime& runtime, int stage) {
    s_stage = stage;
    s_opened = false;
    s_clamped = false;
    if (stage > 0) runtime.registerPhaseHook(platform::Phase::Update, &Watch, 1001);
}

}  // namespace tovanest
