/*
 * Starts a batch of preset animations as one unit and gives the group object back to its pool when
 * the batch ends. The fluent setters only store values; Play takes one member per index from
 * AgileManager and passes it to StartMember, which copies the stored values onto it and starts it.
 * A member's completion comes back through Report, which runs the group callback and returns the
 * group to its pool. Prepare has to come before the setters, because it clears what they store.
 */
#include "ui/animation/ModeGroup.h"

#include <stdexcept>
#include <type_traits>
#include <utility>

#include "ui/animation/Mode1Group.h"
#include "ui/animation/Mode2Group.h"

namespace tovanest {

using platform::SceneObject;
using platform::Vector3;

// ---- ModeGroup ---------------------------------------------------------------------------------

AgileManager::ModeGroup* AgileManager::ModeGroup::MoveTo(Vector3 pos) {
    m_moveTo = pos;
    return this;
}

AgileManager::ModeGroup* AgileManager::ModeGroup::ScaleTo(Vector3 scale) {
    m_scaleTo = scale;
    return this;
}

AgileManager::ModeGroup* AgileManager::ModeGroup::RotateTo(Vector3 rotate) {
    m_rotateTo = rotate;
    return this;
}

AgileManager::ModeGroup* AgileManager::ModeGroup::OnComplete(GroupCallback onComplete) {
    m_onComplete = std::move(onComplete);
    return this;
}

AgileManager::ModeGroup* AgileManager::ModeGroup::OnStart(GroupCallback onStart) {
    m_onStart = std::move(onStart);
    return this;
}

AgileManager::ModeGroup* AgileManager::ModeGroup::SetTimeScale(float timeScale) {
    m_timeScale = timeScale;
    return this;
}

AgileManager::ModeGroup* AgileManager::ModeGroup::DelySapce(float space) {
    m_dely = space;
    return this;
}

void AgileManager::ModeGroup::Play() { throw std::logic_error("不要调用基类的Play方法!"); }

void AgileManager::ModeGroup::Reset() {
    m_agileName.clear();
    m_isfree = false;
    m_dely = 0;
    m_timeScale = 1;
    // defaultPos stands for "no target given": StartMember tests each target with IsUnset and
    // leaves that part of the preset alone.
    m_moveTo = m_scaleTo = m_rotateTo = defaultPos;
    m_onComplete = nullptr;
    m_onStart = nullptr;
}

void AgileManager::ModeGroup::PrepareGroup(const std::string& agile) {
    // Reset goes first because it clears the name as well.
    Reset();
    m_agileName = agile;
    // Completions still pending from an earlier use carry the old number, so Report drops them.
    ++m_generation;
}

template <class Mode>
void AgileManager::ModeGroup::StartMember(Mode& member, int index, int count, SceneObject* obj) {
    // With m_dely 0.1 the members wait 0, 0.1 and 0.2 seconds; a zero or negative spacing adds no
    // delay.
    if (m_dely > 0) member.Delay(m_dely * static_cast<float>(index));
    const unsigned generation = m_generation;
    const platform::Ref<SceneObject> reported(obj);
    // Every member reports, so that the group goes back to its pool with the first one to end.
    member.OnAllComplete(
        [this, generation, index, count, reported] { Report(generation, index, count, reported.get()); });
    if (m_onStart) {
        // Only in-place members hand their object to the start callback; for Mode1 members the
        // event's obj is null.
        constexpr bool withObject = std::is_same_v<Mode, Mode2Agile>;
        member.OnStart([onStart = m_onStart, index, count](SceneObject* started) {
            onStart(GroupEventArgs{withObject ? started : nullptr, index, index + 1 == count});
        });
    }
    member.SetTimeScale(m_timeScale);
    if (!IsUnset(m_scaleTo)) member.ScaleTo(m_scaleTo);
    if (!IsUnset(m_moveTo)) member.MoveTo(platform::Vector2(m_moveTo.x, m_moveTo.y));
    if (!IsUnset(m_rotateTo)) member.RotateTo(m_rotateTo);
    member.Play();
}

void AgileManager::ModeGroup::Report(unsigned generation, int index, int count, SceneObject* obj) {
    // The first report sets m_isfree, so the other members of the same run stop here.
    if (generation != m_generation || m_isfree) return;
    if (m_onComplete) {
        // The callback may prepare this group again, which clears m_onComplete; the copy stays
        // alive for the length of the call.
        GroupCallback onComplete = m_onComplete;
        AgileManager::RunGuarded(m_agileName, "group completion",
                                 [&] { onComplete(GroupEventArgs{obj, index, index + 1 == count}); });
    }
    // Checked again because the callback may have put the group to new use; pooling it now would
    // offer a busy group to the next caller.
    if (generation != m_generation || m_isfree) return;
    m_isfree = true;
    ReturnToPool();
}

// ---- Mode1Group --------------------------------------------------------------------------------

void AgileManager::Mode1Group::Prepare(const std::string& agile, int count) {
    PrepareGroup(agile);
    m_count = count;
}

void AgileManager::Mode1Group::Play() {
    // With no members no report can come, so the group goes back to its pool here, without running
    // the callback.
    if (m_count <= 0) {
        m_isfree = true;
        ReturnToPool();
        return;
    }
    const int count = m_count;
    for (int i = 0; i < count; ++i) StartMember(*AgileManager::Mode1(m_agileName), i, count, nullptr);
}

void AgileManager::Mode1Group::ReturnToPool() { AgileManager::m_mode1GroupPool.push_back(this); }

// ---- Mode2Group --------------------------------------------------------------------------------

void AgileManager::Mode2Group::Prepare(const std::string& agile, const std::vector<SceneObject*>& objs) {
    PrepareGroup(agile);
    m_objs.assign(objs.begin(), objs.end());
}

void AgileManager::Mode2Group::Play() {
    // The loop walks its own copy, so a Prepare that reassigns m_objs during it does not disturb
    // the iteration.
    const std::vector<platform::Ref<SceneObject>> objs = m_objs;
    const int count = static_cast<int>(objs.size());
    if (count == 0) {
        m_isfree = true;
        ReturnToPool();
        return;
    }
    for (int i = 0; i < count; ++i) {
        SceneObject* obj = objs[static_cast<size_t>(i)].get();
        StartMember(*AgileManager::Mode2(m_agileName, obj), i, count, obj);
    }
}

void AgileManager::Mode2Group::ReturnToPool() { AgileManager::m_mode2GroupPool.push_back(this); }

}  // namespace tovanest
