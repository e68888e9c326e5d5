#pragma once

#include <string>

#include "ui/animation/FlowManager.h"

namespace tovanest {

// One step of a sequence: an optional start condition, the action that starts the step's work
// (which must lead to one FlowManager::GoToNextFlow when the work is done) and callbacks for its
// completion and interruption. Its state goes None → Start (its group started) → Playing (action
// run) → Complete or Interrupt → None (callback run). The options return the step so they chain.
class FlowManager::Flow {
public:
    explicit Flow(std::string flowName) : m_flowName(std::move(flowName)) {}

    // ---- options ----
    // When the step's group starts and the condition answers false, the step is dropped without
    // running its action or callbacks. None: no condition.
    Flow& If(Condition condition = {});
    Flow& Then(Callback callback);
    Flow& OnComplete(Callback callback);
    Flow& OnInterrupt(Callback callback);
    // Joins the step to the group of the first step with the same tag. Throws the step name +
    // " 已经被标记为 Switch Flow!" when it has a switch tag.
    Flow& TagParallel(std::string tag);
    // Stored only; the grouping does not consult it. Throws the step name +
    // " 已经被标记为 Parallel Flow!" when it has a parallel tag.
    Flow& TagSwitch(std::string tag);

    const std::string& FlowName() const { return m_flowName; }
    const std::string& ParallelTag() const { return m_parallelTag; }
    const std::string& SwitchCaseTag() const { return m_switchTag; }
    FlowState State() const { return m_state; }
    void Complete() { m_state = FlowState::Complete; }
    void Interrupt() { m_state = FlowState::Interrupt; }
    // Sets the state, except that Playing does not replace Complete or Interrupt.
    void ChangeState(FlowState state);

    // ---- run by the step's context ----
    // Starts the step with its group: false (condition cleared) when its condition answers false,
    // otherwise state Start. Throws "重复执行的Flow!" unless the state is None.
    bool Start();
    // Start: runs the action, then Playing unless the action already finished or interrupted the
    // step. Complete / Interrupt: runs that callback, then None.
    void Update();
    // Back to None so that its group can start it again; the action that ran is kept for that.
    void Reset() { m_state = FlowState::None; }

private:
    std::string m_flowName;
    FlowState m_state = FlowState::None;
    Condition m_startCondition;
    Callback m_onThen;
    Callback m_onComplete;
    Callback m_onInterrupt;
    std::string m_parallelTag;
    std::string m_switchTag;
};

}  // namespace tovanest
