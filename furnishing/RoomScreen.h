#pragma once

namespace tovanest {

// The home screen as the rooms and their windows see it: the room it shows and whether the
// new-room ceremony is due. The home screen's state is one (ScreenStates::HomeState finds it).
class RoomScreen {
public:
    virtual ~RoomScreen() = default;

    virtual int GetCurrentRoomIndex() const = 0;
    // The new-room ceremony is due for the room being built.
    virtual bool NeedPopAcceptRoom() const = 0;
};

}  // namespace tovanest
