/*
 * Plays an agile directly on a target object: GetAgile finds or adds the agile object on the
 * target, PlayAgile starts it, and ReleasePlay gives back only the mode, leaving the target as the
 * play ended.
 */
#include "ui/animation/Mode2Agile.h"

#include <stdexcept>

namespace tovanest {

using platform::SceneObject;

namespace {

UIAgileObject& AgileOf(SceneObject& obj) {
    if (UIAgileObject* agile = obj.getComponent<UIAgileObject>()) return *agile;
    return obj.addComponent<UIAgileObject>();
}

}  // namespace

void AgileManager::Mode2Agile::Prepare(const std::string& agileName, SceneObject* target) {
    PrepareFor(agileName);
    m_target = target;
}

UIAgileObject* AgileManager::Mode2Agile::GetAgile() {
    SceneObject* target = m_target.get();
    if (!target) return nullptr;
    UIAgileObject& agile = AgileOf(*target);
    m_agileObj = &agile;
    return &agile;
}

AgileManager::Mode2Agile* AgileManager::Mode2Agile::ChangeTarget(SceneObject* target) {
    if (!m_inOnStart) throw std::logic_error("ChangeTarget只能在OnStart的 回调 中调用!");
    m_target = target;
    if (!target) return nullptr;
    // A timed play leaves m_agileObj alone, so no agile object is added to the new target.
    if (!m_timed) m_agileObj = &AgileOf(*target);
    return this;
}

void AgileManager::Mode2Agile::PlayAgile() {
    if (!BasePlay()) return;
    // Read only after BasePlay, so that an object swapped in by ChangeTarget is the one activated
    // and played.
    UIAgileObject& agile = *m_agileObj;
    agile.OnAllComplete(Completion());
    agile.gameObject().setActive(true);
    agile.Play(m_agileName);
}

void AgileManager::Mode2Agile::ReleasePlay() { AgileManager::ReturnToPool(*this); }

void AgileManager::Mode2Agile::TimedStart() {
    if (SceneObject* target = m_target.get(); target && m_fromToCallFlag) target->transform().setPosition(m_from);
}

}  // namespace tovanest
