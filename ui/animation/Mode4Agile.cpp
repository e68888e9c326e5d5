/*
 * Plays a composite record: its first entry runs on a main carrier and each later entry as a Mode1
 * flight of its own. Prepare copies the record into the mode, GetAgile obtains the main carrier,
 * and PlayAgile dresses and starts it before AttachMembers launches the flights. A path or
 * rotation set on the composite is passed on to the members that are not of kind Object.
 * ReleasePlay frees only the main carrier, since the members are separate modes with their own
 * release.
 */
#include "ui/animation/Mode4Agile.h"

#include <algorithm>

#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/util/GameObjectPool.h"
#include "framework/app/State.h"
#include "platform/device/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"
#include "ui/animation/Mode1Agile.h"
#include "ui/animation/TweenerData.h"

namespace tovanest {

using platform::SceneObject;
using platform::Transform;
using platform::Vector2;
using platform::Vector3;

void AgileManager::Mode4Agile::Prepare(const std::string& mergeAgile) {
    // Without a record the composite plays the agile of its own name, which the data lacks: `Play`
    // then throws the missing agile's developer error.
    auto record = AgileManager::s_complexes.find(mergeAgile);
    m_mergeData = record == AgileManager::s_complexes.end() ? AgileComplex{mergeAgile, {}} : record->second;
    PrepareFor(m_mergeData.datas.empty() ? mergeAgile : m_mergeData.datas.front().agileName);
    m_atlas = AgileMode1Type::Image;
    // Modes are reused, so an override from an earlier play has to be cleared; "none" lets the
    // last entry keep its own sprite and size.
    m_img = "none";
    m_size = Vector2();
}

AgileManager::Mode4Agile* AgileManager::Mode4Agile::Image(AgileMode1Type atlas, const std::string& img, Vector2 size) {
    m_atlas = atlas;
    m_img = img;
    m_size = size;
    return this;
}

// The size from an earlier Image call, or the default from Prepare, stays in force.
AgileManager::Mode4Agile* AgileManager::Mode4Agile::Image(AgileMode1Type atlas, const std::string& img) {
    m_atlas = atlas;
    m_img = img;
    return this;
}

UIAgileObject* AgileManager::Mode4Agile::GetAgile() {
    if (m_mergeData.datas.empty()) return nullptr;
    return Get(m_mergeData.datas.front().atlas);
}

void AgileManager::Mode4Agile::OnNothingToPlay() {
    platform::Log::error("AgileObject:" + m_agileName + " not found!");
}

void AgileManager::Mode4Agile::PlayAgile() {
    if (!BasePlay()) return;
    UIAgileObject& agile = *m_agileObj;
    SceneObject& carrier = agile.gameObject();
    const AgileComplexData& main = m_mergeData.datas.front();
    if (main.atlas != AgileMode1Type::Object) {
        if (auto* renderer = carrier.getComponentInChildren<platform::SpriteRenderer>(true)) {
            renderer->setSprite(GameBundleManager::GetSprite(main.img));
            renderer->setSortingOrder(main.depth);
        }
        carrier.transform().setLocalScale(CarrierScale(m_size, Vector3::one()));
    }
    agile.OnAllComplete(Completion());
    agile.PlayingDepth(main.depth);
    carrier.setActive(true);
    agile.Play(main.agileName);
    AttachMembers(carrier);
}

// The attached carriers: the first and second groups hang under the main carrier, each later
// group under the first carrier of the group before it.
void AgileManager::Mode4Agile::AttachMembers(SceneObject& mainCarrier) {
    const std::vector<AgileComplexData>& datas = m_mergeData.datas;
    platform::Ref<Transform> attach(&mainCarrier.transform());  // P
    platform::Ref<Transform> candidate = attach;                // C
    int group = datas.front().group;                            // G
    // Zero never equals position + 1, so further entries of the first group leave attach at the
    // main carrier.
    int groupSize = 0;                                          // N
    int position = 0;                                           // k
    for (size_t i = 1; i < datas.size(); ++i) {
        const AgileComplexData& entry = datas[i];
        Mode1Agile* member = AgileManager::Mode1(entry.agileName);
        member->m_agileOrder = entry.depth;
        if (entry.atlas != AgileMode1Type::Object) {
            const bool last = i + 1 == datas.size();
            if (last && m_img != "none") member->Image(m_img, m_size);
            else member->Image(entry.img, entry.size);
            if (!m_to.empty()) member->MoveFromTo(m_from, m_to.front());
            if (!TweenerData::SameVector(m_rotateFrom, m_rotateTo)) {
                member->m_rotateFrom = m_rotateFrom;
                member->m_rotateTo = m_rotateTo;
            }
        }
        // attach is captured by value, so moving it on below does not change where this member
        // hangs.
        member->OnStart([member, attach](SceneObject*) { HangUnder(member->m_agileObj.get(), attach.get()); });
        member->Play();
        if (entry.group != group) {
            // GetTrans has no carrier before a play, so this must follow Play.
            SceneObject* carrier = member->GetTrans();
            candidate = carrier ? &carrier->transform() : nullptr;
            group = entry.group;
            // The count covers the whole record, so the entries of a group must be consecutive for
            // position to reach it.
            groupSize = static_cast<int>(
                std::count_if(datas.begin(), datas.end(), [&](const AgileComplexData& d) { return d.group == group; }));
            position = 0;
        }
        // attach moves on only at the last entry of a group. For groups 0, 1, 1, 2, entry 1 sets
        // groupSize 2 at position 0 (2 against 1, no move); entry 2 is at position 1 (2 against
        // 2), so attach becomes the carrier of entry 1, and entry 3 hangs under that.
        if (groupSize == position + 1) attach = candidate;
        ++position;
    }
}

void AgileManager::Mode4Agile::ReleasePlay() {
    State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    if (UIAgileObject* agile = m_agileObj.get(); agile && state) {
        state->Pool.FreeToPool(agile->gameObject(), GameObjectPool::FreeMode::Hide);
    }
    AgileManager::ReturnToPool(*this);
}

}  // namespace tovanest
