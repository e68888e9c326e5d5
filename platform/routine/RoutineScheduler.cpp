/*
 * Runs coroutines across frames. start() runs a routine up to its first wait, suspend() records
 * what it waits for, and resumePass(), called from two phase hooks, resumes those whose wait is
 * over, in the order they were started. Routines may start and stop others while a pass is looping
 * over m_tasks, so the loops go by index and hold each task by shared_ptr, and compact() erases
 * finished tasks only while m_passDepth is zero. A routine stopped during its own step is just
 * marked, and ends when that step returns.
 */
#include "platform/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/device/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace platform {

namespace {

// Compares as later than the phases of a frame, so a wait begun between frames is not met until
// the frame number has grown.
constexpr int kOutsideFrame = kPhaseCount + 1;

std::string runnerPath(const RoutineTask& task) {
    Behaviour* b = task.runner.get();
    if (!b || !b->isAttached()) return "<destroyed>";
    return b->gameObject().path();
}

std::string describe(std::exception_ptr e) {
    // An exception_ptr cannot be inspected directly; throwing it again lets the catch clauses sort
    // it by type.
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}

bool runnerActive(const RoutineTask& task) {
    Behaviour* b = task.runner.get();
    return b && b->isAttached() && !b->gameObject().isDestroyed() && b->gameObject().activeInHierarchy();
}

}  // namespace

void routineSuspend(RoutineTask* task, std::coroutine_handle<> leaf, RoutineWaitKind kind, double amount,
                    std::function<bool()> predicate, std::shared_ptr<AsyncOperation> op) {
    // task is null for a frame that neither start() nor an awaiting routine has claimed. It stays
    // suspended with no wait recorded.
    if (!task || !task->scheduler) return;
    task->scheduler->suspend(*task, leaf, kind, amount, std::move(predicate), std::move(op));
}

bool RoutineHandle::running() const {
    auto task = m_task.lock();
    // A routine that stopped itself counts as ended at once, although its frame lives until the
    // current step returns.
    return task && !task->finished && !task->stopRequested;
}

void RoutineHandle::stop() {
    auto task = m_task.lock();
    if (task && task->scheduler) task->scheduler->stop(*task);
}

RoutineScheduler::RoutineScheduler(Runtime& runtime) : m_runtime(runtime) {
    m_routineHook = m_runtime.registerPhaseHook(Phase::Routines, [this] { resumePass(false); });
    m_endOfFrameHook = m_runtime.registerPhaseHook(Phase::EndOfFrame, [this] { resumePass(true); });
    m_listener = m_runtime.scene().addDeactivationListener([this](SceneObject& object) { stopObject(object); });
}

RoutineScheduler::~RoutineScheduler() {
    // The hooks and the listener go first, so the runtime cannot call back into the scheduler
    // while the tasks are torn down.
    m_runtime.unregisterPhaseHook(m_routineHook);
    m_runtime.unregisterPhaseHook(m_endOfFrameHook);
    m_runtime.scene().removeDeactivationListener(m_listener);
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        auto task = m_tasks[i];
        task->executing = false;
        finish(*task);
        task->scheduler = nullptr;
    }
    m_tasks.clear();
}

RoutineHandle RoutineScheduler::start(Behaviour& runner, Routine routine) {
    if (!routine.valid()) return {};
    bool active = !runner.isDestroyed() && runner.isAttached() && !runner.gameObject().isDestroyed() &&
                  runner.gameObject().activeInHierarchy();
    if (!active) {
        std::string where = runner.isAttached() ? " ('" + runner.gameObject().path() + "')" : "";
        Log::error("Routine could not be started because the object is inactive" + where);
        return {};  // the unrun frame is destroyed with `routine`
    }
    auto task = std::make_shared<RoutineTask>();
    task->scheduler = this;
    // release() empties `routine`, so its destructor no longer destroys the frame when start()
    // returns; finish() does that from here on.
    task->root = routine.release();
    // Waits find their task through this pointer, and an awaited routine copies it from its
    // parent.
    task->root.promise().task = task.get();
    task->leaf = task->root;
    task->runner = Ref<Behaviour>(&runner);
    task->runnerObject = &runner.gameObject();
    task->order = m_nextOrder++;
    // Erasing would shift the indices of a running pass. Appending is fine there: the loop does
    // reach the new task, but its wait began in that same phase, so it is not ready yet.
    if (m_passDepth == 0) compact();
    m_tasks.push_back(task);
    // The first step runs inside start(). A routine that never waits is finished by the time the
    // handle is returned.
    step(task);
    return RoutineHandle(task);
}

void RoutineScheduler::suspend(RoutineTask& task, std::coroutine_handle<> leaf, RoutineWaitKind kind, double amount,
                               std::function<bool()> predicate, std::shared_ptr<AsyncOperation> op) {
    // The innermost suspended frame. If A awaits B and B waits, leaf is B while root stays A; when
    // B ends, its final awaiter continues A.
    task.leaf = leaf;
    task.waitKind = kind;
    task.predicate = std::move(predicate);
    task.operation = std::move(op);
    task.waitFrame = m_runtime.frameCount();
    task.waitPhase = m_runtime.inFrame() ? static_cast<int>(m_runtime.currentPhase()) : kOutsideFrame;
    task.waitUntil = 0.0;
    // At time 10.0, a wait of 0.5 gives 10.5. Zero or a negative amount gives a time already
    // reached, which leaves only the later-frame rule in ready().
    if (kind == RoutineWaitKind::Seconds) task.waitUntil = Time::timeAsDouble() + amount;
    if (kind == RoutineWaitKind::RealtimeSeconds) task.waitUntil = Time::realTimeSinceStartAsDouble() + amount;
}

bool RoutineScheduler::ready(const RoutineTask& task, bool endOfFrame) const {
    const int64_t frame = m_runtime.frameCount();
    const bool laterFrame = frame > task.waitFrame;
    // Eligible in the pass of `phase` that comes after the await (this frame's, or the next).
    auto passAfterAwait = [&](Phase phase) {
        // A wait begun before the Routines phase of frame 7 can end in that frame's Routines pass;
        // one begun during the pass has to wait for frame 8.
        return laterFrame || (frame == task.waitFrame && task.waitPhase < static_cast<int>(phase));
    };
    if (task.waitKind == RoutineWaitKind::EndOfFrame) return endOfFrame && passAfterAwait(Phase::EndOfFrame);
    if (endOfFrame) return false;
    switch (task.waitKind) {
        case RoutineWaitKind::NextFrame: return laterFrame;
        case RoutineWaitKind::Seconds: return laterFrame && Time::timeAsDouble() >= task.waitUntil;
        case RoutineWaitKind::RealtimeSeconds:
            return laterFrame && Time::realTimeSinceStartAsDouble() >= task.waitUntil;
        case RoutineWaitKind::Until:
            // The predicate comes last, so it is not called in a pass that is too early to count.
            // An empty one holds at once.
            return passAfterAwait(Phase::Routines) && (!task.predicate || task.predicate());
        case RoutineWaitKind::Operation:
            return passAfterAwait(Phase::Routines) && (!task.operation || task.operation->isDone());
        case RoutineWaitKind::EndOfFrame: break;
    }
    return false;
}

void RoutineScheduler::resumePass(bool endOfFrame) {
    ++m_passDepth;
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        // A copy, not a reference: step() can append to m_tasks, which may move its storage.
        std::shared_ptr<RoutineTask> task = m_tasks[i];
        // Resuming a coroutine that is not suspended is undefined, so a task in the middle of its
        // step is passed over.
        if (task->finished || task->executing) continue;
        // Checked before the wait, so a routine whose runner is gone or inactive ends even if its
        // condition holds.
        if (!runnerActive(*task)) {
            stop(*task);
            continue;
        }
        bool go = false;
        // A predicate given to until() may throw. That ends this one routine, and the pass goes on
        // with the next.
        try {
            go = ready(*task, endOfFrame);
        } catch (...) {
            Log::error("Exception in routine wait condition on '" + runnerPath(*task) +
                       "': " + describe(std::current_exception()));
            finish(*task);
            continue;
        }
        if (go) step(task);
    }
    --m_passDepth;
    if (m_passDepth == 0) compact();
}

void RoutineScheduler::step(const std::shared_ptr<RoutineTask>& task) {
    if (task->finished || !task->leaf) return;
    task->executing = true;
    // Cleared before resume(), during which the routine's next wait fills these fields again;
    // clearing them afterwards would wipe the new condition.
    task->operation.reset();
    task->predicate = nullptr;
    task->leaf.resume();
    task->executing = false;
    // The coroutine is no longer running here, so a stop requested during the step can now destroy
    // its frame.
    if (task->stopRequested) {
        finish(*task);
        return;
    }
    // Only the root is examined. An exception from an awaited routine is rethrown into its parent,
    // so what arrives here has escaped the outermost one.
    if (task->root && task->root.done()) {
        if (auto e = task->root.promise().exception) {
            Log::error("Exception in routine on '" + runnerPath(*task) + "': " + describe(e));
        }
        finish(*task);
    }
}

void RoutineScheduler::stop(RoutineTask& task) {
    if (task.finished) return;
    // Destroying a frame while its code runs is undefined, so the request is left for step() to
    // carry out.
    if (task.executing) {
        task.stopRequested = true;
        return;
    }
    finish(task);
}

void RoutineScheduler::finish(RoutineTask& task) {
    if (task.finished) return;
    // Set before anything is destroyed, so a destructor that stops this task again returns at the
    // check above.
    task.finished = true;
    task.predicate = nullptr;
    task.operation.reset();
    task.leaf = {};
    // Destroying the frame runs the routine's destructors, which may start or stop routines.
    if (auto root = std::exchange(task.root, {})) root.destroy();
}

void RoutineScheduler::stopAll(Behaviour& runner) {
    Ref<Behaviour> who(&runner);
    ++m_passDepth;  // stopping runs destructors that may start routines: keep indices stable
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        std::shared_ptr<RoutineTask> task = m_tasks[i];
        // When a routine makes this call for its own runner, it is only marked and runs on to its
        // next wait, while its siblings end here.
        if (task->runner == who) stop(*task);
    }
    if (--m_passDepth == 0) compact();
}

void RoutineScheduler::stopObject(const SceneObject& object) {
    ++m_passDepth;  // stopping runs destructors that may start routines: keep indices stable
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        std::shared_ptr<RoutineTask> task = m_tasks[i];
        // Compares addresses only, against the object the runner belonged to when the routine
        // started.
        if (task->runnerObject == &object) stop(*task);
    }
    if (--m_passDepth == 0) compact();
}

size_t RoutineScheduler::runningCount() const {
    // Finished tasks can stay in m_tasks until the next compact(), so its size would count too
    // many.
    return static_cast<size_t>(std::count_if(m_tasks.begin(), m_tasks.end(),
                                             [](const auto& t) { return !t->finished && !t->stopRequested; }));
}

void RoutineScheduler::compact() {
    // The remaining tasks keep their relative order, and with it the order in which they are
    // resumed.
    std::erase_if(m_tasks, [](const std::shared_ptr<RoutineTask>& t) { return t->finished; });
}

RoutineHandle startRoutine(Behaviour& runner, Routine routine) {
    return Runtime::current().service<RoutineScheduler>().start(runner, std::move(routine));
}

void stopAllRoutines(Behaviour& runner) {
    // Uses lookups that may come back empty, unlike startRoutine(): without a runtime or a
    // scheduler there is nothing to stop.
    if (Runtime* rt = Runtime::tryCurrent()) {
        if (auto* scheduler = rt->findService<RoutineScheduler>()) scheduler->stopAll(runner);
    }
}

}  // namespace platform
