#pragma once

#include "platform/scene/Behaviour.h"

namespace tovanest {

// The start scene's placeholder behaviour: one info line every 60 frames, so a run can be seen
// to be alive (600 frames give 10 lines).
class StartHeartbeat : public platform::Behaviour {
public:
    static constexpr int kInterval = 60;
    static void registerType();

    void update() override;

private:
    int m_frames = 0;
};

}  // namespace tovanest
