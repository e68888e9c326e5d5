#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/animation/Flow.h"
#include "ui/animation/FlowManager.h"

namespace tovanest {

// One named sequence: the steps not yet done in the order they were charged, the started steps
// of its current group and the completion signals that group has received. Built between
// FlowManager::Begin and End, then played by the sequencer.
class FlowManager::FlowContext {
public:
    FlowContext(std::string name, ContextPriority priority, Callback onComplete)
        : m_name(std::move(name)), m_priority(priority), m_onContextComplete(std::move(onComplete)) {}

    ContextPriority Priority() const { return m_priority; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // Appends a step (marks the context not new) and returns it.
    Flow& Add(std::shared_ptr<Flow> flow);
    void Remove(const Flow& flow);
    // Empties both lists; signal count 0, new again, name empty.
    void Clear();
    int GetFlowCount() const { return static_cast<int>(m_list.size()); }
    bool IsNew() const { return m_isnew; }
    bool IsPause() const { return isPause; }
    void Pause() { isPause = true; }
    void Resume() { isPause = false; }
    // Logs the name of every remaining step.
    void Dump() const;

    // ---- run by the sequencer ----
    // Forms and starts the next group; false when no step remains. Steps of the group being
    // replaced that never finished (a group cut short by another context) are reset first, so
    // the group formed again from them starts them afresh.
    bool NextFlow();
    // One completion signal to the current group: once it has had one per member, every member
    // is Complete and leaves the remaining steps.
    void CompleteFlow();
    // Every member of the current group is interrupted and leaves the remaining steps.
    void Interrupt();
    // Updates the members of the current group; true when every one of them had finished before
    // its update (its completion or interrupt callback ran now).
    bool Update();
    // The context's completion callback, once.
    void RunComplete();

    const std::vector<std::shared_ptr<Flow>>& CurrentFlows() const { return m_currentFlows; }
    int CompleteSignal() const { return m_completeSignal; }

private:
    bool Remaining(const Flow& flow) const;
    // Takes the members of the current group out of the remaining steps.
    void RemoveCurrentFromList();

    std::string m_name;
    ContextPriority m_priority;
    Callback m_onContextComplete;
    std::vector<std::shared_ptr<Flow>> m_list;          // steps not yet done, in charge order
    std::vector<std::shared_ptr<Flow>> m_currentFlows;  // the started steps of the current group
    int m_completeSignal = 0;
    bool m_isnew = true;
    bool isPause = false;
};

}  // namespace tovanest
