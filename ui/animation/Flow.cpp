#include "ui/animation/Flow.h"

#include <stdexcept>
#include <utility>

#include "platform/text/Utf16.h"

namespace tovanest {

namespace {

bool IsBlank(const std::string& text) { return platform::Utf16::trim(text).empty(); }

// Runs a one-shot callback held in a field; the field is empty before the callback runs.
void RunOnce(FlowManager::Callback& field) {
    if (!field) return;
    FlowManager::Callback callback = std::move(field);
    field = nullptr;
    callback();
}

}  // namespace

FlowManager::Flow& FlowManager::Flow::If(Condition condition) {
    m_startCondition = std::move(condition);
    return *this;
}

FlowManager::Flow& FlowManager::Flow::Then(Callback callback) {
    m_onThen = std::move(callback);
    return *this;
}

FlowManager::Flow& FlowManager::Flow::OnComplete(Callback callback) {
    m_onComplete = std::move(callback);
    return *this;
}

FlowManager::Flow& FlowManager::Flow::OnInterrupt(Callback callback) {
    m_onInterrupt = std::move(callback);
    return *this;
}

FlowManager::Flow& FlowManager::Flow::TagParallel(std::string tag) {
    if (!IsBlank(m_switchTag)) throw std::logic_error(m_flowName + " 已经被标记为 Switch Flow!");
    m_parallelTag = std::move(tag);
    return *this;
}

FlowManager::Flow& FlowManager::Flow::TagSwitch(std::string tag) {
    if (!IsBlank(m_parallelTag)) throw std::logic_error(m_flowName + " 已经被标记为 Parallel Flow!");
    m_switchTag = std::move(tag);
    return *this;
}

void FlowManager::Flow::ChangeState(FlowState state) {
    if (state == FlowState::Playing && (m_state == FlowState::Complete || m_state == FlowState::Interrupt)) return;
    m_state = state;
}

bool FlowManager::Flow::Start() {
    if (m_state != FlowState::None) throw std::logic_error("重复执行的Flow!");
    Condition condition = std::move(m_startCondition);
    m_startCondition = nullptr;
    if (condition && !condition()) return false;
    m_state = FlowState::Start;
    return true;
}

void FlowManager::Flow::Update() {
    switch (m_state) {
        case FlowState::Start: {
            // The action may finish the step at once (GoToNextFlow before it returns). It stays
            // with the step, unless it gave the step a new one, so that a restarted group runs
            // it again; one that fails is dropped.
            Callback action = std::move(m_onThen);
            m_onThen = nullptr;
            if (action) action();
            if (!m_onThen) m_onThen = std::move(action);
            ChangeState(FlowState::Playing);
            break;
        }
        case FlowState::Complete:
            m_state = FlowState::None;
            RunOnce(m_onComplete);
            break;
        case FlowState::Interrupt:
            m_state = FlowState::None;
            RunOnce(m_onInterrupt);
            break;
        case FlowState::Playing:
        case FlowState::None:
            break;
    }
}

}  // namespace tovanest
