/*
 * Sorts the parts of a chained view into rings and chains by name, then shows the break when one
 * hit point is left. The refresh and the timer it starts work only on the parts collected at
 * construction.
 */
#include "board_view/LayerItemCage.h"

#include <string_view>

#include "framework/util/Timer.h"
#include "platform/anim/Animation.h"

namespace tovanest {

namespace {

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Every active part below `node`, depth first.
template <class Visit>
void ActiveParts(platform::Transform& node, const Visit& visit) {
    // An inactive child is skipped with everything below it, even parts that are active
    // themselves.
    for (std::size_t i = 0; i < node.childCount(); ++i) {
        platform::Transform& child = node.getChild(i);
        if (child.isDestroyed() || !child.gameObject().activeSelf()) continue;
        visit(child);
        ActiveParts(child, visit);
    }
}

}  // namespace

LayerItemCage::LayerItemCage(Position position) : LayerItem(GameElements::Cage, position) {
    platform::SceneObject* view = item.get();
    if (view == nullptr) return;
    std::vector<platform::Transform*> rings;
    ActiveParts(view->transform(), [&](platform::Transform& part) {
        const std::string& name = part.gameObject().name();
        // The ring test comes first, so a name like "StringIcon" would count as a ring. For each
        // chain a later match replaces an earlier one.
        if (name.find("ring") != std::string::npos) {
            rings.push_back(&part);
        } else if (EndsWith(name, "Icon")) {
            m_chains[0] = &part;
        } else if (EndsWith(name, "chainright")) {
            m_chains[1] = &part;
        }
    });
    for (platform::Transform* part : rings) {
        ShowPart(part, false);
        ring.emplace_back(part);
    }
    for (const auto& chain : m_chains) ShowPart(chain, true);
    m_ani = FindPartComponent<platform::Animation>("Ani");
}

void LayerItemCage::RefreshGraphics(GameElements, TBlockColor, int hp) {
    if (hp != 1) return;
    for (const auto& chain : m_chains) ShowPart(chain, false);
    for (const auto& part : ring) ShowPart(part, true);
    platform::Animation* player = m_ani.get();
    const float length = ClipLength(player, "Ani_Chainleft");
    PlayClip(player, "Ani_Chainleft");
    // The timer may fire after the view is gone. m_alive dies with the view, so the weak pointer
    // then locks to null and `this` is not touched; capturing the shared pointer itself would keep
    // the flag alive and defeat the test.
    Timer::AddDelayFunc(length, [alive = std::weak_ptr<bool>(m_alive), this] {
        if (!alive.lock()) return;
        for (const auto& part : ring) ShowPart(part, false);
        ShowPart(m_chains[0], true);
    });
}

}  // namespace tovanest
