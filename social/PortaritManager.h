#pragma once

#include <string>

namespace tovanest {

// The built-in player portraits and portrait frames: the player's chosen ids, kept in the local
// store, and the sprite names of ids. Random picks draw from the engine's seeded generator.
class PortaritManager {
public:
    enum class EPortaritType : int {
        Normal = 0,  // the built-in set
        FB = 1,      // the set shown for social-network players
    };

    static constexpr int PortraitCount = 10;
    static constexpr int PortraitCount_FB = 62;
    static constexpr int PortraitFrameCount = 4;

    static constexpr const char* kUserPortraitKey = "UserPortrait";
    static constexpr const char* kUserPortraitFrameKey = "UserPortraitFrame";

    // One portrait reference; an id of -1 takes a random id of the set.
    struct Portarit {
        int id = 0;
        EPortaritType type = EPortaritType::Normal;

        Portarit(EPortaritType portraitType, int portraitId)
            : id(portraitId == -1 ? GetRandomPortrait(portraitType) : portraitId), type(portraitType) {}
    };

    PortaritManager() = delete;

    static void SetUserPortrait(int id);
    // The stored portrait id, 3 on a fresh install.
    static int GetUserPortrait();
    static int GetUserDefaultPortrait() { return 3; }
    static int GetDefaultPortrait() { return 1; }
    // "portrait" + the stored id; an id above the set's size is replaced by a random one for
    // this call (ids of 0 or below stay).
    static std::string GetUserPortraitString();
    // Normal: "portrait" + id, FB: "portrait_" + id; an id above the set's size is replaced by a
    // random id of the set.
    static std::string GetPortraitString(EPortaritType type, int id);
    // A random id of the set, both ends included.
    static int GetRandomPortrait(EPortaritType type);

    static void SetUserPortraitFrame(int id);
    // The stored frame id, 2 on a fresh install.
    static int GetUserPortraitFrame();
    static int GetUserDefaultPortraitFrame() { return 2; }
    static int GetDefaultPortraitFrame() { return 1; }
    // "portrait_frame" + the id, unchecked.
    static std::string GetUserPortraitFrameString();
    static std::string GetPortraitFrameString(int id);
    static int GetRandomPortraitFrame();
};

}  // namespace tovanest
