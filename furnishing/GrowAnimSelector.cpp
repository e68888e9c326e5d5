/*
 * Plays one part's grow preset through AgileManager, or just shows the part through a timer when
 * the preset is not available. On both paths the part is activated when its turn comes, before
 * `onStart` runs, so the caller can hide it beforehand.
 */
#include "furnishing/GrowAnimSelector.h"

#include <utility>

#include "framework/services/GameDebug.h"
#include "framework/util/Timer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "ui/animation/AgileDB.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {

void GrowAnimSelector::registerType() {
    platform::ComponentRegistry::registerComponent<GrowAnimSelector>("GrowAnimSelector", jsonFields);
}

std::string GrowAnimSelector::GetAgileName() const {
    return agile == SelectAgile::BasicAgile ? kBasicAgile : "";
}

bool GrowAnimSelector::HasPlayingChannel() const {
    // Rotation and colour count only if the preset family has them: for BasicAgile, ticking
    // nothing but `rotation` and `color` still gives false.
    return alpha || scale || position || (rotation && !NoRotationAgile()) || (color && !NoColorAgile());
}

void GrowAnimSelector::Play(float delay, Callback onStart, Callback callBack) {
    if (!HasPlayingChannel()) GameDebug::LogError("GrowAnimSelector", "至少要勾选一个动画播放类型!");
    platform::SceneObject* part = &gameObject();
    const AgileDB* presets = AgileDB::Instance();
    if (!presets || !presets->Contains(GetAgileName())) {
        // No preset to play (no animation data loaded): the part shows, grown, at its turn.
        Timer::AddDelayFunc(delay, [part = platform::Ref<platform::SceneObject>(part), onStart = std::move(onStart),
                                    callBack = std::move(callBack)] {
            // The part may be destroyed during the delay; the callbacks run even then, so a
            // sequence waiting on them still goes on.
            if (platform::SceneObject* shown = part.get()) shown->setActive(true);
            if (onStart) onStart();
            if (callBack) callBack();
        });
        return;
    }
    AgileManager::Mode2Agile* play = AgileManager::Mode2(GetAgileName(), part);
    // Ignore takes the channels to leave out, hence the negations; its order (position, scale,
    // alpha, rotation, color) differs from that of the fields.
    play->Ignore(!position, !scale, !alpha, !rotation, !color)->Delay(delay);
    play->OnStart([part = platform::Ref<platform::SceneObject>(part), onStart = std::move(onStart)](platform::SceneObject*) {
        if (platform::SceneObject* shown = part.get()) shown->setActive(true);
        if (onStart) onStart();
    });
    if (callBack) play->OnAllComplete(std::move(callBack));
    play->Play();
}

}  // namespace tovanest
