/*
 * Starts a named preset on an object through AgileManager, or finishes at once when there is
 * nothing to play it on or with.
 */
#include "ui/animation/PresetPlayer.h"

#include <utility>

#include "framework/services/GameDebug.h"
#include "platform/scene/SceneObject.h"
#include "ui/animation/AgileDB.h"
#include "ui/animation/AgileManager.h"
#include "ui/animation/Mode2Agile.h"

namespace tovanest {

void PresetPlayer::Play(const std::string& preset, platform::SceneObject* target, std::function<void()> onComplete,
                        float delay) {
    const AgileDB* db = AgileDB::Instance();
    // Having no database is not a failure here: the call goes on to the manager. A null target
    // ends silently, as only a missing preset is logged.
    if (!target || (db && !db->GetAgile(preset))) {
        if (target) {
            GameDebug::LogError("PresetPlayer", "missing animation preset " + preset);
            target->setActive(true);
        }
        if (onComplete) onComplete();
        return;
    }
    AgileManager::Mode2Agile* mode = AgileManager::Mode2(preset, target);
    if (delay > 0) mode->Delay(delay);
    // The animation manager's timed stand-in leaves the object as it is: show it here too.
    mode->OnStart([](platform::SceneObject* started) {
        if (started) started->setActive(true);
    });
    // The callback is moved away here, so it must not be used below.
    if (onComplete) mode->OnAllComplete(std::move(onComplete));
    mode->Play();
}

}  // namespace tovanest
