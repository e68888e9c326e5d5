#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Vector3.h"
#include "ui/tutorial/ContinueType.h"
#include "ui/tutorial/FtueData.h"
#include "ui/tutorial/TriggerType.h"
#include "ui/windows/UIWindowManager.h"

namespace platform {
class Camera;
class SceneObject;
}  // namespace platform

namespace tovanest {

// The engine of the guided tutorials. It holds the tutorial records of the two data assets (home
// and window tutorials first, then level tutorials), decides when one applies (a trigger), keeps
// at most one prepared or running at a time (the prepared request), remembers the finished ones
// under the stored preference "FinishedFtue", routes the player's taps to the running tutorial
// and leaves the presentation to an adapter (the overlay window UIFtue).
//
// Records that the overlay could not play (FtueData::FTUE::Problem) are dropped when their asset
// is merged, with a logged error, so they are never chosen.
//
// One instance, made by the start screen; a second one is not registered and loads nothing. The
// switch, the load flags and the prepared request are class-wide and go back to their start
// values when the registered instance is destroyed. Main thread only.
class FtueManager {
public:
    enum class FtueState { None = 0, Prepare = 1, Playing = 2, WaitingAction = 3, Pause = 4, End = 5 };

    class FtuePrepare;   // ui/tutorial/FtuePrepare.h
    class IFtueAdapter;  // ui/tutorial/IFtueAdapter.h

    // The stored preference of the finished ids.
    static constexpr const char* FinishedFTUE = "FinishedFtue";

    static FtueManager* Instance;
    // The main switch (the feature switch Ftue); off: nothing triggers or starts.
    static bool IsOpen;
    // Each data asset is merged once.
    static bool LoadedMapData;
    static bool LoadedStageData;

    // Becomes Instance when there is none, and then reads the finished ids.
    FtueManager();
    ~FtueManager();
    FtueManager(const FtueManager&) = delete;
    FtueManager& operator=(const FtueManager&) = delete;

    // Reads the finished ids again from "FinishedFtue".
    void Init();
    // Merges "MapFtueData" of "datas/gamedatas" (once). A missing asset is logged and the flag
    // stays down.
    void LoadMapData();
    // Merges "StageFtueData" of "datas/stage" (once), likewise.
    void LoadStageData();
    // Appends the playable records of an asset to the merged list; `source` names it in the log.
    void Merge(const FtueData& data, std::string_view source);
    // Blank text keeps the list; otherwise the list becomes the ids of the ","-separated text
    // (empty pieces dropped, a piece that is not a decimal integer logged and skipped).
    void LoadFinishId(std::string_view text);
    bool IsFinishedFTUE(int id) const;
    const std::vector<int>& FinishedIds() const { return m_finishedIds; }
    const FtueData& Datas() const { return m_Datas; }

    // Installs the presentation; the engine holds it weakly.
    void SetFtue(std::weak_ptr<IFtueAdapter> adapter);
    FtueState State() const { return m_state; }
    // Raised with the new state on every change.
    UIWindowManager::Hook<void(FtueState)> OnStateChanged;

    // A new empty request builder.
    static std::shared_ptr<FtuePrepare> Prepare();
    // The prepared or running request, or none.
    static FtuePrepare* Prepared() { return m_prepare.get(); }

    // An adapter is installed and the state is neither None nor End.
    bool Working() const;
    // Presents the prepared tutorial when its trigger type is `type` (also again while it runs).
    bool Start(TriggerType type);
    // In WaitingAction with an adapter: the adapter's answer; otherwise false.
    bool IsFtueObj(const std::vector<platform::SceneObject*>& objects);
    // In WaitingAction with an adapter: hands the touched objects to it.
    void OnEventTrigger(const std::vector<platform::SceneObject*>& objects);
    // With a prepared request and an adapter: the adapter's answer; otherwise false.
    bool IsAction(ContinueType action);
    // Called by the adapter: the step waits for the player / the step's action has happened.
    void WaitingAction() { ChangeState(FtueState::WaitingAction); }
    void Pause() { ChangeState(FtueState::Pause); }
    void ChangeState(FtueState state);
    // Goes on after a pause (the board has settled after a drag step).
    void ContinuePauseFtue();
    // Ends the running tutorial: records it as finished unless it is a level tutorial ended
    // without saving (skipped), takes the presentation down, runs the completion callbacks.
    void End(bool saveFinished = true);
    // Writes the finished ids to "FinishedFtue".
    void Save();
    // Marks a tutorial done without playing it.
    void JumpFtue(int id);
    // Whether the first level tutorial of the stage and variant exists (and, unless
    // ignoreFinish, is not finished).
    bool HasStageFtue(int stageNum, int dimension, bool ignoreFinish = false) const;
    // Runs once, at the next End.
    void SetOnFinish(std::function<void()> callback) { m_onFinish = std::move(callback); }
    // Per frame: while a prepared tutorial waits for an action, a new tap is cast through every
    // camera and the first hit carrying an enabled FtuePressReceiver (on itself or a parent)
    // reaches the adapter.
    void Update();

    // While set, Trigger also chooses finished tutorials and End records nothing; End clears it.
    bool isTestMode = false;

private:
    friend class FtuePrepare;

    std::shared_ptr<IFtueAdapter> Adapter() const { return m_adapter.lock(); }
    void LoadAsset(const char* bundle, const char* asset, bool& loaded);

    static std::shared_ptr<FtuePrepare> m_prepare;
    static bool m_isTouching;
    static platform::Vector3 m_touchPos;

    FtueData m_Datas;
    std::vector<int> m_finishedIds;  // in the order they were finished
    std::weak_ptr<IFtueAdapter> m_adapter;
    FtueState m_state = FtueState::None;
    std::function<void()> m_onFinish;
};

}  // namespace tovanest

#include "ui/tutorial/FtuePrepare.h"
#include "ui/tutorial/IFtueAdapter.h"
