/*
 * Plays one reward icon's flight on the animation manager, or runs both callbacks in order when no
 * animation can be had.
 */
#include "player/RewardFlight.h"

#include <string>
#include <utility>

#include "framework/services/GameDebug.h"
#include "platform/scene/SceneObject.h"
#include "ui/animation/AgileDB.h"
#include "ui/animation/AgileManager.h"
#include "ui/animation/Mode2Agile.h"

namespace tovanest {

void RewardFlight::Fly(const char* preset, platform::SceneObject* obj, platform::Vector3 from, platform::Vector3 to, float delay,
                       std::function<void()> onStart, std::function<void()> onDone) {
    const AgileDB* db = AgileDB::Instance();
    // With no animation database the preset cannot be checked here, so the flight is still tried
    // and the null test on its result decides.
    const bool playable = obj != nullptr && (db == nullptr || db->GetAgile(preset) != nullptr);
    if (obj != nullptr && !playable) GameDebug::LogError("RewardFlight", std::string("missing animation preset ") + preset);
    AgileManager::Mode2Agile* mode = playable ? AgileManager::Mode2(preset, obj) : nullptr;
    if (mode == nullptr) {
        if (onStart) onStart();
        if (onDone) onDone();
        return;
    }
    // The object is shown before the caller's callback runs, so an icon may wait hidden through
    // its delay.
    mode->MoveFromTo(from, to)->Delay(delay)->OnStart([start = std::move(onStart)](platform::SceneObject* played) {
        if (played != nullptr) played->setActive(true);
        if (start) start();
    });
    mode->OnAllComplete(std::move(onDone));
    mode->Play();
}

}  // namespace tovanest
