// The board's questions that the level flow answers.
#include "play/BoardHooksPlay.h"

#include "board/BoardHooks.h"
#include "board/stage/StageData.h"
#include "play/DynamicStage.h"
#include "play/FixStageStepManager.h"
#include "play/GameLogic.h"
#include "play/UIAddStep.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

// Each hook is a captureless lambda that looks up its state when called, so filling them in needs
// no stage, window or tuning object to exist yet.
void BoardHooksPlay::Fill() {
    BoardHooks::dynamicFixedSteps = [](int stageNum, int dimension) { return FixStageStepManager::GetDynFixStageStep(stageNum, dimension); };
    BoardHooks::leagueSteps = [](const StageData& data, int totalStep) { return DynamicStage::GetLeagueStep(GameLogic::GetStageDifficuty(&data), totalStep); };
    // Reads the static mark directly, which does not create the DynamicStage object or run its
    // Init.
    BoardHooks::vanguardUser = [] { return DynamicStage::isOpenUser; };
    BoardHooks::vanguardUserSteps = [](const StageData& data, int totalStep) {
        return DynamicStage::GetVanguardUserStep(data.StageNum, totalStep);
    };
    // The offer window may not have been made; there is then nothing to clear.
    BoardHooks::clearAddStepOffer = [] {
        if (const UIWindowManager* windows = UIWindowManager::Instance) {
            if (UIAddStep* offer = windows->Get<UIAddStep>("UIAddStep")) offer->ClearDataEachGame();
        }
    };
}

}  // namespace tovanest
