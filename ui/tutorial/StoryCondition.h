#pragma once

#include "platform/json/Record.h"
#include "platform/scene/Behaviour.h"

namespace tovanest {

// A marker that story templates carry: when a story scene is meant to play. Data only; nothing
// in the program reads it yet.
class StoryCondition : public platform::Behaviour {
public:
    enum class Trigger {
        None = 0,
        FirstPlay = 1,
        FinishStage = 2,
        UnlockPoint = 3,
        UnlockPointCount = 4,
        UnlockItem = 5,
        EnterRoom = 6,
        FinishRoom = 7,
        ClickEvent = 8,
    };

    // Registers "StoryCondition" with the fields trigger, chapterId, roomId, stage, furnitureId
    // and furnitureCount.
    static void registerType();

    Trigger trigger = Trigger::None;
    int chapterId = 0;
    int roomId = 0;
    int stage = 0;
    int furnitureId = 0;
    int furnitureCount = 0;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(trigger),     PJ_FIELD(chapterId),
                                                              PJ_FIELD(roomId),      PJ_FIELD(stage),
                                                              PJ_FIELD(furnitureId), PJ_FIELD(furnitureCount)};
};

}  // namespace tovanest
