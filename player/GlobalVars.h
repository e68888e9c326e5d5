#pragma once

#include <array>
#include <memory>
#include <string>

#include "framework/data/StageToRoomList.h"
#include "platform/scene/Ref.h"
#include "platform/text/DateTime.h"

namespace platform {
class Camera;
class SceneObject;
}  // namespace platform

namespace tovanest {

class StageData;

// Run-time globals (a static class): the scene roots and cameras, the level being prepared or
// played, facts of this run, the game's clocks, the foreground play time and its analytics
// thresholds, the conditions of the home screen's rate-us, daily-reward and all-stages pop-ups,
// remote A/B switches and the release of stages and rooms in force.
class GlobalVars {
public:
    GlobalVars() = delete;

    // The roots of the board scene ("MatchRoot") and of the home scene ("Scene"); none until
    // the start screen finds them, which it does not do yet (neither scene exists so far).
    static platform::Ref<platform::SceneObject> sceneRoot;
    static platform::Ref<platform::SceneObject> matchRoot;
    // The board, home-map and window cameras; none until the start screen sets them.
    static platform::Ref<platform::Camera> cameraGame;
    static platform::Ref<platform::Camera> cameraMap;
    static platform::Ref<platform::Camera> cameraUI;
    // The ad layer has been started; no ad shows while it is false.
    static bool InitAds;

    // Stage number of the level being played or prepared (the player record sets it).
    static int CurStageNum;
    // The level record of the level being played or prepared, as loaded (StageData::LoadStage);
    // the running board copies it and never changes it. None until a level is loaded. Defined
    // beside StageData, whose whole type owning it takes.
    static std::unique_ptr<StageData> CurStageData;
    // The level variant actually loaded.
    static int CurStageDimension;
    // Developer switch: a won level does not advance CurStageNum.
    static bool LockStage;
    // Analytics tag of the screen that started the purchase in progress.
    static std::string PurchaseSource;
    // Money spent during the current level (LocalUser::UseMoney adds while a level runs).
    static int MoneyUseInGame;
    // The IP-country lookup of this run has answered (or given up).
    static bool initIp;

    // The release of stages and rooms in force; 0 stages and 0 rooms until InitStageToRoomConfig.
    static StageToRoom CurrentStageToRoomConfig;

    // The rate-us questions due at this preload of the home map (the home pop-up queue reads them).
    static bool m_needPopRateUsFirst;
    static bool m_needPopRateUsSecond;

    // ---- clocks ----
    // The device's local date and time: the clock of daily logic and local countdowns.
    static platform::DateTime TimeNow();
    static platform::DateTime TimeUtcNow();
    // The server's date and time, the clock of team features.
    static platform::DateTime ServerTime();

    // The device's unique identifier as the platform reports it.
    static std::string GetDeviceId();

    // ---- opens of this build ----
    // Opens of the installed build; the setter stores it under "VersionOpenTimes".
    static int VersionOpenTimes();
    static void SetVersionOpenTimes(int value);
    // Counts an open: 1 for the first open of a new or upgraded build, else one more, up to 10000.
    static void CountVersionOpen(bool newBuild);

    // ---- play time ----
    // The play-time check restarts from now ("LastCheckPlayTimeTime", local ticks).
    static void RefreshCheckPlayTime();
    // Adds the whole seconds since the last check to "TotalPlayTime" (nothing when there was no
    // check, or when the clock was set back), then restarts the check from now.
    static void RefreshPlayTime();
    // RefreshPlayTime, then the analytics event "playgame_time:" + index of every threshold of
    // kLogTime newly reached (lowest first); "LogPlayTimeTag" keeps the highest one reported.
    static void TryLogPlayTimeEvent();
    static constexpr std::array<int, 5> kLogTime{15, 20, 40, 60, 90};  // minutes

    // ---- home-map pop-up conditions ----
    // Decides both rate-us flags (at every preload of the home map).
    static void DetectPopRateUs();
    static bool NeedPopRateUsFirst() { return m_needPopRateUsFirst; }
    static bool NeedPopRateUsSecond() { return m_needPopRateUsSecond; }
    // The extra-moves gift may be offered: its feature switch is on and "BeginnerGift" is not 1.
    static void DetectAddStepGift();
    static bool CanBuyAddStepGift() { return m_canBuyAddStepGift; }
    // From stage 5, unless today's daily reward was taken ("GetDailyReward"): at once the first
    // time ("LastPopDailyRewardStage" 0), else once the stage is more than 5 past the last show.
    static bool NeedPopUIDailyReward();
    // Every released stage is won and the window was not shown today ("PopedUIFinishAllStage").
    static bool NeedPopUIFinishAllStage();

    // ---- A/B switches ----
    static bool IsRoomBUser() { return false; }
    // Stored "FixRoomAB" is 1.
    static bool NotRoomABTestUser();
    // Remote flag "ConfirmRoomBUser" + build number (default -1) is 0 or more.
    static bool IsRemoteConfirmRoomAB();
    // Remote flag "GameWinABTest" (default 1) is 1.
    static bool IsGameWinBUser();
    // The first edition with the remote flag "NotificationABTest" at 1.
    static bool IsNotificationBUser();
    // 1 / ("GameWinSpeed" / 100), the flag defaulting to 100 (a flag of 0 or less counts as 100).
    static float GetNewGameWinTimeScale();

    // ---- release of stages and rooms ----
    // Stored "LastMaxStageNum": the stage count of the largest release seen.
    static int LastMaxStageNum();
    static void SetLastMaxStageNum(int value);
    // Chooses the release in force from the settings' schedule. Released content never shrinks:
    // when the stored "LastMaxStageNum" is beyond the schedule's release, the release of that
    // stage count is kept; otherwise the schedule's stage count is stored there.
    static void InitStageToRoomConfig();
    // The next Friday after the date at the same time of day (a week later on a Friday).
    static platform::DateTime GetNextFridayDate(platform::DateTime date);

private:
    static bool m_canBuyAddStepGift;
};

}  // namespace tovanest
