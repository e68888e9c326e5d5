/*
 * Swaps the caller's object for a pooled copy while an agile runs. GetAgile hides the object and
 * builds the copy, PlayAgile starts the agile on it, and ReleasePlay undoes the swap and queues
 * the copy for destruction. The timed pair hides and shows the object without making a copy.
 */
#include "ui/animation/Mode3Agile.h"

#include "framework/app/App.h"
#include "framework/util/GameObjectPool.h"
#include "framework/app/State.h"
#include "platform/scene/Transform.h"

namespace tovanest {

using platform::SceneObject;

void AgileManager::Mode3Agile::Prepare(const std::string& agileName, SceneObject* obj) {
    PrepareFor(agileName);
    m_target = obj;
    // ReleasePlay leaves this reference set, so a reused mode could otherwise queue its previous
    // copy again.
    m_cloneTarget.reset();
}

UIAgileObject* AgileManager::Mode3Agile::GetAgile() {
    SceneObject* target = m_target.get();
    if (!target) return nullptr;
    target->setActive(false);
    State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    SceneObject* copy = state ? state->Pool.CreateObject(*target, GameObjectPool::CacheLevel::NoRelease) : nullptr;
    if (!copy) return nullptr;
    m_cloneTarget = copy;
    copy->setName("Agile_" + copy->name());
    const platform::Transform& from = target->transform();
    platform::Transform& t = copy->transform();
    // The parent comes before the pose: local scale and rotation are relative to it, and a later
    // change of parent could shift the world position.
    t.setParent(from.parent(), false);
    t.setPosition(from.position());
    t.setLocalScale(from.localScale());
    t.setLocalRotation(from.localRotation());
    copy->setActive(true);
    UIAgileObject* agile = copy->getComponent<UIAgileObject>();
    if (!agile) agile = &copy->addComponent<UIAgileObject>();
    m_agileObj = agile;
    return agile;
}

void AgileManager::Mode3Agile::PlayAgile() {
    if (!BasePlay()) return;
    UIAgileObject& agile = *m_agileObj;
    agile.OnAllComplete(Completion());
    agile.gameObject().setActive(true);
    agile.Play(m_agileName);
}

void AgileManager::Mode3Agile::ReleasePlay() {
    if (SceneObject* target = m_target.get()) target->setActive(true);
    // Both objects are handled before ReturnToPool, because the mode's fields are not its own
    // afterwards.
    if (SceneObject* copy = m_cloneTarget.get()) AgileManager::m_destoryObjs.emplace_back(copy);
    AgileManager::ReturnToPool(*this);
}

void AgileManager::Mode3Agile::TimedStart() {
    if (SceneObject* target = m_target.get()) target->setActive(false);
}

void AgileManager::Mode3Agile::TimedRelease() {
    if (SceneObject* target = m_target.get()) target->setActive(true);
}

}  // namespace tovanest
