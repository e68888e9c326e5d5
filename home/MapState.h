#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "framework/app/State.h"
#include "furnishing/RoomScreen.h"

namespace tovanest {

// The home screen and the house. Entered from the login window and from the level screens with
// a room index (-1: the room the player last viewed), and reloaded in place for a room switch.
// On every entry from another state it refreshes which live features are active; every load
// shows the loading window, loads the room's bundles behind it, and when loading is done enters
// the room, registers the home pop-ups and decides whether a brand-new player goes straight into
// the first level or sees the new-room ceremony. The application keeps the first object for the
// run and takes only the room index from later ones.
// Not there yet: the ad service's start and its purchase tags, the step tables' load, the
// pre-download rules' remote bundles beyond the settings' list, and the develop-mode keys.
class MapState : public State, public RoomScreen {
public:
    explicit MapState(int roomIndex = -1);

    // Told the name of every step of the feature detection and of the load completion as soon as
    // it has run (none: nothing).
    static inline std::function<void(std::string_view step)> StepTrace;

    int GetCurrentRoomIndex() const override { return m_roomIndex; }
    // A fresh install at stage 1 goes straight into its first level, once per run.
    bool NeedEnterGame();
    // The new-room ceremony is due for the room being built.
    bool NeedPopAcceptRoom() const override;

    void OnPreLoad(State* fromState) override;
    void OnLoadStateParameters(State& newState) override;

protected:
    void OnReloadComplete() override;
    void OnLoadComplete() override;
    void OnFirstLoadStart() override;
    void OnSecondLoadStart() override;
    void OnUnLoad() override;
    void OnUpdate() override;
    void OnSubscribeBundleLoaded(const std::string& bundle, int targetCount, int loadedCount) override;

private:
    struct Step {
        const char* name;
        void (*run)(MapState&);
    };
    static const Step kPreLoadSteps[];
    static const Step kLoadCompleteSteps[];
    void Run(const Step& step);

    void SubscribeBundles();
    void RegisterPreDownloadRules();
    void MapStart(bool first);
    void EnterAction(bool first);
    void LoadHomeData();
    void LoadTimeEvent();
    void ReleaseRoom();

    int m_roomIndex = -1;
    int m_oldRoomIndex = -1;
    bool m_isReload = false;
    bool m_needSyncMessage = false;
    bool needEnterGame = true;
};

}  // namespace tovanest
