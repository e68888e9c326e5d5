#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Base of everything that completes later: web requests, bundle loads. An operation is marked
// done only in the async-completion phase of a frame, never inside the call that started it,
// so a caller can always attach to it first. Routines await operations (co_await op).
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    virtual ~AsyncOperation() = default;

    bool isDone() const { return m_done; }
    float progress() const { return m_progress; }
    // Frame number whose completion phase marked the operation done, or -1.
    int64_t doneFrame() const { return m_doneFrame; }

    // Runs once when the operation is marked done (at once if it already is).
    void onCompleted(std::function<void(AsyncOperation&)> callback);

protected:
    void setProgress(float p) { m_progress = p; }
    // Call only from the async-completion phase.
    void markDone();

private:
    bool m_done = false;
    float m_progress = 0.0f;
    int64_t m_doneFrame = -1;
    std::vector<std::function<void(AsyncOperation&)>> m_callbacks;
};

}  // namespace platform
