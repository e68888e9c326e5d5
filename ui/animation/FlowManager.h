#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/util/Singleton.h"

namespace tovanest {

// Plays named sequences of presentation steps one after the other, so that animations started
// from several places (resources flying home after a won level, counters, tutorials, the home
// pop-up queue, the build screen) never overlap.
//
// A sequence (a context) is built with Begin, one Charge per step with its options, and End.
// Contexts of normal priority wait first in, first out; a high-priority context is stacked, cuts
// in front of the queue and takes over in the next frame, giving the playing context's current
// group one completion signal. The sequencer plays one context at a time, group by group: a
// group is the first remaining step and every later step with the same parallel tag; its steps
// start together (their actions run in the next Update) and the group is done after one
// GoToNextFlow per started step, whichever step sends them.
//
// When a context comes back after another one cut in, the steps of its current group that had not
// finished yet start again from the beginning (their actions run once more).
//
// One instance (the game application makes it when the game data has arrived); a second
// construction throws "重复的单例!". Misuse of the builder throws std::logic_error with the
// developer messages given at each call.
class FlowManager : public Singleton<FlowManager> {
public:
    enum class FlowContextState { None = 0, Start = 1, Playing = 2, Complete = 3, Interrupt = 4 };
    enum class FlowState { None = 0, Start = 1, Playing = 2, Complete = 3, Interrupt = 4 };
    enum class ContextPriority { Normal = 0, High = 1 };

    class Flow;         // ui/animation/Flow.h
    class FlowContext;  // ui/animation/FlowContext.h

    using Callback = std::function<void()>;
    using Condition = std::function<bool()>;

    static constexpr const char* TAG = "FlowManager";
    static inline FlowManager*& Instance = s_instance;

    FlowManager();
    ~FlowManager();
    FlowManager(const FlowManager&) = delete;
    FlowManager& operator=(const FlowManager&) = delete;

    // ---- building ----
    // Opens a new context. Throws its name + " 尚未调用End()!" while another one is still open.
    FlowManager& Begin(std::string contextName, ContextPriority priority = ContextPriority::Normal,
                       Callback onComplete = {});
    // A new step of the open context, for its options. Throws "调用Begin后才能Charge" without one.
    Flow& Charge(std::string flowName);
    // The condition checked every frame while a context plays; when it answers true the playing
    // group is interrupted. Throws " 尚未调用Begin()!" without an open context.
    FlowManager& InterruptWhen(Condition condition);
    // Queues (normal) or stacks (high) the open context. Throws
    // "调用流程应为Begin()--->Charge()---->End()" without an open context with at least one step.
    void End();

    // ---- running ----
    // The completion signal of one step of the playing context; lost while it is paused.
    void GoToNextFlow();
    // Once per frame.
    void Update();
    // Pauses the playing context when it has that name: its signals are lost until Resume.
    void Pause(std::string_view name);
    // Unpauses the playing context of that name and gives it one signal; false when it is not
    // playing or not paused.
    bool Resume(std::string_view name);
    // While playing: the playing context's current group is interrupted and the sequencer stops
    // until the next high-priority context is ended.
    void Interrupt();

    // ---- inspection ----
    FlowContextState State() const { return m_contextState; }
    // The context being played (kept while the next one waits for its first frame), or none.
    const FlowContext* PlayingContext() const { return m_playingContext.get(); }
    // The contexts waiting or playing: normal ones in the queue, high ones on the stack.
    size_t QueuedCount() const { return m_contextQueue.size(); }
    size_t StackedCount() const { return m_contextStack.size(); }

private:
    // The playing context has no step left: it leaves its container, its callback runs, and the
    // next one waiting (if any) plays from the next frame on.
    void CompleteContext();

    std::deque<std::shared_ptr<FlowContext>> m_contextQueue;  // normal priority, oldest first
    std::vector<std::shared_ptr<FlowContext>> m_contextStack;  // high priority, newest last
    FlowContextState m_contextState = FlowContextState::None;
    std::shared_ptr<FlowContext> m_newContext;      // between Begin and End
    std::shared_ptr<FlowContext> m_playingContext;  // also held by its container while it waits or plays
    Condition m_interruptCondition;
};

}  // namespace tovanest
