/*
 * Holds the run-wide state that the rest of the game reads directly, and answers small yes-or-no
 * questions from stored values, remote flags and settings. Two groups of values are computed ahead
 * of use: the Detect methods set flags that plain getters return later, and InitStageToRoomConfig
 * fills the release in force. The Need and A/B methods keep nothing and read their sources again
 * at each call. Play time is gathered in steps, each measured from a stored check time, and
 * TryLogPlayTimeEvent turns the total into analytics events. Hooks for the ad gate and the
 * tutorial overlay are installed while statics are built, before any method here is called.
 */
#include "player/GlobalVars.h"

#include <cstdint>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "framework/app/App.h"
#include "framework/services/CloudFlag.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/services/NotificationTool.h"
#include "framework/data/SettingParts.h"
#include "framework/data/SettingValues.h"
#include "platform/device/SystemInfo.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/text/DateTime.h"
#include "player/LocalUser.h"
#include "ui/tutorial/FtueScene.h"

namespace tovanest {

platform::Ref<platform::SceneObject> GlobalVars::sceneRoot;
platform::Ref<platform::SceneObject> GlobalVars::matchRoot;
platform::Ref<platform::Camera> GlobalVars::cameraGame;
platform::Ref<platform::Camera> GlobalVars::cameraMap;
platform::Ref<platform::Camera> GlobalVars::cameraUI;
// The ad gate reads this through the lambda below at each call, so a later change is seen without
// telling the gate.
bool GlobalVars::InitAds = false;
// The ad gate asks whether the map state has started the ad kit.
static const bool kTellsAdsKitStarted = (QLPlugin::AdsAdapter::kitStarted = [] { return GlobalVars::InitAds; }, true);
int GlobalVars::CurStageNum = 1;
int GlobalVars::CurStageDimension = 1;
bool GlobalVars::LockStage = false;
std::string GlobalVars::PurchaseSource;
int GlobalVars::MoneyUseInGame = 0;
bool GlobalVars::initIp = false;
StageToRoom GlobalVars::CurrentStageToRoomConfig;
bool GlobalVars::m_needPopRateUsFirst = false;
bool GlobalVars::m_needPopRateUsSecond = false;
bool GlobalVars::m_canBuyAddStepGift = false;

namespace {

// In place from the start: the tutorial overlay finds its masks under the scene roots.
[[maybe_unused]] const bool s_ftueRootsInPlace = [] {
    // Both lambdas look the root up when called. Copying the pointers here would fix them at
    // empty, since no root has been assigned while statics are built.
    FtueScene::roots.boardRoot = [] { return GlobalVars::matchRoot.get(); };
    FtueScene::roots.homeRoot = [] { return GlobalVars::sceneRoot.get(); };
    return true;
}();

}  // namespace

namespace {
// These names are the link to values already stored on the device. A renamed key would read as its
// default, so the doubled ending of the first one has to stay.
constexpr const char* kLastCheckPlayTime = "LastCheckPlayTimeTime";
constexpr const char* kTotalPlayTime = "TotalPlayTime";
constexpr const char* kLogPlayTimeTag = "LogPlayTimeTag";
constexpr const char* kLastMaxStageNum = "LastMaxStageNum";
constexpr const char* kPlayTimeTag = "QuilloraPlayTime";
// A tick is 100 nanoseconds.
constexpr int64_t kTicksPerSecond = 10'000'000;
}  // namespace

platform::DateTime GlobalVars::TimeNow() { return platform::DateTime::now(); }

platform::DateTime GlobalVars::TimeUtcNow() { return platform::DateTime::utcNow(); }

// Not there yet: the cloud user's server offset; until the cloud login keeps one, the server's
// time is the device's UTC.
platform::DateTime GlobalVars::ServerTime() { return platform::DateTime::utcNow(); }

std::string GlobalVars::GetDeviceId() { return platform::SystemInfo::deviceUniqueIdentifier(); }

int GlobalVars::VersionOpenTimes() { return DB::GetInt("VersionOpenTimes", 0); }

void GlobalVars::SetVersionOpenTimes(int value) { DB::SetInt("VersionOpenTimes", value); }

void GlobalVars::CountVersionOpen(bool newBuild) {
    if (newBuild) {
        SetVersionOpenTimes(1);
        return;
    }
    // The last step goes from 9999 to 10000; from then on nothing is written.
    const int opens = VersionOpenTimes();
    if (opens <= 9999) SetVersionOpenTimes(opens + 1);
}

// ---- play time ----

void GlobalVars::RefreshCheckPlayTime() { DB::SetLong(kLastCheckPlayTime, TimeNow().ticks()); }

// RefreshCheckPlayTime moves the starting point without adding anything, so calling it first keeps
// the time before it out of the total.
void GlobalVars::RefreshPlayTime() {
    const int64_t now = TimeNow().ticks();
    const int64_t last = DB::GetLong(kLastCheckPlayTime, 0);
    // A clock set back gives a negative span: it adds nothing.
    if (last != 0 && now > last) {
        // Integer division drops the fraction: a span of 12.9 s adds 12, and the rest is not
        // carried over because the check restarts from now.
        const int64_t seconds = (now - last) / kTicksPerSecond;
        DB::SetInt(kTotalPlayTime, DB::GetInt(kTotalPlayTime, 0) + static_cast<int>(seconds));
    }
    // Runs even when nothing was added, so a first call or a clock set back still leaves a valid
    // start for the next span.
    DB::SetLong(kLastCheckPlayTime, now);
}

// The refresh comes first so that the minutes include the span that is just ending. With 45
// minutes played and no tag stored, the events 0, 1 and 2 go out and the tag ends at 40; the next
// one waits for minute 60.
void GlobalVars::TryLogPlayTimeEvent() {
    RefreshPlayTime();
    GameDebug::Log(kPlayTimeTag, "Set play time success! MapState");
    const int minutes = DB::GetInt(kTotalPlayTime, 0) / 60;
    GameDebug::Log(kPlayTimeTag, "当前游戏时长(分钟):" + std::to_string(minutes));
    for (size_t index = 0; index < kLogTime.size(); ++index) {
        const int threshold = kLogTime[index];
        // The tag is read again in each round because the loop raises it. This relies on kLogTime
        // ascending: a larger threshold placed first would make the smaller ones look reported.
        if (minutes < threshold || DB::GetInt(kLogPlayTimeTag, 0) >= threshold) continue;
        if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) {
            firebase->LogEvent("playgame_time:" + std::to_string(index));
        }
        // Stored per threshold, so later rounds and later runs skip it.
        DB::SetInt(kLogPlayTimeTag, threshold);
        GameDebug::Log(kPlayTimeTag, "FireBaseLogEvent:playgame_time:" + std::to_string(threshold));
    }
}

// ---- home-map pop-up conditions ----

void GlobalVars::DetectPopRateUs() {
    // Cleared before any early return, so a question due at an earlier preload does not linger.
    m_needPopRateUsFirst = false;
    m_needPopRateUsSecond = false;
    const int stage = LocalUser::Current().AvailabeStage;
    const SettingValues* settings = SettingParts::Get<SettingValues>();
    const int openLevel = settings ? settings->OpenRateUsLevel : 0;
    // The stage must be past the open level, not at it: with a level of 10 the first possible
    // stage is 11. Without settings the level is 0.
    if (CloudFlag::Instance().GetIntFlag("ForceCloseRateUs", 0) == 1 || stage <= openLevel ||
        DB::GetInt("RatedUser", 0) == 1) {
        return;
    }
    const int winsInARow = LocalUser::Current().passOnceTimeCount;
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    if (switches && switches->RateUs.IsActive()) {
        // The default of -1 puts a player with no stored rating in the same branch as one who gave
        // fewer than 5 stars.
        if (DB::GetInt("RateStar", -1) < 5) {
            m_needPopRateUsFirst = winsInARow > 4;
            return;
        }
        // With five stars stored, only exact stages count: a first rating at stage 23 makes the
        // question due at 25, then at 40, 80 and 120.
        m_needPopRateUsSecond =
            stage == DB::GetInt("FirstRateStage", 0) + 2 || stage == 40 || stage == 80 || stage == 120;
        return;
    }
    // With the RateUs switch off or no switches loaded, the same five-win condition raises the
    // second question instead of the first.
    m_needPopRateUsSecond = winsInARow >= 5;
}

// The answer is a snapshot: a later change of the switch or of the stored value shows only after
// the next call.
void GlobalVars::DetectAddStepGift() {
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    m_canBuyAddStepGift = switches && switches->AddStepGift.IsActive() && DB::GetInt("BeginnerGift", 0) != 1;
}

bool GlobalVars::NeedPopUIDailyReward() {
    const int stage = LocalUser::Current().AvailabeStage;
    if (stage < 5 || DB::GetInt("GetDailyReward", 0) == 1) return false;
    const int lastShown = DB::GetInt("LastPopDailyRewardStage", 0);
    // Last shown at stage 10, the window is held back through 15 and due again from 16.
    return lastShown == 0 || stage - lastShown > 5;
}

bool GlobalVars::NeedPopUIFinishAllStage() {
    // This only reads the mark, so the answer stays the same until other code stores it.
    if (DB::GetInt("PopedUIFinishAllStage", 0) == 1) return false;
    return LocalUser::Current().FinishAllStage;
}

// ---- A/B switches ----

bool GlobalVars::NotRoomABTestUser() { return DB::GetInt("FixRoomAB", 0) == 1; }

bool GlobalVars::IsRemoteConfirmRoomAB() {
    // The default of -1 stands for an absent flag, so a flag of 0 already confirms. The build
    // number is part of the key, so a confirmation does not carry over to another build.
    return CloudFlag::Instance().GetIntFlag("ConfirmRoomBUser" + std::to_string(App::BuildVersionNum()), -1) >= 0;
}

bool GlobalVars::IsGameWinBUser() { return CloudFlag::Instance().GetIntFlag("GameWinABTest", 1) == 1; }

bool GlobalVars::IsNotificationBUser() { return NotificationTool::IsNotificationBUser(); }

float GlobalVars::GetNewGameWinTimeScale() {
    int speed = CloudFlag::Instance().GetIntFlag("GameWinSpeed", 100);
    // Keeps the division below from meeting zero and the scale from turning negative.
    if (speed <= 0) {
        GameDebug::LogError("GlobalVars", "GameWinSpeed " + std::to_string(speed) + " is not a speed; 100 is used");
        speed = 100;
    }
    // A higher speed gives a shorter time: 200 yields 0.5 and 50 yields 2.
    return 1.0f / (static_cast<float>(speed) / 100.0f);
}

// ---- release of stages and rooms ----

int GlobalVars::LastMaxStageNum() { return DB::GetInt(kLastMaxStageNum, 0); }

void GlobalVars::SetLastMaxStageNum(int value) { DB::SetInt(kLastMaxStageNum, value); }

void GlobalVars::InitStageToRoomConfig() {
    const SettingValues* settings = SettingParts::Get<SettingValues>();
    // Without settings, both the release in force and the stored maximum stay as they were.
    if (!settings) return;
    StageToRoom release = settings->StageToRoomConfig.GetMaxStageNumToRoom();
    const int lastMax = LastMaxStageNum();
    // With 500 stored and a schedule at 450, the release for 500 is used and 500 stays stored.
    // With a schedule at 550, that release is used and 550 is stored. Equal numbers need no write.
    if (lastMax > release.MaxStageCount) {
        release = settings->StageToRoomConfig.Get(lastMax);
    } else if (lastMax != release.MaxStageCount) {
        SetLastMaxStageNum(release.MaxStageCount);
    }
    CurrentStageToRoomConfig = release;
}

platform::DateTime GlobalVars::GetNextFridayDate(platform::DateTime date) { return StageToRoomList::NextFriday(date); }

}  // namespace tovanest
