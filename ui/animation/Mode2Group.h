// A nested class of AgileManager: ui/animation/AgileManager.h includes its nested classes, in order, at its
// end; it comes first here, outside the guard, so that this header may be included on its own.
#include "ui/animation/AgileManager.h"

#ifndef TOVANEST_UI_MODE2GROUP_H
#define TOVANEST_UI_MODE2GROUP_H

#include <string>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "ui/animation/ModeGroup.h"

namespace tovanest {

// One in-place preset of one agile per object; the reports carry the member's object.
class AgileManager::Mode2Group : public AgileManager::ModeGroup {
public:
    void Play() override;

    std::vector<platform::Ref<platform::SceneObject>> m_objs;

protected:
    friend class AgileManager;
    Mode2Group() = default;
    void Prepare(const std::string& agile, const std::vector<platform::SceneObject*>& objs);
    void ReturnToPool() override;
};

}  // namespace tovanest

#endif  // TOVANEST_UI_MODE2GROUP_H
