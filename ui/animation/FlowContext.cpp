/*
 * Keeps the remaining steps of one sequence in order and plays them group by group. NextFlow forms
 * and starts a group from the front of m_list, the signals counted by CompleteFlow finish it, and
 * the next Update runs its callbacks and reports that another group may be formed. Finished steps
 * leave m_list at once but stay in m_currentFlows, because their callbacks are still due.
 */
#include "ui/animation/FlowContext.h"

#include <algorithm>
#include <utility>

#include "framework/services/GameDebug.h"
#include "platform/text/Utf16.h"

namespace tovanest {

FlowManager::Flow& FlowManager::FlowContext::Add(std::shared_ptr<Flow> flow) {
    m_isnew = false;
    m_list.push_back(std::move(flow));
    return *m_list.back();
}

void FlowManager::FlowContext::Remove(const Flow& flow) {
    std::erase_if(m_list, [&](const std::shared_ptr<Flow>& f) { return f.get() == &flow; });
}

void FlowManager::FlowContext::Clear() {
    m_list.clear();
    m_currentFlows.clear();
    m_completeSignal = 0;
    m_isnew = true;
    m_name.clear();
}

void FlowManager::FlowContext::Dump() const {
    for (const auto& flow : m_list) GameDebug::Log(TAG, flow->FlowName());
}

bool FlowManager::FlowContext::Remaining(const Flow& flow) const {
    return std::any_of(m_list.begin(), m_list.end(), [&](const std::shared_ptr<Flow>& f) { return f.get() == &flow; });
}

void FlowManager::FlowContext::RemoveCurrentFromList() {
    std::erase_if(m_list, [&](const std::shared_ptr<Flow>& f) {
        return std::find(m_currentFlows.begin(), m_currentFlows.end(), f) != m_currentFlows.end();
    });
}

bool FlowManager::FlowContext::NextFlow() {
    for (;;) {
        // A group that another context cut short still has its started steps among the remaining
        // ones: they start again with the group formed below.
        for (const auto& flow : m_currentFlows) {
            if (flow->State() != FlowState::None && Remaining(*flow)) flow->Reset();
        }
        m_currentFlows.clear();
        m_completeSignal = 0;
        if (m_list.empty()) return false;

        // Held by its own pointer: tag refers into this step, and Remove below may take it out of
        // m_list.
        const std::shared_ptr<Flow> first = m_list.front();
        const std::string& tag = first->ParallelTag();
        const bool parallel = !platform::Utf16::trim(tag).empty();
        std::vector<std::shared_ptr<Flow>> group{first};
        if (parallel) {
            // Members need not be neighbours: with the tags a, none, a the first and third steps
            // start together and the second one forms the next group.
            for (size_t i = 1; i < m_list.size(); ++i) {
                if (m_list[i]->ParallelTag() == tag) group.push_back(m_list[i]);
            }
        }
        for (const auto& member : group) {
            if (member->Start()) {
                m_currentFlows.push_back(member);
            } else {
                Remove(*member);
            }
        }
        // When every condition of the group answered false, the loop goes on with the steps that
        // are left.
        if (!m_currentFlows.empty()) return true;
    }
}

void FlowManager::FlowContext::CompleteFlow() {
    ++m_completeSignal;
    // With two members the first signal is only counted and the second completes both.
    if (m_completeSignal != static_cast<int>(m_currentFlows.size())) return;
    for (const auto& flow : m_currentFlows) flow->Complete();
    RemoveCurrentFromList();
}

void FlowManager::FlowContext::Interrupt() {
    for (const auto& flow : m_currentFlows) flow->Interrupt();
    RemoveCurrentFromList();
}

bool FlowManager::FlowContext::Update() {
    size_t done = 0;
    // By index: a step's action may form the next group meanwhile.
    for (size_t i = 0; i < m_currentFlows.size(); ++i) {
        const std::shared_ptr<Flow> flow = m_currentFlows[i];
        // Looked at before the step's own update, which turns a finished state back into None.
        if (flow->State() == FlowState::Complete || flow->State() == FlowState::Interrupt) ++done;
        flow->Update();
    }
    return done > 0 && done == m_currentFlows.size();
}

void FlowManager::FlowContext::RunComplete() {
    if (!m_onContextComplete) return;
    // Taken out before the call, so a callback that gets back here cannot run twice.
    Callback callback = std::move(m_onContextComplete);
    m_onContextComplete = nullptr;
    callback();
}

}  // namespace tovanest
