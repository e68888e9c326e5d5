#include "player/GlobalVars.h"

#include "framework/DB.h"
#include "platform/scene/SceneObject.h"

namespace tovanest {

int GlobalVars::CurStageNum = 0;
int GlobalVars::CurStageDimension = 1;
bool GlobalVars::initIp = false;
platform::Ref<platform::SceneObject> GlobalVars::matchRoot;
platform::Ref<platform::SceneObject> GlobalVars::sceneRoot;

int GlobalVars::VersionOpenTimes() { return DB::GetInt("VersionOpenTimes", 0); }

void GlobalVars::SetVersionOpenTimes(int value) { DB::SetInt("VersionOpenTimes", value); }

void GlobalVars::CountVersionOpen(bool newBuild) {
    if (newBuild) {
        SetVersionOpenTimes(1);
        return;
    }
    const int opens = VersionOpenTimes();
    if (opens <= 9999) SetVersionOpenTimes(opens + 1);
}

}  // namespace tovanest
