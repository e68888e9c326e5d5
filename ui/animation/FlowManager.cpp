/*
 * Drives the waiting contexts through one shared state, m_contextState. End stores a built context
 * and may set Start; Update then picks the newest stacked context, or else the oldest queued one,
 * and plays its groups until CompleteContext takes it out. A context stays in its container while
 * it plays, so one that was cut short is simply picked again later. Steps report back through
 * GoToNextFlow, and their callbacks may build further contexts, so Update holds its own pointer to
 * the context and checks the state again afterwards.
 */
#include "ui/animation/FlowManager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "ui/animation/FlowContext.h"

namespace tovanest {

FlowManager::FlowManager() = default;

FlowManager::~FlowManager() = default;

// ---- building ----

FlowManager& FlowManager::Begin(std::string contextName, ContextPriority priority, Callback onComplete) {
    if (m_newContext) throw std::logic_error(m_newContext->Name() + " 尚未调用End()!");
    m_newContext = std::make_shared<FlowContext>(std::move(contextName), priority, std::move(onComplete));
    return *this;
}

FlowManager::Flow& FlowManager::Charge(std::string flowName) {
    if (!m_newContext) throw std::logic_error("调用Begin后才能Charge");
    return m_newContext->Add(std::make_shared<Flow>(std::move(flowName)));
}

FlowManager& FlowManager::InterruptWhen(Condition condition) {
    if (!m_newContext) throw std::logic_error(" 尚未调用Begin()!");
    m_interruptCondition = std::move(condition);
    return *this;
}

void FlowManager::End() {
    // A throw here leaves a context that is already open as it is, so steps can still be charged
    // to it.
    if (!m_newContext || m_newContext->IsNew() || m_newContext->GetFlowCount() == 0) {
        throw std::logic_error("调用流程应为Begin()--->Charge()---->End()");
    }
    std::shared_ptr<FlowContext> context = std::move(m_newContext);
    m_newContext = nullptr;
    if (context->Priority() == ContextPriority::High) {
        m_contextStack.push_back(std::move(context));
        // A fresh group of one step is done with this signal and is not played again; a fresh
        // group of two still remains and starts over when its context returns.
        if (m_playingContext) m_playingContext->CompleteFlow();
        m_contextState = FlowContextState::Start;
    } else {
        m_contextQueue.push_back(std::move(context));
        // While another context plays, the state is left alone: CompleteContext sets Start once
        // that one has ended.
        if (!m_playingContext) m_contextState = FlowContextState::Start;
    }
}

// ---- running ----

void FlowManager::GoToNextFlow() {
    if (!m_playingContext || m_playingContext->IsPause()) return;
    switch (m_contextState) {
        case FlowContextState::Start:
            // A context that comes back may have no step left, when the signal sent by End
            // completed its last group; it is then completed at once.
            if (m_playingContext->GetFlowCount() > 0 && m_playingContext->NextFlow()) {
                m_contextState = FlowContextState::Playing;
            } else {
                CompleteContext();
            }
            break;
        case FlowContextState::Playing:
            if (m_playingContext->GetFlowCount() > 0) {
                m_playingContext->CompleteFlow();
            } else {
                CompleteContext();
            }
            break;
        default:
            break;
    }
}

void FlowManager::Update() {
    switch (m_contextState) {
        case FlowContextState::Start: {
            std::shared_ptr<FlowContext> next;
            if (!m_contextStack.empty()) {
                next = m_contextStack.back();
            } else if (!m_contextQueue.empty()) {
                next = m_contextQueue.front();
            }
            if (!next) return;
            m_playingContext = std::move(next);
            // GoToNextFlow ignores a paused context, so one that was paused before it was cut
            // short could not start again without this.
            m_playingContext->Resume();
            GoToNextFlow();
            break;
        }
        case FlowContextState::Playing: {
            // There is one condition for the whole manager, not one per context: it stays through
            // context changes until it answers true or is replaced.
            if (m_interruptCondition && m_interruptCondition()) {
                Interrupt();
                m_interruptCondition = nullptr;
                break;
            }
            const std::shared_ptr<FlowContext> context = m_playingContext;
            if (!context || !context->Update()) break;
            // A callback of the group may have let another context cut in meanwhile.
            if (context != m_playingContext || m_contextState != FlowContextState::Playing) break;
            if (context->NextFlow()) {
                m_contextState = FlowContextState::Playing;
            } else {
                CompleteContext();
            }
            break;
        }
        case FlowContextState::None:
        case FlowContextState::Complete:
        case FlowContextState::Interrupt:
            break;
    }
}

void FlowManager::Pause(std::string_view name) {
    // Only signals are held back: Update does not look at the pause, so actions of the current
    // group still run.
    if (m_playingContext && m_playingContext->Name() == name) m_playingContext->Pause();
}

bool FlowManager::Resume(std::string_view name) {
    if (!m_playingContext || m_playingContext->Name() != name || !m_playingContext->IsPause()) return false;
    // Unpaused first, otherwise the signal below would be dropped as well.
    m_playingContext->Resume();
    GoToNextFlow();
    return true;
}

void FlowManager::Interrupt() {
    if (m_contextState != FlowContextState::Playing) return;
    m_contextState = FlowContextState::Interrupt;
    if (m_playingContext) m_playingContext->Interrupt();
}

void FlowManager::CompleteContext() {
    // Keeps the context alive after it has left its container, until its callback has returned.
    const std::shared_ptr<FlowContext> context = m_playingContext;
    if (!context) return;
    // The playing context itself leaves its container (it is the head of the queue or the top
    // of the stack unless another one was stacked over it in the same frame).
    if (context->Priority() == ContextPriority::High) {
        auto it = std::find(m_contextStack.begin(), m_contextStack.end(), context);
        if (it != m_contextStack.end()) m_contextStack.erase(it);
    } else {
        auto it = std::find(m_contextQueue.begin(), m_contextQueue.end(), context);
        if (it != m_contextQueue.end()) m_contextQueue.erase(it);
    }
    m_contextState = FlowContextState::Complete;
    // Run after the callback, so a context that the callback itself ended is found here and played
    // next.
    auto next = [this] {
        if (!m_contextStack.empty() || !m_contextQueue.empty()) {
            m_contextState = FlowContextState::Start;
        } else {
            m_playingContext = nullptr;
        }
    };
    try {
        context->RunComplete();
    } catch (...) {
        // Without this a throwing callback would leave the state at Complete, in which Update does
        // nothing.
        next();
        throw;
    }
    next();
}

}  // namespace tovanest
