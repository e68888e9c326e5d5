#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/scene/AsyncOperation.h"

namespace platform {

struct RoutineTask;

// What a suspended routine waits for; the scheduler resumes it when the condition holds.
enum class RoutineWaitKind { NextFrame, Seconds, RealtimeSeconds, Until, EndOfFrame, Operation };

// A resumable routine: the return type of a coroutine that runs across frames.
//
//   Routine blink(Behaviour& b) {
//       for (;;) { toggle(b); co_await seconds(0.5f); }
//   }
//   startRoutine(runner, blink(runner));
//
// Nothing runs until the routine is started (startRoutine) or awaited by another routine
// (`co_await other()`: its first step runs at once and the awaiting routine continues when it
// ends; an exception it lets escape is rethrown into the awaiting routine). A Routine owns its
// coroutine frame: destroying it destroys the frame, so locals' destructors (RAII guards) run.
class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;               // the started routine this frame runs under
        std::coroutine_handle<> continuation;      // the routine awaiting this one, if any
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        // co_await of an operation (web request, bundle load) resumes in the routine phase of
        // the frame whose completion phase marked it done; the result of the await is the
        // operation itself.
        template <class Op>
            requires std::is_base_of_v<AsyncOperation, Op>
        auto await_transform(std::shared_ptr<Op> op);
        template <class A>
        A&& await_transform(A&& awaitable) {
            return std::forward<A>(awaitable);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(m_handle); }
    // Gives up ownership of the frame (the scheduler takes it).
    Handle release() { return std::exchange(m_handle, {}); }

    // Awaiting a routine from another routine.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            child.promise().task = parent.promise().task;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const {
            if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
        }
    };
    Awaiter operator co_await() & { return Awaiter{m_handle}; }
    Awaiter operator co_await() && { return Awaiter{m_handle}; }

private:
    void reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

// The shared part of every wait: records the condition on the started routine.
void routineSuspend(RoutineTask* task, std::coroutine_handle<> leaf, RoutineWaitKind kind, double until = 0.0,
                    std::function<bool()> predicate = {}, std::shared_ptr<AsyncOperation> op = {});

struct RoutineWait {
    RoutineWaitKind kind;
    double amount = 0.0;
    std::function<bool()> predicate;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { routineSuspend(h.promise().task, h, kind, amount, predicate); }
    void await_resume() const noexcept {}
};

// Resumes in the routine phase of the next frame.
inline RoutineWait nextFrame() { return {RoutineWaitKind::NextFrame, 0.0, {}}; }
// Resumes in the first routine phase whose scaled time is at least now + s (s <= 0: next frame).
inline RoutineWait seconds(float s) { return {RoutineWaitKind::Seconds, static_cast<double>(s), {}}; }
// As seconds(s), on the real clock (runs while the scaled clock is frozen).
inline RoutineWait realtimeSeconds(float s) { return {RoutineWaitKind::RealtimeSeconds, static_cast<double>(s), {}}; }
// Resumes in the first routine phase after this point where pred() holds.
inline RoutineWait until(std::function<bool()> pred) { return {RoutineWaitKind::Until, 0.0, std::move(pred)}; }
// Resumes at the end of this frame (or of the next, when awaited at or after the end of frame).
inline RoutineWait endOfFrame() { return {RoutineWaitKind::EndOfFrame, 0.0, {}}; }

template <class Op>
struct OperationAwaiter {
    std::shared_ptr<Op> op;
    bool await_ready() const noexcept { return false; }  // never synchronously, even when done
    void await_suspend(Routine::Handle h) {
        routineSuspend(h.promise().task, h, RoutineWaitKind::Operation, 0.0, {},
                       std::static_pointer_cast<AsyncOperation>(op));
    }
    std::shared_ptr<Op> await_resume() { return std::move(op); }
};

template <class Op>
    requires std::is_base_of_v<AsyncOperation, Op>
auto Routine::promise_type::await_transform(std::shared_ptr<Op> op) {
    return OperationAwaiter<Op>{std::move(op)};
}

}  // namespace platform
