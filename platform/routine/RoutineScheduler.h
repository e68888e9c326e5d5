#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/routine/Routine.h"
#include "platform/routine/RoutineHandle.h"
#include "platform/scene/Ref.h"

namespace platform {

class Behaviour;
class Runtime;
class SceneObject;
class RoutineScheduler;

// One started routine: the frame it owns, what it waits for and the behaviour that runs it.
struct RoutineTask {
    RoutineScheduler* scheduler = nullptr;  // not owned
    Routine::Handle root;                  // owned; destroyed when the routine ends or stops
    std::coroutine_handle<> leaf;          // the innermost suspended routine (resumed next)
    Ref<Behaviour> runner;
    const SceneObject* runnerObject = nullptr;  // identity only (never dereferenced)
    uint64_t order = 0;                    // start order

    RoutineWaitKind waitKind = RoutineWaitKind::NextFrame;
    double waitUntil = 0.0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;
    int64_t waitFrame = 0;                 // frame of the await
    int waitPhase = 0;                     // phase of the await (15 outside a frame)

    bool executing = false;                // a step is on the stack right now
    bool finished = false;                 // ended, failed or stopped
    bool stopRequested = false;            // stop while executing: destroy when the step returns
};

// The routines of one runtime (a runtime service): resumes waiting routines in the routine phase
// and end-of-frame routines in the end-of-frame phase, both in start order, and stops the
// routines of runners whose object is deactivated or destroyed.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Runtime& runtime);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle start(Behaviour& runner, Routine routine);
    void stopAll(Behaviour& runner);
    void stop(RoutineTask& task);
    size_t runningCount() const;

    // Records a wait of the task (called by the awaitables).
    void suspend(RoutineTask& task, std::coroutine_handle<> leaf, RoutineWaitKind kind, double amount,
                 std::function<bool()> predicate, std::shared_ptr<AsyncOperation> op);

private:
    void resumePass(bool endOfFrame);
    bool ready(const RoutineTask& task, bool endOfFrame) const;
    void step(const std::shared_ptr<RoutineTask>& task);
    void finish(RoutineTask& task);
    void stopObject(const SceneObject& object);
    void compact();

    Runtime& m_runtime;
    std::vector<std::shared_ptr<RoutineTask>> m_tasks;  // start order
    uint64_t m_nextOrder = 1;
    int m_passDepth = 0;
    int m_routineHook = 0;
    int m_endOfFrameHook = 0;
    int m_listener = 0;
};

// Starts a routine on the runner: its first step runs inside this call. On a runner whose object
// is inactive it logs an error and starts nothing (the routine is discarded unrun).
RoutineHandle startRoutine(Behaviour& runner, Routine routine);
// Stops every routine the runner started.
void stopAllRoutines(Behaviour& runner);

}  // namespace platform
