#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Dropdown;
class Toggle;
class Transform;
}  // namespace platform

namespace tovanest {

// The developer panel: a pop-up of controls that change the player's resources and progress,
// switch developer flags, wipe data and take the level screenshot series. It opens only in
// develop mode, which only a developer build can be in: a release build never shows it.
class UIDevelop : public UIWindow {
public:
    // The currency added by one positive entry: 1 when more than this is held, else the entry
    // capped at this.
    static constexpr int kCurrencyCap = 100000;
    // The league's personal round has this many stages.
    static constexpr int kChampionRound = 15;

    // Pops the panel when the game is in develop mode; otherwise logs an error and opens nothing.
    static void Open();
    // Whether the panel may show: develop mode in a developer build.
    static bool Allowed();

    // The amount a positive entry adds to a currency holding `held`.
    static int AddAmount(int held, int entry);
    // The league's personal round stage for the league stage `stage`: (stage - 1) remainder 15,
    // the remainder taking the sign of stage - 1.
    static int ChampionRoundStage(int stage) { return (stage - 1) % kChampionRound; }
    // Reads a decimal int (surrounding white space, optional sign); `fallback` when unreadable.
    static int ParseInt(std::string_view text, int fallback);

    void AddMoney(int entry);
    void AddCoin(int entry);
    void SetChampionStage(int stage);
    // The developer's room jump: the index becomes the room being built and the home reloads on
    // it; an index outside the released rooms is refused with a tip and the panel stays.
    void ChangeRoom(int roomIndex);
    // The IP country code becomes `code` as typed when the country board has it; otherwise a tip
    // and the panel stays.
    void ChangeCountryCode(const std::string& code);
    // Logs every placement rule of the ad settings as JSON, one line each.
    static void LogAdsSetting();
    // Logs the step wheel's prize tables in use as JSON.
    static void DumpAddStepConfig();
    void ClearData();
    void ClearLocal();
    void CopyFirebaseToken();
    void CopyFirebaseMessageToken();
    void CloseDevelopMode();
    // The endless-rewards chain forced into a configuration (0: not forced); closes the panel.
    void SwitchEndless(int value);
    // Flips the A/B user group, stores it and quits.
    void SwitchABUser();

    // The screenshot series from `start` to `end`: the start stage's level is loaded and entered,
    // and the series routine is queued on the application.
    void TakePicture(int start, int end, int dimension);
    // The series routine: one "Stage<n>_<dimension>.png" under `path` for each stage once its
    // board plays, then the finished box.
    static platform::Routine StartTakePicture(std::string path, int dimension, int startStage);
    // The folder of the screenshots under the data folder.
    static std::string ScreenShotFolder();
    static inline int takePicNum = 0;
    static inline int takePicEndNum = 0;

    platform::Ref<platform::Transform> takePicBoard;
    platform::Ref<platform::Toggle> m_toggleEndless;
    platform::Ref<platform::Toggle> m_toggleEndlessAds;
    // The content server of the next start: Local, Test, Release.
    platform::Ref<platform::Dropdown> m_bundleServer;

    // One A/B row: the tests of its kind that have a stored group, the chosen one's group and the
    // button that sets it (the game quits when it was set; "Error Set Group!" otherwise).
    struct ABRow {
        platform::Ref<platform::Dropdown> dropdown;
        std::string inputName;
        std::vector<std::string> tests;
        std::string chosen;  // empty: no test chosen
    };
    ABRow m_userAB;
    ABRow m_eventAB;
    void InitUserAB();
    void InitEventAB();

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnBackKey() override;

private:
    std::string InputText(const char* name);
    void Close();
    static void Quit();
    void AskThen(const std::string& title, std::function<void()> onConfirm);
    void BindABRow(ABRow& row, const char* dropdown, const char* input, const char* button);
    void FillABRow(ABRow& row, std::vector<std::string> tests);
    void ShowABGroup(ABRow& row, int index);
};

}  // namespace tovanest
