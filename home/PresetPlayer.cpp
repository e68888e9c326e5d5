/*
 * Starts a named animation on an object, or runs the completion at once when nothing can be
 * played.
 */
#include "home/PresetPlayer.h"

#include <utility>

#include "framework/GameDebug.h"
#include "platform/scene/SceneObject.h"
#include "ui/AgileDB.h"
#include "ui/AgileManager.h"
#include "ui/Mode2Agile.h"

namespace tovanest {

void PresetPlayer::Play(const std::string& preset, platform::SceneObject* target, std::function<void()> onComplete,
                        float delay) {
    const AgileDB* db = AgileDB::Instance();
    // A null database passes this test and goes on to the manager; only installed data that lacks
    // the preset stops here.
    if (!target || (db && !db->GetAgile(preset))) {
        if (target) GameDebug::LogError("PresetPlayer", "missing animation preset " + preset);
        if (onComplete) onComplete();
        return;
    }
    AgileManager::Mode2Agile* mode = AgileManager::Mode2(preset, target);
    if (delay > 0) mode->Delay(delay);
    if (onComplete) mode->OnAllComplete(std::move(onComplete));
    mode->Play();
}

}  // namespace tovanest
