// A nested class of AgileManager: ui/animation/AgileManager.h includes its nested classes, in order, at its
// end; it comes first here, outside the guard, so that this header may be included on its own.
#include "ui/animation/AgileManager.h"

#ifndef TOVANEST_UI_MODEGROUP_H
#define TOVANEST_UI_MODEGROUP_H

#include <functional>
#include <string>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Vector3.h"

namespace tovanest {

// A group of presets with one set-up: member i waits `m_dely` x i seconds and gets the group's
// time scale, path target, scale and rotation targets. The first member to finish is reported
// to `OnComplete` and sends the group back to its pool; `IsOmega` marks the last member.
class AgileManager::ModeGroup {
public:
    struct GroupEventArgs {
        platform::SceneObject* obj = nullptr;  // the member's object (in-place groups)
        int index = 0;                         // member number from 0
        bool IsOmega = false;                  // the last member
    };
    using GroupCallback = std::function<void(const GroupEventArgs&)>;

    virtual ~ModeGroup() = default;
    ModeGroup(const ModeGroup&) = delete;
    ModeGroup& operator=(const ModeGroup&) = delete;

    virtual ModeGroup* MoveTo(platform::Vector3 pos);
    virtual ModeGroup* ScaleTo(platform::Vector3 scale);
    virtual ModeGroup* RotateTo(platform::Vector3 rotate);
    virtual ModeGroup* OnComplete(GroupCallback onComplete);
    virtual ModeGroup* OnStart(GroupCallback onStart);
    virtual ModeGroup* SetTimeScale(float timeScale);
    virtual ModeGroup* DelySapce(float space);
    // Starts the members; the base throws std::logic_error "不要调用基类的Play方法!".
    virtual void Play();

    std::string m_agileName;
    bool m_isfree = false;
    float m_dely = 0;
    float m_timeScale = 1;
    platform::Vector3 m_moveTo = defaultPos;
    platform::Vector3 m_scaleTo = defaultPos;
    platform::Vector3 m_rotateTo = defaultPos;
    GroupCallback m_onComplete;
    GroupCallback m_onStart;

protected:
    friend class AgileManager;
    ModeGroup() = default;
    void Reset();
    void PrepareGroup(const std::string& agile);
    // The set-up shared by every member, steps 2 to 5: delay, reports, overrides, play.
    template <class Mode>
    void StartMember(Mode& member, int index, int count, platform::SceneObject* obj);
    // A member's completion: reported once, then the group goes back to its pool.
    void Report(unsigned generation, int index, int count, platform::SceneObject* obj);
    virtual void ReturnToPool() = 0;

    unsigned m_generation = 0;  // changes whenever the group is prepared
};

}  // namespace tovanest

#endif  // TOVANEST_UI_MODEGROUP_H
