// A nested class of AgileManager: ui/animation/AgileManager.h includes its nested classes, in order, at its
// end; it comes first here, outside the guard, so that this header may be included on its own.
#include "ui/animation/AgileManager.h"

#ifndef TOVANEST_UI_MODE3AGILE_H
#define TOVANEST_UI_MODE3AGILE_H

#include <string>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "ui/animation/Fluent.h"

namespace tovanest {

// An agile played on a stand-in: the caller's object is hidden and a copy from the current
// state's pool, named "Agile_" + the copy's name, plays in its place (the object's parent, world
// position, local scale and rotation). At the completion the object is shown again and the copy
// is destroyed once no mode waits.
class AgileManager::Mode3Agile : public AgileManager::Fluent<AgileManager::Mode3Agile> {
public:
    UIAgileObject* GetAgile() override;
    void PlayAgile() override;
    platform::SceneObject* Target() const { return m_target.get(); }
    platform::SceneObject* Clone() const { return m_cloneTarget.get(); }

    platform::Ref<platform::SceneObject> m_target;
    platform::Ref<platform::SceneObject> m_cloneTarget;

protected:
    friend class AgileManager;
    Mode3Agile() = default;
    void Prepare(const std::string& agileName, platform::SceneObject* obj);
    void ReleasePlay() override;
    platform::SceneObject* TimedObject() const override { return m_target.get(); }
    void TimedStart() override;
    void TimedRelease() override;
};

}  // namespace tovanest

#endif  // TOVANEST_UI_MODE3AGILE_H
