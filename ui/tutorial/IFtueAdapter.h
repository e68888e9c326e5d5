#pragma once

#include <vector>

#include "ui/tutorial/ContinueType.h"
#include "ui/tutorial/FtueData.h"
#include "ui/tutorial/FtueManager.h"

namespace platform {
class Camera;
class SceneObject;
}  // namespace platform

namespace tovanest {

// What the tutorial engine asks of its presentation (the overlay window UIFtue). The engine
// holds it weakly: once the presentation is gone the engine has none.
class FtueManager::IFtueAdapter {
public:
    virtual ~IFtueAdapter() = default;

    // The tutorial to present.
    virtual void SetData(const FtueData::FTUE& record) = 0;
    // Begin presenting from the first step.
    virtual void Start() = 0;
    // Take the presentation down.
    virtual void End() = 0;
    // The player touched these objects.
    virtual void OnEventTrigger(const std::vector<platform::SceneObject*>& objects) = 0;
    // Whether these are the objects the current step waits for.
    virtual bool IsFtueObj(const std::vector<platform::SceneObject*>& objects) = 0;
    // Go on after a pause.
    virtual void ContinuePauseFtue() = 0;
    // The camera under which the current step's target lives.
    virtual platform::Camera* GetCamera() = 0;
    // Whether the current step waits for this kind of action.
    virtual bool IsAction(ContinueType action) = 0;
};

}  // namespace tovanest
