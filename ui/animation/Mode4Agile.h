// A nested class of AgileManager: ui/animation/AgileManager.h includes its nested classes, in order, at its
// end; it comes first here, outside the guard, so that this header may be included on its own.
#include "ui/animation/AgileManager.h"

#ifndef TOVANEST_UI_MODE4AGILE_H
#define TOVANEST_UI_MODE4AGILE_H

#include <string>

#include "platform/scene/Vector2.h"
#include "ui/animation/AgileComplex.h"
#include "ui/animation/AgileMode1Type.h"
#include "ui/animation/Fluent.h"

namespace tovanest {

// A composite: a main carrier playing the first entry of an `AgileComplex` record, and one
// flying preset per further entry attached to it: the members of the first and second groups
// hang under the main carrier, those of each later group under the first carrier of the group
// before it. The record comes from `AgileManager::AddAgileComplex`; without one, `Play` throws.
class AgileManager::Mode4Agile : public AgileManager::Fluent<AgileManager::Mode4Agile> {
public:
    // The sprite (and size) of the last entry, unless `img` is "none".
    Mode4Agile* Image(AgileMode1Type atlas, const std::string& img, platform::Vector2 size);
    Mode4Agile* Image(AgileMode1Type atlas, const std::string& img);

    UIAgileObject* GetAgile() override;
    void PlayAgile() override;

    AgileComplex m_mergeData;
    AgileMode1Type m_atlas = AgileMode1Type::Image;
    std::string m_img = "none";
    platform::Vector2 m_size;

protected:
    friend class AgileManager;
    Mode4Agile() = default;
    void Prepare(const std::string& mergeAgile);
    void ReleasePlay() override;
    void OnNothingToPlay() override;
    platform::SceneObject* TimedObject() const override { return nullptr; }

private:
    void AttachMembers(platform::SceneObject& mainCarrier);
};

}  // namespace tovanest

#endif  // TOVANEST_UI_MODE4AGILE_H
