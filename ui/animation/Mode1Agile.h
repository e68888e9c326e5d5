// A nested class of AgileManager: ui/animation/AgileManager.h includes its nested classes, in order, at its
// end; it comes first here, outside the guard, so that this header may be included on its own.
#include "ui/animation/AgileManager.h"

#ifndef TOVANEST_UI_MODE1AGILE_H
#define TOVANEST_UI_MODE1AGILE_H

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Vector2.h"
#include "platform/scene/Vector3.h"
#include "ui/animation/AgileMode1Type.h"
#include "ui/animation/Fluent.h"

namespace tovanest {

// A flight across the screen on a pooled carrier of the animation panel: a sprite by name
// (`Image`) or a given scene object hung inside it (`Object`). Every position given to it is in
// the world of whichever camera shows the point; it is converted into the animation camera's
// world through the screen, each point with its own camera.
//
// At play the carrier is placed, scaled to `defaultScale` (an `Image` size or a carried UI
// element changes that), given a sorting order (the order band unless `Depth` gave one of 2 or
// more; -1 disables its sorting group), shows its sprite or takes the carried object, starts its
// merged flights, and plays; unless `BanOriginal`, the carrier gets its start transform back at
// the end. The start callback gets the carrier. The completion releases it (`Release`): the
// carrier goes back to the state's pool (active, scale 0), the carried object back to the pool
// that made it or, when no pool made it, to the manager's destroy list.
class AgileManager::Mode1Agile : public AgileManager::Fluent<AgileManager::Mode1Agile> {
public:
    using Fluent<Mode1Agile>::Depth;

    // Kind `Object`, without or with a carried object. Throws std::logic_error
    // "调用错误!Object和Image为互斥方法!" on a mode set up for an image.
    Mode1Agile* Object();
    Mode1Agile* Object(platform::SceneObject* obj);
    // Kind `Image`. Throws std::logic_error "调用错误!Object和Image为互斥方法!" on a mode set up
    // for an object; with a size, "调用错误!当Atlas为Object时 不能调用Image". A size other than
    // (0, 0) becomes the carrier's scale (size.x, size.y, 0).
    Mode1Agile* Image(const std::string& spriteName);
    Mode1Agile* Image(const std::string& spriteName, platform::Vector2 sacle);
    Mode1Agile* Order(AgileOrder o);
    // Flies under `parent` (keeping its world position, back under its own parent at release)
    // with sorting order `depth`.
    Mode1Agile* Depth(platform::Transform* parent, int depth);
    Mode1Agile* ChangeAgile(const std::string& agile);
    Mode1Agile* SetStartPos(platform::Vector3 pos);          // converted
    Mode1Agile* SetStartLocalPos(platform::Vector3 localpos);  // added to the placed position
    Mode1Agile* SetStartScale(platform::Vector3 scale);
    Mode1Agile* SetStartRotate(platform::Vector3 rotate);
    // Merged flights start with this one, each group hanging under the carrier of the group
    // before it (the first under this carrier). `Merge` opens a group, `MergeBrother` adds to
    // the last one opened (and is never played without one). The forms with a name make a new
    // flight: kind `Object` without a sprite, or kind `Image` with the sprite (and size).
    Mode1Agile* Merge(Mode1Agile* mode1);
    Mode1Agile* Merge(const std::string& agileName);
    Mode1Agile* Merge(const std::string& agileName, const std::string& spriteName);
    Mode1Agile* Merge(const std::string& agileName, const std::string& spriteName, platform::Vector2 size);
    Mode1Agile* MergeBrother(Mode1Agile* mode1);
    Mode1Agile* MergeBrother(const std::string& agileName);
    Mode1Agile* MergeBrother(const std::string& agileName, const std::string& spriteName);
    Mode1Agile* MergeBrother(const std::string& agileName, const std::string& spriteName, platform::Vector2 size);

    void GoOn(const std::string& agile) override;
    UIAgileObject* GetAgile() override;
    void PlayAgile() override;
    // The carrier's object (the carried object for a timed stand-in); none before a play.
    platform::SceneObject* GetTrans() const;
    // Gives the carrier, the carried object and the mode back (for a holder that ends a held or
    // running flight itself, with two nones: no callback runs). Nothing happens on a mode that is
    // given back already.
    void Release(UIAgileObject* agileObj = nullptr, platform::SpriteRenderer* spriteRenderer = nullptr);
    // The first enabled camera, in drawing order, that shows the point inside the screen; else
    // the first camera of that list. Writes the screen size into the manager.
    static platform::Camera* GetWorkingCamera(platform::Vector3 worldPos);
    // A point of the working camera's world in the animation camera's world (unchanged without
    // an animation camera).
    static platform::Vector3 ToAgileWorld(platform::Vector3 worldPos);

    platform::Ref<platform::Transform> m_parent;
    platform::Ref<platform::Transform> m_saveParent;
    platform::Ref<platform::SceneObject> m_obj;
    platform::Vector2 m_scale;
    std::string m_image;
    AgileMode1Type m_mode1Type = AgileMode1Type::None;
    AgileOrder m_order = Low;
    platform::Vector3 m_startWorldPos = defaultPos;
    platform::Vector3 m_startLocalPos = defaultPos;
    platform::Vector3 m_startRotate = defaultPos;
    platform::Vector3 m_startScale = defaultPos;
    float m_startAlpha = 1;
    std::deque<std::shared_ptr<std::vector<Mode1Agile*>>> m_mergeItems;
    std::shared_ptr<std::vector<Mode1Agile*>> m_currentMerges;

protected:
    friend class AgileManager;
    Mode1Agile();
    void Reset() override;
    void Prepare(const std::string& agileName);
    void DelaySlot(float dely) override;
    void MoveFromToSlot(platform::Vector3 from, platform::Vector3 to) override;
    void ThenMoveToSlot(platform::Vector3 to) override;
    void MoveToSlot(platform::Vector2 to) override;
    void RotateToPositionSlot(platform::Vector3 targetPos, platform::Vector3 startRotateOffSet) override;
    void ReleasePlay() override { Release(m_agileObj.get(), m_spriteRenderer.get()); }
    void OnNothingToPlay() override;
    platform::SceneObject* TimedObject() const override { return m_obj.get(); }
    void TimedStart() override;
    void TimedRelease() override;

private:
    Mode1Agile* MakeMerged(const std::string& agileName, const std::string* spriteName, const platform::Vector2* size);
    void ApplyOrder(platform::SceneObject& carrier, UIAgileObject& agile);
    void ShowSprite(platform::SceneObject& carrier);
    void TakeObject(platform::SceneObject& carrier);
    void StartMerges();
    static platform::SpriteRenderer* FirstSprite(platform::SceneObject& carrier);

    platform::Ref<platform::SpriteRenderer> m_spriteRenderer;  // the renderer showing the sprite
};

}  // namespace tovanest

#endif  // TOVANEST_UI_MODE1AGILE_H
