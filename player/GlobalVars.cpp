#include "player/GlobalVars.h"

#include <cstdint>

#include "framework/DB.h"
#include "framework/TovanestSettingData.h"
#include "framework/TovanesteApp.h"
#include "level/StageData.h"
#include "platform/device/SystemInfo.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/DateTime.h"

namespace tovanest {

int GlobalVars::CurStageNum = 0;
int GlobalVars::CurStageDimension = 1;
std::unique_ptr<StageData> GlobalVars::CurStageData;
bool GlobalVars::initIp = false;
StageToRoom GlobalVars::CurrentStageToRoomConfig;
platform::Ref<platform::SceneObject> GlobalVars::matchRoot;
platform::Ref<platform::SceneObject> GlobalVars::sceneRoot;

namespace {
constexpr const char* kLastCheckPlayTime = "LastCheckPlayTimeTime";
constexpr const char* kTotalPlayTime = "TotalPlayTime";
constexpr const char* kLastMaxStageNum = "LastMaxStageNum";
constexpr int64_t kTicksPerSecond = 10'000'000;
}  // namespace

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

std::string GlobalVars::GetDeviceId() { return platform::SystemInfo::deviceUniqueIdentifier(); }

void GlobalVars::RefreshCheckPlayTime() { DB::SetLong(kLastCheckPlayTime, platform::DateTime::now().ticks()); }

void GlobalVars::RefreshPlayTime() {
    const int64_t now = platform::DateTime::now().ticks();
    const int64_t last = DB::GetLong(kLastCheckPlayTime, 0);
    if (last != 0 && now > last) {
        const int64_t seconds = (now - last) / kTicksPerSecond;
        DB::SetInt(kTotalPlayTime, DB::GetInt(kTotalPlayTime, 0) + static_cast<int>(seconds));
    }
    DB::SetLong(kLastCheckPlayTime, now);
}

void GlobalVars::InitStageToRoomConfig() {
    const TovanestSettingData* settings = TovanesteApp::SettingData.get();
    if (!settings) return;
    StageToRoom release = settings->StageToRoomConfig.GetMaxStageNumToRoom();
    const int lastMax = DB::GetInt(kLastMaxStageNum, 0);
    if (lastMax > release.MaxStageCount) {
        release = settings->StageToRoomConfig.Get(lastMax);
    } else if (lastMax != release.MaxStageCount) {
        DB::SetInt(kLastMaxStageNum, release.MaxStageCount);
    }
    CurrentStageToRoomConfig = release;
}

}  // namespace tovanest
