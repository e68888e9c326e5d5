// A nested class of AgileManager: ui/animation/AgileManager.h includes its nested classes, in order, at its
// end; it comes first here, outside the guard, so that this header may be included on its own.
#include "ui/animation/AgileManager.h"

#ifndef TOVANEST_UI_MODE2AGILE_H
#define TOVANEST_UI_MODE2AGILE_H

#include <string>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "ui/animation/Fluent.h"

namespace tovanest {

// An agile played in place on the caller's object (given an agile object when it has none). The
// object is activated when the play starts and stays where and as the agile leaves it.
class AgileManager::Mode2Agile : public AgileManager::Fluent<AgileManager::Mode2Agile> {
public:
    // Makes the play act on another object from now on: the path, overrides, triggers and the
    // agile itself then go to it. Allowed only while the start callback runs, otherwise throws
    // std::logic_error "ChangeTarget只能在OnStart的 回调 中调用!". No object answers none and
    // leaves the agile object as it was; otherwise the mode.
    Mode2Agile* ChangeTarget(platform::SceneObject* target);
    platform::SceneObject* Target() const { return m_target.get(); }

    UIAgileObject* GetAgile() override;
    void PlayAgile() override;

    platform::Ref<platform::SceneObject> m_target;

protected:
    friend class AgileManager;
    Mode2Agile() = default;
    void Prepare(const std::string& agileName, platform::SceneObject* target);
    void ReleasePlay() override;
    platform::SceneObject* TimedObject() const override { return m_target.get(); }
    void TimedStart() override;
    bool TimedHasNothing() const override { return !m_target; }
};

}  // namespace tovanest

#endif  // TOVANEST_UI_MODE2AGILE_H
