/*
 * Plays the show, hide or idle part of a window's schema on the root and on child animation
 * objects, then raises OnWindowPlayOver once the counted animations have ended. BindWindow has to
 * run before Play, because Play finds children only through the id map it fills. Play starts
 * everything first and only then begins to wait, since an animation may end inside its own start
 * call. Later ends arrive through OnComplete for the root and ChildEnded for children, and both
 * lead to CheckPlayOver. A generation number ties each child callback to the play that started it.
 */
#include "ui/windows/UIWindowAnimation.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "framework/services/GameDebug.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/animation/AgileDB.h"

namespace tovanest {

namespace {

constexpr std::string_view kTag = "UIWindowAnimation";

// An empty string counts as blank. The cast matters because std::isspace is undefined for negative
// char values, which non-ASCII bytes can be.
bool IsBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

std::string UIWindowAnimation::DefaultAnimation;

void UIWindowAnimation::registerType() {
    platform::ComponentRegistry::registerComponent<UIWindowAnimation>(
        "UIWindowAnimation", platform::json::Fields{PJ_FIELD(fixOriginal), PJ_FIELD(id), PJ_FIELD(layerType), PJ_FIELD(IsTestMode),
                                        PJ_FIELD(UseDefaultAnimation)});
}

void UIWindowAnimation::BindWindow() {
    if (!m_agiles.empty()) return;
    // This must come before the scan: the root is collected too, and it would otherwise be stored
    // under its old id. Play also looks the schema up by this id.
    if (UseDefaultAnimation) id = DefaultAnimation;
    for (UIAgileObject* agile : gameObject().getComponentsInChildren<UIAgileObject>(true)) {
        if (IsBlank(agile->id)) continue;
        if (!m_agiles.emplace(agile->id, platform::Ref<UIAgileObject>(agile)).second) {
            throw std::logic_error("Two animation objects of window " + gameObject().name() + " have the id " +
                                   agile->id);
        }
    }
}

void UIWindowAnimation::Play(UIWindowAnimationType type) {
    AgileDB* db = AgileDB::Instance();
    // The schema pointer is kept after the first success. While it is null, each Play tries again,
    // so a window played before the data is loaded can still find its schema later.
    if (!m_windowData && db) m_windowData = db->GetWindowSchema(id);

    // From here on, child callbacks of the previous play carry an older number and ChildEnded
    // drops them, so they can't count towards this play.
    ++m_generation;
    m_playingCount = 0;
    m_playedCount = 0;
    m_pendingChildren.clear();
    m_rootPending = false;
    m_waiting = false;

    if (!m_windowData) {
        // Without a schema nothing can play; the window must not wait for it with its input locked.
        GameDebug::LogError(kTag, gameObject().name() + " has no window schema \"" + id + "\"");
        PlayOver();
        return;
    }

    std::string rootName;
    std::vector<UIWindowSchema::SubSchema>* subs = nullptr;
    switch (type) {
        case UIWindowAnimationType::Show:
            rootName = m_windowData->Show;
            subs = &m_windowData->ShowSubs;
            break;
        case UIWindowAnimationType::Hide:
            rootName = m_windowData->Hide;
            subs = &m_windowData->HideSubs;
            break;
        case UIWindowAnimationType::Idle:
            rootName = m_windowData->Idle;
            subs = &m_windowData->IdleSubs;
            break;
        // Click and Customer have no window schema part here, so they end at once and a listener
        // is not left waiting.
        default:
            PlayOver();
            return;
    }

    const int generation = m_generation;
    m_starting = true;
    try {
        if (!IsBlank(rootName) && db->Contains(rootName)) {
            // The root may end inside its own Play. While this flag is set, OnComplete only
            // records the end, because the root has not been counted yet.
            m_rootStarting = true;
            m_rootEndedEarly = false;
            UIAgileObject::Play(rootName);
            m_rootStarting = false;
            // A looping animation has no end to wait for, so it is left out of both counts and of
            // the pending state.
            if (State != AnimState::Looping) {
                ++m_playingCount;
                if (m_rootEndedEarly) {
                    ++m_playedCount;
                } else {
                    m_rootPending = true;
                }
            }
        }
        // The index moves on only for entries that are kept. Erasing an entry shifts the next one
        // into the same slot, and it also changes the schema itself, so later plays no longer meet
        // the missing object.
        for (size_t i = 0; i < subs->size();) {
            // A copy, because child->Play can run callbacks that start another play, and that play
            // may erase entries from the same vector.
            const UIWindowSchema::SubSchema entry = (*subs)[i];
            auto found = m_agiles.find(entry.objectId);
            if (found == m_agiles.end()) {
                GameDebug::LogError(kTag, gameObject().name() + " lose agile " + entry.agile + " objectId:" + entry.objectId);
                subs->erase(subs->begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            ++i;
            UIAgileObject* child = found->second.get();
            if (!child || !child->gameObject().activeInHierarchy() || !db->Contains(entry.agile)) continue;
            // The callback may run long after this call, so it reaches the window through a Ref
            // and checks it instead of capturing this.
            platform::Ref<UIWindowAnimation> self(this);
            child->OnAllComplete([self, child, generation] {
                if (UIWindowAnimation* window = self.get()) window->ChildEnded(child, generation);
            });
            // Marks which child is being started, so that ChildEnded can tell an end inside this
            // call from the end of a child that is already pending.
            m_startingChild = child;
            m_childEndedEarly = false;
            child->Play(entry.agile);
            m_startingChild = nullptr;
            if (child->State == AnimState::Looping) continue;
            ++m_playingCount;
            if (m_childEndedEarly) {
                ++m_playedCount;
            } else {
                m_pendingChildren.push_back(child);
            }
        }
    } catch (...) {
        // The flags must not outlive a failed start: with m_rootStarting left set, a later
        // OnComplete would only record an early end and never finish anything.
        m_starting = false;
        m_rootStarting = false;
        m_startingChild = nullptr;
        throw;
    }
    m_starting = false;

    if (generation != m_generation) return;  // a callback started another play meanwhile
    if (m_playingCount == 0) {
        PlayOver();
        return;
    }
    // Waiting begins only after every start. The direct check is needed because early ends trigger
    // nothing themselves: if the root and one child both ended while starting, both counts are 2,
    // nothing is pending, and the play ends here.
    m_waiting = true;
    CheckPlayOver();
}

void UIWindowAnimation::OnComplete() {
    UIAgileObject::OnComplete();
    if (m_rootStarting) {
        m_rootEndedEarly = true;
        return;
    }
    // An end is counted once, and only if the root belongs to the current play's count; a looping
    // root never sets this flag.
    if (!m_rootPending) return;
    m_rootPending = false;
    ++m_playedCount;
    CheckPlayOver();
}

void UIWindowAnimation::CountPlayedAgiles() {
    ++m_playedCount;
    CheckPlayOver();
}

void UIWindowAnimation::ChildEnded(UIAgileObject* child, int generation) {
    if (generation != m_generation) return;
    if (m_starting && child == m_startingChild) {
        m_childEndedEarly = true;
        return;
    }
    // The pointer is only compared, never followed. A second end of the same child finds no entry
    // and is ignored.
    auto it = std::find(m_pendingChildren.begin(), m_pendingChildren.end(), child);
    if (it == m_pendingChildren.end()) return;
    m_pendingChildren.erase(it);
    CountPlayedAgiles();
}

// The decision rests on the pending root flag and the pending list, not on comparing the two
// counters. Callers must therefore clear their pending entry before calling this.
void UIWindowAnimation::CheckPlayOver() {
    if (m_starting || !m_waiting) return;
    if (m_rootPending || !m_pendingChildren.empty()) return;
    // Cleared before the hook runs: a subscriber may start the next play, and clearing it
    // afterwards would wipe out that play's wait.
    m_waiting = false;
    PlayOver();
}

void UIWindowAnimation::PlayOver() {
    if (OnWindowPlayOver.HasSubscriber()) OnWindowPlayOver.Invoke();
}

}  // namespace tovanest
