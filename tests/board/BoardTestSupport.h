#pragma once

// Shared set-up of board and level tests.

#include <cstddef>

#include "board/GameArea.h"
#include "board/GameElements.h"
#include "board/GameRule.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"

namespace tovanest::testing {

// For its lifetime: an editor device (so game errors reach the engine log) and a captured log.
class EditorLogCapture {
public:
    EditorLogCapture() {
        m_profile.isEditor = true;
        platform::DeviceProfile::install(&m_profile);
        platform::Log::setCapture(true);
        platform::Log::clear();
    }
    ~EditorLogCapture() {
        platform::Log::setCapture(false);
        platform::DeviceProfile::install(nullptr);
    }
    EditorLogCapture(const EditorLogCapture&) = delete;
    EditorLogCapture& operator=(const EditorLogCapture&) = delete;

private:
    platform::DeviceProfile m_profile;
};

// An empty board whose element layers are the rule book's defaults.
inline void InitWithDefaultLayers(GameArea& area) {
    area.Init();
    for (int e = 0; e < GameArea::ElementCount; ++e) {
        area.ElementLayerIndex[static_cast<std::size_t>(e)] = GameRule::GetElementLayer(static_cast<GameElements>(e));
    }
}

}  // namespace tovanest::testing
