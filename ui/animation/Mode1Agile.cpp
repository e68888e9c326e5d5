/*
 * Plays an agile on a carrier object that either takes a scene object along or shows a sprite. The
 * set-up calls only store values, with world points converted for the agile camera as they come
 * in; PlayAgile then applies them to the carrier in a fixed order, starts the merged flights and
 * plays the agile. Release undoes this: it hides the carrier, gives the pooled objects back and
 * returns the instance itself to its pool. TimedStart and TimedRelease show and hide the bare
 * object without using a carrier.
 */
#include "ui/animation/Mode1Agile.h"

#include <stdexcept>
#include <vector>

#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/util/GameObjectPool.h"
#include "framework/app/State.h"
#include "framework/util/Timer.h"
#include "platform/device/Log.h"
#include "platform/device/Screen.h"
#include "platform/render/SortingGroup.h"
#include "ui/animation/AgileDB.h"

namespace tovanest {

using platform::SceneObject;
using platform::Transform;
using platform::Vector2;
using platform::Vector3;

namespace {

constexpr const char* kExclusive = "调用错误!Object和Image为互斥方法!";

// Null without an App; Release then skips the object pool.
State* CurrentState() { return App::Instance ? App::Instance->CurentState() : nullptr; }

}  // namespace

AgileManager::Mode1Agile::Mode1Agile() = default;

void AgileManager::Mode1Agile::Reset() {
    BaseMode::Reset();
    m_order = Low;
    // defaultPos marks a start value as not given; PlayAgile applies just those that IsUnset does
    // not report.
    m_startWorldPos = m_startLocalPos = m_startRotate = m_startScale = defaultPos;
}

void AgileManager::Mode1Agile::Prepare(const std::string& agileName) {
    PrepareFor(agileName);
    // Back to None so that either Object or Image may be chosen; a kind left from an earlier use
    // would make the other one throw.
    m_mode1Type = AgileMode1Type::None;
    m_image.clear();
    m_scale = Vector2();
    m_startAlpha = 1;
    m_parent.reset();
    m_saveParent.reset();
    m_obj.reset();
    m_spriteRenderer.reset();
    m_mergeItems.clear();
    m_currentMerges.reset();
}

// ---- set-up ------------------------------------------------------------------------------------

AgileManager::Mode1Agile* AgileManager::Mode1Agile::Object() {
    if (m_mode1Type == AgileMode1Type::Image) throw std::logic_error(kExclusive);
    m_mode1Type = AgileMode1Type::Object;
    return this;
}

AgileManager::Mode1Agile* AgileManager::Mode1Agile::Object(SceneObject* obj) {
    // Checks the kind first, so a throw leaves the carried object unchanged.
    Object();
    m_obj = obj;
    return this;
}

AgileManager::Mode1Agile* AgileManager::Mode1Agile::Image(const std::string& spriteName) {
    if (m_mode1Type == AgileMode1Type::Object) throw std::logic_error(kExclusive);
    m_mode1Type = AgileMode1Type::Image;
    m_image = spriteName;
    return this;
}

AgileManager::Mode1Agile* AgileManager::Mode1Agile::Image(const std::string& spriteName, Vector2 sacle) {
    if (m_mode1Type == AgileMode1Type::Object) throw std::logic_error("调用错误!当Atlas为Object时 不能调用Image");
    m_mode1Type = AgileMode1Type::Image;
    m_image = spriteName;
    m_scale = sacle;
    return this;
}

AgileManager::Mode1Agile* AgileManager::Mode1Agile::Order(AgileOrder o) {
    // Counts only when ApplyOrder falls back to a default order; a depth of -1 or of 2 and more
    // overrides it.
    m_order = o;
    return this;
}

AgileManager::Mode1Agile* AgileManager::Mode1Agile::Depth(Transform* parent, int depth) {
    m_parent = parent;
    m_agileOrder = depth;
    return this;
}

AgileManager::Mode1Agile* AgileManager::Mode1Agile::ChangeAgile(const std::string& agile) {
    m_agileName = agile;
    return this;
}

void AgileManager::Mode1Agile::DelaySlot(float dely) {
    m_delay = dely;
    if (dely > 0) {
        // Hides the object until TakeObject or TimedStart shows it again. This works only when
        // Object(obj) was called before the delay was set.
        if (SceneObject* obj = m_obj.get()) obj->setActive(false);
    }
}

AgileManager::Mode1Agile* AgileManager::Mode1Agile::SetStartPos(Vector3 pos) {
    // Converted now, with the cameras as they stand at this call, not when the play starts.
    m_startWorldPos = ToAgileWorld(pos);
    return this;
}

AgileManager::Mode1Agile* AgileManager::Mode1Agile::SetStartLocalPos(Vector3 localpos) {
    // Not converted: PlayAgile adds it to the carrier's local position as an offset.
    m_startLocalPos = localpos;
    return this;
}

AgileManager::Mode1Agile* AgileManager::Mode1Agile::SetStartScale(Vector3 scale) {
    m_startScale = scale;
    return this;
}

AgileManager::Mode1Agile* AgileManager::Mode1Agile::SetStartRotate(Vector3 rotate) {
    m_startRotate = rotate;
    return this;
}

void AgileManager::Mode1Agile::MoveFromToSlot(Vector3 from, Vector3 to) {
    // The flag is what ThenMoveTo asks for and what makes TimedStart place the object at m_from.
    if (m_fromToCallFlag) throw std::logic_error("MoveFromTo只能调用一次！");
    m_from = ToAgileWorld(from);
    m_to.push_back(ToAgileWorld(to));
    m_fromToCallFlag = true;
}

void AgileManager::Mode1Agile::ThenMoveToSlot(Vector3 to) {
    if (!m_fromToCallFlag) throw std::logic_error("调用MoveFromTo后才能调用ThenMoveTo");
    m_to.push_back(ToAgileWorld(to));
}

// Leaves m_fromToCallFlag alone, so a MoveFromTo may still follow; its target is then appended
// behind this point.
void AgileManager::Mode1Agile::MoveToSlot(Vector2 to) { m_to.push_back(ToAgileWorld(Vector3(to.x, to.y, 0.0f))); }

void AgileManager::Mode1Agile::RotateToPositionSlot(Vector3 targetPos, Vector3 startRotateOffSet) {
    m_rotateToPos = ToAgileWorld(targetPos);
    m_rotateStartOffset = startRotateOffSet;
}

// ---- merges ------------------------------------------------------------------------------------

AgileManager::Mode1Agile* AgileManager::Mode1Agile::MakeMerged(const std::string& agileName,
                                                              const std::string* spriteName, const Vector2* size) {
    Mode1Agile* merged = AgileManager::NewMode1();
    // Has to come before the kind is chosen, because Prepare clears the kind, the image and the
    // scale. A null spriteName selects the object kind; a null size leaves the scale at Vector2().
    merged->Prepare(agileName);
    if (!spriteName) merged->Object();
    else if (!size) merged->Image(*spriteName);
    else merged->Image(*spriteName, *size);
    return merged;
}

AgileManager::Mode1Agile* AgileManager::Mode1Agile::Merge(Mode1Agile* mode1) {
    // Each Merge opens a new group. The queue and m_currentMerges share the same vector, so a
    // later MergeBrother also reaches the group already queued. Merge(a), MergeBrother(b),
    // Merge(c) gives the groups {a, b} and {c}.
    m_currentMerges = std::make_shared<std::vector<Mode1Agile*>>();
    m_currentMerges->push_back(mode1);
    m_mergeItems.push_back(m_currentMerges);
    return this;
}

AgileManager::Mode1Agile* AgileManager::Mode1Agile::Merge(const std::string& agileName) {
    return Merge(MakeMerged(agileName, nullptr, nullptr));
}

AgileManager::Mode1Agile* AgileManager::Mode1Agile::Merge(const std::string& agileName, const std::string& spriteName) {
    return Merge(MakeMerged(agileName, &spriteName, nullptr));
}

AgileManager::Mode1Agile* AgileManager::Mode1Agile::Merge(const std::string& agileName, const std::string& spriteName,
                                                         Vector2 size) {
    return Merge(MakeMerged(agileName, &spriteName, &size));
}

AgileManager::Mode1Agile* AgileManager::Mode1Agile::MergeBrother(Mode1Agile* mode1) {
    // Without a Merge the group is not queued: the brother never plays.
    if (!m_currentMerges) m_currentMerges = std::make_shared<std::vector<Mode1Agile*>>();
    m_currentMerges->push_back(mode1);
    return this;
}

AgileManager::Mode1Agile* AgileManager::Mode1Agile::MergeBrother(const std::string& agileName) {
    return MergeBrother(MakeMerged(agileName, nullptr, nullptr));
}

AgileManager::Mode1Agile* AgileManager::Mode1Agile::MergeBrother(const std::string& agileName,
                                                                const std::string& spriteName) {
    return MergeBrother(MakeMerged(agileName, &spriteName, nullptr));
}

AgileManager::Mode1Agile* AgileManager::Mode1Agile::MergeBrother(const std::string& agileName,
                                                                const std::string& spriteName, Vector2 size) {
    return MergeBrother(MakeMerged(agileName, &spriteName, &size));
}

// ---- playing -----------------------------------------------------------------------------------

void AgileManager::Mode1Agile::GoOn(const std::string& agile) {
    BaseMode::GoOn(agile);
    // The kind, the carried object, the parent and the merges stay for the next leg.
    m_image.clear();
    m_scale = Vector2();
    // Unset again, so the next leg is not put back at the start values of the one before.
    m_startWorldPos = m_startLocalPos = m_startRotate = m_startScale = defaultPos;
}

UIAgileObject* AgileManager::Mode1Agile::GetAgile() { return Get(m_mode1Type); }

SceneObject* AgileManager::Mode1Agile::GetTrans() const {
    // The carrier comes first once there is one; before that it is the object given to Object, or
    // null.
    if (UIAgileObject* agile = m_agileObj.get()) return &agile->gameObject();
    return m_obj.get();
}

void AgileManager::Mode1Agile::OnNothingToPlay() {
    platform::Log::error("AgileObject:" + m_agileName + " not found!");
}

void AgileManager::Mode1Agile::PlayAgile() {
    // Everything below relies on BasePlay having answered true, starting with the carrier that is
    // dereferenced on the next line.
    if (!BasePlay()) return;
    UIAgileObject& agile = *m_agileObj;
    SceneObject& carrier = agile.gameObject();
    agile.setEnabled(true);
    // Release left the carrier at scale zero. This is only the base value: ShowSprite, TakeObject
    // and finally m_startScale may each replace it, so their order decides which scale wins.
    carrier.transform().setLocalScale(defaultScale);
    ApplyOrder(carrier, agile);
    if (m_mode1Type == AgileMode1Type::Image) ShowSprite(carrier);
    if (m_obj) TakeObject(carrier);
    // After the carrier is in place, since the merged flights look it up through m_agileObj to
    // hang under it.
    StartMerges();
    agile.OnAllComplete(Completion());

    Transform& t = carrier.transform();
    if (Transform* parent = m_parent.get()) {
        // Remembered so that Release can hang the carrier back where it was.
        m_saveParent = t.parent();
        t.setParent(parent, true);
    }
    // The world position goes first because the local one is added to the result: a carrier that
    // ends up at local (10, 0, 0) with an offset of (0, 5, 0) starts at (10, 5, 0). The other way
    // round the offset would be overwritten.
    if (!IsUnset(m_startWorldPos)) t.setPosition(m_startWorldPos);
    if (!IsUnset(m_startLocalPos)) t.setLocalPosition(t.localPosition() + m_startLocalPos);
    if (!IsUnset(m_startRotate)) t.setLocalEulerAngles(m_startRotate);
    if (!IsUnset(m_startScale)) t.setLocalScale(m_startScale);
    // AutoOriginal and BanOriginal both store another value, so after either of them this reset is
    // left out.
    if (m_resetOriginal == OriginalType::None) agile.ResetOriginal();
    agile.Play(m_agileName);
}

void AgileManager::Mode1Agile::ApplyOrder(SceneObject& carrier, UIAgileObject& agile) {
    auto* group = carrier.getComponent<platform::SortingGroup>();
    // A depth of -1 switches the sorting group off. As the carrier is used again, the other cases
    // have to switch it back on.
    if (m_agileOrder == -1) {
        if (group) group->setEnabled(false);
        return;
    }
    if (group) group->setEnabled(true);
    // An explicit depth is used as it is: 5 gives sorting order 5. A depth of 0 or 1 goes on below
    // and is replaced by the default for m_order, which the agile is also told through
    // PlayingDepth.
    if (m_agileOrder >= 2) {
        if (group) group->setSortingOrder(m_agileOrder);
        return;
    }
    m_agileOrder = GetDefaultAgileOrder(m_order);
    if (group) group->setSortingOrder(m_agileOrder);
    agile.PlayingDepth(m_agileOrder);
}

platform::SpriteRenderer* AgileManager::Mode1Agile::FirstSprite(SceneObject& carrier) {
    // Release leaves the renderer's object inactive, so the lookup must find inactive children
    // too.
    return carrier.getComponentInChildren<platform::SpriteRenderer>(true);
}

void AgileManager::Mode1Agile::ShowSprite(SceneObject& carrier) {
    platform::SpriteRenderer* renderer = FirstSprite(carrier);
    m_spriteRenderer = renderer;
    // Without a renderer the carrier flies without a sprite.
    if (!renderer) return;
    renderer->gameObject().setActive(true);
    AppExtensions::SetSprite(renderer, m_image);
    AppExtensions::SetAlpha(renderer, m_startAlpha);
    // Replaces the default scale set by PlayAgile; a start scale, applied later, still wins over
    // it.
    carrier.transform().setLocalScale(CarrierScale(m_scale, defaultScale));
}

void AgileManager::Mode1Agile::TakeObject(SceneObject& carrier) {
    SceneObject& obj = *m_obj;
    // The object takes over the carrier's layer, so both are drawn by the same cameras.
    AppExtensions::SetLayer(&obj, carrier.layer());
    Transform& t = obj.transform();
    // The world placement need not be kept, because the local values are all set below.
    if (t.parent() != &carrier.transform()) t.setParent(&carrier.transform(), false);
    // An object with a rect transform is carried at scale one instead of the scale the carrier has
    // so far.
    if (t.isRect()) carrier.transform().setLocalScale(Vector3::one());
    // With a neutral local transform the object sits exactly on the carrier and follows its
    // movement.
    t.setLocalScale(Vector3::one());
    t.setLocalPosition(Vector3::zero());
    t.setLocalEulerAngles(Vector3::zero());
    obj.setActive(true);
}

// Each merge group plays now, hanging under the carrier of the group before it (the first group
// under this carrier); a merged flight's own delay is not used.
void AgileManager::Mode1Agile::StartMerges() {
    Mode1Agile* attachParent = this;
    while (!m_mergeItems.empty()) {
        // Taken out of the queue before it plays, so a later PlayAgile does not start the same
        // flights again.
        std::shared_ptr<std::vector<Mode1Agile*>> group = std::move(m_mergeItems.front());
        m_mergeItems.pop_front();
        for (Mode1Agile* merged : *group) {
            // Replaces an OnStart set on the merged flight. The parent is captured by value, as
            // attachParent moves on with the next group, while both agile objects are looked up
            // only when the callback runs.
            merged->m_onStart = [merged, attachParent](SceneObject*) {
                UIAgileObject* host = attachParent->m_agileObj.get();
                HangUnder(merged->m_agileObj.get(), host ? &host->transform() : nullptr);
            };
            merged->PlayAgile();
        }
        // The first flight of a group carries the whole next group: with {a, b} and {c}, c hangs
        // under the carrier of a.
        if (!group->empty()) attachParent = group->front();
    }
}

void AgileManager::Mode1Agile::Release(UIAgileObject* agileObj, platform::SpriteRenderer* spriteRenderer) {
    if (!m_isWorking || m_phase == Phase::Idle) return;  // given back already
    // These cases are left entirely to GiveBack; the steps below are for a flight with a carrier.
    if (m_timed || !AgileDB::Instance()) {
        AgileManager::GiveBack(*this, true);
        return;
    }
    // Left in the list, the pointer would outlast this use of the instance.
    if (m_phase == Phase::Waiting) std::erase(AgileManager::m_list, this);
    // A holder ending a running flight: its callbacks must not run any more.
    if (m_phase == Phase::Playing && !m_completing) DetachAgile();

    UIAgileObject* agile = agileObj ? agileObj : m_agileObj.get();
    platform::SpriteRenderer* renderer = spriteRenderer;
    // Only the image kind looks for a renderer by itself; a carried object may have sprites of its
    // own, which must not be switched off here.
    if (!renderer && agile && m_mode1Type == AgileMode1Type::Image) renderer = FirstSprite(agile->gameObject());
    State* state = CurrentState();
    if (renderer) renderer->gameObject().setActive(false);
    if (agile) {
        // Scale zero keeps the carrier out of sight even while its object stays active; PlayAgile
        // sets the scale again.
        agile->transform().setLocalScale(Vector3::zero());
        if (state) state->Pool.FreeToPool(agile->gameObject(), GameObjectPool::FreeMode::Active);
    }
    if (SceneObject* obj = m_obj.get()) {
        // An object known to the state's pool goes back there; any other one, or any at all
        // without a state, is put on the manager's m_destoryObjs list.
        if (state && state->Pool.IsCacheObject(*obj)) {
            state->Pool.FreeToPool(*obj, GameObjectPool::FreeMode::HideReset);
        } else {
            AgileManager::m_destoryObjs.emplace_back(obj);
        }
    }
    // Undoes the change of parent made in PlayAgile, which happens only when Depth has given one.
    if (agile && m_parent) agile->transform().setParent(m_saveParent.get(), true);
    if (agile) agile->setEnabled(false);
    // Comes last, because the steps above still read this instance's fields.
    AgileManager::ReturnToPool(*this);
}

// ---- cameras -----------------------------------------------------------------------------------

platform::Camera* AgileManager::Mode1Agile::GetWorkingCamera(Vector3 worldPos) {
    const float height = static_cast<float>(platform::Screen::height());
    const float width = static_cast<float>(platform::Screen::width());
    // Every call also refreshes the manager's shared screen size.
    AgileManager::screenHeight = height;
    AgileManager::screenWidth = width;
    static std::vector<platform::Camera*> cameras;
    platform::Camera::allCameras(cameras);
    for (platform::Camera* camera : cameras) {
        const Vector3 screen = camera->worldToScreenPoint(worldPos);
        // The first camera that shows the point within the screen wins, borders included: on a
        // screen 1920 wide, x = 1920 still counts and 1921 does not. Depth is not tested.
        if (screen.x >= 0 && screen.x <= width && screen.y >= 0 && screen.y <= height) return camera;
    }
    // A point that no camera shows is still given the first camera, so the result is null only
    // when there are no cameras.
    return cameras.empty() ? nullptr : cameras.front();
}

Vector3 AgileManager::Mode1Agile::ToAgileWorld(Vector3 worldPos) {
    const platform::Camera* agile = AgileManager::agileCamera.get();
    if (!agile) return worldPos;
    const platform::Camera* working = GetWorkingCamera(worldPos);
    if (!working) return worldPos;
    // Goes through the screen position, so the agile camera shows the result at the spot where the
    // working camera shows the original point. Without either camera the point comes back
    // unchanged.
    return agile->screenToWorldPoint(working->worldToScreenPoint(worldPos));
}

// ---- the timed stand-in ------------------------------------------------------------------------

void AgileManager::Mode1Agile::TimedStart() {
    SceneObject* obj = m_obj.get();
    if (!obj) return;
    obj->setActive(true);
    if (m_fromToCallFlag) obj->transform().setPosition(m_from);
    // Set after m_from, so an explicit start position wins over the start of the path.
    if (!IsUnset(m_startWorldPos)) obj->transform().setPosition(m_startWorldPos);
}

void AgileManager::Mode1Agile::TimedRelease() {
    SceneObject* obj = m_obj.get();
    if (!obj) return;
    obj->setActive(false);
    State* state = CurrentState();
    // Unlike in Release, an object the pool does not know is only hidden and not listed in
    // m_destoryObjs.
    if (state && state->Pool.IsCacheObject(*obj)) state->Pool.FreeToPool(*obj, GameObjectPool::FreeMode::HideReset);
}

}  // namespace tovanest
