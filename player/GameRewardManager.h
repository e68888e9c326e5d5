#pragma once

#include <stdexcept>

#include "framework/App.h"
#include "framework/State.h"
#include "player/UINewItem.h"

namespace tovanest {

// The rewards granted together and their reveal. Not there yet: the rewards themselves (the
// pending list, the grants and their counters); the builder keeps the reveal's gift box and title
// and Show opens the reveal window. Nothing makes the object yet.
class GameRewardManager {
public:
    // How the reveal window opens (the window manager's pop mode is 1).
    enum class ShowMode { Pop = 1 };
    // The reveal's title kind; only the VIP-privilege title (2) is asked for so far.
    enum class ETitle { VipPrivilege = 2 };

    // Throws "重复的单例!" when one exists.
    GameRewardManager() {
        if (Instance) throw std::logic_error("重复的单例!");
        Instance = this;
    }
    ~GameRewardManager() {
        if (Instance == this) Instance = nullptr;
    }
    GameRewardManager(const GameRewardManager&) = delete;
    GameRewardManager& operator=(const GameRewardManager&) = delete;

    static inline GameRewardManager* Instance = nullptr;

    // The gift box of the next reveal; ids of 0 and below are ignored.
    GameRewardManager& BoxId(int id) {
        if (id > 0) m_boxId = id;
        return *this;
    }
    GameRewardManager& SetTitle(ETitle title) {
        m_title = title;
        return *this;
    }
    // Opens the reveal as a popped window of the current screen.
    void Show(ShowMode /*mode*/) {
        State* state = App::Instance ? App::Instance->CurentState() : nullptr;
        if (state) state->UI.Pop<UINewItem>();
    }

    int m_boxId = 0;
    ETitle m_title = ETitle::VipPrivilege;
};

}  // namespace tovanest
