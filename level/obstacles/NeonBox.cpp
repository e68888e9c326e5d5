#include "level/obstacles/NeonBox.h"

#include "board/GameArea.h"
#include "framework/Timer.h"

namespace tovanest::stage {

void ListNeonBox::SetChangeColor(GameArea& area) {
    if (neonBoxs.empty()) return;
    m_startTime = Timer::GetSysTimeSinceStartUp();
    area.waitChangeNeonBoxColor = true;
}

void ListNeonBox::Update(GameArea& area) {
    if (Timer::GetSysTimeSinceStartUp() < m_startTime + m_delay) return;
    // Not there yet: each box's own colour change (the neon box's rules); the request is answered
    // and the board stops waiting.
    area.waitChangeNeonBoxColor = false;
}

}  // namespace tovanest::stage
