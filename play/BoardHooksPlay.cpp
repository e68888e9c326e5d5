// The board's questions that the level flow answers.
#include "board/BoardHooks.h"

#include <string>

#include "board/stage/StageData.h"
#include "play/DynamicStage.h"
#include "play/FixStageStepManager.h"
#include "play/UIAddStep.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

int BoardHooks::DynamicFixedSteps(int stageNum, int dimension) { return FixStageStepManager::GetDynFixStageStep(stageNum, dimension); }

int BoardHooks::LeagueSteps(const StageData& data, int totalStep) { return DynamicStage::GetLeagueStep(data.Difficuty, totalStep); }

bool BoardHooks::VanguardUser() { return DynamicStage::isOpenUser; }

int BoardHooks::VanguardUserSteps(const StageData& data, int totalStep) {
    return DynamicStage::GetVanguardUserStep(data.StageNum, totalStep);
}

void BoardHooks::ClearAddStepOffer() {
    if (const UIWindowManager* windows = UIWindowManager::Instance) {
        if (UIAddStep* offer = windows->Get<UIAddStep>("UIAddStep")) offer->ClearDataEachGame();
    }
}

}  // namespace tovanest
