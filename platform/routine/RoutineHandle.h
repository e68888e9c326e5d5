#pragma once

#include <memory>

namespace platform {

struct RoutineTask;

// A weak handle to a started routine. Copyable; outliving the routine (or the runtime) is fine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineTask> task) : m_task(std::move(task)) {}

    // Started and neither finished nor stopped.
    bool running() const;
    // Stops the routine; its frame is destroyed (RAII cleanup runs). No-op when not running.
    void stop();

private:
    std::weak_ptr<RoutineTask> m_task;
};

}  // namespace platform
